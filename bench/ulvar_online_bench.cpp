// Delivering the glucose series of a monitoring-system Online file against a plain pugixml load
// of the same file, in paired passes of processor time. One sample a minute from 1 March 2020 on, every one a valid time stamp: the
// benchmark fails unless every sample is delivered.
#include "bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "sources/readers/monitoring/ulvar_items.h"
#include "sources/readers/monitoring/ulvar_reader.h"

#include <QDateTime>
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
        const QDateTime start(QDate(2020, 3, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kSamples; ++i) {
            bytes += QStringLiteral("<Sample><Time>%1</Time><Glucose>%2</Glucose><Lactate>1.5</Lactate></Sample>")
                         .arg(start.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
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
    TPairedSeconds seconds;
    int64_t delivered = 0;
    for (auto _ : state) {
        TGetDataResultList results;
        seconds.Time(
            [&] {
                TGetDataResultType type = gdrtPlot;
                reader.DoGetData(&item, results, type);
                benchmark::DoNotOptimize(results.data());
            },
            [&] {
                pugi::xml_document document;
                benchmark::DoNotOptimize(document.load_file(path.constData()));
            });
        // Counted, and freed, outside the timing.
        delivered = 0;
        for (const auto &result : results)
            if (const auto *series = dynamic_cast<const TSerieObject *>(result.get()))
                delivered += series->GetDataSet()->Count();
    }
    if (delivered != kSamples)
        state.SkipWithError("not every sample of the file was delivered");
    state.counters["samples_delivered"] = static_cast<double>(delivered);
    state.counters["samples_per_s"] = kSamples * static_cast<double>(seconds.Rounds) / seconds.Measured;
    state.counters["ratio_to_pugixml_load"] = seconds.Ratio();
}
BENCHMARK(BM_OnlineGlucose)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
