// The adverse-event calculation over two inputs with interleaved X, next to the built-in
// difference of the same inputs; and painting an adverse-event band next to an event band of the
// same points.
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "care/adverse_events/adverse_event_data_set.h"
#include "care/adverse_events/adverse_event_point.h"
#include "care/adverse_events/adverse_event_registration.h"
#include "care/adverse_events/adverse_event_series.h"
#include "core/axis/axis.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/math/serie_math.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr double kStep = 1e-3; // days (86.4 s); the second input lies halfway between the first one's points

// Every hundredth point is missing in both inputs: a gap longer than the validity limit.
std::unique_ptr<TSerie> Input(int64_t count, double shift)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    dataSet->SetUnitInDataSourceY(QStringLiteral("mmol/L"));
    dataSet->SetUnitInUseY(QStringLiteral("mmol/L"));
    for (int64_t i = 0; i < count; ++i)
        if (i % 100 != 99)
            dataSet->AppendPoint(std::make_unique<TXYPoint>(45000.0 + (static_cast<double>(i) + shift) * kStep,
                                                            static_cast<double>(i % 97)));
    dataSet->UpdateDataInformation(nullptr, nullptr);
    return serie;
}

// Three formulas; a validity limit of 60 s that the missing points exceed, and an endurance
// constraint of 10 minutes that lowers the shorter runs.
const QString kDefinition =
    QStringLiteral("<AdverseEventDef><TimeConstraint>600</TimeConstraint><ValidityLimit>60</ValidityLimit>"
                   "<DefaultName>AE</DefaultName><Params>"
                   "<Param><Pos>0</Pos><Name>[p0]</Name><ParamUnit>mmol/L</ParamUnit></Param>"
                   "<Param><Pos>1</Pos><Name>[p1]</Name><ParamUnit>mmol/L</ParamUnit></Param></Params>"
                   "<Expressions><Expression>[p0]&gt;30</Expression><Expression>[p1]&lt;60</Expression>"
                   "<Expression>[p0]+[p1]&gt;100</Expression></Expressions></AdverseEventDef>");

void BM_Calculation(benchmark::State &state, TCalcType calcType)
{
    RegisterAdverseEventUnit();
    const int64_t count = state.range(0);
    const auto a = Input(count, 0.0);
    const auto b = Input(count, 0.5);
    for (auto _ : state) {
        TSerieMath math;
        math.SetCalcType(calcType);
        math.SetDataSetCalculationBase({dsci1900DateTimeXScale});
        math.AddSeries(*a);
        math.AddSeries(*b);
        math.CustomCalcData = kDefinition;
        if (!math.DoCalc())
            state.SkipWithError("calculation failed");
        benchmark::DoNotOptimize(math.GetResulTQyvDataSets().size());
        math.EmptyResulTQyvDataSets();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * count);
}

void BM_AdverseEvent(benchmark::State &state) { BM_Calculation(state, ctAdverseEvent); }
void BM_Difference(benchmark::State &state) { BM_Calculation(state, ctMinus); }

// Bands of 10^6 points ten seconds apart over 1920 pixels.
constexpr int kBandPoints = 1000000;
constexpr double kBandStep = 10.0 / 86400;

struct TBands
{
    TBands() : Axis(nullptr, {0, 0}, {1920, 0}), Image(1920, 60, QImage::Format_RGB32)
    {
        Axis.SetAxisFormat(sac1900DateTime);
        Axis.SetStartValue(46000);
        Axis.SetInterval(kBandPoints * kBandStep);
        auto &grades = dynamic_cast<TAdverseEventDataSet &>(*Grades.GetDataSet());
        grades.validityLimit = 60.0 / 86400;
        for (int i = 0; i < kBandPoints; ++i) {
            // A gap of a few minutes after every 1000th point, marked by a delimiter.
            const double x = 46000 + i * kBandStep + (i / 1000) * 300.0 / 86400;
            grades.AppendPoint(std::make_unique<TAdverseEventPoint>(x, (i / 50) % 4));
            Events.GetDataSet()->AppendPoint(std::make_unique<TEventPoint>(x, 0));
            if (i % 1000 == 999)
                grades.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(x + grades.validityLimit, 0));
        }
        for (TNoYAxisSeries *band : {static_cast<TNoYAxisSeries *>(&Grades), static_cast<TNoYAxisSeries *>(&Events)}) {
            band->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
            band->SetUseXAxis(&Axis);
            band->SetPlotAreaInSuperCoordinates({0, 0, 1920, 60});
            band->BandRect = {0, 10, 1920, 40};
            band->SetPointSize(3);
        }
    }
    TAxis Axis;
    TAdverseEventSeries Grades{nullptr};
    TEventSerie Events{nullptr};
    QImage Image;
};

TBands &Bands()
{
    static TBands bands;
    return bands;
}

void BM_PaintBand(benchmark::State &state, TNoYAxisSeries &band)
{
    TBands &bands = Bands();
    for (auto _ : state) {
        bands.Image.fill(Qt::white);
        TQtCanvas canvas(bands.Image);
        band.ForcePaint(canvas, clBlack);
        benchmark::DoNotOptimize(bands.Image.constBits());
    }
    ReportNsPerPoint(state, kBandPoints);
}

void BM_PaintAdverseEventBand(benchmark::State &state) { BM_PaintBand(state, Bands().Grades); }
void BM_PaintEventBand(benchmark::State &state) { BM_PaintBand(state, Bands().Events); }

} // namespace

BENCHMARK(BM_AdverseEvent)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Difference)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAdverseEventBand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintEventBand)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
