/*
 * Lines up several data sets on common X values, converts their Y values to one unit and maps
 * calculation types to operations. An operation sets its conversions and then calls
 * CalculateCombined, CalculatePair or CalculateEachSeparately. These run WalkCommonXValues, which
 * hands the values at an X to the operation's CalculatePoint, and close with FinishResult.
 * Conversions must be set before the walk, because StartCursor copies them into the cursors.
 * Points gather in FResultPoints and reach the current result, which TSerieMath holds, only when
 * flushed.
 */
#include "plot/math/series_math_function.h"

#include "core/browse/browse_item.h"
#include "core/model/unique_parameter_information.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "plot/math/serie_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Equal clock times of different inputs must meet, so time X values keep whole milliseconds of
// their time of day (the sign stays with the whole value).
double ToWholeMilliseconds(double X)
{
    // Splitting the magnitude keeps negative values symmetric: -1.25 becomes one day and a quarter
    // and returns as -1.25, while the floor of -1.25 itself would be -2.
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
    // The list must not be empty.
    double smallest = Cursors.front()->X;
    for (const TQyvDataSetPointInfo *cursor : Cursors)
        smallest = std::min(smallest, cursor->X);
    return smallest;
}

std::vector<TSeriesMathFunctionClass> &Registry()
{
    // A local static is built on first use, so operations can register during the start-up of
    // other source files, whatever their order.
    static std::vector<TSeriesMathFunctionClass> registry;
    return registry;
}

} // namespace

TSeriesMathFunction::TSeriesMathFunction(TSerieMath &ASerieMath) : FSerieMath(ASerieMath) {}

TSeriesMathFunction::~TSeriesMathFunction() = default;

TQyvDataSetPtr TSeriesMathFunction::NewDataSetInstance() { return TQyvDataSetPtr(new TQyvDataSet()); }

std::unique_ptr<TSerieObject> TSeriesMathFunction::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<TSerie>(ADataSet);
}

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
    // Slope 1 and offset 0 leave values as they are. Both vectors get one entry per input, in
    // input order, which is how StartCursor finds them.
    const size_t count = DataSetsIn().size();
    UnitConversionSlope.assign(count, 1.0);
    UnitConversionOffset.assign(count, 0.0);
}

bool TSeriesMathFunction::ConvertToFirstUnit(bool initializeOnly)
{
    SetIdentityConversions();
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    // This way out leaves ResultingUnit untouched; WorkInFirstUnit relies on setting it itself for
    // a single input.
    if (initializeOnly || inputs.size() <= 1)
        return true;
    ResultingUnit = inputs.front()->GetUnitInUseY();
    const TUnitConverter *converter = FSerieMath.GetUnitConverter();
    for (size_t i = 1; i < inputs.size(); ++i) {
        const QString unit = inputs[i]->GetUnitInUseY();
        try {
            // Inputs already in the first unit need no converter, so a calculation with equal
            // units works without one.
            if (unit == ResultingUnit)
                continue;
            if (converter == nullptr)
                throw EUnitConversionError(QStringLiteral("No unit converter"));
            converter->ConvertUnit(unit, ResultingUnit, QString(), UnitConversionSlope[i], UnitConversionOffset[i]);
        } catch (const EUnitConversionError &) {
            // One failure undoes the conversions already found, so that converted and unconverted
            // inputs are not mixed.
            SetIdentityConversions();
            return false;
        }
    }
    return true;
}

