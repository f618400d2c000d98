// A repaint while XOR overlays are shown: each overlay comes back over the new picture, a value
// box drawn and cleared over it keeps it, and the step that takes it off leaves the plain
// picture, not a stray copy.
#include "interaction_fixture.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_text.h"
#include "plot/control/marching_ants_rect.h"

#include <functional>

namespace {

class OverlayRepaintTest : public InteractionTest
{
protected:
    void SetUp() override
    {
        InteractionTest::SetUp();
        if (IsSkipped())
            return;
        // The picture stays for the value boxes to restore from.
        Plot.GetPlotArea().SetUseAsPermanentShadow(true);
        PaintAll();
    }
    // What the screen shows of the overlays: the caption strip also carries the marked area's
    // values, which are no overlay.
    QImage BelowCaptions() const
    {
        const int32_t top = Plot.GetSerieCaption().GetBoundsRect().Bottom;
        return Plot.GetScreenImage().copy(0, top, Plot.width(), Plot.height() - top);
    }
};

// How many pixels differ and where, for the failure messages.
std::string Where(const TPixelSet &Pixels)
{
    if (Pixels.empty())
        return "none";
    int x0 = Pixels.begin()->first, x1 = x0, y0 = Pixels.begin()->second, y1 = y0;
    for (const auto &[x, y] : Pixels) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return std::to_string(Pixels.size()) + " px in " + std::to_string(x0) + "," + std::to_string(y0) + " - " +
           std::to_string(x1) + "," + std::to_string(y1);
}

struct Overlay
{
    const char *Name;
    std::function<void()> Begin;
    std::function<void()> Show;
    std::function<void()> TakeOff;
};

TEST_F(OverlayRepaintTest, EveryShownOverlaySurvivesARepaintAndGoesWhenTakenOff)
{
    const TPoint centre = Centre();
    const TRect plot = PlotRect();
    const auto selectAndPress = [this] {
        Click(LineOf(0));
        Press(LineOf(0));
    };
    const std::vector<Overlay> overlays = {
        {"hair cross and track line",
         [this] {
             Plot.VerticalLineShouldShow = true;
             Plot.HorizontalLineShouldShow = true;
         },
         [this, centre] { Move(centre, false); },
         [this] {
             QEvent leave(QEvent::Leave);
             QCoreApplication::sendEvent(&Plot, &leave);
         }},
        {"series ghost",
         [this, selectAndPress] {
             Plot.EnableFindObjectOnPlotArea = true;
             Plot.EnableMoveSerieX = true;
             Plot.OnSerieMoved = [](TSerieObject *, double, bool &DoMove) { DoMove = false; };
             selectAndPress();
         },
         [this] {
             Move(TPoint{LineOf(0).X + 15, LineOf(0).Y}, true);
         },
         [this] {
             Release(TPoint{LineOf(0).X + 15, LineOf(0).Y});
         }},
        {"rubber band",
         [this] {
             Plot.SetAddingPointsGraphically(true);
             Plot.OnAddingPointsGraphically = [](const TSerie *, TXYPoint *&, double &, double &, bool &Add, bool,
                                                 int32_t, int32_t) { Add = false; };
         },
         [this] {
             Press(Nothing());
             Move(TPoint{Nothing().X + 10, Nothing().Y + 40}, true);
         },
         [this] {
             Release(TPoint{Nothing().X + 10, Nothing().Y + 40});
         }},
        {"annotation drag preview",
         [this] {
             Plot.AllowEditAnnotations = true;
             TAnnotationObject *text =
                 Plot.GetAnnotationObjectsList().AddAnnotationObject(std::make_unique<TAnnotationText>(40, 40, 20, 20));
             PaintAll();
             const TRect box = text->GetBoundsRect();
             const TPoint inside{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
             Click(inside);
             Press(inside);
         },
         [this] {
             Move(TPoint{Centre().X + 30, Centre().Y}, true);
         },
         [this] {
             Release(TPoint{Centre().X + 30, Centre().Y});
         }},
        {"marked time area", [] {},
         [this, plot] {
             const TAxis &xAxis = XAxis();
             Plot.FPlotAreaMarkTimeFirst = xAxis.GetValueFromPixel(plot.Left + 20, 0);
             Plot.FPlotAreaMarkTimeLast = xAxis.GetValueFromPixel(plot.Left + 90, 0);
             Plot.DrawMarkedTimeBand(Plot.FPlotAreaMarkTimeFirst, Plot.FPlotAreaMarkTimeLast);
             Plot.SetPlotAreaHasBeenMarked(true);
         },
         [this] { Plot.DeSelect(); }},
        {"marching ants", [] {},
         [this, plot] {
             Plot.CreateMarchingAnts();
             Plot.GetMarchingAntsRect()->AntRect =
                 TRect{plot.Left + 30, plot.Top + 20, plot.Left + 200, plot.Top + 120};
             Plot.MarchingAntsTick();
         },
         [this] { Plot.FreeMarchingAnts(); }},
    };
    // A full repaint, and the partial one of all below the caption strip that a change of the
    // series asks for.
    const int32_t belowCaptions = Plot.GetSerieCaption().GetBoundsRect().Bottom + 2;
    const std::vector<std::pair<const char *, TRect>> repaints = {
        {"full", TRect{0, 0, Plot.width(), Plot.height()}},
        {"below the captions", TRect{0, belowCaptions, Plot.width(), Plot.height()}},
    };
    for (const Overlay &overlay : overlays) {
        for (const auto &[repaintName, repaint] : repaints) {
            SCOPED_TRACE(std::string(overlay.Name) + ", " + repaintName);
            overlay.Begin();
            // What the steps before changed (a selection, say) is painted first.
            PaintAll();
            const QImage clean = BelowCaptions();
            overlay.Show();
            const QImage shown = BelowCaptions();
            ASSERT_FALSE(DifferentPixels(clean, shown).empty()) << "the overlay shows";

            Plot.Paint(repaint);
            const TPixelSet changed = DifferentPixels(shown, BelowCaptions());
            EXPECT_TRUE(changed.empty()) << "the repaint drew it back: " << Where(changed);
            Plot.DrawYAxisHintWindow(0, TRect{centre.X - 40, centre.Y - 10, centre.X + 40, centre.Y + 10},
                                     QStringLiteral("5.3"));
            Plot.DrawYAxisHintWindow(0, TRect{}, QString());
            EXPECT_TRUE(DifferentPixels(shown, BelowCaptions()).empty()) << "a box over it gave it back";

            overlay.TakeOff();
            EXPECT_TRUE(DifferentPixels(clean, BelowCaptions()).empty()) << "taken off, nothing is left";

            // The next round starts from a plain plot.
            Plot.SetAddingPointsGraphically(false);
            Plot.OnSerieMoved = {};
            Plot.EnableMoveSerieX = false;
            Plot.VerticalLineShouldShow = false;
            Plot.HorizontalLineShouldShow = false;
            Plot.ClearActivePlotObjects();
            PaintAll();
        }
    }
}

TEST_F(OverlayRepaintTest, ThePictureAValueBoxRestoresFromHoldsNoHairCross)
{
    // The hair cross was on the screen when the picture was painted; moved on, its old place
    // must not come back where a value box is cleared.
    Plot.GetPlotArea().SetUseAsPermanentShadow(true);
    PaintAll();
    const QImage clean = Screen();
    Plot.HorizontalLineShouldShow = true;
    const TRect plot = PlotRect();
    Plot.DrawHairCross(plot.Left + 50, plot.Top + 40, false);
    PaintAll();
    Plot.DrawHairCross(plot.Left + 50, plot.Top + 100, false);
    const TRect box{plot.Left + 10, plot.Top + 30, plot.Left + 60, plot.Top + 50};
    Plot.DrawYAxisHintWindow(0, box, QStringLiteral("5.3"));
    Plot.DrawYAxisHintWindow(0, TRect{}, QString());
    Plot.DrawHairCross(0, 0, true);
    EXPECT_TRUE(DifferentPixels(clean, Screen()).empty());
}

} // namespace
