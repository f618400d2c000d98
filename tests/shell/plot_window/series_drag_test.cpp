/*
 * Drags selected series out of a plot window and checks where they end up. The window makes a drag
 * record from its selection, the record travels in mime data, and its end handler moves or deletes
 * the series according to the target it is dropped on. The selection therefore has to be made
 * before the record. The outcome is read from the series lists of both plots and from the undo
 * list.
 */
#include "plot/control/series_drag_data.h"
#include "plot_window_fixture.h"
#include "shell/drag/internal_drag.h"
#include "shell/history/history_list_view.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "support/qstring_print.h"

#include <QMimeData>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Source starts with three series at indexes 0 to 2 and Other with one, so the counts in the tests
// start from 3 and 1.
class SeriesDragTest : public PlotWindowHistoryFixture
{
protected:
    void SetUp() override
    {
        PlotWindowHistoryFixture::SetUp();
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(DaySerie(QStringLiteral("Glucose"), 1, 5));
        series.push_back(DaySerie(QStringLiteral("Lactate"), 2, 8));
        series.push_back(DaySerie(QStringLiteral("Sodium"), 130, 140));
        Source = Window(std::move(series));
        std::vector<std::unique_ptr<TSerie>> other;
        other.push_back(DaySerie(QStringLiteral("Potassium"), 3, 5));
        Other = Window(std::move(other));
    }
    TSerieObject *SourceSeries(int Index) const { return Source->Plot->GetSeries().Get(Index); }
    // Replaces the selection. The order of Indexes matters, because a drop handles the series
    // selected last first.
    void SelectSourceSeries(std::initializer_list<int> Indexes) const
    {
        Source->Plot->ClearActivePlotObjects();
        for (int index : Indexes)
            Source->Plot->AddActivePlotObjects(SourceSeries(index), SourceSeries(index));
    }
    // Drops the source's selected series on Target as the drop layer does, then ends the plot's
    // own drag as the control does after it; answers how often the end-drag handler ran.
    int DropOn(QObject *Target, QPoint At = {5, 5}) const
    {
        TDragRecord record = Source->SeriesDragRecord();
        int runs = 0;
        // The wrapper takes its copy of the original handler before the assignment replaces it. It
        // counts by reference, which holds because the drop happens before this method returns.
        record.EndDrag = [&runs, end = record.EndDrag](QObject *T, int32_t X, int32_t Y) {
            ++runs;
            end(T, X, Y);
        };
        const std::unique_ptr<QMimeData> mime = BeginInternalDrag(std::move(record));
        // A delivery counts as accepted even for a target where nothing is to change, so the tests
        // must look at the series and not at this answer.
        EXPECT_TRUE(DeliverInternalDrop(mime.get(), Target, At));
        if (Source->Plot->OnEndDrag)
            Source->Plot->OnEndDrag(Source->Plot, nullptr, At.x(), At.y());
        return runs;
    }
    std::vector<TPlotMDIChild *> PlotWindows() const
    {
        std::vector<TPlotMDIChild *> found;
        // The windows keep the frame's order, in which a new one comes last; windows that are not
        // plots are left out.
        for (QMdiSubWindow *window : Main->Frame().Children())
            if (auto *child = dynamic_cast<TPlotMDIChild *>(window))
                found.push_back(child);
        return found;
    }

    TPlotMDIChild *Source = nullptr;
    TPlotMDIChild *Other = nullptr;
};

} // namespace

