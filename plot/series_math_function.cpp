/*
 * Provides the common base for calculations on several series, and the registry that finds a
 * calculation by its type. A calculation first sets a slope and offset per input, then
 * WalkCommonXValues steps through the inputs together and calls CalculatePoint with the cursors
 * present at each X. Points gather in FResultPoints until FlushResultPoints moves them to the
 * result data set held by FSerieMath. FinishResult flushes, labels and appends that set, so it
 * comes after the walk. The conversions must be set before the walk, which copies them into its
 * cursors.
 */
#include "plot/series_math_function.h"

#include "core/model/browse_item.h"
#include "core/model/serie.h"
#include "core/model/unique_parameter_information.h"
#include "plot/serie_math.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <algorithm>
#include <cmath>

namespace {

// Equal clock times of different inputs must meet, so time X values keep whole milliseconds of
// their time of day (the sign stays with the whole value).
double ToWholeMilliseconds(double X)
{
    // Working on the magnitude makes X and -X round alike. For 0.25000000001 the time of day is
    // 21600000.000864 ms, which rounds to 21600000 and gives exactly 0.25; whole days are left out
    // of the rounding.
    const double magnitude = std::fabs(X);
    const double days = std::floor(magnitude);
    const double msecs = static_cast<double>(Round((magnitude - days) * MSecsPerDay));
    const double result = days + msecs / MSecsPerDay;
    return X < 0 ? -result : result;
}

QString TimeValueMessage()
{
    return QStringLiteral("Exception:One of the series contains more than one point that has the same time-value!");
}

double SmallestX(const TPointInfoList &Cursors)
{
    // Cursors must not be empty, since the first one supplies the starting value.
    double smallest = Cursors.front()->X;
    for (const TQyvDataSetPointInfo *cursor : Cursors)
        smallest = std::min(smallest, cursor->X);
    return smallest;
}

std::vector<TSeriesMathFunctionClass> &Registry()
{
    // A local static is created on first use, so operations can register during static
    // initialization in any order of source files.
    static std::vector<TSeriesMathFunctionClass> registry;
    return registry;
}

} // namespace

TSeriesMathFunction::TSeriesMathFunction(TSerieMath &ASerieMath) : FSerieMath(ASerieMath) {}

TSeriesMathFunction::~TSeriesMathFunction() = default;

TQyvDataSetPtr TSeriesMathFunction::NewDataSetInstance()
{
    return TQyvDataSetPtr(new TQyvDataSet());
}

std::unique_ptr<TSerieObject> TSeriesMathFunction::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<TSerie>(ADataSet);
}

// The base version only prepares neutral conversions and adds no points.
bool TSeriesMathFunction::Calculate()
{
    SetIdentityConversions();
    return true;
}

bool TSeriesMathFunction::HandlesSeries(const TSerieObject &aSerieObject) const
{
    return dynamic_cast<const TSerie *>(&aSerieObject) != nullptr;
}

void TSeriesMathFunction::SetIdentityConversions()
{
    // Slope 1 and offset 0 leave a value as it is. Both vectors get one entry per input, in input
    // order, which is how the walk looks them up.
    const size_t count = DataSetsIn().size();
    UnitConversionSlope.assign(count, 1.0);
    UnitConversionOffset.assign(count, 0.0);
}

// All or nothing: one unit that cannot be converted puts every input back to the neutral
// conversion and gives false. With initializeOnly, or with at most one input, nothing is converted
// and ResultingUnit is left as it was.
bool TSeriesMathFunction::ConvertToFirstUnit(bool initializeOnly)
{
    SetIdentityConversions();
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    if (initializeOnly || inputs.size() <= 1)
        return true;
    ResultingUnit = inputs.front()->GetUnitInUseY();
    const TUnitConverter *converter = FSerieMath.GetUnitConverter();
    for (size_t i = 1; i < inputs.size(); ++i)
    {
        const QString unit = inputs[i]->GetUnitInUseY();
        try
        {
            // Equal units are settled before the converter is needed, so inputs sharing a unit
            // work without one.
            if (unit == ResultingUnit)
                continue;
            if (converter == nullptr)
                throw EUnitConversionError(QStringLiteral("No unit converter"));
            converter->ConvertUnit(unit, ResultingUnit, QString(), UnitConversionSlope[i], UnitConversionOffset[i]);
        }
        catch (const EUnitConversionError &)
        {
            // Inputs before this one may already have their own slopes; keeping them would mix
            // converted and unconverted values.
            SetIdentityConversions();
            return false;
        }
    }
    return true;
}

