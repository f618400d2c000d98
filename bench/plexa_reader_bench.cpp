// Delivering one bedside-analyzer recording of 10^5 measurements from one file, against a plain
// pugixml load of the same file; and opening an export by name, its measurements split into 1,
// 10 or 50 admissions, against a plain load of that export: the ratio stays the same however
// many admissions share the measurements.
#include "bench_support.h"

#include "core/browse/browse_item_list.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/units/unit_converter.h"
#include "sources/readers/plexa/plexa_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

constexpr int kMeasurements = 100000;

// One folder holding the export, browsed once down to its recording.
struct TPlexaFixture
{
    TPlexaFixture()
    {
        FileName = Dir.filePath(QStringLiteral("big.xml"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Plexa version=\"1.0\">\r\n<Admission>"
                         "<UniqueID>U</UniqueID><Machine>M</Machine><AdmissionDate>2024-01-01T00:00:00</AdmissionDate>"
                         "<AdmissionNote/><Patient><PatientID>P</PatientID><FirstName>F</FirstName><LastName>L"
                         "</LastName></Patient>\r\n<Recording Unit=\"mmol/L\"><CatheterLocation>Brain"
                         "</CatheterLocation><AnalyteCode>Glucose</AnalyteCode><Start>2024-01-01T00:00:00</Start>\r\n";
        for (int i = 0; i < kMeasurements; ++i) {
            const int minutes = i;
            xml += QStringLiteral("<Measurement><TimeStamp>2024-%1-%2T%3:%4:00</TimeStamp><Concentration>%5"
                                  "</Concentration><AttemptNo>1</AttemptNo><VialID>V%6</VialID><Status>OK</Status>"
                                  "</Measurement>\r\n")
                       .arg(1 + minutes / (60 * 24 * 28), 2, 10, QLatin1Char('0'))
                       .arg(1 + (minutes / (60 * 24)) % 28, 2, 10, QLatin1Char('0'))
                       .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
                       .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                       .arg(1.0 + (i % 100) / 10.0)
                       .arg(i % 1000)
                       .toUtf8();
        }
        xml += "</Recording></Admission></Plexa>\r\n";
        QFile file(FileName);
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        file.close();

        Converter.LoadDefaultConversions();
        Reader.SetUnitConverter(&Converter);
        Reader.BrowseFile(&Father, Dir.path(), Items);
        Reader.Browse(dynamic_cast<TDiscBrowseItem *>(Items[0]), Items);
        Reader.Browse(dynamic_cast<TDiscBrowseItem *>(Items[1]), Items);
        Recording = dynamic_cast<TDiscBrowseItem *>(Items[2]);
    }

    QTemporaryDir Dir;
    QString FileName;
    TUnitConverter Converter;
    TPlexaReader Reader;
    TDiscBrowseItem Father;
    TBrowseItemList Items;
    TDiscBrowseItem *Recording = nullptr;
};

TPlexaFixture &Fixture()
{
    static TPlexaFixture fixture;
    return fixture;
}

// The series is handed to Delivered; freeing it is its receiver's work, done outside the timing.
void DeliverRecording(TGetDataResultList &Delivered)
{
    TGetDataResultType type = gdrtComment;
    Fixture().Reader.GetData(Fixture().Recording, Delivered, type);
    benchmark::DoNotOptimize(Delivered);
}

void PlainLoad()
{
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(Fixture().FileName.toLocal8Bit().constData()));
}

// The file is written and browsed before any timing starts: only the delivery is measured.
void BM_PlexaDeliverRecording(benchmark::State &state)
{
    Fixture();
    for (auto _ : state) {
        TGetDataResultList delivered;
        DeliverRecording(delivered);
        state.PauseTiming();
        delivered.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMeasurements);
}
BENCHMARK(BM_PlexaDeliverRecording)->Unit(benchmark::kMillisecond);

void BM_ReferencePugixmlLoad(benchmark::State &state)
{
    Fixture();
    for (auto _ : state)
        PlainLoad();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMeasurements);
}
BENCHMARK(BM_ReferencePugixmlLoad)->Unit(benchmark::kMillisecond);

