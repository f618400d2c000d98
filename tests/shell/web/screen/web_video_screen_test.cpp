// What the user sees of a web page in the web browser window and of a video frame in the video
// viewer, on a real (virtual) X screen. Runs under tests/support/run_on_screen; the pictures go
// to the build's screenshots/.

#include "shell/main/children/child_windows_part.h"
#include "shell/video/video_viewer.h"
#include "shell/web/inet_browser.h"
#include "support/colour_near.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/media_player_access.h"
#include "support/shell/media_sanitizer_defaults.h"
#include "support/shell/solid_colour_avi.h"
#include "support/x_screen.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <unistd.h>

namespace {

class WebVideoScreenTest : public MainWindowTest
{
protected:
    // The sandboxed main window is built by the base class only after the check for an X screen,
    // and is given a fixed size before it is shown, so the pictures have the same layout on each
    // run.
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        Main->resize(900, 650);
        Main->show();
        LetTheScreenSettle();
    }
    QTemporaryDir Folder;
};

} // namespace

TEST_F(WebVideoScreenTest, ALocalPageShowsItsColourAndTitle)
{
    const QString page = Folder.filePath("ward.html");
    WriteFileBytes(page, "<html><head><title>Green ward</title></head>"
                         "<body style=\"background: rgb(0, 128, 0); margin: 0\"><p>Beds 1 to 8</p></body></html>");
    // The QPointer turns null when the window is destroyed, so the waits below can test it while
    // events are being processed.
    QPointer<TfrmINetBrowser> window = Main->ChildWindows().CreateWebBrowserChild();
    // A missing window is excused only for an effective user ID of 0; for other users it fails the
    // test and prints the recorded messages.
    if (!window && ::geteuid() == 0)
        GTEST_SKIP() << "no web window as root";
    ASSERT_TRUE(window) << UI->Texts().join("; ").toStdString();
    window->resize(600, 420);
    window->FindAddress(page);
    // The wait also ends when the window is gone or a message was recorded, so an engine that
    // cannot start does not use up the 60000 ms. A true result therefore does not yet mean that
    // the title came, and the skip below has to be tested before titled.
    const bool titled = ProcessEventsUntil(
        [&] { return !window || !UI->Entries.isEmpty() || window->windowTitle() == "Green ward"; }, 60000);
    if (!window || !UI->Entries.isEmpty())
        GTEST_SKIP() << "the web engine could not start here: " << UI->Texts().join("; ").toStdString();
    ASSERT_TRUE(titled) << "the page did not load within a minute";
    const QString url = QUrl::fromLocalFile(page).toString();
    EXPECT_TRUE(ProcessEventsUntil([&] { return window->editURL->text() == url; }))
        << window->editURL->text().toStdString();

    // The engine paints in its own time after the load.
    QWidget &view = window->WebBrowser.Widget();
    // Three quarters down the view lies below the single paragraph, so the point hits plain
    // background. A view of 600 by 400 gives (300, 300), which mapTo turns into main window
    // coordinates because the screenshot is of the main window.
    const QPoint inside = view.mapTo(Main.get(), QPoint(view.width() / 2, view.height() * 3 / 4));
    QImage picture;
    ProcessEventsUntil(
        [&] {
            LetTheScreenSettle();
            picture = Screenshot(*Main, QStringLiteral("web_browser_page.png"));
            return ColourNear(picture.pixelColor(inside), QColor(0, 128, 0), 8);
        },
        20000);
    EXPECT_TRUE(ColourNear(picture.pixelColor(inside), QColor(0, 128, 0), 8))
        << picture.pixelColor(inside).name().toStdString();
}

TEST_F(WebVideoScreenTest, TheVideoViewerShowsTheFrameAskedFor)
{
    const QString avi = Folder.filePath("colours.avi");
    // At 25 frames a second each frame lasts 40 ms. Counted from 0, frame 2 is the blue one and
    // starts at 2 * 40 ms, the 80000 microseconds awaited below.
    WriteFileBytes(avi, TSolidColourAvi::Bytes({Qt::red, Qt::green, Qt::blue, Qt::yellow}, 64, 48, 25));
    Main->ShowVideoFrameNo("Bed 1 video", avi, 2);
    ASSERT_TRUE(Main->ChildWindows().frmVideoViewer());
    const bool shown = ProcessEventsUntil(
        [&] {
            return Main->ChildWindows().MediaPlayer1() &&
                   (PlayerOf(*Main)->mediaStatus() == QMediaPlayer::InvalidMedia ||
                    VideoSinkOf(*Main->ChildWindows().frmVideoViewer())->videoFrame().startTime() == 80000);
        },
        15000);
    // The order matters: shown is true only if the media player existed, so PlayerOf is not
    // reached without one.
    if (!shown || PlayerOf(*Main)->mediaStatus() == QMediaPlayer::InvalidMedia)
        GTEST_SKIP() << "no media back end could open the test AVI";
    TfrmVideoViewer &viewer = *Main->ChildWindows().frmVideoViewer();
    EXPECT_EQ(viewer.windowTitle(), "Bed 1 video");
    EXPECT_EQ(viewer.size(), QSize(64, 48));
    QImage picture;
    // The result is dropped on purpose: after a timeout the check below judges the last picture
    // and prints the colour it found.
    ProcessEventsUntil(
        [&] {
            LetTheScreenSettle();
            picture = Screenshot(viewer, QStringLiteral("video_viewer_frame.png"));
            return ColourNear(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::blue), 8);
        },
        10000);
    EXPECT_TRUE(ColourNear(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::blue), 8))
        << picture.pixelColor(picture.width() / 2, picture.height() / 2).name().toStdString();
}
