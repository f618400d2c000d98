/*
 * Checks how a plot gives series up, reorders them, and keeps its Y axes, selection and callbacks
 * in step. The tests attach series, act on the plot or on a data set, and then compare the axis
 * lists, the selected objects and what the callbacks recorded. ExpectYAxesInSeriesOrder states the
 * order rule after a regrouping. A removed series passes to the caller, while DestroyAllSeries
 * leaves pointers to its series dangling, so ownership decides which raw pointers may still be
 * read. The later tests add points and events and watch which axes the owner is asked about.
 */
#include "plot_series_fixture.h"

#include "core/points/event_point.h"
#include "core/series/event_serie.h"

#include <vector>

namespace {

QStringList Captions(const TQyvObjectPlot &Plot)
{
    QStringList captions;
    for (const TSerieObject *serie : Plot.GetSeries().Items())
        captions << serie->GetCaption();
    return captions;
}

// The Y axes must follow the series: axis k belongs to the k-th distinct axis in series order.
void ExpectYAxesInSeriesOrder(const TQyvObjectPlot &Plot)
{
    // Rebuilds the expected list: an axis is added the first time a series uses it, and series
    // without a Y axis, such as event series, are skipped. For series on axes P, Q, P this gives
    // P, Q.
    std::vector<TAxis *> order;
    for (const TSerieObject *serie : Plot.GetSeries().Items())
        if (serie->GetUseYAxis() && std::find(order.begin(), order.end(), serie->GetUseYAxis()) == order.end())
            order.push_back(serie->GetUseYAxis());
    // Comparing whole lists also catches a Y axis that no series uses any more.
    EXPECT_EQ(Plot.GetYAxis().Items(), order);
    for (int32_t i = 0; i < Plot.GetYAxis().Count(); ++i)
        EXPECT_EQ(Plot.GetYAxis().Get(i)->GetAxisNumberTag(), i);
}

} // namespace

TEST_F(PlotSeriesTest, RemovingTheLastSeriesOfAnAxisFreesItAndTheLastSeriesFreesTheXAxis)
{
    std::vector<TSerieObject *> removedSeries;
    Plot.OnRemoveSerie = [&](TSerieObject *s) { removedSeries.push_back(s); };
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    TSerieObject *b = Attach(MakeSerie("b", {45000.5, 45001}));
    // Selects the axis that is about to be freed, without naming a series for it, so that a stale
    // pointer in the selection would show.
    Plot.AddActivePlotObjects(Plot.GetYAxis().Get(1), nullptr);
    Plot.AddActivePlotObjects(b, b);

    // The owner is kept in a variable, because b is read again below and would be destroyed with a
    // temporary.
    std::unique_ptr<TSerieObject> takenB = Plot.RemoveSerieAndMaybeRemoveAxis(b);
    ASSERT_EQ(takenB.get(), b) << "the caller owns the series from now on";
    EXPECT_EQ(Plot.GetSeries().SerieCount(), 1);
    EXPECT_EQ(Plot.GetYAxis().Count(), 1);
    EXPECT_EQ(Plot.GetXAxis().Count(), 1);
    EXPECT_EQ(Plot.GetYAxis().Get(0), a->GetUseYAxis());
    EXPECT_EQ(b->GetUseXAxis(), nullptr);
    EXPECT_EQ(b->GetUseYAxis(), nullptr);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty()) << "neither the freed axis nor the series stay selected";
    EXPECT_FALSE(Plot.IsActiveSeries(b));
    EXPECT_EQ(removedSeries, std::vector<TSerieObject *>{b});

    std::unique_ptr<TSerieObject> takenA = Plot.RemoveSerieAndMaybeRemoveAxis(a);
    EXPECT_EQ(takenA.get(), a);
    EXPECT_EQ(Plot.GetYAxis().Count(), 0);
    EXPECT_EQ(Plot.GetXAxis().Count(), 0);
    EXPECT_EQ(Plot.RemoveSerieAndMaybeRemoveAxis(a), nullptr) << "not on the plot any more";
}