bool TSeriesMathFunction::ConvertToCustomUnit(const QStringList &desiredUnits)
{
    SetIdentityConversions();
    ResultingUnit.clear();
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    const TUnitConverter *converter = FSerieMath.GetUnitConverter();
    bool allConverted = true;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const QString unit = inputs[i]->GetUnitInUseY();
        // An input beyond the end of the list is given an empty target unit.
        const QString desired =
            static_cast<qsizetype>(i) < desiredUnits.size() ? desiredUnits[static_cast<qsizetype>(i)] : QString();
        const TBrowseItem *source = inputs[i]->GetVariable();
        const QString parameterID = source ? source->GetUniqueParameterInformation().GetParameterID() : QString();
        try {
            if (unit == desired)
                continue;
            if (converter == nullptr)
                throw EUnitConversionError(QStringLiteral("No unit converter"));
            converter->ConvertUnit(unit, desired, parameterID, UnitConversionSlope[i], UnitConversionOffset[i]);
        } catch (const EUnitConversionError &) {
            // Unlike in ConvertToFirstUnit, only this input falls back to its own values; the
            // others keep their conversions, and the false answer says that at least one failed.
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
    // Needed for a single input, where ConvertToFirstUnit returns before it sets the unit. At
    // least one input must be present.
    ResultingUnit = DataSetsIn().front()->GetUnitInUseY();
    return true;
}

void TSeriesMathFunction::CalculatePoint(const TPointInfoList &, int32_t, double) {}

namespace {

// Reads the point at the cursor's index into X and Y; the walk keeps the index inside the points
// shown.
void ReadCursorPoint(TQyvDataSetPointInfo &Cursor)
{
    const TXYPoint &point = *Cursor.DataSet->GetPoints()[static_cast<size_t>(Cursor.Index)];
    double x = 0;
    // The synchronized placements count from the sync point: ordinal 8 with sync ordinal 5 and no
    // offset gives 3. The other two only add the offset to the ordinal number or the X value.
    switch (Cursor.Placement) {
    case TCursorXPlacement::SynchronizedOrdinal:
        x = static_cast<double>(Round(Cursor.OffSetX + (point.OrdinalNo - Cursor.SyncPointOrdinal)));
        break;
    case TCursorXPlacement::FromSyncPoint:
        x = Cursor.OffSetX + (point.XValue - Cursor.SyncPoint);
        break;
    case TCursorXPlacement::Ordinal:
        x = static_cast<double>(Round(Cursor.OffSetX + point.OrdinalNo));
        break;
    case TCursorXPlacement::Plain:
        x = point.XValue + Cursor.OffSetX;
        break;
    }
    // Rounded after the offset is added, because the walk compares X values with == and a tiny
    // difference would keep two inputs from meeting.
    if (Cursor.WholeMilliseconds)
        x = ToWholeMilliseconds(x);
    // A point without a usable time cannot be placed on the common X values.
    if (std::isnan(x))
        throw Exception(TimeValueMessage());
    Cursor.X = x;
    // The offset is added before scaling: value 25, offset 5 and Index100 60 give 30 * 100 / 60 =
    // 50.
    Cursor.Y = Cursor.Indexed ? (point.YValue + Cursor.OffSetY) * 100 / Cursor.Index100 : point.YValue + Cursor.OffSetY;
    Cursor.Interpolated = false;
}

// Moves every cursor of From that stands at X into Into, which stays in input order (the
// cursors sit in one vector in input order, so their addresses give it).
void ActivateCursorsAt(double X, TPointInfoList &From, TPointInfoList &Into)
{
    for (auto it = From.begin(); it != From.end();) {
        // The exact comparison works because X was itself taken from one of the cursors by
        // SmallestX.
        if ((*it)->X != X) {
            ++it;
            continue;
        }
        Into.insert(std::upper_bound(Into.begin(), Into.end(), *it), *it);
        it = From.erase(it);
    }
}

// The value of every active cursor at X: its own where it has a point there, else interpolated
// against its previous point. Answers how many were interpolated.
int32_t ValuesAt(double X, const TPointInfoList &Active)
{
    int32_t interpolatedCount = 0;
    for (TQyvDataSetPointInfo *cursor : Active) {
        if (cursor->X == X) {
            cursor->YValue = cursor->Y;
            cursor->Interpolated = false;
        } else if (cursor->X > X) {
            // A cursor becomes active exactly at its first X, so one that stands further on has a
            // previous point. From (10, 100) to (20, 200), X = 15 gives 100 + 100 * 5 / 10 = 150.
            // A zero span would divide by zero and takes the point's own value.
            const double span = cursor->X - cursor->PreviousX;
            cursor->YValue = span == 0
                                 ? cursor->Y
                                 : cursor->PreviousY + (cursor->Y - cursor->PreviousY) * (X - cursor->PreviousX) / span;
            cursor->Interpolated = true;
            ++interpolatedCount;
        } else
            throw Exception(TimeValueMessage());
    }
    return interpolatedCount;
}

// Moves every active cursor standing at X on to its next point; a cursor past its last point
// leaves the walk.
void AdvanceCursorsAt(double X, TPointInfoList &Active)
{
    for (auto it = Active.begin(); it != Active.end();) {
        TQyvDataSetPointInfo &cursor = **it;
        if (cursor.X != X) {
            ++it;
            continue;
        }
        // An input therefore adds no value beyond its last point; nothing is extrapolated.
        if (cursor.Index + 1 >= cursor.PointCount) {
            it = Active.erase(it);
            continue;
        }
        // The old position has to be saved before ReadCursorPoint overwrites X and Y, since
        // interpolation starts from it.
        cursor.PreviousX = cursor.X;
        cursor.PreviousY = cursor.Y;
        ++cursor.Index;
        ReadCursorPoint(cursor);
        ++it;
    }
}

} // namespace

int32_t TSeriesMathFunction::InputIndexOf(const TQyvDataSet *DataSet) const
{
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    // A data set that was added twice answers its first place.
    const auto found = std::find(inputs.begin(), inputs.end(), DataSet);
    return found == inputs.end() ? -1 : static_cast<int32_t>(found - inputs.begin());
}

TQyvDataSetPointInfo TSeriesMathFunction::StartCursor(TQyvDataSet *DataSet) const
{
    TQyvDataSetPointInfo cursor;
    cursor.DataSet = DataSet;
    const int32_t input = InputIndexOf(DataSet);
    // A data set outside the inputs, or a walk without conversions set, keeps the cursor's default
    // factors.
    if (input >= 0 && static_cast<size_t>(input) < UnitConversionSlope.size()) {
        cursor.UnitConversionSlope = UnitConversionSlope[static_cast<size_t>(input)];
        cursor.UnitConversionOffset = UnitConversionOffset[static_cast<size_t>(input)];
    }
    const TQyvDataSetCalculationBase base = FSerieMath.GetDataSetCalculationBase();
    const bool ordinal = FSerieMath.GetOrdinal();
    // Synchronizing takes precedence over a relative time scale. On a relative scale only inputs
    // that support absolute dates are measured from their sync point; the others are placed by
    // ordinal number or by X value plus offset.
    if (base.Contains(dsciSynchronized))
        cursor.Placement = ordinal ? TCursorXPlacement::SynchronizedOrdinal : TCursorXPlacement::FromSyncPoint;
    else if (base.Contains(dsciRelativeDateTimeXScale) &&
             DataSet->GetSupportedAxisFormats_X().Contains(sac1900DateTime))
        cursor.Placement = TCursorXPlacement::FromSyncPoint;
    else
        cursor.Placement = ordinal ? TCursorXPlacement::Ordinal : TCursorXPlacement::Plain;
    cursor.WholeMilliseconds = base.Contains(dsciRelativeDateTimeXScale) || base.Contains(dsci1900DateTimeXScale);
    cursor.Indexed = base.Contains(dsciIndex);
    cursor.PointCount = DataSet->Count();
    cursor.OffSetX = DataSet->GetOffSetX();
    cursor.OffSetY = DataSet->GetOffSetY();
    cursor.SyncPoint = DataSet->GetTheSyncPoint();
    cursor.SyncPointOrdinal = DataSet->GetTheSyncPointOrdinal();
    cursor.Index100 = DataSet->GetIndex100();
    // Comes last because it reads the placement, offsets and flags set above. The data set must
    // have at least one point, which WalkCommonXValues checks beforehand.
    ReadCursorPoint(cursor);
    return cursor;
}

void TSeriesMathFunction::WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets)
{
    std::vector<TQyvDataSetPointInfo> cursors;
    cursors.reserve(DataSets.size());
    for (TQyvDataSet *dataSet : DataSets)
        if (dataSet->Count() > 0)
            cursors.push_back(StartCursor(dataSet));
    if (cursors.empty())
        return;
    // Both lists hold pointers into cursors, so that vector must not grow or be reordered from
    // here on.
    TPointInfoList waiting;
    for (TQyvDataSetPointInfo &cursor : cursors)
        waiting.push_back(&cursor);
    TPointInfoList active;
    active.reserve(cursors.size());
    const bool leastCommon = FSerieMath.GetLeastCommonInterval();
    double currentX = SmallestX(waiting);
    while (!waiting.empty() || !active.empty()) {
        // The next X was chosen from the active cursors alone, so a waiting input that begins
        // earlier pulls it back. With an active input at 1 and 9 and a waiting one that begins at
        // 4, the step to 9 becomes 4, where the active input is interpolated.
        if (!waiting.empty() && SmallestX(waiting) <= currentX) {
            currentX = SmallestX(waiting);
            ActivateCursorsAt(currentX, waiting, active);
        }
        // The count is compared with all data sets given, empty ones included, so with the common
        // interval required a single empty input means that no point is calculated.
        if (!(leastCommon && active.size() < DataSets.size())) {
            const int32_t interpolatedCount = ValuesAt(currentX, active);
            CalculatePoint(active, interpolatedCount, currentX);
        }
        AdvanceCursorsAt(currentX, active);
        // When no input is active but some still wait, the walk jumps over the gap to the next
        // beginning.
        if (!active.empty())
            currentX = SmallestX(active);
        else if (!waiting.empty())
            currentX = SmallestX(waiting);
    }
}

