/*
 * Drives the plot with simulated mouse moves, clicks and keys, then checks the state it leaves
 * behind: the track line, the X and Y value boxes, the selection and the caption editor. The
 * fixture supplies the plot, its series and the helpers that turn values into pixels. Selection
 * links the groups: it makes the track line snap, changes how elapsed time is written, and decides
 * which series F2 renames. Most steps build on the state left by the one before, so their order
 * within a test matters.
 */
#include "core/format/time_routines.h"
#include "interaction_fixture.h"
#include "plot/control/axis_hint_window.h"
#include "plot/control/marching_ants_rect.h"

#include <QLineEdit>
#include <QTimer>

namespace {

using TrackingTest = InteractionTest;

TEST_F(TrackingTest, TheTrackLineSnapsToTheNearestPointOfTheFirstSelectedSeries)
{
    // The line is off until this flag is set; the arrow key test below depends on the same switch.
    Plot.VerticalLineShouldShow = true;
    double moved = 0;
    Plot.OnMoveTrackLine = [&moved](TObject *, double X, double) { moved = X; };
    const TPoint hour5 = PixelOf(*Series[0], 46000 + 5 / 24.0, 0);
    // Two pixels beside the hour 5 point and at mid-height, so a snapped position differs from the
    // raw mouse position in X, and the cursor need not be on the point itself.
    const TPoint near{hour5.X + 2, Centre().Y};
    // Unselected, the line follows the mouse.
    Move(near, false);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), near.X);
    EXPECT_DOUBLE_EQ(Plot.FTimeTrackLinePos, XAxis().GetValueFromPixel(near.X, 0));

    // Clicking the caption selects the series. The same mouse position now yields the point's own
    // X value, 46000 + 5/24, and the handler receives the snapped value rather than the one under
    // the mouse.
    Click(CaptionOf(*Series[0]));
    Move(near, false);
    EXPECT_DOUBLE_EQ(Plot.FTimeTrackLinePos, 46000 + 5 / 24.0);
    EXPECT_DOUBLE_EQ(moved, 46000 + 5 / 24.0);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), hour5.X);
    EXPECT_TRUE(Plot.GetHairCrossVerticalIsVisible());

    // Leaving clears the hair cross and the value boxes.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Plot, &leave);
    EXPECT_FALSE(Plot.GetHairCrossVerticalIsVisible());
}

TEST_F(TrackingTest, TheXBoxShowsTheValueInTheXAxisFormat)
{
    // The axis gets its own settings object because the expected strings fix the date order, the
    // AM/PM clock and the number of decimals.
    FormatSettings pinned;
    XAxis().SetFormatSettings(pinned);
    // The sync point is the origin for elapsed time. In the last case below, 0.25 days after 46000
    // is 46000.25, shown as 6:00:00 AM on 12/9/2025.
    Series[0]->GetDataSet()->SetTheSyncPoint(46000);
    struct Case
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        double Value;
        bool SelectOne;
        QString Text;
    };
    const std::vector<Case> cases = {
        {"date-time", sac1900DateTime, 46000.5, false, QStringLiteral("12/9/2025 12:00:00 PM")},
        {"value", sacValue, 3.14159, false, QStringLiteral("3.142")},
        {"ordinal", sacOrdinal, 7.6, false, QStringLiteral("8")},
        {"elapsed", sacElapsedTime, 1.5, false, DurationToText(1.5)},
        {"elapsed of one date-time series", sacElapsedTime, 0.25, true, QStringLiteral("12/9/2025 6:00:00 AM")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Selecting one date-time series turns elapsed time into a date, so a selection left from
        // an earlier case would change the text.
        Plot.ClearActivePlotObjects();
        if (c.SelectOne)
            Plot.AddActivePlotObjects(&Plot.GetSerieCaption(), Series[0]);
        XAxis().SetAxisFormatOnly(c.Format);
        EXPECT_EQ(Plot.XAxisHintText(c.Value), c.Text);
    }
    // The elapsed case takes its expected text from DurationToText itself; this literal pins what
    // that function returns.
    EXPECT_EQ(DurationToText(1.5), QStringLiteral("1 days 12 h 00 min 00 s"));

    // A marked area adds its length as a second line, in days and time of day only where the
    // axis counts days.
    Plot.ClearActivePlotObjects();
    // First lies after Last on purpose: the length must come out positive whichever way the area
    // was dragged. The difference is one day plus 2 h 3 min 4 s, which is 1.085 as a plain number
    // and "1 02:03:04" in days and time.
    Plot.FPlotAreaMarkTimeFirst = 46001 + (2 + 3 / 60.0 + 4 / 3600.0) / 24;
    Plot.FPlotAreaMarkTimeLast = 46000;
    Plot.SetPlotAreaHasBeenMarked(true);
    // The carriage return separates the value from the length. Value and ordinal axes show the
    // length as a number, and the ordinal one keeps its decimals there although the value itself
    // is rounded.
    const std::vector<Case> marked = {
        {"date-time", sac1900DateTime, 46000.5, false, QStringLiteral("12/9/2025 12:00:00 PM\r1 02:03:04")},
        {"value", sacValue, 2, false, QStringLiteral("2\r1.085")},
        {"ordinal", sacOrdinal, 2, false, QStringLiteral("2\r1.085")},
        {"elapsed", sacElapsedTime, 1.5, false, DurationToText(1.5) + QStringLiteral("\r1 02:03:04")},
    };
    for (const Case &c : marked) {
        SCOPED_TRACE(c.Name);
        XAxis().SetAxisFormatOnly(c.Format);
        EXPECT_EQ(Plot.XAxisHintText(c.Value), c.Text);
    }
}