// Unlike ConvertToFirstUnit, a failure affects only its own input: the others keep their
// conversions, and the result is false if at least one failed. ResultingUnit is cleared because
// the inputs need not end up in one common unit.
bool TSeriesMathFunction::ConvertToCustomUnit(const QStringList &desiredUnits)
{
    SetIdentityConversions();
    ResultingUnit.clear();
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    const TUnitConverter *converter = FSerieMath.GetUnitConverter();
    bool allConverted = true;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const QString unit = inputs[i]->GetUnitInUseY();
        // The desired units are matched to the inputs by position, and the list may be shorter
        // than the inputs.
        const QString desired = static_cast<qsizetype>(i) < desiredUnits.size() ? desiredUnits[static_cast<qsizetype>(i)]
                                                                                  : QString();
        const TBrowseItem *source = inputs[i]->GetVariable();
        const QString parameterID = source ? source->GetUniqueParameterInformation().GetParameterID() : QString();
        try
        {
            if (unit == desired)
                continue;
            if (converter == nullptr)
                throw EUnitConversionError(QStringLiteral("No unit converter"));
            converter->ConvertUnit(unit, desired, parameterID, UnitConversionSlope[i], UnitConversionOffset[i]);
        }
        catch (const EUnitConversionError &)
        {
            UnitConversionSlope[i] = 1.0;
            UnitConversionOffset[i] = 0.0;
            allConverted = false;
        }
    }
    return allConverted;
}

bool TSeriesMathFunction::WorkInFirstUnit()
{
    if (!ConvertToFirstUnit(false))
        return false;
    // Set again here because ConvertToFirstUnit returns early for a single input, before it stores
    // the unit. At least one input is required.
    ResultingUnit = DataSetsIn().front()->GetUnitInUseY();
    return true;
}

void TSeriesMathFunction::CalculatePoint(const TPointInfoList &, int32_t, double) {}

// Works out the X and Y at which a point takes part in the walk, from the cursor's index. X
// depends on the calculation base; Y gets the offset and, if asked for, the index scale, but not
// yet the unit conversion.
void TSeriesMathFunction::ReadCursorPoint(TQyvDataSetPointInfo &PointInfo) const
{
    const TQyvDataSet &dataSet = *PointInfo.DataSet;
    // The walk keeps the index inside the points shown.
    const TXYPoint &point = *dataSet.GetPoints()[static_cast<size_t>(PointInfo.Index)];
    const TQyvDataSetCalculationBase base = FSerieMath.GetDataSetCalculationBase();
    const bool ordinal = FSerieMath.GetOrdinal();
    const double offsetX = dataSet.GetOffSetX();
    double x = 0;
    // Synchronized sets are measured from their own sync point. With no offset, a point at X 12
    // and a sync point at 10 give 2; in ordinal mode, number 7 against sync number 5 also gives 2.
    // This case comes first, so it wins over relative time and plain ordinal numbers.
    if (base.Contains(dsciSynchronized))
        x = ordinal ? static_cast<double>(Round(offsetX + (point.OrdinalNo - dataSet.GetTheSyncPointOrdinal())))
                    : offsetX + (point.XValue - dataSet.GetTheSyncPoint());
    else if (base.Contains(dsciRelativeDateTimeXScale) && dataSet.GetSupportedAxisFormats_X().Contains(sac1900DateTime))
        x = offsetX + (point.XValue - dataSet.GetTheSyncPoint());
    else if (ordinal)
        x = static_cast<double>(Round(offsetX + point.OrdinalNo));
    else
        x = point.XValue + offsetX;
    // The walk compares X values for exact equality, so rounding has to happen here, before any
    // comparison.
    if (base.Contains(dsciRelativeDateTimeXScale) || base.Contains(dsci1900DateTimeXScale))
        x = ToWholeMilliseconds(x);
    // A point without a usable time cannot be placed on the common X values.
    if (std::isnan(x))
        throw Exception(TimeValueMessage());
    PointInfo.X = x;
    // The offset is added before scaling: with YValue 45, offset 5 and an index base of 200, Y
    // becomes 50 * 100 / 200 = 25.
    PointInfo.Y = base.Contains(dsciIndex) ? (point.YValue + dataSet.GetOffSetY()) * 100 / dataSet.GetIndex100()
                                           : point.YValue + dataSet.GetOffSetY();
    PointInfo.Interpolated = false;
}

