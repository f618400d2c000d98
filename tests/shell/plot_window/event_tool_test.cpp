/*
 * Tests what clicks with the event tool, the add-point dialog and a sideways move of a series do
 * to a plot window. A modal runner plays the user: it notes what a dialog holds, writes prepared
 * answers into it and returns a prepared result. A test sets those answers, calls the window's own
 * methods, then compares the notes with the series, the history's series count or the undo list.
 * Plots get a fixed X range, so that a value can be turned into a pixel and back.
 */
#include "care/dialogs/modal_runner.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/base/tdatetime.h"
#include "platform/messages/messages.h"
#include "plot/control/active_item.h"
#include "plot_window_fixture.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/add_point_dialog.h"
#include "shell/main/data_road/data_road_part.h"
#include "support/qstring_print.h"
#include "support/shell/series_update_counter.h"

#include <QLineEdit>
#include <QScreen>
#include <cmath>

namespace {

constexpr double kEventDay = 46000;
// 10:17:45 and its whole minute and five minutes.
constexpr double kEventClick = kEventDay + (10 * 3600 + 17 * 60 + 45) / 86400.0;
// The 45 seconds tell cutting from rounding to the nearest: the nearest minute would be 10:18 and
// the nearest five minutes 10:20.
constexpr double kEventMinute = kEventDay + (10 * 60 + 17) / 1440.0;
constexpr double kEventFiveMinutes = kEventDay + (10 * 60 + 15) / 1440.0;

// Tests write Answer, AnswerText and AnswerX; the runner reads them and fills ShownX, ShownTexts,
// NewEvents and ShownAt. The defaults describe a user who types a text and presses OK, so a test
// sets just what differs.
class EventToolTest : public PlotWindowHistoryFixture
{
protected:
    void SetUp() override
    {
        PlotWindowHistoryFixture::SetUp();
        // The answers are read when a dialog opens, not when the runner is installed, so a test
        // can change them between two clicks. What the dialog holds is noted before it is
        // overwritten.
        SetModalRunner([this](QDialog &Dialog) {
            if (auto *event = dynamic_cast<TfrmAddEvent *>(&Dialog)) {
                ShownX.push_back(event->XValue);
                ShownTexts << event->GeteditEventText()->text();
                NewEvents.push_back(event->UseToCreateANewEvent);
                event->GeteditEventText()->setText(AnswerText);
                // Without an AnswerX the dialog keeps the X it was given, and the resulting event
                // carries the value the tool proposed.
                if (AnswerX)
                    event->XValue = *AnswerX;
            } else if (auto *point = dynamic_cast<TfrmAddPoint *>(&Dialog)) {
                ShownX.push_back(point->XValue);
                ShownAt = point->frameGeometry();
                point->XValue = AnswerX.value_or(point->XValue);
                // Differs from the y of 2 that the tests pass in, so a 7 coming back can be told
                // to be the dialog's.
                point->YValue = 7;
            }
            return Answer;
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it is taken out before the base class tears the
        // windows down.
        SetModalRunner(nullptr);
        PlotWindowHistoryFixture::TearDown();
    }

    // A plot of one series, its X axis showing [Start, Start + Interval] in Format.
    TPlotMDIChild *PlotOf(std::unique_ptr<TSerie> Series, TSerieAxisCapabilities Format, double Start, double Interval)
    {
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(std::move(Series));
        TPlotMDIChild *child = Window(std::move(series));
        TAxis &x = XAxisOf(*child);
        // A date-time plot keeps the formats it was made with; for another format both the series
        // and the axis are switched.
        if (Format != sac1900DateTime) {
            child->Plot->GetSeries().Get(0)->GetDataSet()->SetSupportedAxisFormats_X({Format});
            x.SetAxisFormat(Format);
        }
        // Automatic scaling is cleared before the range is set, so that the range comes from the
        // test and not from the points. The layout is redone last, before a test asks for pixels.
        x.SetAutomaticScale({});
        x.SetStartValue(Start);
        x.SetInterval(Interval);
        child->Plot->ArrangeAllAxis();
        return child;
    }
    // The result is a whole pixel, so turning it back into a value gives that pixel's value, which
    // can differ a little from X.
    static int32_t PixelOf(const TPlotMDIChild &Child, double X) { return XAxisOf(Child).GetXValue(X, 0); }
    // Gives the first event series of the plot, or null when there is none; the tests also use the
    // null to show that no series was made.
    static TEventSerie *EventSerieOf(const TPlotMDIChild &Child)
    {
        for (TSerieObject *series : Child.Plot->GetSeries().Items())
            if (auto *events = dynamic_cast<TEventSerie *>(series))
                return events;
        return nullptr;
    }

    int Answer = QDialog::Accepted;
    QString AnswerText = QStringLiteral("Intubated");
    std::optional<double> AnswerX;
    // Grows by one with each dialog of either kind, so tests that open several clear it before
    // reading index 0.
    std::vector<double> ShownX;
    QStringList ShownTexts;
    std::vector<bool> NewEvents;
    // Frame included, as it was when the runner got the last add-point dialog.
    QRect ShownAt;
};

} // namespace

TEST_F(EventToolTest, AClickAddsAnEventWhereTheFormatSaysAndANewSeriesWhenNoneIsThere)
{
    struct TEventToolCase
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        // For the date-time case the range runs from 09:36 (0.4 of a day) over 72 minutes (0.05 of
        // a day) to 10:48. A pixel then covers seconds, not minutes, and the click stays within
        // its minute.
        double Start, Interval, Click;
        // The X formats the new event series must support: the plot's own format, with ordinal
        // beside it.
        TTheSerieAxisCapabilities Formats;
    };
    // The pixel grid: the click is taken as the value of its pixel, then cut (or not).
    const TEventToolCase cases[] = {
        {"date-time: cut to its minute",
         sac1900DateTime,
         kEventDay + 0.4,
         0.05,
         kEventClick,
         {sac1900DateTime, sacOrdinal}},
        {"value: as clicked", sacValue, 0, 1, 0.123456, {sacValue, sacOrdinal}},
    };
    for (const TEventToolCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Main->SetCurrentTool(ptEvents);
        TPlotMDIChild *child = PlotOf(Line(QStringLiteral("Glucose"), 0, 10), c.Format, c.Start, c.Interval);
        // Counted after the plot is filled, so that the one added later can be the event series
        // alone.
        const int before = MotorCount();
        ShownX.clear();
        const int32_t pixel = PixelOf(*child, c.Click);
        // The tool sees a pixel and not c.Click, so the value expected on a value plot is worked
        // out from the same pixel.
        const double clicked = XAxisOf(*child).GetValueFromPixel(pixel, 0);
        child->PlotEventToolClick(pixel, Inside(*child).y());
        ASSERT_EQ(ShownX.size(), 1u);
        const double expected = c.Format == sac1900DateTime ? kEventMinute : clicked;
        EXPECT_NEAR(ShownX[0], expected, 1e-9);
        // Not on a 1/1440 grid: the value keeps its digits.
        if (c.Format == sacValue) {
            // The range is 1 wide, so the tolerance is 0.01: room for the click to shift to its
            // pixel's value.
            EXPECT_NEAR(ShownX[0], 0.123456, XAxisOf(*child).GetInterval() / 100);
        }
        EXPECT_TRUE(NewEvents[0]);
        TEventSerie *events = EventSerieOf(*child);
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->GetDataSet()->GetCaption(), QStringLiteral("New Event Series"));
        ASSERT_EQ(events->GetDataSet()->Count(), 1);
        const auto *point = dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(0));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->GetText(), QStringLiteral("Intubated"));
        EXPECT_NEAR(point->XValue, expected, 1e-9);
        EXPECT_EQ(events->GetDataSet()->GetSupportedAxisFormats_X(), c.Formats);
        // A new event series takes its first event's X, already cut, as its sync point.
        EXPECT_NEAR(events->GetSyncPoint(), expected, 1e-9);
        EXPECT_EQ(MotorCount(), before + 1);
        // A second click goes to the same series.
        child->Plot->ClearActivePlotObjects();
        // The selection is cleared first because a click while an event is selected edits that
        // event instead of adding one.
        child->PlotEventToolClick(pixel + 5, Inside(*child).y());
        EXPECT_EQ(events->GetDataSet()->Count(), 2);
        // The count stays, since the history takes a copy of a new series and not of a further
        // event.
        EXPECT_EQ(MotorCount(), before + 1);
        child->close();
        // Lets the closed window's pending events run before the next case opens its own plot.
        QApplication::processEvents();
    }
}

