// Research XML export of a patient folder holding one monitor recording with one parameter of N
// regular points and N/100 irregular ones between them, timed against converting the same
// values with the XML number routine and writing them to a file one per line (counter
// x_reference, target at most 3); and the export alone over five sizes with its fitted growth.
#include "bench/bench_support.h"
#include "core/text/xml_convert.h"
#include "platform/base/byte_order.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/readers/analyzer/empty_patient_file.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/saved_files/save_it.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct TExportFixture
{
    explicit TExportFixture(int Regular)
    {
        const QString folder = Folder.filePath(QStringLiteral("patient/"));
        QDir().mkpath(folder);
        Source = folder;
        QFile patient(folder + QStringLiteral("PATIENT"));
        patient.open(QIODevice::WriteOnly);
        patient.write(EmptyAnalyzerPatientFile());
        patient.close();
        Reader.SetINIFilePath(Folder.path());

        TSaveIt saveIt;
        saveIt.FileName = folder + QStringLiteral("recording.vrl");
        saveIt.InitiateMonitorSaveFile(QStringLiteral("M"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        saveIt.WriteParameterIndex(0, QStringLiteral("HR"), {}, {}, {}, QStringLiteral("bpm"));
        // Runs of 100 points one second apart, each followed by one point 1.7 s later that breaks
        // the run; the records as WriteSingleMonitorData appends them, made at once.
        QByteArray records;
        records.reserve((Regular + Regular / 100) * 26);
        double seconds = 0;
        const auto append = [&](double Value) {
            AppendLittleEndian<int32_t>(records, 220);
            AppendLittleEndian<int32_t>(records, 18);
            AppendLittleEndian<uint16_t>(records, 0);
            AppendLittleEndian<double>(records, 40000.0 + seconds / 86400.0);
            AppendLittleEndian<double>(records, Value);
            Values.push_back(Value);
        };
        for (int i = 0; i < Regular; ++i) {
            append(60.0 + (i % 50) * 0.25);
            seconds += 1;
            if (i % 100 == 99) {
                seconds += 0.7;
                append(99.5);
                seconds += 1;
            }
        }
        QFile file(saveIt.FileName);
        file.open(QIODevice::Append);
        file.write(records);
    }

    void Reference() const
    {
        QFile file(Folder.filePath(QStringLiteral("reference.txt")));
        file.open(QIODevice::WriteOnly);
        for (double value : Values)
            file.write((TXmlConvert::FloatToXmlString(value) + QLatin1Char('\n')).toUtf8());
    }

    QTemporaryDir Folder;
    QString Source;
    TReadQyv600QyxFiles Reader;
    std::vector<double> Values;
};

void BM_ExportRecordingAgainstWritingValues(benchmark::State &state)
{
    TExportFixture fixture(static_cast<int>(state.range(0)));
    TSimpleXmlExport exporter(nullptr);
    const QString output = fixture.Folder.filePath(QStringLiteral("export.xml"));
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { exporter.ExportToFile(output, {}, {}, fixture.Source, fixture.Reader, nullptr, false); },
                     [&] { fixture.Reference(); });
    state.counters["points_per_s"] =
        static_cast<double>(fixture.Values.size()) * static_cast<double>(state.iterations()) / seconds.Measured;
    state.counters["x_reference"] = seconds.Ratio();
}
BENCHMARK(BM_ExportRecordingAgainstWritingValues)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The export alone at sizes from 10^5 to 10^6 regular points, in processor time of this thread
// (the shared machine's waiting counts in none of them); the fitted complexity (oN) and its RMS
// tell whether the cost grows linearly with the points.
void BM_ExportRecordingGrowth(benchmark::State &state)
{
    TExportFixture fixture(static_cast<int>(state.range(0)));
    TSimpleXmlExport exporter(nullptr);
    const QString output = fixture.Folder.filePath(QStringLiteral("export.xml"));
    const auto points = static_cast<double>(fixture.Values.size());
    double seconds = 0;
    for (auto _ : state) {
        const double iteration = ThreadCpuSecondsOf(
            [&] { exporter.ExportToFile(output, {}, {}, fixture.Source, fixture.Reader, nullptr, false); });
        state.SetIterationTime(iteration);
        seconds += iteration;
    }
    state.SetComplexityN(static_cast<int64_t>(fixture.Values.size()));
    state.counters["ns_per_point"] = seconds * 1e9 / (points * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ExportRecordingGrowth)
    ->Apply(GrowthFrom1e5To1e6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