void TSeriesMathFunction::StartResultDataSet()
{
    // The collected points belong to the result that is current now and must reach it before
    // another takes its place. SetResultDataSet flushes for the same reason.
    FlushResultPoints();
    FSerieMath.StartResultDataSet();
}

TQyvDataSet *TSeriesMathFunction::GetResultDataSet() const { return FSerieMath.GetResulTQyvDataSet(); }

void TSeriesMathFunction::SetResultDataSet(TQyvDataSet *Value)
{
    FlushResultPoints();
    FSerieMath.SetResulTQyvDataSet(Value);
}

const std::vector<TQyvDataSet *> &TSeriesMathFunction::DataSetsIn() const { return FSerieMath.GetDataSetsIn(); }

std::vector<double> &TSeriesMathFunction::UsedValues(const TPointInfoList &PointInfos)
{
    // The buffer is reused, so the returned reference holds these values only until the next call.
    // With DoNotInterpolate there can be fewer values than cursors, and positions then no longer
    // match.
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
    if (TQyvDataSet *result = GetResultDataSet())
        result->AddPoints(std::move(FResultPoints));
    // Clears what a move may have left, and drops points collected without a result, which would
    // otherwise end up in the next one.
    FResultPoints.clear();
}

void TSeriesMathFunction::FinishResult(const QString &Caption, const std::vector<TQyvDataSet *> &Ancestors)
{
    // The points go in before the result is appended and counted as finished.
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
        // One blank before each name, however its own caption begins.
        caption += QLatin1Char(' ') + input->GetCaption().trimmed() + QLatin1Char(',');
    // Turns the last comma into the closing bracket: Sum with inputs A and B gives "Sum( A, B)".
    // Without inputs it would overwrite the opening bracket, so at least one is needed.
    caption[caption.size() - 1] = QLatin1Char(')');
    WalkCommonXValues(DataSetsIn());
    FinishResult(caption, DataSetsIn());
}

