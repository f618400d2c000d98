/*
 * Checks that moving a plot window's track line asks for the right video file and frame, and that
 * the viewer goes away with the series or the window. VideoWindow writes the files, builds the
 * series and empties Requests. PlotMoveTrackLine then adds its requests there, and Calls picks
 * them out by name. Requests must be emptied before a move whose requests are checked, or those of
 * an earlier move would count too.
 */
#include "core/datasets/video_data_set.h"
#include "core/points/video_frame.h"
#include "core/series/video_serie.h"
#include "plot_window_fixture.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/video/video_viewer.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/media_sanitizer_defaults.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class VideoTrackLineTest : public PlotWindowFixture
{
protected:
    // A window with a plain series and a video series of two files, whose folder is written as
    // the original platform stored it: backslashes and another letter case.
    TPlotMDIChild *VideoWindow()
    {
        EXPECT_TRUE(QDir(Folder.path()).mkpath("Clips"));
        WriteFileBytes(Folder.filePath("Clips/Bed1.AVI"), "first");
        WriteFileBytes(Folder.filePath("Clips/Bed1b.AVI"), "second");
        auto video = std::make_unique<TVideoSerie>(nullptr);
        video->SetCaption("Bed 1 video");
        auto &data = static_cast<TVideoDataSet &>(*video->GetDataSet());
        // The tests expect the names as they are on disk, so \CLIPS\bed1.avi has to be resolved to
        // Clips/Bed1.AVI.
        data.AVIFileNamePath = Folder.path() + "\\CLIPS\\";
        data.AVIFileNamesOnly = {"bed1.avi", "BED1B.avi"};
        struct Frame
        {
            double X;
            double Y;
            int32_t File;
        };
        // Y holds the frame number and File the index into the two names above, counted from 0.
        // Index 5 is deliberately outside the list.
        for (const Frame &f : {Frame{10, 0, 0}, Frame{20, 7.9, 0}, Frame{30, 3.2, 1}, Frame{40, 1, 5}}) {
            auto point = std::make_unique<TVideoFrame>(f.X, f.Y);
            point->AVIFileNumber = f.File;
            data.AddPoint(std::move(point));
        }
        std::vector<std::unique_ptr<TSerie>> plain;
        plain.push_back(Line("Glucose", 0, 50));
        TPlotMDIChild *child = Window(std::move(plain));
        // The plot takes over the series; Video is a plain pointer to it, for use while the series
        // exists.
        Video = child->Plot->AttachNewSerieToNewYAxis(std::move(video));
        Requests.clear();
        return child;
    }
    std::vector<QVariantList> Calls(const QString &Name) const
    {
        std::vector<QVariantList> calls;
        for (const auto &[name, argument] : Requests)
            if (name == Name)
                calls.push_back(argument.toList());
        return calls;
    }

    QTemporaryDir Folder;
    TSerieObject *Video = nullptr;
};

} // namespace

TEST_F(VideoTrackLineTest, TheTrackLineShowsTheFrameUnderIt)
{
    TPlotMDIChild *child = VideoWindow();
    const QString first = Folder.filePath("Clips/Bed1.AVI");
    const QString second = Folder.filePath("Clips/Bed1b.AVI");
    struct Case
    {
        double X;
        QString File;
        int Frame;
    };
    // The nearest point counts, not the one before: 19 finds the point at 20, whose Y of 7.9 is
    // cut to frame 7. Likewise 31 finds the point at 30 in the second file, and 3.2 gives frame 3.
    const Case cases[] = {{10.2, first, 0}, {19, first, 7}, {31, second, 3}, {200, QString(), -1}};
    for (const Case &c : cases) {
        Requests.clear();
        child->PlotMoveTrackLine(c.X, 0);
        const std::vector<QVariantList> shown = Calls("ShowVideoFrameNo");
        if (c.File.isEmpty()) {
            // Beyond the last frame: the last point, whose file the list does not hold.
            EXPECT_TRUE(shown.empty()) << c.X;
            continue;
        }
        ASSERT_EQ(shown.size(), 1U) << c.X;
        EXPECT_EQ(shown[0], QVariantList({"Bed 1 video", c.File, c.Frame})) << c.X;
    }
}

TEST_F(VideoTrackLineTest, AWindowWithoutVideoShowsNone)
{
    std::vector<std::unique_ptr<TSerie>> plain;
    plain.push_back(Line("Glucose", 0, 50));
    TPlotMDIChild *child = Window(std::move(plain));
    Requests.clear();
    child->PlotMoveTrackLine(10, 0);
    EXPECT_TRUE(Calls("ShowVideoFrameNo").empty());
}

TEST_F(VideoTrackLineTest, RemovingTheVideoSeriesAndClosingTheWindowCloseTheVideo)
{
    TPlotMDIChild *child = VideoWindow();
    const auto showAndClose = [&](const std::function<void()> &Close) {
        // X 20 lies on a frame of the first file, so the viewer exists before Close runs.
        child->PlotMoveTrackLine(20, 0);
        ASSERT_TRUE(Main->ChildWindows().frmVideoViewer());
        Close();
        // Deferred deletions otherwise wait for an event loop, which the test body does not run,
        // so they are carried out here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Main->ChildWindows().frmVideoViewer());
    };
    // The video series removed: the video closes, and the track line shows none.
    std::unique_ptr<TSerieObject> video;
    // The removed series is kept alive in video, so the viewer has to close on the removal itself,
    // not on the destruction of the series.
    showAndClose([&] { video = child->Plot->RemoveSerieAndMaybeRemoveAxis(Video); });
    Requests.clear();
    child->PlotMoveTrackLine(20, 0);
    EXPECT_TRUE(Calls("ShowVideoFrameNo").empty());
    EXPECT_FALSE(Main->ChildWindows().frmVideoViewer());

    // The window going closes the video as well.
    child = VideoWindow();
    showAndClose([&] { child->close(); });
}