TEST_F(EventToolTest, AnOrdinalPlotMarksItsEventSeriesAsOrdinal)
{
    TPlotMDIChild *child = PlotOf(Line(QStringLiteral("Glucose"), 0, 10), sacOrdinal, 0, 12);
    auto events = std::make_unique<TEventSerie>(nullptr);
    events->GetDataSet()->SetSupportedAxisFormats_X({sacOrdinal});
    child->Plot->AttachNewSerieToNewYAxis(std::move(events));
    TEventSerie *present = EventSerieOf(*child);
    ASSERT_NE(present, nullptr);
    // Set to false so that the true found below must come from the click. The series is already in
    // the plot, so this covers adding to an existing event series.
    present->GetDataSet()->SetOrdinalValuesHasBeenSet(false);
    child->PlotEventToolClick(PixelOf(*child, 4), Inside(*child).y());
    EXPECT_TRUE(present->GetDataSet()->GetOrdinalValuesHasBeenSet());
    EXPECT_EQ(present->GetDataSet()->Count(), 1);
}

TEST_F(EventToolTest, CancelOrAnEmptyTextAddsNothing)
{
    TPlotMDIChild *child = PlotOf(DaySerie(QStringLiteral("Glucose"), 1, 5), sac1900DateTime, kEventDay, 1);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        Answer = cancel ? QDialog::Rejected : QDialog::Accepted;
        // Each round has one reason to add nothing: a usable text with Cancel, then OK with a text
        // of blanks.
        AnswerText = cancel ? QStringLiteral("ignored") : QStringLiteral("   ");
        child->PlotEventToolClick(Inside(*child).x(), Inside(*child).y());
        EXPECT_EQ(EventSerieOf(*child), nullptr);
        // Still just the glucose series, which is why both rounds can share one plot.
        EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 1);
    }
}

