// Another program's window asked to the front on a real (virtual) X screen, where this test
// plays the window manager. Runs under tests/support/run_on_screen.

#include "platform/shell/window_front.h"
#include "support/x_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

using TWindowFrontEvent = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// A connection of its own: its window belongs to "another program", and it takes the requests
// addressed to the window manager.
class WindowFrontOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        FOther = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(FOther), 0);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(FOther)).data;
        FRoot = screen->root;
        FWindow = xcb_generate_id(FOther);
        xcb_create_window(FOther, XCB_COPY_FROM_PARENT, FWindow, FRoot, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(FOther, xcb_change_window_attributes_checked(FOther, FRoot, XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        ASSERT_EQ(error, nullptr) << "another window manager runs on this screen";
        const char *name = "_NET_ACTIVE_WINDOW";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(FOther, xcb_intern_atom(FOther, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        ASSERT_NE(atom, nullptr);
        FActiveWindow = atom->atom;
        xcb_flush(FOther);
    }
    void TearDown() override
    {
        if (FOther)
            xcb_disconnect(FOther);
    }
    // The first _NET_ACTIVE_WINDOW request that reaches the root within a second, else nullptr.
    TWindowFrontEvent NextActivationRequest()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) {
            QCoreApplication::processEvents();
            while (xcb_generic_event_t *raw = xcb_poll_for_event(FOther)) {
                TWindowFrontEvent event(raw, &std::free);
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                    reinterpret_cast<xcb_client_message_event_t *>(event.get())->type == FActiveWindow)
                    return event;
            }
        }
        return {nullptr, &std::free};
    }

    xcb_connection_t *FOther = nullptr;
    xcb_window_t FRoot = 0;
    xcb_window_t FWindow = 0;
    xcb_atom_t FActiveWindow = 0;
};

TEST_F(WindowFrontOnScreen, AnotherProgramsWindowIsAskedToTheFrontThroughTheWindowManager)
{
    ASSERT_TRUE(BringWindowToFront(FWindow));
    const TWindowFrontEvent event = NextActivationRequest();
    ASSERT_NE(event, nullptr) << "no _NET_ACTIVE_WINDOW request reached the root";
    const auto &request = *reinterpret_cast<const xcb_client_message_event_t *>(event.get());
    EXPECT_EQ(request.window, FWindow);
    EXPECT_EQ(request.format, 32);
    EXPECT_EQ(request.data.data32[0], 1u) << "a request of an application";

    // A window that is gone is named by nobody: nothing is asked.
    xcb_destroy_window(FOther, FWindow);
    xcb_flush(FOther);
    NextActivationRequest();
    EXPECT_FALSE(BringWindowToFront(FWindow));
    EXPECT_EQ(NextActivationRequest(), nullptr);
}

} // namespace