TEST_F(PlotSeriesTest, ARemovedSeriesNoLongerReportsToThePlot)
{
    int changes = 0;
    Plot.OnSerieChanged = [&](TObject *, TSerieObject *, TDSNotification, TObject *) { ++changes; };
    TSerieObject *a = Attach(MakeSerie("a", {45000.5}));
    a->SetCaption(QStringLiteral("renamed"));
    EXPECT_EQ(changes, 1);
    std::unique_ptr<TSerieObject> taken = Plot.RemoveSerieAndMaybeRemoveAxis(a);
    taken->SetCaption(QStringLiteral("again"));
    EXPECT_EQ(changes, 1);
}

TEST_F(PlotSeriesTest, TwoSeriesOfOneDataSetKeepTheSubscriptionUntilBothLeave)
{
    std::vector<TSerieObject *> changed;
    Plot.OnSerieChanged = [&](TObject *, TSerieObject *s, TDSNotification Event, TObject *) {
        EXPECT_EQ(Event, dsnCaptionChanged);
        changed.push_back(s);
    };
    TSerieObject *a = Attach(MakeSerie("a", {45000.5}));
    TSerieObject *twin = Attach(std::make_unique<TSerie>(a->GetDataSet()));
    a->SetCaption(QStringLiteral("one"));
    EXPECT_EQ(changed, (std::vector<TSerieObject *>{a, twin})) << "once per series, not twice per series";

    changed.clear();
    // The plot must not stop listening to the data set here, since a still depends on it.
    std::unique_ptr<TSerieObject> taken = Plot.RemoveSerieAndMaybeRemoveAxis(twin);
    a->SetCaption(QStringLiteral("two"));
    EXPECT_EQ(changed, std::vector<TSerieObject *>{a});
}

TEST_F(PlotSeriesTest, RemovedAndClearedPointsLeaveTheSelection)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45000.6, 45000.7}));
    TQyvDataSet &dataSet = *a->GetDataSet();
    Plot.AddActivePlotObjects(dataSet.Get(0), a);
    Plot.AddActivePlotObjects(dataSet.Get(1), a);
    // The removed point is still alive in its owner, so the selection has to react to the removal
    // itself and not to the point's destruction.
    std::unique_ptr<TXYPoint> removed = dataSet.Remove(dataSet.Get(1));
    ASSERT_EQ(Plot.GetActivePlotObjectsList().size(), 1u);
    EXPECT_EQ(Plot.GetActivePlotObjectsList()[0]->ActiveObject, dataSet.Get(0));
    EXPECT_EQ(Plot.GetActiveSeriesList(), std::vector<TSerieObject *>{a});

    // With its last selected point gone the series is no longer part of the selection.
    std::unique_ptr<TXYPoint> first = dataSet.Remove(dataSet.Get(0));
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    EXPECT_TRUE(Plot.GetActiveSeriesList().empty());

    // Two of the three points are gone, so index 0 is now the one at 45000.7. Clearing destroys
    // it, and a selection entry left behind would point at freed memory.
    Plot.AddActivePlotObjects(dataSet.Get(0), a);
    dataSet.ClearAndDestroyPoints();
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
}

// Unlike RemoveSerieAndMaybeRemoveAxis, this keeps the emptied axes. The pointer a is dangling
// after the call, which is why the checks go through the plot's lists.
TEST_F(PlotSeriesTest, DestroyAllSeriesFreesTheSeriesAndKeepsTheAxes)
{
    int removed = 0;
    Plot.OnRemoveSerie = [&](TSerieObject *) { ++removed; };
    TSerieObject *a = Attach(MakeSerie("a", {45000.5}));
    Attach(MakeSerie("b", {45000.5}));
    Plot.AddActivePlotObjects(a, a);
    Plot.DestroyAllSeries();
    EXPECT_EQ(Plot.GetSeries().SerieCount(), 0);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(Plot.GetXAxis().Count(), 1);
    EXPECT_EQ(Plot.GetYAxis().Count(), 2);
    EXPECT_EQ(Plot.GetYAxis().Get(0)->AttachedSeriesCount(), 0);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    EXPECT_TRUE(Plot.GetActiveSeriesList().empty());
}