TEST_F(SeriesDragTest, APlotsSeriesDragCarriesTheWindowsRecord)
{
    SelectSourceSeries({0, 2});
    QMimeData mime;
    // Here the record comes by way of the plot, into mime data that the test owns, while DropOn
    // asks the window for it.
    AddToSeriesDrag(*Source->Plot, mime);
    const TDragRecord *record = InternalDragOf(&mime);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Source, Source->Plot);
    EXPECT_EQ(record->Payload.toList().size(), 2);
    // Dropped on the other plot, the record's end moves the series there.
    EXPECT_TRUE(DeliverInternalDrop(&mime, Other->Plot, {5, 5}));
    // One series of its own and two dropped ones make 3, and the source is left with 3 - 2 = 1.
    EXPECT_EQ(Other->Plot->GetSeries().SerieCount(), 3);
    // The plot's own end after its drag changes nothing more.
    Source->Plot->OnEndDrag(Source->Plot, nullptr, 5, 5);
    EXPECT_EQ(Source->Plot->GetSeries().SerieCount(), 1);
    EXPECT_EQ(Records(QStringLiteral("Move Series")).size(), 2u);
}

TEST_F(SeriesDragTest, TwoSeriesOntoAnotherPlotMoveThereInTwoGroups)
{
    TSerieObject *glucose = SourceSeries(0);
    TSerieObject *lactate = SourceSeries(1);
    SelectSourceSeries({0, 1});
    // Read before the drop, since the first move must use this group number and the second the
    // next one. Each move can then be undone by itself.
    const int32_t group = Main->DataRoad().UndoList().GetCurrentGroupNumber();
    EXPECT_EQ(DropOn(Other->Plot), 1);
    EXPECT_EQ(Source->Plot->GetSeries().SerieCount(), 1);
    EXPECT_EQ(Other->Plot->GetSeries().SerieCount(), 3);
    // The lookup is by pointer, so the plot must hold the very same series object and not a copy.
    EXPECT_GE(Other->Plot->GetSeries().IndexOf(glucose), 0);
    EXPECT_GE(Other->Plot->GetSeries().IndexOf(lactate), 0);
    const std::vector<TUndoObject *> records = Records(QStringLiteral("Move Series"));
    ASSERT_EQ(records.size(), 2u);
    // The last selected first, each with its index in the source before it left.
    const auto *first = dynamic_cast<const TUndoMoveSeries *>(records[0]);
    const auto *second = dynamic_cast<const TUndoMoveSeries *>(records[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetSeries(), lactate);
    // Lactate leaves from index 1 while Glucose is still at 0. In the other order both would have
    // left from index 0, and the records would differ.
    EXPECT_EQ(first->IndexInPlot, 1);
    EXPECT_EQ(second->GetSeries(), glucose);
    EXPECT_EQ(second->IndexInPlot, 0);
    for (const TUndoMoveSeries *record : {first, second}) {
        EXPECT_EQ(record->SourcePlotUndoHandle, Source->GetPlotUndoHandle());
        EXPECT_EQ(record->DestPlotUndoHandle, Other->GetPlotUndoHandle());
    }
    EXPECT_EQ(first->GroupIndex, group);
    EXPECT_EQ(second->GroupIndex, group + 1);
    EXPECT_EQ(Main->Frame().MDIArea().activeSubWindow(), Other);
}

TEST_F(SeriesDragTest, TheWorkAreaMakesAWindowOfTheSeries)
{
    TSerieObject *sodium = SourceSeries(2);
    SelectSourceSeries({2});
    const size_t windows = PlotWindows().size();
    // The subwindows of a QMdiArea lie in its viewport, so a drop on the free work area arrives
    // there.
    EXPECT_EQ(DropOn(Main->Frame().MDIArea().viewport()), 1);
    const std::vector<TPlotMDIChild *> after = PlotWindows();
    ASSERT_EQ(after.size(), windows + 1);
    TPlotMDIChild *made = after.back();
    ASSERT_EQ(made->Plot->GetSeries().SerieCount(), 1);
    EXPECT_EQ(made->Plot->GetSeries().Get(0), sodium);
    EXPECT_EQ(Source->Plot->GetSeries().SerieCount(), 2);
    const std::vector<TUndoObject *> records = Records(QStringLiteral("Move Series"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(static_cast<TUndoMoveSeries *>(records[0])->DestPlotUndoHandle, made->GetPlotUndoHandle());
}

TEST_F(SeriesDragTest, TheHistoryAndTheWasteBasketsDeleteWithTheIndexBeforeTheRemoval)
{
    const std::vector<std::pair<const char *, std::function<QObject *()>>> targets = {
        {"history list", [this] { return static_cast<QObject *>(History->ListView1); }},
        {"waste basket", [this] { return static_cast<QObject *>(Main->Frame().tbtnWasteBasket()); }},
        {"intensive-care waste basket", [this] { return static_cast<QObject *>(Main->Frame().tbtnWasteBasketJUX()); }},
    };
    for (const auto &[name, target] : targets) {
        SCOPED_TRACE(name);
        // A series more, so that the window keeps one after the drop.
        Source->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Chloride"), 95, 105));
        const int count = Source->Plot->GetSeries().SerieCount();
        TSerieObject *last = SourceSeries(count - 1);
        // The added series is the fourth, so index 3 is dragged and three series remain. Each
        // target thus starts from the same plot.
        SelectSourceSeries({count - 1});
        // The records of earlier targets stay in the undo list, so only the growth by one is
        // checked.
        const size_t before = Records(QStringLiteral("Delete Series")).size();
        EXPECT_EQ(DropOn(target()), 1);
        EXPECT_EQ(Source->Plot->GetSeries().SerieCount(), count - 1);
        const std::vector<TUndoObject *> records = Records(QStringLiteral("Delete Series"));
        ASSERT_EQ(records.size(), before + 1);
        auto *record = static_cast<TUndoDeleteSeries *>(records.back());
        // After the drop the indexes end at count - 2, so count - 1 can only have been noted
        // before the series left.
        EXPECT_EQ(record->IndexInPlot, count - 1);
        EXPECT_EQ(record->PlotUndoHandle, Source->GetPlotUndoHandle());
        // The record owns the series now.
        EXPECT_EQ(record->GetSeries(), last);
        EXPECT_NE(record->TakeOwnedSeries(), nullptr);
    }
}

TEST_F(SeriesDragTest, ItsOwnPlotAndOtherTargetsChangeNothing)
{
    SelectSourceSeries({0, 1});
    for (QObject *target :
         {static_cast<QObject *>(Source->Plot), static_cast<QObject *>(Main->Frame().MDIArea().parent())}) {
        // The handler does run for these targets. It is the handler that leaves the series alone,
        // not a drop that failed to arrive.
        EXPECT_EQ(DropOn(target), 1);
        EXPECT_EQ(Source->Plot->GetSeries().SerieCount(), 3);
        EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
    }
}

TEST_F(SeriesDragTest, APlotTakesOnlySeriesItCanShow)
{
    SelectSourceSeries({0});
    // The receiving window is asked, with the plot that the drag comes from; the answer depends on
    // what is selected there.
    EXPECT_TRUE(Other->PlotDragOver(Source->Plot));
    // A series only of values cannot join a time plot.
    auto values = Line(QStringLiteral("Score"), 0, 10);
    // The formats are limited before the series enters a window, so the plot made for it is a
    // value plot from the start.
    values->GetDataSet()->SetSupportedAxisFormats_X({sacValue});
    std::vector<std::unique_ptr<TSerie>> list;
    list.push_back(std::move(values));
    TPlotMDIChild *valuePlot = Window(std::move(list));
    valuePlot->Plot->AddActivePlotObjects(valuePlot->Plot->GetSeries().Get(0), valuePlot->Plot->GetSeries().Get(0));
    EXPECT_FALSE(Other->PlotDragOver(valuePlot->Plot));
    // Nothing selected, or its own series: refused.
    Source->Plot->ClearActivePlotObjects();
    EXPECT_FALSE(Other->PlotDragOver(Source->Plot));
    SelectSourceSeries({0});
    // Other took this same selection above, so the refusal comes from the plot being the series'
    // own.
    EXPECT_FALSE(Source->PlotDragOver(Source->Plot));
}