TEST_F(EventToolTest, EditingTheSelectedEventChangesOrDeletesIt)
{
    TPlotMDIChild *child = PlotOf(DaySerie(QStringLiteral("Glucose"), 1, 5), sac1900DateTime, kEventDay, 1);
    child->PlotEventToolClick(Inside(*child).x(), Inside(*child).y());
    TEventSerie *events = EventSerieOf(*child);
    ASSERT_NE(events, nullptr);
    // Kept to show that an edit changes this very object and does not put a new one in its place.
    TXYPoint *point = events->GetDataSet()->Get(0);
    // Clears first, so that the event is the one selected object, and looks the event up anew at
    // each call.
    const auto select = [&] {
        child->Plot->ClearActivePlotObjects();
        child->Plot->AddActivePlotObjects(events->GetDataSet()->Get(0), events);
    };
    select();
    NewEvents.clear();
    // Event edits leave no undo records.
    const int32_t records = Main->DataRoad().UndoList().Count();
    AnswerText = QStringLiteral("Extubated");
    // A quarter of a day is 06:00, far from the clicked X, so the check below cannot pass on the
    // old value.
    AnswerX = kEventDay + 0.25;
    // Properties of a selected event edits it, as the event tool's click does.
    child->Properties();
    ASSERT_EQ(NewEvents.size(), 1u);
    EXPECT_FALSE(NewEvents[0]);
    EXPECT_EQ(ShownTexts.back(), QStringLiteral("Intubated"));
    ASSERT_EQ(events->GetDataSet()->Count(), 1);
    EXPECT_EQ(events->GetDataSet()->Get(0), point);
    EXPECT_EQ(static_cast<TEventPoint *>(point)->GetText(), QStringLiteral("Extubated"));
    EXPECT_DOUBLE_EQ(point->XValue, kEventDay + 0.25);
    select();
    // OK with an empty text deletes an existing event, whereas for a new event it adds nothing.
    AnswerText.clear();
    child->PlotEventToolClick(Inside(*child).x(), Inside(*child).y());
    EXPECT_EQ(events->GetDataSet()->Count(), 0);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), records);
}

