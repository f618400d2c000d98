// The import of a large text table (one masked time column, two value columns) against a loop
// that reads the same lines and splits them at ";", in the same run; and the preview of the
// first rows of a small and of a large file.
#include "bench_support.h"

#include "core/text/text_file_decoding.h"
#include "sources/exchange/text_import/qyv_file_parser.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString WriteTable(const QTemporaryDir &dir, int64_t rows)
{
    const QString file = dir.filePath(QStringLiteral("table%1.txt").arg(rows));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write("Time;v1;v2\r\n");
    const QDateTime start(QDate(2024, 1, 2), QTime(0, 0));
    QByteArray text;
    for (int64_t i = 0; i < rows; ++i) {
        text += start.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1() + ';' +
                QByteArray::number(i % 97) + ".5;" + QByteArray::number(i % 13) + ".25\r\n";
        if (text.size() > (1 << 20)) {
            out.write(text);
            text.clear();
        }
    }
    out.write(text);
    return file;
}

void SetUpParser(TQyvFileParser &parser, const QString &file)
{
    parser.SetFullFileName(file);
    parser.Delimiters().set(';');
    parser.GetParseColumn(1)->SetFormatString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    parser.GetParseColumn(3);
}

void BM_TextTableImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = WriteTable(dir, state.range(0));
    TQyvFileParser parser(nullptr, FormatSettings());
    SetUpParser(parser, file);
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
BENCHMARK(BM_TextTableImportGrowth)
    ->Apply(GrowthFrom1e5To1e6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TextTablePreview)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
