#pragma once

#include "core/datasets/calc_type.h"
#include "core/datasets/qyv_data_set.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TSerieMath;
class TSerieObject;

// How an input's points are placed on the common X values: fixed for one walk.
enum class TCursorXPlacement : uint8_t {
    SynchronizedOrdinal, // ordinal numbers from the synchronisation point, plus the X offset
    FromSyncPoint,       // X from the synchronisation point, plus the X offset
    Ordinal,             // ordinal numbers plus the X offset
    Plain                // X plus the X offset
};

// The cursor of one input during the common X walk.
struct TQyvDataSetPointInfo
{
    TQyvDataSet *DataSet = nullptr;
    int32_t Index = 0;
    // The current point as read (offsets, synchronisation, index 100 applied).
    double X = 0;
    double Y = 0;
    // The value at the common X, interpolated when the input has no point there.
    double YValue = 0;
    bool Interpolated = false;
    // This input's conversion to the unit the operation works in.
    double UnitConversionSlope = 1;
    double UnitConversionOffset = 0;
    // The point before the current one as read, the other end of an interpolation.
    double PreviousX = 0;
    double PreviousY = 0;

    // How points are read, taken from the input and the calculation base once per walk, so
    // that reading a point of a long series costs no look-ups.
    int32_t PointCount = 0;
    TCursorXPlacement Placement = TCursorXPlacement::Plain;
    bool WholeMilliseconds = false;
    bool Indexed = false;
    double OffSetX = 0;
    double OffSetY = 0;
    double SyncPoint = 0;
    int32_t SyncPointOrdinal = 0;
    double Index100 = 100;

    // YValue in the unit the operation works in.
    double ConvertedValue() const { return TXYPoint::ConvertUnit(YValue, UnitConversionSlope, UnitConversionOffset); }
};
using TPointInfoList = std::vector<TQyvDataSetPointInfo *>;

// The base of every series operation. An operation object lives for one calculation of its
// engine. Class-level answers (which calculation types, which result kinds) are static members
// that a derived operation hides with its own; the registry takes them per class.
class TSeriesMathFunction
{
public:
    explicit TSeriesMathFunction(TSerieMath &ASerieMath);
    virtual ~TSeriesMathFunction();
    TSeriesMathFunction(const TSeriesMathFunction &) = delete;
    TSeriesMathFunction &operator=(const TSeriesMathFunction &) = delete;

    // A new empty result data set.
    static TQyvDataSetPtr NewDataSetInstance();
    // The series that shows a result data set.
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);

    TSerieMath &GetSerieMath() const { return FSerieMath; }

    // Runs the operation. Answers false when it cannot give a sound result (inputs whose units
    // cannot be converted to each other); the base only sets identity conversions.
    virtual bool Calculate();
    // Whether a series can be an input: plain time series only.
    virtual bool HandlesSeries(const TSerieObject &aSerieObject) const;

    // Conversions of every input to the first input's unit in use; with initializeOnly or a
    // single input all identities. On a failure all identities and false.
    bool ConvertToFirstUnit(bool initializeOnly);
    // Conversions of each input to the desired unit of its position, with the parameter identity
    // of the input's source; a failed input keeps the identity and makes the answer false.
    bool ConvertToCustomUnit(const QStringList &desiredUnits);

    QString ResultingUnit;
    // One per input, in the engine's input order.
    std::vector<double> UnitConversionSlope;
    std::vector<double> UnitConversionOffset;

