/*
 * Checks that SIGTERM reaches a callback through the event loop, and that a window of this process
 * can be brought to the front by its id. Both need a running Qt application, since the results
 * depend on event processing or on widgets.
 */
#include "platform/shell/termination_request.h"
#include "platform/shell/window_front.h"

#include "support/process_events.h"

#include <QGuiApplication>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

TEST(TerminationRequestTest, SigtermBecomesACallFromTheEventLoopAndEndsNothing)
{
    int requests = 0;
    {
        TTerminationRequest request([&] { ++requests; });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(requests, 0) << "not from inside the signal handler";
        // Waiting for the first call here keeps it apart from the two signals below, which may
        // merge: the total ends at 2 or 3.
        ASSERT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
        // Two signals before the loop looks come as one request or two, never lost.
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        ASSERT_TRUE(ProcessEventsUntil([&] { return requests >= 2; }));
    }
    // Gone, it leaves the signal's default behind.
    struct sigaction current = {};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(WindowFrontTest, AnOwnWindowIsShownAndRaisedAndAnUnknownIdIsIgnored)
{
    QWidget window;
    window.show();
    window.showMinimized();
    ASSERT_TRUE(BringWindowToFront(static_cast<uint64_t>(window.winId())));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(BringWindowToFront(0));
    // Under xcb the unknown id would go to a real window manager, so the result is checked on
    // other platforms only.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        EXPECT_FALSE(BringWindowToFront(0x7fff0001)) << "no window manager to ask";
    }
}
