#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>

// Private window messages: a number with two parameters, posted (queued on the receiver's thread)
// or sent (handled at once, with a result). Receivers handle them in QObject::event by testing
// for TMessageEvent::EventType().
constexpr uint32_t WM_USER = 0x0400;

class TMessageEvent : public QEvent
{
public:
    TMessageEvent(uint32_t msg, intptr_t wParam, intptr_t lParam);
    ~TMessageEvent() override;

    static QEvent::Type EventType();

    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
    intptr_t Result = 0;

    // Set while the event is pending when it was posted with coalescing.
    QObject *CoalescedReceiver = nullptr;
    // Set while the event is pending when PostMessage queued it (it counts as waiting).
    const QObject *CountedReceiver = nullptr;
};

// Queues the message for the receiver; it counts as waiting until it is delivered or discarded.
void PostMessage(QObject *receiver, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Queues the message unless the same number is already waiting for that receiver; answers
// whether it was queued.
bool PostMessageCoalesced(QObject *receiver, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Whether a message with the same receiver, number and parameters as Current was queued by
// PostMessage and still waits; Current itself does not count.
bool IsIdenticalMessageWaiting(const TMessageEvent &Current, const QObject *receiver);
// Whether a message of that number, whatever its parameters, was queued by PostMessage for the
// receiver and still waits; Besides (the message being handled) does not count.
bool IsMessageWaiting(const QObject *receiver, uint32_t msg, const TMessageEvent *Besides = nullptr);
// Delivers the message at once and answers the receiver's Result (0 when nobody handled it or
// there is no receiver).
intptr_t SendMessage(QObject *receiver, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Sends the message to the receiver and to every descendant object, depth first.
void BroadcastMessage(QObject *root, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