TEST_F(TrackingTest, TheValueBoxesFollowTheMouse)
{
    Plot.SetShowXAxisHintWindow(true);
    Plot.SetShowYAxisHintWindow(true);
    PaintAll();
    const TPoint at = Centre();
    Move(at, false);
    EXPECT_FALSE(Plot.GetInformationCutRect().IsEmpty());
    // The X box begins one pixel below the axis line, so it does not cover it.
    EXPECT_EQ(Plot.GetInformationCutRect().Top, XAxis().StartPoint.Y + 1);
    const auto &boxes = Plot.GetYAxisHintWindowList();
    // Box i belongs to Y axis i. The count is asserted because the loop and the check on the first
    // box index into the list.
    ASSERT_EQ(boxes.size(), 3u);
    // These flags prove that both branches of the loop ran; without them the edge checks could be
    // skipped unnoticed.
    bool sawLeft = false;
    bool sawRight = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TAxis &axis = *Plot.GetYAxis().Get(static_cast<int32_t>(i));
        const TRect &box = boxes[i]->BoundsRect;
        SCOPED_TRACE(i);
        // A box with an odd height has its middle on a half pixel: 100 to 119 gives 109.5. Hence
        // the tolerance of one pixel.
        EXPECT_NEAR((box.Top + box.Bottom) / 2.0, at.Y, 1.0);
        if (axis.GetLabelPosition() == lpLeft) {
            EXPECT_EQ(box.Right, axis.StartPoint.X - 2);
            sawLeft = true;
        } else if (axis.GetLabelPosition() == lpRight) {
            EXPECT_EQ(box.Left, axis.StartPoint.X + 2);
            sawRight = true;
        }
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
    // Outside the plot area the boxes go.
    Move(TPoint{2, 2}, false);
    EXPECT_TRUE(Plot.GetInformationCutRect().IsEmpty());
    EXPECT_TRUE(boxes[0]->BoundsRect.IsEmpty());
}

using KeysTest = InteractionTest;

TEST_F(KeysTest, ArrowsWithoutLinesCycleTheSeries)
{
    // The steps are cumulative. Right starts at series 0 when nothing is selected and wraps from 2
    // to 0, Left wraps from 0 to 2, and Up and Down keep the selection.
    struct Step
    {
        int Key;
        size_t Selected;
    };
    for (const Step &s : {Step{Qt::Key_Right, 0}, Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2},
                          Step{Qt::Key_Right, 0}, Step{Qt::Key_Left, 2}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Down, 2}})
    {
        Key(s.Key);
        EXPECT_EQ(Selected(), std::vector<TSerieObject *>{Series[s.Selected]});
    }
    EXPECT_EQ(Plot.GetActivePlotObjectsList().front()->ActiveObject, &Plot.GetSerieCaption());
}