// Gives the position among all inputs, even when the walk covers only some of them, because the
// conversions are stored by that position. Returns -1 for a data set that is no input.
int32_t TSeriesMathFunction::InputIndexOf(const TQyvDataSet *DataSet) const
{
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    const auto found = std::find(inputs.begin(), inputs.end(), DataSet);
    return found == inputs.end() ? -1 : static_cast<int32_t>(found - inputs.begin());
}

// Moves one cursor per data set forward in step. Sets with points at X 1, 4 and 2, 5 are visited
// at 1, 2, 4 and 5: at 2 the first set is interpolated, at 4 the second, and at 5 the first has
// already ended. A cursor is waiting before its first point is reached and active from there to
// its last.
void TSeriesMathFunction::WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets)
{
    std::vector<TQyvDataSetPointInfo> cursors;
    cursors.reserve(DataSets.size());
    for (TQyvDataSet *dataSet : DataSets)
    {
        // An empty set has no first point to read, so it gets no cursor.
        if (dataSet->Count() == 0)
            continue;
        TQyvDataSetPointInfo cursor;
        cursor.DataSet = dataSet;
        const int32_t input = InputIndexOf(dataSet);
        // A data set that is no input, or has no stored conversion, keeps the cursor's initial
        // slope and offset.
        if (input >= 0 && static_cast<size_t>(input) < UnitConversionSlope.size())
        {
            cursor.UnitConversionSlope = UnitConversionSlope[static_cast<size_t>(input)];
            cursor.UnitConversionOffset = UnitConversionOffset[static_cast<size_t>(input)];
        }
        ReadCursorPoint(cursor);
        cursors.push_back(cursor);
    }
    if (cursors.empty())
        return;
    // A point per common X at most: the walk never grows the gathered points beyond this.
    size_t most = FResultPoints.size();
    for (const TQyvDataSetPointInfo &cursor : cursors)
        most += static_cast<size_t>(cursor.DataSet->Count());
    FResultPoints.reserve(most);
    TPointInfoList waiting;
    // waiting and active hold pointers into cursors, so no cursor may be added or moved from here
    // on.
    for (TQyvDataSetPointInfo &cursor : cursors)
        waiting.push_back(&cursor);
    TPointInfoList active;
    const bool leastCommon = FSerieMath.GetLeastCommonInterval();
    double currentX = SmallestX(waiting);
    while (!waiting.empty() || !active.empty())
    {
        // currentX may have been set from the active cursors, while a waiting set starts earlier.
        // In the example above it is 4 after the first pass, and the second set, starting at 2,
        // pulls it back to 2.
        if (!waiting.empty() && SmallestX(waiting) <= currentX)
        {
            currentX = SmallestX(waiting);
            for (auto it = waiting.begin(); it != waiting.end();)
            {
                // Exact comparison works because currentX is a copy of one of these X values, not
                // a computed one. Several sets starting at the same X join in one pass.
                if ((*it)->X != currentX)
                {
                    ++it;
                    continue;
                }
                // The cursors sit in one vector in input order, so their addresses give it.
                active.insert(std::upper_bound(active.begin(), active.end(), *it), *it);
                it = waiting.erase(it);
            }
        }
        // With the least common interval, points are calculated only where every data set is
        // active, X 2 to 4 in the example. The size compared is that of DataSets, so an empty set
        // among them means no points at all. The cursors still advance below.
        if (!(leastCommon && active.size() < DataSets.size()))
        {
            int32_t interpolatedCount = 0;
            for (TQyvDataSetPointInfo *cursor : active)
            {
                if (cursor->X == currentX)
                {
                    cursor->YValue = cursor->Y;
                    cursor->Interpolated = false;
                }
                else if (cursor->X > currentX)
                {
                    // A cursor lies ahead only after it has advanced once, so its previous point
                    // is set. Between (1, 10) and (4, 40), X 2 gives 10 + 30 * 1 / 3 = 20.
                    const double span = cursor->X - cursor->PreviousX;
                    cursor->YValue = span == 0 ? cursor->Y
                                               : cursor->PreviousY + (cursor->Y - cursor->PreviousY) *
                                                                         (currentX - cursor->PreviousX) / span;
                    cursor->Interpolated = true;
                    ++interpolatedCount;
                }
                else
                    throw Exception(TimeValueMessage());
            }
            CalculatePoint(active, interpolatedCount, currentX);
        }
        for (auto it = active.begin(); it != active.end();)
        {
            TQyvDataSetPointInfo &cursor = **it;
            // Only cursors standing on currentX move on; those ahead are still needed as the right
            // end of their interpolation. At least one active cursor stands there in each pass, so
            // the walk ends.
            if (cursor.X != currentX)
            {
                ++it;
                continue;
            }
            // After its last point a set leaves the walk; it is not extended beyond its end.
            if (cursor.Index + 1 >= cursor.DataSet->Count())
            {
                it = active.erase(it);
                continue;
            }
            // The old position must be saved before ReadCursorPoint overwrites X and Y.
            cursor.PreviousX = cursor.X;
            cursor.PreviousY = cursor.Y;
            ++cursor.Index;
            ReadCursorPoint(cursor);
            ++it;
        }
        // Active cursors decide the next X, as an earlier waiting start is caught at the top of
        // the loop. With none active, the walk jumps over the gap to the next start.
        if (!active.empty())
            currentX = SmallestX(active);
        else if (!waiting.empty())
            currentX = SmallestX(waiting);
    }
}

