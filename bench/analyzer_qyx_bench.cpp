// A full read of a large analyzer text export against a loop that reads the same lines and
// splits them at the list separator, in the same run.
// Paired passes are timed in processor time of this thread, so that the ratio does not follow
// the load of a shared machine.
#include "bench_support.h"

#include "core/text/text_file_decoding.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int LinesPerCatheter = 20000;

QByteArray LargeExport()
{
    QByteArray text = "Machine: QYV 600\r\nSvensson\r\nEvents;\r\n\r\n";
    for (const char *place : {"A: Muskel", "B: Fett", "C: Blod"}) {
        text += QByteArray(place) + "\r\nTime;Vial;Glucose (mmol/l);Lactate (mmol/l);Glycerol (umol/l);Urea;\r\n";
        for (int i = 0; i < LinesPerCatheter; ++i)
            text += QByteArray::number(1 + i / 1440) + "/11/2018 " + QByteArray::number(i % 1440 / 60) + ":" +
                    QByteArray::number(i % 60) + ";V" + QByteArray::number(i) + ";" + QByteArray::number(i % 97) +
                    ".5;" + QByteArray::number(i % 13) + ".25;<2.0;" + QByteArray::number(i % 7) + ";\r\n";
        text += "\r\n";
    }
    return text;
}

void BM_AnalyzerTextExportFullRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("PATIENT.QYX");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(LargeExport());
    }
    TReadQyv600QyxFiles reader;
    reader.SetINIFilePath(dir.path());
    FormatSettings settings;
    settings.ShortDateFormat = QStringLiteral("d/m/yyyy");
    settings.ListSeparator = QLatin1Char(';');
    reader.UserFormatSettings = settings;
    TPairedSeconds seconds;
    for (auto _ : state) {
        reader.LastExecutedResult = false;
        seconds.Time([&] { benchmark::DoNotOptimize(reader.SmartExecuteFile(file, 0)); },
                     [&] {
                         QFile in(file);
                         in.open(QIODevice::ReadOnly);
                         qsizetype fields = 0;
                         for (const QString &line : SplitTextLines(DecodeTextFileBytes(in.readAll())))
                             fields += line.split(QLatin1Char(';')).size();
                         benchmark::DoNotOptimize(fields);
                     });
    }
    const double lines = 3.0 * LinesPerCatheter * double(state.iterations());
    state.counters["lines_per_s"] = lines / seconds.Measured;
    state.counters["ratio_to_split"] = seconds.Ratio();
}

} // namespace

BENCHMARK(BM_AnalyzerTextExportFullRead)->Unit(benchmark::kMillisecond);
