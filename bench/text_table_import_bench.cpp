// The import of a large text table (one masked time column, two value columns) against a loop
// that reads the same lines and splits them at ";", in the same run, with plain times and with
// times that carry offsets from UTC; the memory that an import of a time and four values holds;
// and the preview of the first rows of a small and of a large file.
#include "bench_support.h"
#include "process_figures.h"

#include "core/points/point_pool.h"
#include "core/text/text_file_decoding.h"
#include "sources/exchange/text_import/qyv_file_parser.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The values of column v repeat every kCycles[v % 4] rows.
constexpr int64_t kCycles[] = {97, 13, 89, 31};

// A caption line, then a time a minute apart and Values numbers on each row; with Offsets the
// times carry theirs from UTC, "+01:00" on even rows and "+02:00" on odd ones (pandas' way).
QString WriteTable(const QTemporaryDir &dir, int64_t rows, int Values = 2, bool Offsets = false)
{
    const QString file = dir.filePath(
        QStringLiteral("table%1x%2%3.txt").arg(rows).arg(Values).arg(QLatin1StringView(Offsets ? "z" : "")));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    QByteArray caption = "Time";
    for (int v = 1; v <= Values; ++v)
        caption += ";v" + QByteArray::number(v);
    out.write(caption + "\r\n");
    const QDateTime start(QDate(2024, 1, 2), QTime(0, 0));
    QByteArray text;
    for (int64_t i = 0; i < rows; ++i) {
        text += start.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
        if (Offsets)
            text += i % 2 == 0 ? "+01:00" : "+02:00";
        for (int v = 0; v < Values; ++v)
            text += ';' + QByteArray::number(i % kCycles[v % 4]) + (v % 2 == 0 ? ".5" : ".25");
        text += "\r\n";
        if (text.size() > (1 << 20)) {
            out.write(text);
            text.clear();
        }
    }
    out.write(text);
    return file;
}

void SetUpParser(TQyvFileParser &parser, const QString &file, int Values = 2, bool Offsets = false)
{
    parser.SetFullFileName(file);
    parser.Delimiters().set(';');
    parser.GetParseColumn(1)->SetFormatString(Offsets ? QStringLiteral("yyyy-MM-dd HH:mm:ssZ")
                                                      : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    parser.GetParseColumn(1 + Values);
}

void ImportAgainstSplit(benchmark::State &state, bool Offsets)
{
    QTemporaryDir dir;
    const QString file = WriteTable(dir, state.range(0), 2, Offsets);
    TQyvFileParser parser(nullptr, FormatSettings());
    SetUpParser(parser, file, 2, Offsets);
    double importSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        importSeconds += SecondsOf([&] { benchmark::DoNotOptimize(parser.ParseFile()); });
        referenceSeconds += SecondsOf([&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            qsizetype fields = 0;
            for (const QString &line : SplitTextLines(DecodeTextFileBytes(in.readAll())))
                fields += line.split(QLatin1Char(';')).size();
            benchmark::DoNotOptimize(fields);
        });
        state.PauseTiming();
        parser.ResultingSeries().clear();
        state.ResumeTiming();
    }
    const double rows = double(state.range(0)) * double(state.iterations());
    state.counters["rows_per_s"] = rows / importSeconds;
    state.counters["ratio_to_split"] = importSeconds / referenceSeconds;
}

void BM_TextTableImport(benchmark::State &state) { ImportAgainstSplit(state, false); }

// The same with every time carrying its offset from UTC, read onto the first row's clock.
void BM_TextTableImportWithOffsets(benchmark::State &state) { ImportAgainstSplit(state, true); }

// The import alone at sizes from 10^5 to 10^6 rows, in processor time of this thread (the
// shared machine's waiting counts in none of them); the fitted complexity (oN) and its RMS tell
// whether the cost grows linearly with the rows.
void BM_TextTableImportGrowth(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = WriteTable(dir, state.range(0));
    TQyvFileParser parser(nullptr, FormatSettings());
    SetUpParser(parser, file);
    double seconds = 0;
    for (auto _ : state) {
        const double iteration = ThreadCpuSecondsOf([&] { benchmark::DoNotOptimize(parser.ParseFile()); });
        state.SetIterationTime(iteration);
        seconds += iteration;
        parser.ResultingSeries().clear();
    }
    state.SetComplexityN(state.range(0));
    state.counters["ns_per_row"] = seconds * 1e9 / (double(state.range(0)) * double(state.iterations()));
}

// What an import of a time and four values holds once its series are handed over, as the wizard
// holds them with its parser still open: the global allocator's blocks and the point pool's
// slabs, in bytes a value. The process's resident growth over this benchmark's first import is
// given beside it; it tells only when the benchmark runs alone (--benchmark_filter=Memory), as
// later imports reuse the pages that earlier ones left behind. For scale, a value's number alone
// is 8 bytes.
void BM_TextTableImportMemory(benchmark::State &state)
{
    MapLargeBlocksAfresh();
    constexpr int kValues = 4;
    QTemporaryDir dir;
    const QString file = WriteTable(dir, state.range(0), kValues);
    const double values = double(state.range(0)) * kValues;
    static bool firstPass = true;
    double heapBytes = 0;
    double poolBytes = 0;
    for (auto _ : state) {
        TQyvFileParser parser(nullptr, FormatSettings());
        SetUpParser(parser, file, kValues);
        const double heapBefore = double(HeapBytesInUse());
        const double poolBefore = double(TPointPool::BytesInUse());
        const double residentBefore = double(OwnProcessFigures().ResidentKb);
        parser.ParseFile();
        heapBytes += double(HeapBytesInUse()) - heapBefore;
        poolBytes += double(TPointPool::BytesInUse()) - poolBefore;
        state.PauseTiming();
        if (firstPass)
            state.counters["resident_bytes_per_value"] =
                (double(OwnProcessFigures().ResidentKb) - residentBefore) * 1024 / values;
        firstPass = false;
        benchmark::DoNotOptimize(parser.ResultingSeries().size());
        parser.ResultingSeries().clear();
        state.ResumeTiming();
    }
    const double passes = values * double(state.iterations());
    state.counters["held_bytes_per_value"] = (heapBytes + poolBytes) / passes;
    // Of which the points themselves (the pool) and the lists with the rest (the global allocator).
    state.counters["pool_bytes_per_value"] = poolBytes / passes;
    state.counters["heap_bytes_per_value"] = heapBytes / passes;
}

void BM_TextTablePreview(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = WriteTable(dir, state.range(0));
    TQyvFileParser parser(nullptr, FormatSettings());
    SetUpParser(parser, file);
    parser.SetPreviewRowLimit(1000);
    int64_t cells = 0;
    parser.OnSetCellValue = [&](TQyvFileParser *, int32_t, int32_t, const QString &) { ++cells; };
    for (auto _ : state) {
        int32_t lastColumn = 0;
        int32_t lastRow = 0;
        parser.UpdateTable(lastColumn, lastRow);
        benchmark::DoNotOptimize(lastRow);
    }
    benchmark::DoNotOptimize(cells);
}

} // namespace

BENCHMARK(BM_TextTableImport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTableImportWithOffsets)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTableImportGrowth)
    ->Apply(GrowthFrom1e5To1e6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TextTableImportMemory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TextTablePreview)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