void TSeriesMathFunction::StartResultDataSet()
{
    // The gathered points belong to the set that is current now, so they are delivered before it
    // is replaced.
    FlushResultPoints();
    FSerieMath.StartResultDataSet();
}

TQyvDataSet *TSeriesMathFunction::GetResultDataSet() const
{
    return FSerieMath.GetResulTQyvDataSet();
}

void TSeriesMathFunction::SetResultDataSet(TQyvDataSet *Value)
{
    FlushResultPoints();
    FSerieMath.SetResulTQyvDataSet(Value);
}

const std::vector<TQyvDataSet *> &TSeriesMathFunction::DataSetsIn() const
{
    return FSerieMath.GetDataSetsIn();
}

// Returns the converted values of the cursors, without interpolated ones when DoNotInterpolate is
// set, so it may be empty. The buffer is reused: the next call overwrites what an earlier
// reference shows.
std::vector<double> &TSeriesMathFunction::UsedValues(const TPointInfoList &PointInfos)
{
    FUsedValues.clear();
    for (const TQyvDataSetPointInfo *cursor : PointInfos)
        if (!(FSerieMath.DoNotInterpolate && cursor->Interpolated))
            FUsedValues.push_back(cursor->ConvertedValue());
    return FUsedValues;
}

bool TSeriesMathFunction::SkipsInterpolated(int32_t InterpolatedCount) const
{
    return FSerieMath.DoNotInterpolate && InterpolatedCount > 0;
}

void TSeriesMathFunction::FlushResultPoints()
{
    std::vector<std::unique_ptr<TXYPoint>> points;
    // The swap empties FResultPoints first, so a second flush cannot deliver the same points
    // again. Without a result data set the points are freed here.
    points.swap(FResultPoints);
    if (TQyvDataSet *result = GetResultDataSet())
        result->AddPoints(std::move(points));
}