protected:
    // The result point(s) at one common X; PointInfos are the active cursors in input order.
    virtual void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X);
    // Walks the union of the inputs' X values and calls CalculatePoint at each.
    virtual void WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets);

    void StartResultDataSet();
    TQyvDataSet *GetResultDataSet() const;
    void SetResultDataSet(TQyvDataSet *Value);
    // The engine's inputs.
    const std::vector<TQyvDataSet *> &DataSetsIn() const;

    // One walk over all inputs into one result captioned Name( A, B).
    void CalculateCombined(const QString &Name);
    // One walk per input, each into its own result captioned Pattern with the input's caption
    // for "%s".
    void CalculateEachSeparately(const QString &Pattern);
    // As CalculateCombined, only for exactly two inputs; no result otherwise.
    void CalculatePair(const QString &Name);

    // Conversions to the first input's unit, which becomes the result's unit. False when an
    // input's unit cannot be converted: values in different units must not be combined as they are.
    bool WorkInFirstUnit();
    // A cursor on the first point of DataSet, read as the calculation base asks.
    TQyvDataSetPointInfo StartCursor(TQyvDataSet *DataSet) const;
    // The values of the cursors that count: without the interpolated ones when the engine
    // does not interpolate. Converted to the operation's unit. One buffer, reused by the next
    // call, so that a point costs no allocation; the caller may reorder it.
    std::vector<double> &UsedValues(const TPointInfoList &PointInfos);
    // Whether the point must be skipped because it would need an interpolated value.
    bool SkipsInterpolated(int32_t InterpolatedCount) const;
    // Adds a point to the current result. The points are gathered and handed over a chunk at a
    // time, and when the result is finished or another one is started or set: an announced
    // addition per point costs far more, and a chunk is still in the cache when it is handed over.
    void AddResultPoint(std::unique_ptr<TXYPoint> APoint)
    {
        FResultPoints.push_back(std::move(APoint));
        if (FResultPoints.size() >= ResultChunkSize)
            FlushResultPoints();
    }
    // Makes the current result the next result, with its caption, ancestors and unit.
    void FinishResult(const QString &Caption, const std::vector<TQyvDataSet *> &Ancestors);

private:
    void SetIdentityConversions();
    int32_t InputIndexOf(const TQyvDataSet *DataSet) const;
    // Hands the gathered points to the current result.
    void FlushResultPoints();

    static constexpr size_t ResultChunkSize = 4096;

    TSerieMath &FSerieMath;
    std::vector<std::unique_ptr<TXYPoint>> FResultPoints;
    std::vector<double> FUsedValues;
};

// An operation class as the registry keeps it.
struct TSeriesMathFunctionClass
{
    QString ClassName;
    bool (*ImplementsCalcType)(TCalcType CalcType) = nullptr;
    TQyvDataSetPtr (*NewDataSetInstance)() = nullptr;
    std::unique_ptr<TSerieObject> (*NewSeriesInstance)(TCalcType CalcType, TQyvDataSet *ADataSet) = nullptr;
    std::unique_ptr<TSeriesMathFunction> (*Create)(TSerieMath &ASerieMath) = nullptr;

    template <typename T>
    static TSeriesMathFunctionClass Of(const QString &Name)
    {
        return {Name, &T::ImplementsCalcType, &T::NewDataSetInstance, &T::NewSeriesInstance,
                [](TSerieMath &ASerieMath) -> std::unique_ptr<TSeriesMathFunction> {
                    return std::make_unique<T>(ASerieMath);
                }};
    }
};

// Appends an operation class to the process-wide registry; a class already there (by name) is
// not added again, so start-up code may run twice.
void RegisterSerieMathOperation(const TSeriesMathFunctionClass &SerieMathFunction);
// Empties the registry (tests, program end).
void ResetSerieMathOperations();
// The first registered class implementing CalcType, or nullptr.
const TSeriesMathFunctionClass *FindSerieMathOperation(TCalcType CalcType);
// A new operation of that class for the engine; nullptr when none.
std::unique_ptr<TSeriesMathFunction> CreateSeriesMathFunction(TCalcType CalcType, TSerieMath &ASerieMath);
// A new result data set of that class; nullptr when none.
TQyvDataSetPtr CreateDataSet(TCalcType CalcType);
// The series that shows dataSet; nullptr when no class implements CalcType.
std::unique_ptr<TSerieObject> CreateSeriesObject(TCalcType CalcType, TQyvDataSet *dataSet);
