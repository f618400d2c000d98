// Painting a band of 100,000 care-event entries over two sets on a 1920-pixel axis, next to an
// event band of as many events in the same run; both draw every marker. The care band's target
// is at most three times the event band's time.
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "care/care_registration.h"
#include "care/category_series/category_series.h"
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/pool/category_pool_singleton.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/canvas/qt_canvas.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// About 52 entries share each pixel column (100000 / 1920).
constexpr int kPoints = 100000;
constexpr int kWidth = 1920;
const TRect kBand{0, 20, kWidth, 60};

std::unique_ptr<TCareEventSet> SetOf(int events, bool composite)
{
    auto set = std::make_unique<TCareEventSet>();
    set->SetComposite(composite);
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QStringLiteral("e%1").arg(i));
        set->AddItem(std::move(event));
    }
    return set;
}

// The pool takes ownership, so callers hold a plain pointer that they must not delete. The plain
// set goes in first and the composite one second; the casts in TBands rely on that order.
TCategorization *PooledCategorization()
{
    auto categorization = std::make_unique<TCategorization>(SetOf(4, false));
    categorization->SetCategoryName(QStringLiteral("Bench"));
    categorization->AddCareEventSet(SetOf(4, true));
    categorization->SetCategoryVisualizer(std::make_unique<TSymbolCategoryVisualizer>());
    return TCategoryPoolSingleton::Instance()->AddCategory(std::move(categorization));
}

double XOf(int i) { return 46000 + i / 1440.0; } // a minute apart

// Both series get the same x values, axis, plot area and band rectangle, so that the two timings
// differ by what a series draws per entry and not by where it draws.
struct TBands
{
    TBands() : Axis(nullptr, {0, 0}, {kWidth, 0}), Image(kWidth, 80, QImage::Format_RGB32)
    {
        Axis.SetAxisFormat(sac1900DateTime);
        Axis.SetStartValue(XOf(0));
        // Spans exactly the first to the last entry, 99999 minutes or about 69.4 days, so that no
        // entry falls outside the axis.
        Axis.SetInterval(XOf(kPoints - 1) - XOf(0));

        TCategorization *categorization = PooledCategorization();
        Category.SetCategory(categorization);
        Event.SetPointSize(3);
        for (int i = 0; i < kPoints; ++i) {
            auto occurrence = categorization->PrepareCareEventOccurrence();
            occurrence->XValue = XOf(i);
            auto single = std::make_unique<TSimplePick>();
            single->Index = i % 4;
            // Unchecked cast: selection 0 belongs to the plain set, which takes a single pick. The
            // index i % 4 stays within its four events.
            static_cast<TCareEventSelection &>(*occurrence->GetCareEventSelections(0)).SetSelection(std::move(single));
            auto &multi = static_cast<TCareEventMultiSelection &>(*occurrence->GetCareEventSelections(1));
            // Two neighbouring events of the composite set, wrapping at the end: i = 3 picks 3 and
            // 0. They always differ, and each care entry thus carries three picks against one
            // event point.
            for (int p = 0; p < 2; ++p) {
                auto pick = std::make_unique<TSimplePick>();
                pick->Index = (i + p) % 4;
                multi.Add(std::move(pick));
            }
            Category.GetDataSet()->AppendPoint(std::move(occurrence));
            auto event = std::make_unique<TEventPoint>(XOf(i), 0);
            event->SetText(QStringLiteral("event"));
            Event.GetDataSet()->AppendPoint(std::move(event));
        }
        for (TNoYAxisSeries *series : {static_cast<TNoYAxisSeries *>(&Category), static_cast<TNoYAxisSeries *>(&Event)})
        {
            // Comes after the last append, so that the data set's information covers all the
            // points.
            series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
            series->SetUseXAxis(&Axis);
            series->SetPlotAreaInSuperCoordinates({0, 0, kWidth, 80});
            series->BandRect = kBand;
        }
    }
    // Detaches both series while the axis still exists; the members are destroyed only after this
    // body.
    ~TBands()
    {
        Category.SetUseXAxis(nullptr);
        Event.SetUseXAxis(nullptr);
    }

    TAxis Axis;
    QImage Image;
    TCategorySeries Category{nullptr};
    TEventSerie Event{nullptr};
};

TBands &Bands()
{
    // Built on the first call and then kept, so the pool gets the categorization once. The
    // benchmarks call this before their timed loops, which keeps the 100,000 appends out of the
    // figures.
    static TBands bands;
    return bands;
}

void PaintBand(benchmark::State &state, TNoYAxisSeries &series)
{
    TQtCanvas canvas(Bands().Image);
    for (auto _ : state) {
        // The image is not cleared between passes, so later ones paint over the same markers and
        // the time holds painting alone.
        series.ForcePaint(canvas, clRed);
        benchmark::ClobberMemory();
    }
    // Counts entries, not markers: a care entry with its three picks is one point here.
    ReportNsPerPoint(state, kPoints);
}

void BM_CategoryBand(benchmark::State &state) { PaintBand(state, Bands().Category); }
BENCHMARK(BM_CategoryBand)->Unit(benchmark::kMillisecond);

void BM_ReferenceEventBand(benchmark::State &state) { PaintBand(state, Bands().Event); }
BENCHMARK(BM_ReferenceEventBand)->Unit(benchmark::kMillisecond);

// Both bands in one iteration each, so that the ratio is taken under the same conditions.
void BM_CategoryToEventRatio(benchmark::State &state)
{
    TQtCanvas canvas(Bands().Image);
    double category = 0;
    double event = 0;
    // The time reported for this benchmark covers both bands together; the counter holds the
    // comparison.
    for (auto _ : state) {
        category += SecondsOf([&] { Bands().Category.ForcePaint(canvas, clRed); });
        event += SecondsOf([&] { Bands().Event.ForcePaint(canvas, clRed); });
    }
    // A ratio of summed wall-clock times, not a mean of ratios: 60 ms against 20 ms gives 3, the
    // upper limit of the target.
    state.counters["category_to_event"] = category / event;
}
BENCHMARK(BM_CategoryToEventRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, RegisterCareUnit); }
