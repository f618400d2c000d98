/*
 * Carries numbered messages as Qt events and keeps track of those still queued. PostMessage counts
 * each event by receiver, number and parameters, while PostMessageCoalesced notes only receiver
 * and number. The event's destructor takes either record back, so delivered and discarded events
 * are treated alike. As an event still exists while it is handled, the waiting queries subtract
 * the current one.
 */
#include "platform/messages/messages.h"

#include <QCoreApplication>
#include <QPointer>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace {

// The parameters are not part of the key: while one message is pending, a post of the same number
// with other parameters is refused and the first one's parameters stand.
std::set<std::pair<const QObject *, uint32_t>> &PendingCoalesced()
{
    static std::set<std::pair<const QObject *, uint32_t>> pending;
    return pending;
}

// Posted messages by receiver, number and parameters; posts may come from any thread.
using TWaitingKey = std::tuple<const QObject *, uint32_t, intptr_t, intptr_t>;

struct TWaitingMessages
{
    std::mutex Lock;
    std::map<TWaitingKey, int32_t> Counts;
};

TWaitingMessages &WaitingMessages()
{
    static TWaitingMessages waiting;
    return waiting;
}

} // namespace

TMessageEvent::TMessageEvent(uint32_t msg, intptr_t wParam, intptr_t lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam)
{
}

TMessageEvent::~TMessageEvent()
{
    // A delivered (or discarded) coalesced message makes room for the next one.
    if (CoalescedReceiver)
        PendingCoalesced().erase({CoalescedReceiver, Msg});
    if (CountedReceiver) {
        TWaitingMessages &waiting = WaitingMessages();
        const std::lock_guard<std::mutex> guard(waiting.Lock);
        const auto found = waiting.Counts.find({CountedReceiver, Msg, WParam, LParam});
        // Entries are removed at zero, so the map holds only messages that still exist.
        if (found != waiting.Counts.end() && --found->second == 0)
            waiting.Counts.erase(found);
    }
}

QEvent::Type TMessageEvent::EventType()
{
    // Registered once on first use; all messages share this one event type and differ by Msg.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject *receiver, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    if (!receiver)
        return;
    auto *event = new TMessageEvent(msg, wParam, lParam);
    event->CountedReceiver = receiver;
    {
        TWaitingMessages &waiting = WaitingMessages();
        const std::lock_guard<std::mutex> guard(waiting.Lock);
        // Counted before posting: another thread may deliver and delete the event as soon as it is
        // queued, and its destructor must find the count. For the same reason the event is not
        // touched after postEvent.
        ++waiting.Counts[{receiver, msg, wParam, lParam}];
    }
    QCoreApplication::postEvent(receiver, event);
}

bool IsIdenticalMessageWaiting(const TMessageEvent &Current, const QObject *receiver)
{
    TWaitingMessages &waiting = WaitingMessages();
    const std::lock_guard<std::mutex> guard(waiting.Lock);
    const auto found = waiting.Counts.find({receiver, Current.Msg, Current.WParam, Current.LParam});
    const int32_t count = found == waiting.Counts.end() ? 0 : found->second;
    // With two equal messages queued, handling the first sees 2 > 1 and answers true; the second
    // sees 1 > 1 and answers false. A sent message was never counted, so nothing is taken off for
    // it.
    return count > (Current.CountedReceiver == receiver ? 1 : 0);
}

bool IsMessageWaiting(const QObject *receiver, uint32_t msg, const TMessageEvent *Besides)
{
    TWaitingMessages &waiting = WaitingMessages();
    const std::lock_guard<std::mutex> guard(waiting.Lock);
    int32_t count = 0;
    constexpr intptr_t lowest = std::numeric_limits<intptr_t>::min();
    // The map sorts by receiver, then number, then parameters, so all entries of one number lie
    // together, starting at the lowest parameters.
    for (auto at = waiting.Counts.lower_bound({receiver, msg, lowest, lowest});
         at != waiting.Counts.end() && std::get<0>(at->first) == receiver && std::get<1>(at->first) == msg; ++at)
        count += at->second;
    if (Besides && Besides->CountedReceiver == receiver && Besides->Msg == msg)
        --count;
    return count > 0;
}

bool PostMessageCoalesced(QObject *receiver, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    // The insert both tests and reserves the place. It stays reserved while the message is
    // handled, so a handler cannot queue its own number again this way.
    if (!receiver || !PendingCoalesced().insert({receiver, msg}).second)
        return false;
    auto *event = new TMessageEvent(msg, wParam, lParam);
    event->CoalescedReceiver = receiver;
    QCoreApplication::postEvent(receiver, event);
    return true;
}

intptr_t SendMessage(QObject *receiver, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    if (!receiver)
        return 0;
    // Lives on the stack with neither receiver set, so it touches no waiting record.
    TMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result;
}

void BroadcastMessage(QObject *root, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    if (!root)
        return;
    // The handler may delete root itself, after which its children must not be read.
    QPointer<QObject> guard(root);
    SendMessage(root, msg, wParam, lParam);
    if (!guard)
        return;
    // Children may go away while a message is handled: walk guarded copies.
    const QObjectList children = root->children();
    QList<QPointer<QObject>> guarded;
    for (QObject *child : children)
        guarded.append(child);
    // Children deleted meanwhile are skipped, and those added after the list was taken are not
    // visited.
    for (const QPointer<QObject> &child : guarded)
        if (child)
            BroadcastMessage(child, msg, wParam, lParam);
}