TEST_F(PlotSeriesTest, MovingASeriesReordersTheYAxes)
{
    Attach(MakeSerie("a", {45000.5}));
    Attach(MakeSerie("b", {45000.5}));
    Attach(MakeSerie("c", {45000.5}));

    // With three series the positions run from 0 to 2. A bad source or a bad target has to leave
    // the order as it is.
    Plot.MoveSeries(0, 3);
    Plot.MoveSeries(-1, 0);
    Plot.MoveSeries(0, -1);
    EXPECT_EQ(Captions(Plot), (QStringList{"a", "b", "c"})) << "a position outside the list changes nothing";

    // The target is the final position: a leaves index 0, b and c move up, and a ends at index 2.
    Plot.MoveSeries(0, 2);
    EXPECT_EQ(Captions(Plot), (QStringList{"b", "c", "a"}));
    ExpectYAxesInSeriesOrder(Plot);
}

// Captions compare by character code, so upper case comes first: B is 66, a is 97, b is 98. A sort
// that ignores case would put a in front.
TEST_F(PlotSeriesTest, SortingIsByOrdinalCaption)
{
    Attach(MakeSerie("b", {45000.5}));
    Attach(MakeSerie("B", {45000.5}));
    Attach(MakeSerie("a", {45000.5}));
    Plot.SortSeries();
    EXPECT_EQ(Captions(Plot), (QStringList{"B", "a", "b"}));
    ExpectYAxesInSeriesOrder(Plot);
}

// Three series start on one Y axis and are then split and joined again. The percent value of 150
// marks the first axis, so that copied settings can be told from a fresh axis.
TEST_F(PlotSeriesTest, SelectedSeriesGetAxesOfTheirOwnAndMoveBackOntoOne)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    TAxis *first = a->GetUseYAxis();
    first->SetPercent(150);
    TSerieObject *b = Plot.AttachNewSerie(MakeSerie("b", {45000.5, 45001}), 0, 0);
    TSerieObject *c = Plot.AttachNewSerie(MakeSerie("c", {45000.5, 45001}), 0, 0);
    ASSERT_EQ(Plot.GetYAxis().Count(), 1);

    Plot.AddActivePlotObjects(c, c);
    Plot.MoveActiveSeriesToYAxis(nullptr);
    ASSERT_EQ(Plot.GetYAxis().Count(), 2);
    EXPECT_EQ(b->GetUseYAxis(), first);
    EXPECT_NE(c->GetUseYAxis(), first);
    EXPECT_DOUBLE_EQ(c->GetUseYAxis()->GetPercent(), 150) << "settings copied from the old axis";
    EXPECT_FALSE(c->GetUseYAxis()->GetHorizontal());
    ExpectYAxesInSeriesOrder(Plot);

    Plot.ClearActivePlotObjects();
    Plot.AddActivePlotObjects(a, a);
    // An X axis cannot carry a series' Y values, so it is treated like no destination. The Y axes
    // are then those of a, b and c, in that order.
    Plot.MoveActiveSeriesToYAxis(Plot.GetXAxis().Get(0));
    EXPECT_EQ(Plot.GetYAxis().Count(), 3) << "a shares its axis with b: it gets one of its own";
    EXPECT_NE(a->GetUseYAxis(), b->GetUseYAxis());
    ExpectYAxesInSeriesOrder(Plot);

    Plot.ClearActivePlotObjects();
    // c is selected before a, and b is already on the destination, so the final order a, b, c
    // cannot come from the order of arrival.
    Plot.AddActivePlotObjects(c, c);
    Plot.AddActivePlotObjects(a, a);
    TAxis *dest = b->GetUseYAxis();
    Plot.MoveActiveSeriesToYAxis(dest);
    ASSERT_EQ(Plot.GetYAxis().Count(), 1) << "axes left without series are freed";
    EXPECT_EQ(a->GetUseYAxis(), dest);
    EXPECT_EQ(c->GetUseYAxis(), dest);
    ASSERT_EQ(dest->AttachedSeriesCount(), 3);
    EXPECT_EQ(dest->GetAttachedSeries(0), a) << "the axis orders its series like the plot";
    EXPECT_EQ(dest->GetAttachedSeries(1), b);
    EXPECT_EQ(dest->GetAttachedSeries(2), c);
}

