/*
 * Offers message events to the axis first; whatever the axis does not handle goes on to QObject's
 * own event handling.
 */
#include "core/axis/axis_message_receiver.h"

#include "core/axis/axis.h"
#include "platform/messages/messages.h"

bool TAxisMessageReceiver::event(QEvent *e)
{
    if (e->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(e);
        if (FAxis.HandleMessage(*message)) {
            message->Result = 1;
            return true;
        }
    }
    return QObject::event(e);
}
