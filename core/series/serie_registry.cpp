/*
 * Keeps an ordered list of series classes and creates a series from a record type by searching it
 * from the front. RegisterSeriesClasses fills the list once, plain series first, and also sets the
 * line width; until it has run, CreateSeries finds only classes registered separately.
 */
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"

#include "core/persist/velt_stream_parser.h"
#include "core/series/serie.h"
#include "core/series/series_line_width.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct TSerieClassRegistry
{
    std::vector<TSerieObjectClass> Classes;
    bool StartUpDone = false;
};

TSerieClassRegistry &Registry()
{
    // Built on first use, so registering works at any point of program start.
    static TSerieClassRegistry registry;
    return registry;
}

} // namespace

void RegisterSerieObjectClass(TSerieObjectClass SerieObjectClass)
{
    std::vector<TSerieObjectClass> &classes = Registry().Classes;
    // Only names are compared: two classes may share a record type, and CreateSeries then uses the
    // one registered first.
    for (const TSerieObjectClass &known : classes)
        if (known.ClassName == SerieObjectClass.ClassName)
            return;
    classes.push_back(std::move(SerieObjectClass));
}

std::unique_ptr<TSerieObject> CreateSeries(int32_t RecordType, TQyvDataSet *ADataSet)
{
    for (const TSerieObjectClass &known : Registry().Classes)
        if (known.RecordType == RecordType)
            return known.Create(ADataSet);
    return nullptr;
}

void RegisterSeriesClasses()
{
    TSerieClassRegistry &registry = Registry();
    if (registry.StartUpDone)
        return;
    registry.StartUpDone = true;
    // The kinds of series register after the plain series, in the order readers rely on.
    RegisterSerieObjectClass(SerieObjectClassOf<TSerie>());
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TSerie>(nullptr));
    RegisterSeriesKinds();
    SeriesLineWidthInDeciMM = 3;
    UpdateSeriesLineWidthInPixels();
}

// StartUpDone is cleared too, so RegisterSeriesClasses can fill the list again.
void ResetSeriesClassRegistry() { Registry() = TSerieClassRegistry(); }

bool IsStoredSeriesRecord(int32_t RecordType)
{
    // Independent of the registry: a listed type can still give nullptr from CreateSeries.
    static constexpr std::array<int32_t, 12> kStoredSeriesRecords = {4, 10, 23, 61, 62, 63, 65, 81, 166, -13, -30, -37};
    return std::find(kStoredSeriesRecords.begin(), kStoredSeriesRecords.end(), RecordType) !=
           kStoredSeriesRecords.end();
}