TEST_F(PlotSeriesTest, LeavingTheIndexedStateGivesEveryPlainSeriesItsAxisAgain)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    TAxis *first = a->GetUseYAxis();
    first->SetPercent(150);
    // Automatic scaling is switched off here, so finding it on afterwards shows that leaving the
    // state sets it and does not copy it, unlike the percent.
    first->SetAutomaticScale({});
    // Put on Y axis 0 on purpose, to see that the event series loses it and does not get one of
    // its own.
    TSerieObject *events = Plot.AttachNewSerie(MakeSerie<TEventSerie>("events", {45000.5}), 0, 0);
    TSerieObject *b = Plot.AttachNewSerie(MakeSerie("b", {45000.5, 45001}), 0, 0);
    TSerieObject *c = Plot.AttachNewSerie(MakeSerie("c", {45000.5, 45001}), 0, 0);

    Plot.LeaveIndexedState();
    ASSERT_EQ(Plot.GetYAxis().Count(), 3);
    EXPECT_EQ(a->GetUseYAxis(), Plot.GetYAxis().Get(0));
    EXPECT_EQ(b->GetUseYAxis(), Plot.GetYAxis().Get(1));
    EXPECT_EQ(c->GetUseYAxis(), Plot.GetYAxis().Get(2));
    EXPECT_EQ(events->GetUseYAxis(), nullptr);
    for (const TAxis *axis : Plot.GetYAxis().Items()) {
        EXPECT_DOUBLE_EQ(axis->GetPercent(), 150);
        EXPECT_TRUE(axis->GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::AutomaticMin));
        EXPECT_TRUE(axis->GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::AutomaticMax));
    }
    ExpectYAxesInSeriesOrder(Plot);
}

TEST_F(PlotSeriesTest, AddPointToSeriesAddsAPointAndReportsIt)
{
    std::vector<TPointEditAction> actions;
    const TXYPoint *reported = nullptr;
    Plot.OnPointEdited = [&](TObject *, const TSerieObject *, const TXYPoint *Before, const TXYPoint *After,
                             TPointEditAction Action, bool MoreToCome) {
        EXPECT_EQ(Before, After);
        EXPECT_FALSE(MoreToCome);
        reported = After;
        actions.push_back(Action);
    };
    TSerieObject *a = Attach(MakeSerie("a", {45000.5}));
    // The first argument is the position of the series. 7.6 is less than 45000.5, and the point
    // lands at index 0; its ordinal number is 7.6 rounded to 8.
    Plot.AddPointToSeries(0, 7.6, 3);
    ASSERT_EQ(actions, std::vector<TPointEditAction>{peaAdding});
    ASSERT_EQ(a->GetDataSet()->Count(), 2);
    const TXYPoint *point = a->GetDataSet()->Get(0);
    EXPECT_EQ(reported, point);
    EXPECT_DOUBLE_EQ(point->XValue, 7.6);
    EXPECT_DOUBLE_EQ(point->YValue, 3);
    EXPECT_EQ(point->OrdinalNo, 8);

    Plot.AddPointToSeries(1, 1, 1);
    Plot.AddPointToSeries(-1, 1, 1);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(PlotSeriesTest, AttachNewEventToSerieAddsAnEventAtTheTimeStamp)
{
    int reports = 0;
    Plot.OnPointEdited = [&](TObject *, const TSerieObject *, const TXYPoint *, const TXYPoint *,
                             TPointEditAction Action, bool) {
        EXPECT_EQ(Action, peaAdding);
        ++reports;
    };
    Attach(MakeSerie("a", {45000.5, 45001}));
    TSerieObject *events = Attach(MakeSerie<TEventSerie>("events", {45000.6}));
    // The last argument makes the time stamp the X value in place of the pixel. With no Y axis
    // there is nothing to convert the other pixel with, so the 10 itself becomes the Y value. The
    // text loses its outer blanks. The null series in the next call is ignored without a report.
    Plot.AttachNewEventToSerie(events, 10, 10, QStringLiteral("  Dose  "), 45000.9, true);
    Plot.AttachNewEventToSerie(nullptr, 10, 10, QStringLiteral("none"), 45000.9, true);
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(events->GetDataSet()->Count(), 2);
    const auto *point = dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(1));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetText(), QStringLiteral("Dose"));
    EXPECT_DOUBLE_EQ(point->XValue, 45000.9);
    EXPECT_DOUBLE_EQ(point->YValue, 10) << "no Y axis";
    EXPECT_DOUBLE_EQ(events->GetDataSet()->GetMaxX_InDataSource(), 45000.9);
}