// The x, y and add arguments are passed by reference and carry the outcome back. Time plots cut x
// to five minutes here, 10:17:45 becoming 10:15, while the event tool cuts to one minute; a value
// such as 3.1234 passes unchanged.
TEST_F(EventToolTest, TheAddPointDialogShowsTheClickRoundedOnTimePlotsOnly)
{
    struct TAddPointCase
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        double Base;
        double Shown;
        int Answer;
    };
    const TAddPointCase cases[] = {
        {"date-time, OK", sac1900DateTime, kEventClick, kEventFiveMinutes, QDialog::Accepted},
        {"date-time, Cancel", sac1900DateTime, kEventClick, kEventFiveMinutes, QDialog::Rejected},
        {"value, OK", sacValue, 3.1234, 3.1234, QDialog::Accepted},
    };
    for (const TAddPointCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TPlotMDIChild *child = PlotOf(c.Format == sac1900DateTime ? DaySerie(QStringLiteral("Glucose"), 1, 5)
                                                                  : Line(QStringLiteral("Glucose"), 0, 10),
                                      c.Format, c.Format == sac1900DateTime ? kEventDay : 0, 10);
        auto *series = static_cast<TSerie *>(child->Plot->GetSeries().Get(0));
        ShownX.clear();
        Answer = c.Answer;
        // With no AnswerX the runner hands back the X it was shown, so x must come out as the cut
        // value.
        AnswerX.reset();
        double x = c.Base;
        double y = 2;
        bool add = false;
        // Handles what making the plot left in the queue, so that it is not counted as an update
        // below.
        QApplication::processEvents();
        TSeriesUpdateCounter updates(false);
        Main->installEventFilter(&updates);
        child->PlotAddingPointsGraphically(series, x, y, add, false, 10, 10);
        // Delivers what was posted to the main window while the counter still watches it.
        QCoreApplication::sendPostedEvents(Main.get());
        Main->removeEventFilter(&updates);
        ASSERT_EQ(ShownX.size(), 1u);
        EXPECT_NEAR(ShownX[0], c.Shown, 1e-9);
        EXPECT_EQ(add, c.Answer == QDialog::Accepted);
        if (add) {
            EXPECT_NEAR(x, c.Shown, 1e-9);
            EXPECT_EQ(y, 7);
        }
        // One update is expected after Cancel as well as after OK.
        EXPECT_EQ(updates.Count, 1);
        child->close();
        QApplication::processEvents();
    }
}

TEST_F(EventToolTest, TheAddPointDialogStandsAtTheClickAndStaysOnTheScreen)
{
    TPlotMDIChild *child = PlotOf(DaySerie(QStringLiteral("Glucose"), 1, 5), sac1900DateTime, kEventDay, 1);
    auto *series = static_cast<TSerie *>(child->Plot->GetSeries().Get(0));
    const QRect screen = child->screen()->availableGeometry();
    struct TDialogPlaceCase
    {
        const char *Name;
        QPoint Click;
    };
    const TDialogPlaceCase cases[] = {
        {"inside", {20, 20}},
        {"beyond the screen's corner", {screen.width() * 2, screen.height() * 2}},
    };
    for (const TDialogPlaceCase &c : cases) {
        SCOPED_TRACE(c.Name);
        double x = kEventClick;
        double y = 2;
        bool add = false;
        child->PlotAddingPointsGraphically(series, x, y, add, false, c.Click.x(), c.Click.y());
        EXPECT_TRUE(screen.contains(ShownAt)) << ShownAt.x() << "," << ShownAt.y();
        const QPoint global = child->Plot->mapToGlobal(c.Click);
        // The corner must match the click when the whole dialog fits there; otherwise being on the
        // screen is enough.
        if (screen.contains(QRect(global, ShownAt.size()))) {
            EXPECT_EQ(ShownAt.topLeft(), global);
        }
        QApplication::processEvents();
    }
}

TEST_F(EventToolTest, AMoveInXIsOneOffsetRecordThatUndoes)
{
    TPlotMDIChild *child = PlotOf(DaySerie(QStringLiteral("Glucose"), 1, 5), sac1900DateTime, kEventDay, 1);
    TSerieObject *series = child->Plot->GetSeries().Get(0);
    // Starts from 0.5 and not zero, so that undoing must restore the earlier offset and not just
    // clear it.
    series->GetDataSet()->SetOffSetX(0.5);
    bool move = true;
    const int32_t group = Main->DataRoad().UndoList().GetCurrentGroupNumber();
    child->PlotSerieMoved(series, 0.75, move);
    // The flag comes back false with the offset already at 0.75: the handler has made the move
    // itself.
    EXPECT_FALSE(move);
    EXPECT_EQ(series->GetDataSet()->GetOffSetX(), 0.75);
    const std::vector<TUndoObject *> records = Records(QStringLiteral("Offset Series"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 1);
    EXPECT_EQ(records[0]->GroupIndex, group);
    // The record keeps the group number that was current before the move, and the list then steps
    // on, so a later action falls into another group.
    EXPECT_EQ(Main->DataRoad().UndoList().GetCurrentGroupNumber(), group + 1);
    records[0]->Undo();
    EXPECT_EQ(series->GetDataSet()->GetOffSetX(), 0.5);
}
