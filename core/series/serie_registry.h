#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TQyvDataSet;
class TSerieObject;

// A series class as the registry knows it: its exact name, its record type and its virtual
// constructor.
struct TSerieObjectClass
{
    QString ClassName;
    int32_t RecordType = 0;
    std::function<std::unique_ptr<TSerieObject>(TQyvDataSet *ADataSet)> Create;
};

// The entry of a series class T (constructed from a data set).
template <typename T>
TSerieObjectClass SerieObjectClassOf()
{
    const T prototype(nullptr);
    return {prototype.ClassName(), prototype.RecordType(),
            [](TQyvDataSet *ADataSet) -> std::unique_ptr<TSerieObject> { return std::make_unique<T>(ADataSet); }};
}

// The ordered list of series classes by which readers create the right kind of series for a
// record type. A class registered a second time (by name) is not added again.
void RegisterSerieObjectClass(TSerieObjectClass SerieObjectClass);
// A new series of the first registered class with this record type on ADataSet; nullptr when
// no class has it.
std::unique_ptr<TSerieObject> CreateSeries(int32_t RecordType, TQyvDataSet *ADataSet);
// Whether RecordType is one of the series records that object streams and saved files hold, the
// fixed list their readers create through CreateSeries.
bool IsStoredSeriesRecord(int32_t RecordType);

// Start-up of the series unit: registers the series classes in order, the plain series as a
// stream-parser prototype, and sets the series line width (3 tenths of a millimetre) for the
// screen. A second call changes nothing.
void RegisterSeriesClasses();
// Empties the series-class registry (tests, program end).
void ResetSeriesClassRegistry();
