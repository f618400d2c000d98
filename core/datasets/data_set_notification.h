#pragma once

#include "platform/base/tobject.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>

// The changes a data set announces to its subscribers; the event object is the point concerned
// or nil.
enum TDSNotification : uint8_t {
    dsnDestroying,
    dsnCaptionChanged,
    dsnPointAdded,
    dsnPointAppended,
    dsnPointRemoved,
    dsnPointEdited,
    dsnSorted,
    dsnOffsetChanged,
    dsnIndex100Changed,
    dsnHasBeenUpdated,
    dsnReadOnlyChanged,
    dsnAllPointsCleared,
    dsnManyPointsRemoved
};

// A method callback (Sender, Event, EventObject). Like a method pointer it knows its code apart
// from the object it is bound to, so a subscriber can be unsubscribed by (receiver, code).
class TQyvDataSetChangedEvent
{
public:
    using TCall = std::function<void(TObject *Sender, TDSNotification Event, TObject *EventObject)>;

    TQyvDataSetChangedEvent() = default;
    // A method of an object: the code is the method.
    template <typename C>
    TQyvDataSetChangedEvent(C *Object, void (C::*Method)(TObject *, TDSNotification, TObject *))
        : FCall([Object, Method](TObject *s, TDSNotification e, TObject *o) { (Object->*Method)(s, e, o); }),
          FCodeType(typeid(C))
    {
        static_assert(sizeof(Method) <= sizeof(FCode));
        std::memcpy(FCode.data(), &Method, sizeof(Method));
    }
    // Any callable; Code names it for unsubscribing.
    TQyvDataSetChangedEvent(TCall Call, const void *Code) : FCall(std::move(Call))
    {
        std::memcpy(FCode.data(), &Code, sizeof(Code));
    }

    explicit operator bool() const { return static_cast<bool>(FCall); }
    void operator()(TObject *Sender, TDSNotification Event, TObject *EventObject) const
    {
        FCall(Sender, Event, EventObject);
    }
    bool SameCode(const TQyvDataSetChangedEvent &Other) const
    {
        return FCodeType == Other.FCodeType && FCode == Other.FCode;
    }

private:
    TCall FCall;
    std::type_index FCodeType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void *)> FCode{};
};

// One subscription.
struct TChangeEventObject
{
    TObject *Reciever = nullptr;
    TQyvDataSetChangedEvent OnDataSetChanged;
};
