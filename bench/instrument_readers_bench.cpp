// Reading a glucose monitor's readings and a tissue-oxygen monitor's data column against a loop
// that reads the same lines and splits each at its separators. The two passes are paired in
// processor time of this thread (bench_support.h), so that the ratio does not follow the load
// of a shared machine.
#include "bench_support.h"
#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "sources/readers/instruments/licox_reader.h"
#include "sources/readers/instruments/scgm_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Data lines in the file, headers not counted. The benchmark expects exactly one point from each.
constexpr int kLines = 100000;

// The values travel through Arg as plain integers and are cast back from state.range(0).
enum FileKind { GlucoseFile, OxygenFile };

struct FileOnDisk
{
    // Must precede Name, which is built from its path.
    QTemporaryDir Dir;
    QString Name;
    explicit FileOnDisk(FileKind Kind)
        : Name(Dir.path() + (Kind == GlucoseFile ? QStringLiteral("/m.ONL") : QStringLiteral("/r.NRX")))
    {
        // The headings fix where the value stands: the seventh field under Glucose, the sixth
        // under PbtO2. The rows written below have to keep to these columns.
        QByteArray bytes = Kind == GlucoseFile ? "[DATA]\r\nGlucose readings\r\nNr;Date;a;b;c;d;Glucose;\r\n"
                                               : "Licox\r\na\tb\tc\td\te\tPbtO2\tTemp\tICP\tCPP\r\n"
                                                 "\t\t\t\t\tmmHg\tC\tmmHg\tmmHg\r\n\t\t\t\t\traw\traw\traw\traw\r\n";
        for (int i = 0; i < kLines; ++i) {
            // One line per second, without leading zeros: i = 3661 gives 1:1:1. The date never
            // changes, so from i = 86400 on the times begin again at 0:0:0 and the last 13600
            // lines repeat earlier ones. The check of the count relies on these points being kept
            // as well.
            const QByteArray time = QByteArray::number(i / 3600 % 24) + ':' + QByteArray::number(i / 60 % 60) + ':' +
                                    QByteArray::number(i % 60);
            const QByteArray value = QByteArray::number(80 + i % 100) + ".5";
            if (Kind == GlucoseFile)
                bytes += QByteArray::number(i + 1) + ";12.03.2020 " + time + ";0;0;0;0;" + value + ";\r\n";
            else
                bytes += "s\t3/12/2020\t" + time + "\t-\t" + QByteArray::number(i + 1) + '\t' + value +
                         "\t37.0\t12.5\t70.5\r\n";
        }
        QFile file(Name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

// The reference: the file's lines, each split at its separators.
qsizetype SplitLines(const QString &Name, QChar Separator)
{
    QFile file(Name);
    file.open(QIODevice::ReadOnly);
    // The text after the last line end counts as one more line with one field. The glucose file
    // gives 8 fields for each of 100000 rows and 11 for the rest, 800011 in all.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.split(Separator).size();
    return total;
}

// The first series item below the file's item.
TDiscBrowseItem *FirstSeriesItem(TFileTypeReader &Reader, const QString &Name, TBrowseItemList &Tops,
                                 TBrowseItemList &Sons)
{
    // Two levels are opened: the file's own item, then what lies below it. Both lists must get at
    // least one item, and the caller keeps them because the returned pointer refers into Sons.
    Reader.BrowseFile(nullptr, Name, Tops);
    Reader.Browse(dynamic_cast<TDiscBrowseItem *>(Tops[0]), Sons);
    return dynamic_cast<TDiscBrowseItem *>(Sons[0]);
}

void BM_ReadInstrumentFile(benchmark::State &state)
{
    const auto kind = static_cast<FileKind>(state.range(0));
    const FileOnDisk file(kind);
    TSCGMReader glucose;
    TLicoxNRXReader oxygen;
    // Set before the reader is first used, which happens in FirstSeriesItem.
    oxygen.SetFormatSettings(FormatSettings());
    // The cast gives both branches the common base type; the two reader classes would not convert
    // to each other.
    TFileTypeReader &reader = kind == GlucoseFile ? static_cast<TFileTypeReader &>(glucose) : oxygen;
    TBrowseItemList tops;
    TBrowseItemList sons;
    TDiscBrowseItem *item = FirstSeriesItem(reader, file.Name, tops, sons);
    TPairedSeconds seconds;
    int32_t points = 0;
    for (auto _ : state)
        seconds.Time(
            [&] {
                // Local to the measured pass, so freeing the points read is part of the time.
                TGetDataResultList result;
                TGetDataResultType type = gdrtSeries;
                reader.GetData(item, result, type);
                // The casts are to a reference, so a result of another kind throws instead of
                // giving a wrong count.
                points = dynamic_cast<TSerieObject &>(*result.at(0)).GetDataSet()->Count();
            },
            [&] { benchmark::DoNotOptimize(SplitLines(file.Name, QLatin1Char(kind == GlucoseFile ? ';' : '\t'))); });
    // Looks at the count of the last round. A reader that skipped lines would seem fast, so its
    // figures are marked as an error.
    if (points != kLines)
        state.SkipWithError("not every line gave its point");
    state.counters["lines_per_s"] = kLines * static_cast<double>(state.iterations()) / seconds.Measured;
    state.counters["ratio_to_split"] = seconds.Ratio();
}
BENCHMARK(BM_ReadInstrumentFile)->Arg(GlucoseFile)->Arg(OxygenFile)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
