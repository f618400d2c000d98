// The printed report's values table of three series, 10^4 and 10^5 rows, laid out onto a printer
// that records each page's calls: rows per second, the growth from 10^4 to 10^5 rows (at most
// 12x: nothing quadratic in the paging) and, in the same run, the ratio to formatting the same
// rows' texts alone (the date and time and the general format of each value).

#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/print/printer.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/print/print_report.h"

#include <memory>

namespace {

constexpr int kReportBenchSeries = 3;

// Pages of A4 at 600 dots per inch that keep only the page being drawn.
class TReportBenchPrinter : public IPrinter
{
public:
    void SetTitle(const QString &) override {}
    void SetOrientation(TPrinterOrientation) override {}
    TPrinterOrientation GetOrientation() const override { return poPortrait; }
    void BeginDoc() override { Pages = 1; }
    void EndDoc() override { FCanvas.ClearCalls(); }
    void NewPage() override
    {
        ++Pages;
        FCanvas.ClearCalls();
    }
    void Abort() override {}
    bool GetPrinting() const override { return true; }
    TCanvas &GetCanvas() override { return FCanvas; }
    int32_t GetPageWidth() const override { return 4960; }
    int32_t GetPageHeight() const override { return 7016; }
    int32_t GetXDotsPerInch() const override { return 600; }
    int32_t GetYDotsPerInch() const override { return 600; }
    bool GetIsColor() const override { return true; }

    int Pages = 0;

private:
    RecordingCanvas FCanvas{4960, 7016, 600};
};

struct TReportBenchPlot
{
    explicit TReportBenchPlot(int Rows)
    {
        for (int s = 0; s < kReportBenchSeries; ++s) {
            auto serie = std::make_unique<TSerie>(nullptr);
            TQyvDataSet &dataSet = *serie->GetDataSet();
            dataSet.SetSilentCaption(QStringLiteral("Series %1").arg(s));
            for (int i = 0; i < Rows; ++i)
                dataSet.AppendPoint(std::make_unique<TXYPoint>(46000 + i / 1440.0, s + i * 0.01));
            dataSet.UpdateDataInformation(nullptr, nullptr);
            Plot.AttachNewSerieToNewYAxis(std::move(serie));
        }
    }
    // The table alone: no plot, no series information.
    void PrintTable(IPrinter &Printer)
    {
        TPrintReportOptions options;
        options.PrintPlot = false;
        options.PrintValues = true;
        options.IncludeFullInformation = false;
        TPrintReport report(Printer, Settings);
        report.Print(Plot, QByteArray(), options);
    }
    // The texts of the same rows, formatted alone.
    void FormatTexts() const
    {
        const TQyvDataSet &first = *Plot.GetSeries().Items().front()->GetDataSet();
        for (int i = 0; i < first.Count(); ++i) {
            benchmark::DoNotOptimize(FormatDateTime(QStringLiteral("ddddd tt"), first.Get(i)->XValue, Settings).size());
            for (TSerieObject *serie : Plot.GetSeries().Items())
                benchmark::DoNotOptimize(
                    FloatToStrF(serie->GetDataSet()->Get(i)->YValue, ffGeneral, 4, 0, Settings).size());
        }
    }

    FormatSettings Settings;
    TQyvObjectPlot Plot;
};

void BM_ReportTableAgainstTexts(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TReportBenchPlot bench(rows);
    TReportBenchPrinter printer;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { bench.PrintTable(printer); }, [&] { bench.FormatTexts(); });
    state.counters["ratio"] = seconds.Ratio();
    state.counters["rows_per_second"] = rows * static_cast<double>(seconds.Rounds) / seconds.Measured;
    state.counters["pages"] = printer.Pages;
}
BENCHMARK(BM_ReportTableAgainstTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ReportTableGrowth(benchmark::State &state)
{
    TReportBenchPlot small(10000);
    TReportBenchPlot large(100000);
    TReportBenchPrinter printer;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { large.PrintTable(printer); }, [&] { small.PrintTable(printer); });
    // The target: at most 12.
    state.counters["growth"] = seconds.Ratio();
}
BENCHMARK(BM_ReportTableGrowth)->Unit(benchmark::kMillisecond)->Iterations(4);

void StartReportBench()
{
    InitializePlotUnit();
    SetPrinter(std::make_unique<TReportBenchPrinter>());
}

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, StartReportBench); }
