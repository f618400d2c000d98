// Delivering the glucose series of a monitoring-system Online file against a plain pugixml load
// of the same file.
#include "bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "sources/readers/monitoring/ulvar_items.h"
#include "sources/readers/monitoring/ulvar_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

constexpr int kSamples = 100000;

// Exposes the reader's data delivery to the benchmark.
class TBenchReader : public TUlvarReader
{
public:
    using TUlvarReader::DoGetData;
};

void BM_OnlineGlucose(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/online.xml");
    {
        QByteArray bytes =
            "<?xml version=\"1.0\"?><OnlineData version=\"1.0\" "
            "xmlns=\"http://www.example.org/XMLSchema/2009/Online.xsd\"><Patient><PatientId>1</PatientId>"
            "<LastName>L</LastName><FirstName>F</FirstName><Note/></Patient><SensorSequence>";
        for (int i = 0; i < kSamples; ++i) {
            const int s = i * 60;
            bytes +=
                QStringLiteral("<Sample><Time>2020-03-%1T%2:%3:00</Time><Glucose>%4</Glucose><Lactate>1.5</Lactate>"
                               "</Sample>")
                    .arg(1 + s / 86400, 2, 10, QLatin1Char('0'))
                    .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
                    .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(5 + (i % 100) / 50.0)
                    .toUtf8();
        }
        bytes += "</SensorSequence></OnlineData>";
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    TBenchReader reader;
    TUlvarDataSeriesSimple item;
    item.SetPath(dir.path() + QLatin1Char('/'));
    item.SetFileName(QStringLiteral("online.xml"));
    item.SetParamName(QStringLiteral("Glucose"));
    const QByteArray path = name.toLocal8Bit();
    double deliverSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += SecondsOf([&] {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_file(path.constData()));
        });
        deliverSeconds += SecondsOf([&] {
            TGetDataResultList results;
            TGetDataResultType type = gdrtPlot;
            reader.DoGetData(&item, results, type);
            benchmark::DoNotOptimize(results.data());
        });
    }
    state.counters["samples_per_s"] = kSamples * static_cast<double>(state.iterations()) / deliverSeconds;
    state.counters["ratio_to_pugixml_load"] = deliverSeconds / referenceSeconds;
}
BENCHMARK(BM_OnlineGlucose)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
