/*
 * Holds the shared instance in one owning slot, which Instance and ReleaseInstance both reach
 * through AccessInstance.
 */
#include "core/model/singleton.h"

#include "platform/base/exception.h"

namespace {

std::unique_ptr<TSingleton> &Slot()
{
    // Built on first use, so it exists even for a call made during static initialisation.
    static std::unique_ptr<TSingleton> slot;
    return slot;
}

} // namespace

TSingleton::~TSingleton()
{
    // The object is already being destroyed, so the slot must let go of it; reset would delete it
    // twice.
    if (Slot().get() == this)
        (void)Slot().release();
}

TSingleton *TSingleton::AccessInstance(int32_t Request, TCreateInstance CreateInstance)
{
    std::unique_ptr<TSingleton> &slot = Slot();
    switch (Request) {
    case 0:
        break;
    case 1:
        if (!slot && CreateInstance)
            slot = CreateInstance();
        break;
    case 2:
        // The slot owns the instance: emptying it frees the instance, which nobody else holds.
        slot.reset();
        break;
    default:
        throw Exception(QStringLiteral("Illegal request %1 in AccessInstance").arg(Request));
    }
    return slot.get();
}

void TSingleton::ReleaseInstance() { AccessInstance(2); }
