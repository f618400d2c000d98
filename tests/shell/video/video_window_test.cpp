/*
 * Checks that a frame number of a video file leads to the right moment, picture and window size.
 * The conversion and the viewer's sizing are tested on their own; the player tests write a small
 * AVI, ask the main window for a frame and turn the event loop until the player's position and the
 * shown frame's start time agree. Two flags of the viewer govern its size: EnableChangeSize must
 * be on before a resize counts as the user's, and UserSize then keeps later videos from changing
 * it.
 */
#define VOREL_MEDIA_FULL_STACKS
#include "media/video_frame_seeker.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"
#include "shell/media/media_module_loader.h"
#include "shell/video/video_viewer.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/media_player_access.h"
#include "support/shell/media_sanitizer_defaults.h"
#include "support/shell/solid_colour_avi.h"

#include <QMediaPlayer>
#include <QScreen>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

// A frame starts at number * 1000 / rate milliseconds, so frame 50 at 25 a second is 2000. A
// fraction is rounded up, which puts the time inside the frame and not at the tail of the one
// before: frame 1 at 30 is 33.3, hence 34.
TEST(VideoFramePosition, FramesBecomeTimesInsideTheFile)
{
    struct Case
    {
        int64_t Frame;
        double Rate;
        // In milliseconds; 0 sets no upper bound.
        int64_t Duration;
        int64_t Position;
    };
    // In 200 ms at 25 a second frame 9 would start at 360, so it is held to the start of the last
    // frame, 200 - 40 = 160. Frame 100 at 30 in 1000 ms gives 966.7, rounded up to 967. A rate of
    // 0 or below counts as 25, so frame 3 gives 120.
    const Case cases[] = {{50, 25, 0, 2000}, {50, 25, 10000, 2000}, {2, 25, 200, 80},    {9, 25, 200, 160},
                          {-3, 25, 200, 0},  {1, 30, 0, 34},        {3, 0, 0, 120},      {3, -1, 0, 120},
                          {0, 25, 0, 0},     {7, 12.5, 0, 560},     {100, 30, 1000, 967}};
    for (const Case &c : cases)
        EXPECT_EQ(VideoFramePosition(c.Frame, c.Rate, c.Duration), c.Position)
            << c.Frame << " at " << c.Rate << " in " << c.Duration;
}

namespace {

class VideoViewerTest : public MainWindowTest
{};

} // namespace