void TSeriesMathFunction::CalculateEachSeparately(const QString &Pattern)
{
    bool first = true;
    for (TQyvDataSet *input : DataSetsIn()) {
        // DoCalc has already opened the result for the first input; only the later ones need a new
        // one.
        if (!first)
            StartResultDataSet();
        first = false;
        WalkCommonXValues({input});
        // The pattern is copied because replace changes the string it is called on.
        FinishResult(QString(Pattern).replace(QStringLiteral("%s"), input->GetCaption()), {input});
    }
}

void TSeriesMathFunction::CalculatePair(const QString &Name)
{
    // With any other number of inputs nothing is appended, and the open result is let go when the
    // calculation finishes.
    if (DataSetsIn().size() == 2)
        CalculateCombined(Name);
}

void RegisterSerieMathOperation(const TSeriesMathFunctionClass &SerieMathFunction)
{
    std::vector<TSeriesMathFunctionClass> &registry = Registry();
    // The class name is the key, so registering an operation again keeps the first entry and its
    // place.
    const bool known = std::any_of(registry.begin(), registry.end(), [&](const TSeriesMathFunctionClass &entry) {
        return entry.ClassName == SerieMathFunction.ClassName;
    });
    if (!known)
        registry.push_back(SerieMathFunction);
}

void ResetSerieMathOperations() { Registry().clear(); }

const TSeriesMathFunctionClass *FindSerieMathOperation(TCalcType CalcType)
{
    // If several entries implement the type, the one registered first wins. The returned pointer
    // leads into the registry and does not outlast a later registration or reset.
    for (const TSeriesMathFunctionClass &entry : Registry())
        if (entry.ImplementsCalcType(CalcType))
            return &entry;
    return nullptr;
}

std::unique_ptr<TSeriesMathFunction> CreateSeriesMathFunction(TCalcType CalcType, TSerieMath &ASerieMath)
{
    const TSeriesMathFunctionClass *entry = FindSerieMathOperation(CalcType);
    // A type without a registered operation gives null, which DoCalc accepts only for ctNOP and
    // AddSeries refuses.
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