TEST_F(PlotSeriesTest, AnEventAtAPixelTakesTheAxisValuesLessTheOffsets)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    a->GetDataSet()->SetOffSetX(1);
    a->GetDataSet()->SetOffSetY(2);
    const TAxis *x = a->GetUseXAxis();
    const TAxis *y = a->GetUseYAxis();
    const int32_t px = (x->StartPoint.X + x->StopPoint.X) / 2;
    const int32_t py = (y->StartPoint.Y + y->StopPoint.Y) / 2;
    // Read before the call, from the scale the pixel refers to. The axis shows values with the
    // offset added, so the stored value is the axis value less 1 in X and less 2 in Y.
    const double expectedX = x->GetValueFromPixel(px, py) - 1;
    const double expectedY = y->GetValueFromPixel(px, py) - 2;
    Plot.AttachNewEventToSerie(a, px, py, QStringLiteral("here"), 0, false);
    const TXYPoint *point = nullptr;
    for (const auto &p : a->GetDataSet()->GetPoints())
        if (dynamic_cast<const TEventPoint *>(p.get()))
            point = p.get();
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->XValue, expectedX);
    EXPECT_DOUBLE_EQ(point->YValue, expectedY);
}

TEST_F(PlotSeriesTest, NoOfTSeriesCountsPlainSeriesOnly)
{
    Attach(MakeSerie("a", {45000.5}));
    Attach(MakeSerie<TEventSerie>("e", {45000.5}));
    Attach(MakeSerie("b", {45000.5}));
    EXPECT_EQ(Plot.NoOfTSeries(), 2);
}

TEST_F(PlotSeriesTest, AutoZoomAsksTheOwnerForEveryYAxisThenTheXAxis)
{
    Attach(MakeSerie("a", {45000.5, 45001}));
    Attach(MakeSerie("b", {45000.5, 45001}));
    std::vector<TAxis *> asked;
    // Set after the attaches, which make calls of their own with SeriesAdded true.
    Plot.OnUpdateAxisSettings = [&](TObject *, bool SeriesAdded, TAxis *Axis) {
        EXPECT_FALSE(SeriesAdded);
        asked.push_back(Axis);
    };
    Plot.AutoZoom();
    EXPECT_EQ(asked, (std::vector<TAxis *>{Plot.GetYAxis().Get(0), Plot.GetYAxis().Get(1), Plot.GetXAxis().Get(0)}));
}

// The owner is asked about the new Y axis before the new X axis. The event series shares the X
// axis and gets no Y axis, so nothing is asked for it.
TEST_F(PlotSeriesTest, ANewSeriesAsksTheOwnerForItsNewAxes)
{
    std::vector<std::pair<bool, TAxis *>> asked;
    Plot.OnUpdateAxisSettings = [&](TObject *, bool SeriesAdded, TAxis *Axis) {
        asked.emplace_back(SeriesAdded, Axis);
    };
    Attach(MakeSerie("a", {45000.5, 45001}));
    EXPECT_EQ(asked,
              (std::vector<std::pair<bool, TAxis *>>{{true, Plot.GetYAxis().Get(0)}, {true, Plot.GetXAxis().Get(0)}}));
    asked.clear();
    Attach(MakeSerie<TEventSerie>("e", {45000.5}));
    EXPECT_TRUE(asked.empty()) << "no new axis";
}