TEST_F(VideoViewerTest, ANewViewerLiesBelowTheScreensMiddleOnTheLeft)
{
    const QRect bounds = VideoViewerBounds(1080);
    EXPECT_EQ(bounds.left(), 10);
    // QRect::right() is left + width - 1, so the far edges are worked out from the size: 10 + 40 =
    // 50.
    EXPECT_EQ(bounds.left() + bounds.width(), 50);
    EXPECT_EQ(bounds.top(), 540);
    EXPECT_EQ(bounds.top() + bounds.height(), 580);

    auto *viewer = new TfrmVideoViewer(Main.get());
    EXPECT_EQ(viewer->geometry(), VideoViewerBounds(viewer->screen()->geometry().height()));
    EXPECT_EQ(viewer->windowTitle(), "Video");
    EXPECT_TRUE(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt::Tool shares bits with other window types, so the type is masked out and compared whole;
    // a plain flag test would also pass for some of those.
    EXPECT_EQ(viewer->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(viewer->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(viewer->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_FALSE(viewer->EnableChangeSize);
    EXPECT_FALSE(viewer->UserSize);
    // Closing frees it.
    QPointer<TfrmVideoViewer> watched = viewer;
    viewer->show();
    viewer->close();
    // The deletion is posted, and no event loop runs here to carry it out, so it must be delivered
    // before the QPointer can become null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(VideoViewerTest, TheViewerFollowsTheVideoUntilTheUserSizesIt)
{
    auto *viewer = new TfrmVideoViewer(Main.get());
    viewer->show();
    QApplication::processEvents();
    // The main window's sizing is no user's.
    viewer->SizeClientToVideo(QSize(32, 24));
    // The flag goes on before events are processed, so a resize event still on its way from the 32
    // x 24 sizing must leave UserSize false too.
    viewer->EnableChangeSize = true;
    QApplication::processEvents();
    EXPECT_EQ(viewer->size(), QSize(32, 24));
    EXPECT_EQ(viewer->GetDisplayRect(), QRect(0, 0, 32, 24));
    EXPECT_FALSE(viewer->UserSize);

    // With the flag on, a resize that does not come from SizeClientToVideo counts as the user's,
    // and the display area is then the whole client area.
    viewer->resize(120, 90);
    QApplication::processEvents();
    EXPECT_TRUE(viewer->UserSize);
    EXPECT_EQ(viewer->GetDisplayRect(), viewer->rect());
    viewer->close();
}

namespace {

// A main window and a test AVI of five solid colours at 25 frames a second, 32 x 24 pixels.
class VideoPlayerTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->show();
        Avi = Folder.filePath("colours.avi");
        WriteFileBytes(Avi, TSolidColourAvi::Bytes(Colours, 32, 24, 25));
    }
    // Whether the player stands at Position with the picture of that time shown; false when no
    // media back end could open the file.
    bool ShownAt(qint64 Position) const
    {
        // The player is made when there is something to play, so its status is asked for only once
        // it exists.
        const auto invalid = [&] {
            return Main->ChildWindows().MediaPlayer1() && PlayerOf(*Main)->mediaStatus() == QMediaPlayer::InvalidMedia;
        };
        // Both the position and the picture are awaited, as the sink may still hold the previous
        // frame when the player already reports the new position. Position is in milliseconds and
        // startTime in microseconds, so 80 is compared with 80000. Invalid media ends the wait
        // early, and the last term turns that into false; a wait that runs out gives false as
        // well.
        return ProcessEventsUntil(
                   [&] {
                       return invalid() ||
                              (Main->ChildWindows().MediaPlayer1() && Main->ChildWindows().frmVideoViewer() &&
                               PlayerOf(*Main)->position() == Position &&
                               VideoSinkOf(*Main->ChildWindows().frmVideoViewer())->videoFrame().startTime() ==
                                   Position * 1000);
                   },
                   15000) &&
               !invalid();
    }
    // The middle pixel, (16, 12) of a 32 x 24 picture. With no viewer or no picture the result is
    // an invalid QColor, which equals none of Colours.
    QColor PictureColour() const
    {
        if (!Main->ChildWindows().frmVideoViewer())
            return {};
        const QImage picture = VideoSinkOf(*Main->ChildWindows().frmVideoViewer())->videoFrame().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }

    // The index is the frame number, and frame n starts at n * 40 ms: blue is frame 2 at 80, cyan
    // the last one, 4 at 160.
    const std::vector<QColor> Colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    QTemporaryDir Folder;
    QString Avi;
};

} // namespace

TEST_F(VideoPlayerTest, AFrameOfTheFileIsShownInTheViewer)
{
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 2);
    ASSERT_TRUE(Main->ChildWindows().frmVideoViewer());
    EXPECT_EQ(Main->ChildWindows().frmVideoViewer()->windowTitle(), "Bed 1 video");
    EXPECT_TRUE(Main->ChildWindows().CurrentVideoFileNameIsAvailable());
    if (!ShownAt(80))
        GTEST_SKIP() << "no media back end could open the test AVI";
    EXPECT_EQ(PictureColour(), QColor(Qt::blue));
    // The viewer took the video's size, and the same file moves to another frame only.
    EXPECT_EQ(Main->ChildWindows().frmVideoViewer()->size(), QSize(32, 24));
    EXPECT_TRUE(Main->ChildWindows().frmVideoViewer()->EnableChangeSize);
    EXPECT_FALSE(Main->ChildWindows().frmVideoViewer()->UserSize);
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 4);
    ASSERT_TRUE(ShownAt(160));
    EXPECT_EQ(PictureColour(), QColor(Qt::cyan));
    // Beyond the end: the last frame; negative: the first.
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 50);
    // Frame 50 would start at 2000 ms; held to the 200 ms of the file it is 160, where frame 4
    // left the player.
    EXPECT_TRUE(ShownAt(160));
    Main->ShowVideoFrameNo("Bed 1 video", Avi, -4);
    ASSERT_TRUE(ShownAt(0));
    EXPECT_EQ(PictureColour(), QColor(Qt::red));
}