// Needs a result data set to be in place. An empty ResultingUnit leaves the unit of that set
// unchanged, and the set is appended last, once its points and labels are complete.
void TSeriesMathFunction::FinishResult(const QString &Caption, const std::vector<TQyvDataSet *> &Ancestors)
{
    FlushResultPoints();
    TQyvDataSet *result = GetResultDataSet();
    result->SetCaption(Caption);
    result->GetAncestorDataSets() = Ancestors;
    if (!ResultingUnit.isEmpty())
        result->SetUnitInDataSourceY(ResultingUnit);
    FSerieMath.AppendResultDataSet();
}

void TSeriesMathFunction::CalculateCombined(const QString &Name)
{
    QString caption = Name + QLatin1Char('(');
    for (const TQyvDataSet *input : DataSetsIn())
        caption += QLatin1Char(' ') + input->GetCaption() + QLatin1Char(',');
    // Each input adds a comma, and the last one becomes the closing bracket: Sum with inputs A and
    // B gives "Sum( A, B)".
    caption[caption.size() - 1] = QLatin1Char(')');
    WalkCommonXValues(DataSetsIn());
    FinishResult(caption, DataSetsIn());
}

// Gives one result per input, captioned by putting the input's caption in place of %s. Each input
// is walked alone, so nothing is interpolated.
void TSeriesMathFunction::CalculateEachSeparately(const QString &Pattern)
{
    bool first = true;
    for (TQyvDataSet *input : DataSetsIn())
    {
        // The first input uses the result data set already in place; three inputs therefore start
        // only two new ones.
        if (!first)
            StartResultDataSet();
        first = false;
        WalkCommonXValues({input});
        FinishResult(QString(Pattern).replace(QStringLiteral("%s"), input->GetCaption()), {input});
    }
}

// With other than two inputs nothing is calculated and no result is appended.
void TSeriesMathFunction::CalculatePair(const QString &Name)
{
    if (DataSetsIn().size() == 2)
        CalculateCombined(Name);
}

// The first registration of a class name stays; repeating it changes nothing, so registering twice
// is harmless.
void RegisterSerieMathOperation(const TSeriesMathFunctionClass &SerieMathFunction)
{
    std::vector<TSeriesMathFunctionClass> &registry = Registry();
    const bool known = std::any_of(registry.begin(), registry.end(), [&](const TSeriesMathFunctionClass &entry) {
        return entry.ClassName == SerieMathFunction.ClassName;
    });
    if (!known)
        registry.push_back(SerieMathFunction);
}

void ResetSerieMathOperations()
{
    Registry().clear();
}

// The earliest registered match wins when several entries implement the type. The pointer leads
// into the registry and must not be kept across a registration or reset, which can invalidate it.
const TSeriesMathFunctionClass *FindSerieMathOperation(TCalcType CalcType)
{
    for (const TSeriesMathFunctionClass &entry : Registry())
        if (entry.ImplementsCalcType(CalcType))
            return &entry;
    return nullptr;
}

// Gives nullptr when no registered operation implements the type, as do the two functions below.
std::unique_ptr<TSeriesMathFunction> CreateSeriesMathFunction(TCalcType CalcType, TSerieMath &ASerieMath)
{
    const TSeriesMathFunctionClass *entry = FindSerieMathOperation(CalcType);
    return entry ? entry->Create(ASerieMath) : nullptr;
}

TQyvDataSetPtr CreateDataSet(TCalcType CalcType)
{
    const TSeriesMathFunctionClass *entry = FindSerieMathOperation(CalcType);
    return entry ? entry->NewDataSetInstance() : nullptr;
}

std::unique_ptr<TSerieObject> CreateSeriesObject(TCalcType CalcType, TQyvDataSet *dataSet)
{
    const TSeriesMathFunctionClass *entry = FindSerieMathOperation(CalcType);
    return entry ? entry->NewSeriesInstance(CalcType, dataSet) : nullptr;
}
