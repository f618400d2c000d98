#include "platform/messages/messages.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class Receiver : public QObject
{
public:
    using QObject::QObject;
    QList<std::tuple<uint32_t, intptr_t, intptr_t>> Received;

    bool event(QEvent *e) override
    {
        if (e->type() == TMessageEvent::EventType()) {
            auto *m = static_cast<TMessageEvent *>(e);
            Received.append({m->Msg, m->WParam, m->LParam});
            m->Result = m->WParam + m->LParam;
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(Messages, SendIsImmediateAndAnswersTheResult)
{
    Receiver r;
    EXPECT_EQ(SendMessage(&r, WM_USER + 101, 2, 3), 5);
    ASSERT_EQ(r.Received.size(), 1);
    EXPECT_EQ(std::get<0>(r.Received[0]), WM_USER + 101);
    EXPECT_EQ(SendMessage(nullptr, 1), 0);
}

TEST(Messages, PostIsQueuedAndCoalescingKeepsOnePending)
{
    Receiver r;
    PostMessage(&r, 1130, 1, 0);
    EXPECT_TRUE(PostMessageCoalesced(&r, 1128));
    EXPECT_FALSE(PostMessageCoalesced(&r, 1128));
    EXPECT_TRUE(r.Received.isEmpty());
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.Received.size(), 2);
    EXPECT_EQ(std::get<0>(r.Received[0]), 1130u);
    EXPECT_EQ(std::get<0>(r.Received[1]), 1128u);
    // Once delivered, the next one is queued again.
    EXPECT_TRUE(PostMessageCoalesced(&r, 1128));
    QCoreApplication::sendPostedEvents(&r);
    EXPECT_EQ(r.Received.size(), 3);
}

TEST(Messages, CoalescedMessageOfADestroyedReceiverIsForgotten)
{
    auto r = std::make_unique<Receiver>();
    QObject *address = r.get();
    EXPECT_TRUE(PostMessageCoalesced(address, 1128));
    r.reset();
    Receiver again;
    // Even if the new receiver lands on the same address, nothing stale blocks it.
    EXPECT_TRUE(PostMessageCoalesced(&again, 1128));
    QCoreApplication::sendPostedEvents(&again);
    EXPECT_EQ(again.Received.size(), 1);
}

TEST(Messages, BroadcastReachesEveryDescendant)
{
    Receiver root;
    auto *child = new Receiver(&root);
    auto *grandChild = new Receiver(child);
    BroadcastMessage(&root, 1127);
    EXPECT_EQ(root.Received.size(), 1);
    EXPECT_EQ(child->Received.size(), 1);
    EXPECT_EQ(grandChild->Received.size(), 1);
}

namespace {

// Records, for each message it handles, whether an identical one still waits.
class WaitingProbe : public QObject
{
public:
    QList<bool> IdenticalWaiting;

    bool event(QEvent *e) override
    {
        if (e->type() != TMessageEvent::EventType())
            return QObject::event(e);
        IdenticalWaiting.append(IsIdenticalMessageWaiting(*static_cast<TMessageEvent *>(e), this));
        return true;
    }
};

} // namespace

TEST(Messages, AWaitingMessageIsIdenticalOnlyInReceiverNumberAndBothParameters)
{
    WaitingProbe probe;
    WaitingProbe other;
    PostMessage(&probe, 1128, 0, 1);
    PostMessage(&probe, 1128, 0, 1);
    PostMessage(&probe, 1128, 1, 0);
    PostMessage(&probe, 1127, 1, 0);
    PostMessage(&other, 1127, 1, 0);
    QCoreApplication::sendPostedEvents(&probe);
    // The first (0, 1) sees the second; every other one waits alone.
    EXPECT_EQ(probe.IdenticalWaiting, QList<bool>({true, false, false, false}));
    // A sent message is not waiting itself: it sees only posted ones.
    PostMessage(&probe, 1128, 0, 1);
    SendMessage(&probe, 1128, 0, 1);
    EXPECT_TRUE(probe.IdenticalWaiting.back());
    QCoreApplication::sendPostedEvents(&probe);
    SendMessage(&probe, 1128, 0, 1);
    EXPECT_FALSE(probe.IdenticalWaiting.back());
    QCoreApplication::sendPostedEvents(&other);
}

TEST(Messages, MessagesOfADestroyedReceiverNoLongerWait)
{
    auto probe = std::make_unique<WaitingProbe>();
    QObject *address = probe.get();
    PostMessage(address, 1128, 1, 1);
    probe.reset();
    WaitingProbe again;
    TMessageEvent current(1128, 1, 1);
    EXPECT_FALSE(IsIdenticalMessageWaiting(current, address));
}

namespace {

// Records, for each message it handles, whether another of number 1131 and one of 1130 wait.
class NumberWaitingProbe : public QObject
{
public:
    QList<QPair<bool, bool>> Seen;

    bool event(QEvent *e) override
    {
        if (e->type() != TMessageEvent::EventType())
            return QObject::event(e);
        const auto *message = static_cast<TMessageEvent *>(e);
        Seen.append({IsMessageWaiting(this, 1131, message), IsMessageWaiting(this, 1130, message)});
        return true;
    }
};

} // namespace

TEST(Messages, AWaitingNumberIsFoundWhateverItsParametersAndNotCountingTheOneHandled)
{
    NumberWaitingProbe probe;
    NumberWaitingProbe other;
    PostMessage(&probe, 1131);
    PostMessage(&probe, 1130, 4, 0);
    PostMessage(&probe, 1131, 2, 7);
    PostMessage(&other, 1130);
    QCoreApplication::sendPostedEvents(&probe);
    // 1131 (0, 0) sees the 1131 (2, 7) and the 1130; the 1130 sees that 1131; the last sees none.
    EXPECT_EQ(probe.Seen, (QList<QPair<bool, bool>>{{true, true}, {true, false}, {false, false}}));
    // A sent message does not wait itself; a posted one of its number does.
    PostMessage(&probe, 1130);
    SendMessage(&probe, 1130);
    EXPECT_EQ(probe.Seen.back(), qMakePair(false, true));
    QCoreApplication::sendPostedEvents(&probe);
    EXPECT_FALSE(IsMessageWaiting(&probe, 1130));
    EXPECT_TRUE(IsMessageWaiting(&other, 1130));
    QCoreApplication::sendPostedEvents(&other);
    EXPECT_FALSE(IsMessageWaiting(&other, 1130));
}
