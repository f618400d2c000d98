// A full read of a large analyzer patient file against a loop that reads and byte-sums the same
// file in the same run.
#include "bench_support.h"

#include "platform/base/byte_order.h"
#include "sources/readers/analyzer/empty_patient_file.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int SamplesPerList = 20000;
constexpr int Lists = 3 * 4;

// The empty patient file with every sample list filled: the template up to its catheter list
// (the first catheter's series count sits at offset 169), then three catheters of four lists.
QByteArray LargePatientFile()
{
    QByteArray data = EmptyAnalyzerPatientFile().left(169);
    for (int k = 0; k < 3; ++k) {
        AppendLittleEndian<uint16_t>(data, 4);
        AppendLittleEndian<uint16_t>(data, 4);
        AppendLittleEndian<uint16_t>(data, 1);
        for (int j = 0; j < 4; ++j) {
            AppendLittleEndian<uint16_t>(data, SamplesPerList);
            AppendLittleEndian<uint16_t>(data, 50);
            AppendLittleEndian<uint16_t>(data, 5);
            for (int i = 0; i < SamplesPerList; ++i) {
                QByteArray record(72, '\0');
                WriteLittleEndian<int32_t>(record.data(), 153000 + i / 1440);
                WriteLittleEndian<int32_t>(record.data() + 4, i % 1440 * 60);
                record[8] = char(0x81);     // 1.0 …
                record[13] = char(i % 100); // … with some mantissa
                WriteLittleEndian<int32_t>(record.data() + 14, 153000 + i / 1440);
                WriteLittleEndian<int32_t>(record.data() + 18, i % 1440 * 60);
                record.replace(24, 5, QByteArray::number(i % 100000).leftJustified(5, '\0'));
                record.replace(41, 2, "01");
                record.replace(68, 2, "mM");
                record[71] = i % 50 == 0 ? '<' : '\0';
                data += record;
            }
            data += '\0';
        }
    }
    return data;
}

void BM_AnalyzerPatientFullRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("PATIENT");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(LargePatientFile());
    }
    TReadQyv600QyxFiles reader;
    reader.SetINIFilePath(dir.path());
    double readSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        reader.LastExecutedResult = false;
        readSeconds += SecondsOf([&] { benchmark::DoNotOptimize(reader.SmartExecuteFile(file, 0)); });
        referenceSeconds += SecondsOf([&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            uint64_t sum = 0;
            for (const char c : bytes)
                sum += static_cast<unsigned char>(c);
            benchmark::DoNotOptimize(sum);
        });
    }
    const double samples = double(Lists) * SamplesPerList * double(state.iterations());
    state.counters["samples_per_s"] = samples / readSeconds;
    state.counters["ratio_to_byte_sum"] = readSeconds / referenceSeconds;
}

} // namespace

BENCHMARK(BM_AnalyzerPatientFullRead)->Unit(benchmark::kMillisecond);