// Both in each iteration, in processor time of this thread and in turns (bench_support.h), so
// that the ratio is taken under the same conditions.
void BM_PlexaToPugixmlRatio(benchmark::State &state)
{
    Fixture();
    TPairedSeconds seconds;
    for (auto _ : state) {
        TGetDataResultList delivered;
        seconds.Time([&delivered] { DeliverRecording(delivered); }, PlainLoad);
    }
    state.counters["reader_to_plain_load"] = seconds.Ratio();
}
BENCHMARK(BM_PlexaToPugixmlRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

// An export of kOpenedMeasurements measurements split evenly into Admissions admissions, each of
// one patient's own with two recordings.
QByteArray ExportOfAdmissions(int Admissions)
{
    constexpr int kOpenedMeasurements = 20000;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Plexa version=\"1.0\">\r\n";
    const int perRecording = kOpenedMeasurements / Admissions / 2;
    for (int a = 0; a < Admissions; ++a) {
        const QByteArray id = QByteArray::number(a);
        xml += "<Admission><UniqueID>U" + id +
               "</UniqueID><Machine>M</Machine><AdmissionDate>2024-01-01T00:00:00"
               "</AdmissionDate><AdmissionNote/><Patient><PatientID>P" +
               id +
               "</PatientID><FirstName>F</FirstName>"
               "<LastName>L</LastName></Patient>\r\n";
        for (const char *code : {"Glucose", "Lactate"}) {
            xml += QByteArray("<Recording Unit=\"mmol/L\"><CatheterLocation>Brain</CatheterLocation><AnalyteCode>") +
                   code + "</AnalyteCode><Start>2024-01-01T00:00:00</Start>\r\n";
            for (int i = 0; i < perRecording; ++i)
                xml += QStringLiteral("<Measurement><TimeStamp>2024-01-%1T%2:%3:00</TimeStamp><Concentration>%4"
                                      "</Concentration><Status>OK</Status></Measurement>\r\n")
                           .arg(1 + i / (60 * 24) % 28, 2, 10, QLatin1Char('0'))
                           .arg((i / 60) % 24, 2, 10, QLatin1Char('0'))
                           .arg(i % 60, 2, 10, QLatin1Char('0'))
                           .arg(1.0 + (i % 100) / 10.0)
                           .toUtf8();
            xml += "</Recording>\r\n";
        }
        xml += "</Admission>\r\n";
    }
    return xml + "</Plexa>\r\n";
}

// Opens the export as the main window opens a file by name: the file alone browsed, then the
// data of each admission it shows.
void OpenByName(TPlexaReader &Reader, const QString &FileName)
{
    Reader.SetOpenSingleFileOnly(true);
    TBrowseItemList items;
    Reader.BrowseFile(nullptr, FileName, items);
    for (TBrowseItem *item : items.Items()) {
        TGetDataResultList delivered;
        TGetDataResultType type = gdrtComment;
        Reader.GetData(dynamic_cast<TDiscBrowseItem *>(item), delivered, type);
        benchmark::DoNotOptimize(delivered);
    }
    items.FreeItems();
    Reader.SetOpenSingleFileOnly(false);
}

void BM_PlexaOpenByNameToPugixmlRatio(benchmark::State &state)
{
    const int admissions = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("export.xml"));
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(ExportOfAdmissions(admissions));
    file.close();
    TUnitConverter converter;
    converter.LoadDefaultConversions();
    TPlexaReader reader;
    reader.SetUnitConverter(&converter);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { OpenByName(reader, fileName); },
                     [&] {
                         pugi::xml_document document;
                         benchmark::DoNotOptimize(document.load_file(fileName.toLocal8Bit().constData()));
                     });
    state.counters["open_to_plain_load"] = seconds.Ratio();
}
BENCHMARK(BM_PlexaOpenByNameToPugixmlRatio)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