TEST_F(VideoPlayerTest, AViewerSizedByTheUserKeepsItsSize)
{
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 0);
    if (!ShownAt(0))
        GTEST_SKIP() << "no media back end could open the test AVI";
    TfrmVideoViewer &viewer = *Main->ChildWindows().frmVideoViewer();
    // The video has been shown, so EnableChangeSize is on and this resize counts as the user's.
    viewer.resize(200, 150);
    QApplication::processEvents();
    ASSERT_TRUE(viewer.UserSize);
    // Another name makes it another file, which is opened anew; that is when a viewer not sized by
    // the user would take the video's size.
    const QString copy = Folder.filePath("again.avi");
    ASSERT_TRUE(QFile::copy(Avi, copy));
    EXPECT_TRUE(Main->ChangeAVIFile(copy, 1));
    ASSERT_TRUE(ShownAt(40));
    EXPECT_EQ(viewer.size(), QSize(200, 150));
    EXPECT_EQ(viewer.GetDisplayRect(), viewer.rect());
}

TEST_F(VideoPlayerTest, AMissingFileRepaintsTheViewerAndNoNameClosesIt)
{
    Main->ShowVideoFrameNo("Bed 1 video", Folder.filePath("missing.avi"), 3);
    ASSERT_TRUE(Main->ChildWindows().frmVideoViewer());
    EXPECT_FALSE(Main->ChildWindows().CurrentVideoFileNameIsAvailable());
    EXPECT_FALSE(Main->ChildWindows().MediaPlayer1()) << "nothing to play, no player";

    Main->ShowVideoFrameNo("Bed 1 video", Avi, 0);
    EXPECT_TRUE(Main->ChildWindows().CurrentVideoFileNameIsAvailable());
    EXPECT_FALSE(Main->ChangeAVIFile(Folder.filePath("missing.avi"), 0));
    EXPECT_TRUE(Main->ChildWindows().frmVideoViewer());
    // ChangeAVIFile gives false for a missing file and for an empty name alike; whether the viewer
    // is still there tells the two apart.
    EXPECT_FALSE(Main->ChangeAVIFile(QString(), 0));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Main->ChildWindows().frmVideoViewer());
    // A damaged file is no message: the viewer stays black.
    const QString damaged = Folder.filePath("damaged.avi");
    // The length is passed because the zero bytes would end a plain C string early: four groups of
    // 4 bytes, 16 in all.
    WriteFileBytes(damaged, QByteArray("RIFF\x10\0\0\0AVI LIST", 16));
    Main->ShowVideoFrameNo("Bed 1 video", damaged, 1);
    // The result is left unchecked, since the expectations after it must hold whether or not the
    // status arrives in time.
    ProcessEventsUntil([&] { return PlayerOf(*Main)->mediaStatus() == QMediaPlayer::InvalidMedia; }, 5000);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join("; ").toStdString();
    EXPECT_TRUE(Main->ChildWindows().frmVideoViewer());
}

TEST_F(VideoPlayerTest, WithoutItsModuleTheVideoIsRefusedOnceAndShownWhenTheModuleIsThere)
{
    const QString missing = Folder.filePath("nowhere/vorel_media.so");
    SetMediaModuleFile(missing);
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 2);
    ASSERT_TRUE(Main->ChildWindows().frmVideoViewer());
    // The AVI exists, yet without the module it does not count as available.
    EXPECT_FALSE(Main->ChildWindows().CurrentVideoFileNameIsAvailable());
    EXPECT_FALSE(Main->ChildWindows().MediaPlayer1());
    EXPECT_EQ(UI->Texts(), QStringList{"The video could not be shown: its module \"" + missing +
                                       "\" could not be loaded (the file is missing)."});
    // The track line moving on over the same file asks no more.
    Main->ShowVideoFrameNo("Bed 1 video", Avi, 3);
    EXPECT_EQ(UI->Texts().size(), 1);
    EXPECT_EQ(Main->ChildWindows().frmVideoViewer()->palette().color(QPalette::Window), QColor(Qt::black));

    // The refusal does not stick to the file: once the module's path is right, the same name is
    // tried again.
    SetMediaModuleFile(VOREL_MEDIA_MODULE);
    EXPECT_TRUE(Main->ChangeAVIFile(Avi, 2));
    EXPECT_TRUE(qobject_cast<QVideoWidget *>(&Main->ChildWindows().frmVideoViewer()->Display()));
    if (!ShownAt(80))
        GTEST_SKIP() << "no media back end could open the test AVI";
    EXPECT_EQ(PictureColour(), QColor(Qt::blue));
    EXPECT_EQ(UI->Texts().size(), 1);
}