TEST_F(KeysTest, ArrowsMoveAShownTrackLineByOnePixel)
{
    // With a track line shown, Left and Right move it instead of selecting a series, which is why
    // the selection must still be empty at the end. One step right and two left end at one pixel
    // left of the start.
    Plot.VerticalLineShouldShow = true;
    const TPoint at = Centre();
    Move(at, false);
    Key(Qt::Key_Right);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), at.X + 1);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), at.X - 1);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(KeysTest, EscapeClearsTheRectangleThenTheMarkedAreaThenTheSelection)
{
    // All three states are set up together, so each Escape has to choose one and leave the rest
    // alone.
    Plot.SetEnableMarkRect(true);
    Plot.GetMarchingAntsRect()->AntRect = TRect{100, 100, 150, 150};
    Plot.FPlotAreaMarkTimeFirst = 46000.2;
    Plot.FPlotAreaMarkTimeLast = 46000.4;
    Plot.SetPlotAreaHasBeenMarked(true);
    Plot.AddActivePlotObjects(&Plot.GetSerieCaption(), Series[0]);
    int marks = 0;
    Plot.OnMarkPartOfPlot = [&marks](TObject *) { ++marks; };

    Key(Qt::Key_Escape);
    EXPECT_TRUE(Plot.GetAntRect().IsEmpty());
    EXPECT_TRUE(Plot.GetPlotAreaHasBeenMarked());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Plot.GetPlotAreaHasBeenMarked());
    // The count is taken after two presses: removing the marked area has notified the handler
    // once, and removing the rectangle added nothing.
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(Selected().size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Selected().empty());
}

// Shares the steps for editing a caption in place. F2 does not return until the editor closes, so
// whatever acts on the editor must be queued beforehand.
class CaptionKeyTest : public KeysTest
{
protected:
    // F2 on the selected series B; Steps runs in the editor's loop. A watchdog closes an editor
    // still open after 5 s, so a fault fails instead of hanging.
    void RenameB(const std::function<void(QLineEdit &)> &Steps)
    {
        // The first press selects series 0, the second series 1, which is B.
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        ASSERT_EQ(Selected(), std::vector<TSerieObject *>{Series[1]});
        // The zero timer has to be started before F2: it fires once the editor's event loop runs,
        // when the line edit exists. A failed assertion inside leaves just the lambda, and the
        // watchdog then ends the editor.
        QTimer::singleShot(0, &Plot, [this, Steps] {
            const QList<QLineEdit *> edits = Plot.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
            ASSERT_FALSE(edits.isEmpty());
            Steps(*edits.last());
        });
        // Being local, the timer is destroyed when RenameB returns, so it cannot fire into a later
        // test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &Plot, [this] {
            ADD_FAILURE() << "the editor did not end";
            qDeleteAll(Plot.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly));
        });
        watchdog.start(5000);
        Key(Qt::Key_F2);
    }
    // Static, so the step lambdas can call it without capturing the fixture. The event is
    // delivered directly to the editor, independent of keyboard focus.
    static void Send(QLineEdit &Editor, int Key)
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&Editor, &press);
    }
};

TEST_F(CaptionKeyTest, F2RenamesTheSelectedSeriesWhenAccepted)
{
    RenameB([](QLineEdit &editor) {
        editor.setText(QStringLiteral("Renamed"));
        Send(editor, Qt::Key_Return);
    });
    EXPECT_EQ(Series[1]->GetCaption(), QStringLiteral("Renamed"));
    // Accepting also marks the caption as custom; the Escape test checks that a cancelled edit
    // leaves this flag unset.
    EXPECT_TRUE(Series[1]->GetDataSet()->GetCustomCaption());
}

TEST_F(CaptionKeyTest, EscapeInTheEditorLeavesTheCaption)
{
    RenameB([](QLineEdit &editor) {
        editor.setText(QStringLiteral("Renamed"));
        Send(editor, Qt::Key_Escape);
    });
    EXPECT_EQ(Series[1]->GetCaption(), QStringLiteral("B"));
    EXPECT_FALSE(Series[1]->GetDataSet()->GetCustomCaption());
}

} // namespace
