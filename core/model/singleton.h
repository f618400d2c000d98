#pragma once

#include "platform/base/tobject.h"

#include <cstdint>
#include <memory>

// A class with one shared instance, reached through Instance only. One process-wide slot serves
// all descendants; the slot owns the instance until ReleaseInstance frees it.
class TSingleton : public TObject
{
protected:
    // Only TSingleton can make a key, so a descendant (whose constructor takes one) is created
    // through Instance and nowhere else.
    class TInstanceKey
    {
        friend class TSingleton;
        TInstanceKey() = default;
    };

public:
    explicit TSingleton(TInstanceKey) {}
    // Empties the slot when it holds this object.
    ~TSingleton() override;
    TSingleton(const TSingleton &) = delete;
    TSingleton &operator=(const TSingleton &) = delete;
    QString ClassName() const override { return QStringLiteral("TSingleton"); }

    using TCreateInstance = std::unique_ptr<TSingleton> (*)();
    // 0: the slot; 1: the slot, filled first with CreateInstance when empty; 2: empties the slot,
    // freeing its instance. Any other request raises "Illegal request %d in AccessInstance".
    static TSingleton *AccessInstance(int32_t Request, TCreateInstance CreateInstance = nullptr);

    // The instance, made as a T when the slot is empty; nullptr when the slot holds another class.
    template <class T>
    static T *Instance()
    {
        return dynamic_cast<T *>(AccessInstance(1, [] { return std::unique_ptr<TSingleton>(new T(TInstanceKey())); }));
    }
    // Frees the instance in the slot.
    static void ReleaseInstance();
};
