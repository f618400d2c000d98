/*
 * Implements the base behaviour of a plotted series: it ties a shared data set to an X and a Y
 * axis, converts between stored and plotted values, paints and hit-tests markers, and reads and
 * writes the series' record. Offsets, sync point and plot format are applied on the way to the
 * screen, so moving a series leaves its stored points alone. Painting and hit testing share one
 * path: VisibleRange picks the points through FindSeriesInterval, and ValuesToXY maps them through
 * TSeriePixelMap. Lookups by X rest on GetSurroundingPoints, which needs sorted points, so
 * SetUsedPlotFormat sorts again when the ordering key changes.
 */
#include "core/series/serie_object.h"

#include "core/axis/axis.h"
#include "core/browse/disc_browse_item.h"
#include "core/datasets/animation_state.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/log_master.h"
#include "core/format/date_time_format.h"
#include "core/format/elapsed_time_text.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/plottable_point.h"
#include "core/points/std_dev_point.h"
#include "core/series/serie_guard.h"
#include "core/series/serie_quick_save.h"
#include "core/series/sync_displayed_arrow.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// True for versions 1.0 to 1.3 only; another major version counts as newer, whatever its minor
// number.
bool ReadingBeforeVersion14(const TVeltReader &VeltReader)
{
    return VeltReader.VersionMajor == 1 && VeltReader.VersionMinor < 4;
}

} // namespace

// A series has a data set from here on: without one from the caller it makes its own, so the other
// methods use FDataSet without a null check. The upper bound of the random colour is exclusive, so
// 0xFFFFFF itself is not picked.
TSerieObject::TSerieObject(TQyvDataSet *ADataSet) : FFormatSettings(SystemFormatSettings())
{
    AttachToDataSet(ADataSet ? ADataSet : new TQyvDataSet());
    PlotTypesSet = {ptypLine, ptypAutomaticPoints};
    FColor = static_cast<TColor>(QRandomGenerator::global()->bounded(0xFFFFFF));
}

// The guards are ended first, so that none of them hands out a series that is being torn down. The
// axes are left while the data set is still held, and the hold on the data set is given back last.
TSerieObject::~TSerieObject()
{
    ForgetGuardedSerie(this);
    FSyncDisplayedArrow.reset();
    SetUseXAxis(nullptr);
    SetUseYAxis(nullptr);
    TQyvDataSet::TryDestroy(FDataSet);
}

// Takes one hold on the data set, to be given back by one TryDestroy. The data set held before is
// not released here; SetDataSet does that.
void TSerieObject::AttachToDataSet(TQyvDataSet *Value)
{
    Value->AddUser(1);
    FDataSet = Value;
}

std::unique_ptr<TSerieObject> TSerieObject::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TSerieObject>(ADataSet);
}

// With Assign false the result is a bare series of the same class on ADataSet, or on a new data
// set for nullptr. With Assign true it also takes over this series' settings, and is attached to
// the same axes by AssignTo.
std::unique_ptr<TSerieObject> TSerieObject::Clone(TQyvDataSet *ADataSet, bool Assign) const
{
    std::unique_ptr<TSerieObject> clone = Create(ADataSet);
    if (Assign) {
        // The assignment shares this series' data set; a data set given by the caller is kept
        // (held meanwhile, so that the assignment cannot free it).
        if (ADataSet)
            ADataSet->AddUser(1);
        // For an ADataSet with no other user the holds run: 1 from Create, 2 with the extra one, 1
        // after the assignment swaps in this series' data set, 2 after SetDataSet, and 1 after
        // TryDestroy.
        clone->TPersistent::Assign(*this);
        if (ADataSet) {
            clone->SetDataSet(ADataSet);
            TQyvDataSet::TryDestroy(ADataSet);
        }
    }
    return clone;
}

std::unique_ptr<TObject> TSerieObject::CreateEmptyObject() const { return Create(nullptr); }

// nullptr is ignored, which keeps the rule that a series has a data set. The new data set is held
// before the old one is released, so setting the one already in use cannot free it.
void TSerieObject::SetDataSet(TQyvDataSet *Value)
{
    if (!Value)
        return;
    TQyvDataSet *old = FDataSet;
    AttachToDataSet(Value);
    TQyvDataSet::TryDestroy(old);
}

// Moves the series from one axis' list to the other's; nullptr only detaches. A new axis also
// decides the plot format, which can re-sort the data set. After detaching, the last format stays
// in force.
void TSerieObject::SetUseXAxis(TAxis *Value)
{
    if (FXAxis) {
        try {
            FXAxis->RemoveAttachedSeries(this);
        } catch (const std::exception &) {
            // A series leaving an axis that no longer knows it is no error.
        }
    }
    FXAxis = Value;
    if (FXAxis) {
        FXAxis->AddAttachedSeries(this);
        SetUsedPlotFormat(FXAxis->GetAxisFormat());
    }
}

// Unlike the X axis, the Y axis has no say in the plot format, so nothing is sorted here.
void TSerieObject::SetUseYAxis(TAxis *Value)
{
    if (FYAxis) {
        try {
            FYAxis->RemoveAttachedSeries(this);
        } catch (const std::exception &) {
        }
    }
    FYAxis = Value;
    if (FYAxis)
        FYAxis->AddAttachedSeries(this);
}

// Drops the pointers without calling RemoveAttachedSeries, unlike the two setters. Both are
// tested, since one axis may serve in both roles.
void TSerieObject::ForgetAxis(const TAxis *AAxis)
{
    if (FXAxis == AAxis)
        FXAxis = nullptr;
    if (FYAxis == AAxis)
        FYAxis = nullptr;
}

QString TSerieObject::GetCaption() const { return FDataSet->GetCaption(); }

void TSerieObject::SetCaption(const QString &Value) { FDataSet->SetCaption(Value); }

void TSerieObject::SetPointSize(int32_t Value) { FPointSize = Value < 1 ? 1 : Value; }

// Outside Paint the clip rectangle equals the plot area; Paint narrows it for the time of drawing
// and then puts it back.
void TSerieObject::SetPlotAreaInSuperCoordinates(const TRect &Value)
{
    FPlotAreaInSuperCoordinates = Value;
    FClipRectInLocalCoordinates = Value;
}

// The glyph's colour is stored before the Y axis is told, so an axis that asks the series while
// updating gets the new one.
void TSerieObject::SetColor(TColor Value)
{
    TGlyph::SetColor(Value);
    if (FSyncDisplayedArrow)
        FSyncDisplayedArrow->SetColor(Value);
    if (FYAxis)
        FYAxis->UpdateColor();
}

// Only a change between ordinal and another format alters the sort key, so a change from date to
// elapsed time costs no sort. The sort order belongs to the data set, so other series sharing it
// are affected too.
void TSerieObject::SetUsedPlotFormat(TSerieAxisCapabilities Value)
{
    FUsedPlotFormat = Value;
    const bool ordinal = Value == sacOrdinal;
    if (ordinal != FDataSet->GetSortOrderOrdinal()) {
        FDataSet->SetSortOrderOrdinal(ordinal);
        FDataSet->DoQuickSort();
    }
}

// Synchronisation ------------------------------------------------------------------------------

void TSerieObject::SetSynchronizeState(TSeriesSynchronizeState Value)
{
    // A sync point is settled before the state changes, because from then on X is measured from
    // it. Going from one state other than ssNormal to another keeps the arrow and only refreshes
    // its time.
    if (Value == FSynchronizeState)
        return;
    if (Value != ssNormal)
        DefineMissingSyncPoint();
    FSynchronizeState = Value;
    if (Value == ssNormal) {
        FSyncDisplayedArrow.reset();
        return;
    }
    if (!FSyncDisplayedArrow)
        FSyncDisplayedArrow = std::make_unique<TSyncDisplayedArrow>(GetColor());
    UpdateSyncArrowTime();
}

// Falls back to the smallest stored X and ordinal 0. A sync point already defined is kept. An
// empty data set stays without one, and SyncArrowRect then reports no arrow.
void TSerieObject::DefineMissingSyncPoint()
{
    TQyvDataSet &dataSet = *FDataSet;
    if (dataSet.GetIsSyncPointDefined() || dataSet.Count() == 0)
        return;
    dataSet.SetTheSyncPoint(dataSet.GetMinX_InDataSource());
    dataSet.SetTheSyncPointOrdinal(0);
    dataSet.SetIsSyncPointDefined(true);
}

// The sync point is stored twice, as an X value and as an ordinal, and the plot format picks which
// one counts. The result is in stored units, without the X offset.
double TSerieObject::GetSyncPoint() const
{
    if (FUsedPlotFormat == sacOrdinal)
        return FDataSet->GetTheSyncPointOrdinal();
    return FDataSet->GetTheSyncPoint();
}

// The point counts as defined even when the value equals the present one, so confirming the
// default is enough to fix it.
void TSerieObject::SetSyncPoint(double Value)
{
    FDataSet->SetIsSyncPointDefined(true);
    if (Value != GetSyncPoint()) {
        // An ordinal sync point is a whole number: 3.4 is stored as 3. That is why
        // UpdateSyncArrowTime reads the value back through GetSyncPoint instead of taking Value.
        if (FUsedPlotFormat == sacOrdinal)
            FDataSet->SetTheSyncPointOrdinal(ClampToInt32(Round(Value)));
        else
            FDataSet->SetTheSyncPoint(Value);
        // In a synchronised state the plotted X values are distances from the sync point, so
        // moving it shifts them all and the axis range has to be worked out anew.
        if (FSynchronizeState != ssNormal && FXAxis)
            FXAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    UpdateSyncArrowTime();
}

void TSerieObject::UpdateSyncArrowTime()
{
    if (FSyncDisplayedArrow)
        FSyncDisplayedArrow->DisplayedSyncronizationTime = GetSyncPoint();
}

// Extremes and points ----------------------------------------------------------------------------

double TSerieObject::GetMaxX() const { return ConvertBaseXValueToUsedXValue(FDataSet->GetMaxX_InDataSource()); }

// The conversion adds the same amount to all points, so the smallest stored X is also the smallest
// plotted one, and no pass over the points is needed.
double TSerieObject::GetMinX() const { return ConvertBaseXValueToUsedXValue(FDataSet->GetMinX_InDataSource()); }

// The data set's extremes are stored values, so the offset has to be added to get what is plotted.
double TSerieObject::GetMaxYValue() const { return FDataSet->GetMaxY_InDataSource() + FDataSet->GetOffSetY(); }

double TSerieObject::GetMinYValue() const { return FDataSet->GetMinY_InDataSource() + FDataSet->GetOffSetY(); }

// Undoes the offset added by GetMaxYValue and GetMinYValue, so that the information text shows the
// measured values and not the shifted ones.
double TSerieObject::InformationYValue(double PresentViewY) const { return PresentViewY - FDataSet->GetOffSetY(); }

void TSerieObject::AddPoint(std::unique_ptr<TXYPoint> APoint, bool Reference)
{
    if (Reference)
        FDataSet->AddReferencePoint(std::move(APoint));
    else
        FDataSet->AddPoint(std::move(APoint));
}

// Differs from AddPoint only for ordinary points; reference points take the same call in both.
void TSerieObject::AppendPoint(std::unique_ptr<TXYPoint> APoint, bool Reference)
{
    if (Reference)
        FDataSet->AddReferencePoint(std::move(APoint));
    else
        FDataSet->AppendPoint(std::move(APoint));
}

std::unique_ptr<TXYPoint> TSerieObject::CreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return DoCreateNewPoint(XValue, YValue, OrdinalValue);
}

std::unique_ptr<TXYPoint> TSerieObject::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    auto point = std::make_unique<TXYPoint>(XValue, YValue);
    point->OrdinalNo = OrdinalValue;
    return point;
}

// Coordinates -------------------------------------------------------------------------------------

double TSerieObject::ConvertBaseXValueToUsedXValue(double XValue) const
{
    // Measures from the sync point when synchronised, or when elapsed time is shown for data that
    // also supports dates. Elapsed data without date support already counts from its own start and
    // gets the offset only. With stored X 45000.5, sync point 45000 and offset 1, the result is
    // 1.5; as a plain date it is 45001.5. Times are rounded to the millisecond, plain values and
    // ordinals outside synchronisation are not.
    const double offset = FDataSet->GetOffSetX();
    if (FSynchronizeState != ssNormal ||
        (FUsedPlotFormat == sacElapsedTime && FDataSet->GetSupportedAxisFormats_X().Contains(sac1900DateTime)))
        return RoundDateTimeToMs(XValue - GetSyncPoint() + offset);
    if (FUsedPlotFormat == sac1900DateTime || FUsedPlotFormat == sacElapsedTime)
        return RoundDateTimeToMs(XValue + offset);
    return XValue + offset;
}

// The inverse of ConvertBaseXValueToUsedXValue, so its cases must stay the same as there: 1.5 +
// 45000 - 1 gives 45000.5 again. For times the way there and back is exact only to the
// millisecond.
double TSerieObject::ConvertUsedXValueToBaseXValue(double XValue) const
{
    const double offset = FDataSet->GetOffSetX();
    if (FSynchronizeState != ssNormal ||
        (FUsedPlotFormat == sacElapsedTime && FDataSet->GetSupportedAxisFormats_X().Contains(sac1900DateTime)))
        return RoundDateTimeToMs(XValue + GetSyncPoint() - offset);
    if (FUsedPlotFormat == sac1900DateTime || FUsedPlotFormat == sacElapsedTime)
        return RoundDateTimeToMs(XValue - offset);
    return XValue - offset;
}

double TSerieObject::FilterXValueToPresentView(const TXYPoint &AXYPoint) const
{
    return ConvertBaseXValueToUsedXValue(GetUsedBaseXValue(AXYPoint));
}

double TSerieObject::FilterYValueToPresentView(const TXYPoint &AXYPoint) const
{
    return AXYPoint.YValue + FDataSet->GetOffSetY();
}

// Writes the field that the plot format reads: the ordinal, rounded and limited to the 32-bit
// range, or the X value. OwnPoints comes before the write, as in the other methods here that
// change a point. No sort is asked for, while the lookups count on sorted points.
void TSerieObject::SetXFromPresentView(TXYPoint &AXYPoint, double PresentViewX) const
{
    const double base = ConvertUsedXValueToBaseXValue(PresentViewX);
    FDataSet->OwnPoints();
    if (FUsedPlotFormat == sacOrdinal)
        AXYPoint.OrdinalNo = ClampToInt32(Round(base));
    else
        AXYPoint.XValue = base;
}

void TSerieObject::SetYFromPresentView(TXYPoint &AXYPoint, double PresentViewY) const
{
    FDataSet->OwnPoints();
    AXYPoint.YValue = PresentViewY - FDataSet->GetOffSetY();
}

void TSerieObject::SetXAndYFromPresentView(TXYPoint &AXYPoint, double PresentViewX, double PresentViewY) const
{
    SetXFromPresentView(AXYPoint, PresentViewX);
    SetYFromPresentView(AXYPoint, PresentViewY);
}

// Builds a pixel map for a single point and without index 100. A loop over many points can build
// one TSeriePixelMap and reuse it.
void TSerieObject::ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const
{
    const TPoint pixel = TSeriePixelMap(*this, false).XY(OrdinalValue, XValue, YValue);
    x = pixel.X;
    y = pixel.Y;
}

// Reads the offsets and the sync point once, so that mapping a point needs no further calls to the
// series. A map made before one of them changes goes on using the old values.
TSeriePixelMap::TSeriePixelMap(const TSerieObject &Serie, bool Index100)
{
    const TQyvDataSet &dataSet = *Serie.GetDataSet();
    const TSerieAxisCapabilities format = Serie.GetUsedPlotFormat();
    const bool synchronised = Serie.GetSynchronizeState() != ssNormal;
    if (const TAxis *axis = Serie.GetUseXAxis())
        FXMap.emplace(*axis, true);
    if (const TAxis *axis = Serie.GetUseYAxis())
        FYMap.emplace(*axis, false);
    FOrdinal = format == sacOrdinal;
    FOffSetX = dataSet.GetOffSetX();
    FOffSetY = dataSet.GetOffSetY();
    if (FOrdinal) {
        // Ordinals move in whole steps, so an offset of 2.6 shifts them by 3.
        FRoundedOffSetX = static_cast<double>(Round(FOffSetX));
        if (synchronised)
            FSyncOrdinal = dataSet.GetTheSyncPointOrdinal();
    } else {
        // The same test as in ConvertBaseXValueToUsedXValue; if only one of them changes, points
        // are drawn at another X than lookups and extremes use.
        const bool fromSyncPoint =
            synchronised || (format == sacElapsedTime && dataSet.GetSupportedAxisFormats_X().Contains(sac1900DateTime));
        if (fromSyncPoint)
            FSyncPoint = Serie.GetSyncPoint();
    }
    FIndex100 = Index100;
    if (Index100)
        FIndex100Value = dataSet.GetIndex100();
}

// Finds the largest X that still falls on the pixel column of XValue, relying on pixels that do
// not turn back as X grows. The ordinal is passed as 0, so the answer concerns maps that go by X
// value.
double TSeriePixelMap::LastXOfPixel(double XValue) const
{
    const int32_t pixel = X(0, XValue);
    const auto samePixel = [this, pixel](double Value) { return X(0, Value) == pixel; };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (XValue == infinity)
        return XValue;
    double low = XValue;
    if (XValue == -infinity) {
        // Stepping upwards from minus infinity would lead nowhere, so the search starts at the
        // lowest finite number, provided that one shares the pixel.
        if (!samePixel(std::numeric_limits<double>::lowest()))
            return XValue;
        low = std::numeric_limits<double>::lowest();
    }
    // The axis's own edge of the pixel taken back to X is the first guess; the formula is checked
    // at each step, so rounding on the way cannot move the answer.
    if (FXMap) {
        // Adding the sync point and taking away the offset reverses what mapping does to X. The
        // guess is used only if it lies above the start and maps to the same pixel; otherwise it
        // merely costs time.
        const double guess = FXMap->SamePixelUpTo(XAxisValue(0, XValue), pixel) + FSyncPoint - FOffSetX;
        if (guess > low && samePixel(guess))
            low = guess;
    }
    // Steps up, doubled each time, to an X of another pixel; then halves the gap to one step.
    double step = std::nextafter(low, infinity) - low;
    double high = low + step;
    // From the starting X the probes lie 1, 3, 7, 15 smallest steps away, so even a far edge is
    // reached in few rounds. If infinity itself is on the pixel, there is no last finite X to look
    // for.
    while (samePixel(high)) {
        if (high == infinity)
            return infinity;
        low = high;
        step *= 2;
        high = low + step;
    }
    // Here low is on the pixel and high is not, and each round keeps it so. Halving both before
    // adding avoids the overflow that low + high could run into near the largest number.
    for (;;) {
        // Doubled steps may overshoot to infinity: the largest finite X is then the middle.
        const double middle = high == infinity ? std::numeric_limits<double>::max() : low / 2 + high / 2;
        // No number lies between the two any more, so low is the last X of the pixel.
        if (middle <= low || middle >= high)
            return low;
        (samePixel(middle) ? low : high) = middle;
    }
}

// Tells whether pixel rows follow the order of the Y values, so that the extremes of some values
// are also the extremes of their pixels. An index value of 0, infinite or not a number would spoil
// that; a negative one passes, as it only turns the order round.
bool TSeriePixelMap::KeepsYOrder() const
{
    const auto finiteNonZero = [](double value) { return std::isfinite(value) && value != 0; };
    return FYMap && FYMap->KeepsOrder() && std::isfinite(FOffSetY) && (!FIndex100 || finiteNonZero(FIndex100Value));
}

// Lookup ----------------------------------------------------------------------------------------

void TSerieObject::GetSurroundingPoints(double AXValue, TXYPoint *&StartPoint, TXYPoint *&EndPoint,
                                        int32_t &StartPointIndex, int32_t &EndPointIndex) const
{
    // The results are cleared first, so an empty or unsorted data set reports no neighbours. A
    // value at or before the first point gives only EndPoint, one at or after the last gives only
    // StartPoint. The points still belong to the data set.
    StartPoint = nullptr;
    EndPoint = nullptr;
    StartPointIndex = 0;
    EndPointIndex = 0;
    const TQyvDataSet &dataSet = *FDataSet;
    const int32_t count = dataSet.Count();
    if (count == 0 || dataSet.GetInhibitSort())
        return;
    const double value = ConvertUsedXValueToBaseXValue(AXValue);
    TXYPoint *first = dataSet.Get(0);
    if (GetUsedBaseXValue(*first) >= value) {
        EndPoint = first;
        return;
    }
    TXYPoint *last = dataSet.Get(count - 1);
    if (GetUsedBaseXValue(*last) <= value) {
        StartPoint = last;
        StartPointIndex = count - 1;
        return;
    }
    const bool byOrdinal = dataSet.GetSortOrderOrdinal();
    int32_t lo = 0;
    int32_t hi = count - 1;
    // Binary search in which the key at lo is below the value and the key at hi above it. For X
    // values 1 to 5 and 3.5: the middle index 2 holds 3, so lo becomes 2; the middle index 3 holds
    // 4, so hi becomes 3; the neighbours are 3 and 4.
    while (hi - lo >= 2) {
        const int32_t mid = (lo + hi) / 2;
        const double key = dataSet.Get(mid)->UsedXValue(byOrdinal);
        if (key > value) {
            hi = mid;
        } else if (key == value) {
            // An exact hit is its own neighbour on both sides, so callers must allow for a
            // distance of 0 between the two. Among points with equal X, it is the one the halving
            // meets first.
            StartPoint = EndPoint = dataSet.Get(mid);
            StartPointIndex = EndPointIndex = mid;
            return;
        } else {
            lo = mid;
        }
    }
    StartPoint = dataSet.Get(lo);
    EndPoint = dataSet.Get(hi);
    StartPointIndex = lo;
    EndPointIndex = hi;
}

// Returns the nearer of the two neighbours, compared in stored X; halfway between them the later
// one wins. Without neighbours on both sides the result is nullptr, yet IndexOfPoint still names
// the last or the first position, so test the pointer and not the index.
TXYPoint *TSerieObject::SnapToPoint(double AXValue, int32_t &IndexOfPoint) const
{
    TXYPoint *start = nullptr;
    TXYPoint *end = nullptr;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    GetSurroundingPoints(AXValue, start, end, startIndex, endIndex);
    if (start && end) {
        const double value = ConvertUsedXValueToBaseXValue(AXValue);
        if (std::fabs(GetUsedBaseXValue(*start) - value) < std::fabs(GetUsedBaseXValue(*end) - value)) {
            IndexOfPoint = startIndex;
            return start;
        }
        IndexOfPoint = endIndex;
        return end;
    }
    IndexOfPoint = start ? FDataSet->Count() - 1 : 0;
    return nullptr;
}

// Unsorted data cannot be searched, so the whole data set is returned. Otherwise 0 and -1 stand
// for no points, which a loop from FirstPoint to LastPoint passes over.
void TSerieObject::FindSeriesInterval(int32_t &FirstPoint, int32_t &LastPoint, double Start, double Stop) const
{
    const TQyvDataSet &dataSet = *FDataSet;
    if (dataSet.GetInhibitSort()) {
        FirstPoint = 0;
        LastPoint = dataSet.Count() - 1;
        return;
    }
    FirstPoint = 0;
    LastPoint = -1;
    TXYPoint *before = nullptr;
    TXYPoint *after = nullptr;
    int32_t beforeIndex = 0;
    int32_t afterIndex = 0;
    // The first point at or after Start, the last one at or before Stop. The surrounding points
    // put a point lying exactly on a value beyond the ends, so those cases are taken here.
    GetSurroundingPoints(Start, before, after, beforeIndex, afterIndex);
    int32_t first = 0;
    if (after)
        first = afterIndex;
    else if (before && FilterXValueToPresentView(*before) >= Start)
        first = beforeIndex;
    else
        return;
    GetSurroundingPoints(Stop, before, after, beforeIndex, afterIndex);
    int32_t last = 0;
    if (before)
        last = beforeIndex;
    else if (after && FilterXValueToPresentView(*after) <= Stop)
        last = afterIndex;
    else
        return;
    // FirstPoint can end up above LastPoint when the interval falls between two points. With X
    // values 1, 2, 3 and the interval 1.2 to 1.8, the first point at or after Start is index 1 and
    // the last at or before Stop is index 0.
    FirstPoint = first;
    LastPoint = last;
}

double TSerieObject::GetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const
{
    return DoGetValue(AXValue, GetBaseYValue, IsInterpolated, IsOutsideInterval);
}

double TSerieObject::DoGetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const
{
    int32_t index = 0;
    const TXYPoint *point = SnapToPoint(AXValue, index);
    IsInterpolated = false;
    IsOutsideInterval = point != nullptr;
    if (!point)
        return 0;
    // The Y of the snapped point itself, with no interpolation: either as stored or as the present
    // view shows it.
    return GetBaseYValue ? point->YValue : FilterYValueToPresentView(*point);
}

// Table cells -----------------------------------------------------------------------------------

int32_t TSerieObject::DoGetNoOfColumnsForSeries(bool) const { return 1; }

// Columns count from 1. The unit follows the caption without a space, as in "Pulse(bpm)", and the
// brackets are dropped when there is no unit.
QString TSerieObject::DoGetCellCaption(int32_t columnNo) const
{
    if (columnNo != 1)
        return {};
    const QString unit = FDataSet->GetUnitInUseY();
    return unit.isEmpty() ? GetCaption() : GetCaption() + QLatin1Char('(') + unit + QLatin1Char(')');
}

TSerieObjectCellValueDataType TSerieObject::DoGetCellValueType(int32_t) const { return cvtDouble; }

// The cell shows the plotted Y, offset included. For a column other than 1 doubleRes is left
// untouched, so check the returned type before using it.
TSerieObjectCellValueDataType TSerieObject::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &,
                                                           double &doubleRes) const
{
    if (columnNo != 1)
        return cvtNoData;
    doubleRes = FilterYValueToPresentView(aPoint);
    return cvtDouble;
}

// OwnPoints is called here, ahead of the virtual step, so an override of DoSetCellValue that
// writes to the point directly is covered as well.
void TSerieObject::SetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                double newDoubleValue)
{
    FDataSet->OwnPoints();
    DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
}

// The counterpart of DoGetCellValue: the typed number is a plotted value, so it goes through
// SetYFromPresentView, which takes the offset off again. Other columns and the text are ignored.
void TSerieObject::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &, double newDoubleValue)
{
    if (columnNo == 1)
        SetYFromPresentView(aPoint, newDoubleValue);
}

// The axis is recognised by identity. Without the null test, a null Sender would match a series
// that has no X axis and be given its text. An axis in both roles gets the X text.
QString TSerieObject::GetAxisText(const TObject *Sender) const
{
    if (Sender && Sender == FXAxis)
        return FDataSet->GetXAxisText();
    if (Sender && Sender == FYAxis)
        return FDataSet->GetYAxisText();
    return {};
}

QString TSerieObject::GetAxisUnit(const TObject *Sender) const
{
    if (Sender && Sender == FXAxis)
        return FDataSet->GetUnitInUseX();
    if (Sender && Sender == FYAxis)
        return FDataSet->GetUnitInUseY();
    return {};
}

// Texts and figures -----------------------------------------------------------------------------

bool TSerieObject::DoCalcAUCInHours(double, double, double &) const { return false; }

QString TSerieObject::TrackText(double) const { return {}; }

QString TSerieObject::SeriesInformation(bool) const
{
    TQyvDataSet &dataSet = *FDataSet;
    const FormatSettings &settings = FFormatSettings;
    QString text;
    const auto line = [&](const QString &format, const TFormatArgs &args) {
        text += Format(format, args, settings) + kCrLf;
    };

    // Null both for a data set without a variable and for a variable of another kind; in either
    // case the text says only whether the data was created or calculated from other data sets.
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(dataSet.GetVariable());
    if (disc) {
        const TUniqueParameterInformation &parameter = disc->GetUniqueParameterInformation();
        const TUniquePatientInformation &patient = disc->GetUniquePatientInformation();
        line(QStringLiteral("Patient: %s %s %s"),
             {disc->GetPatientID(), disc->GetPatientFirstName(), disc->GetPatientLastName()});
        line(QStringLiteral("Parameter: %s %s"), {parameter.GetParameterName(), parameter.GetParamExtraName()});
        line(QStringLiteral("Unit: %s"), {dataSet.GetUnitInUseY()});
        line(QStringLiteral("Measurement Place: %s"), {parameter.GetMeasurementPlace()});
        if (patient.GetFromRegisteredPatient())
            line(QStringLiteral("From Registered Patient No: %d"), {patient.GetFromRegisteredPatientNumber()});
        else
            line(QStringLiteral("From File: %s"), {disc->GetPath() + disc->GetFileName()});
    } else {
        text +=
            (dataSet.GetAncestorDataSets().empty() ? QStringLiteral("Created") : QStringLiteral("Calculated")) + kCrLf;
    }

    const double offsetX = dataSet.GetOffSetX();
    line(QStringLiteral("No of Points: %d"), {dataSet.Count()});
    line(QStringLiteral("Maximum Value: %g"), {InformationYValue(GetMaxY())});
    line(QStringLiteral("Minimum Value: %g"), {InformationYValue(GetMinY())});
    line(QStringLiteral("Average: %g"), {dataSet.GetMeanY()});
    // In value-hours over time; in X units (or ordinal steps) over values, where hours mean nothing.
    const QString unitY = disc ? dataSet.GetUnitInUseY() : QStringLiteral("[]");
    // X is in days here, so the factor 24 turns the area into value-hours: a steady 100 over half
    // a day is 50 value-days, shown as 1200.
    if (FUsedPlotFormat == sac1900DateTime || FUsedPlotFormat == sacElapsedTime)
        line(QStringLiteral("Area Under Curve (AUC): %g %s*hours"), {dataSet.TotalAreaUnderCurve() * 24, unitY});
    else
        line(QStringLiteral("Area Under Curve (AUC): %g %s"), {dataSet.TotalAreaUnderCurve(), unitY});

    const auto elapsed = [&](double value) { return ElapsedTimeToText(value, itsuDays, false, settings).Text; };
    if (FUsedPlotFormat == sac1900DateTime) {
        // The X offset is taken off, so the times are those before the series was moved; the move
        // is reported on its own further down. In the total interval the offset cancels out.
        line(QStringLiteral("First Time: %s"),
             {FormatDateTime(QStringLiteral("ddddd tt"), GetMinX() - offsetX, settings)});
        line(QStringLiteral("Last Time: %s"),
             {FormatDateTime(QStringLiteral("ddddd tt"), GetMaxX() - offsetX, settings)});
        line(QStringLiteral("Total Interval: %s"), {elapsed(GetMaxX() - GetMinX())});
    } else if (FUsedPlotFormat == sacElapsedTime) {
        line(QStringLiteral("First Time: %s"), {elapsed(GetMinX() - offsetX)});
        line(QStringLiteral("Last Time: %s"), {elapsed(GetMaxX() - offsetX)});
        line(QStringLiteral("Total Interval: %s"), {elapsed(GetMaxX() - GetMinX())});
    }

    if (offsetX != 0) {
        // Splitting the magnitude and leaving the direction to the wording avoids a negative time
        // of day. An offset of -1.25 reads as moved 1 days 06:00:00 earlier.
        const double magnitude = std::fabs(offsetX);
        const double days = std::trunc(magnitude);
        line(offsetX > 0 ? QStringLiteral("The series is moved %d days %s later")
                         : QStringLiteral("The series is moved %d days %s earlier"),
             {SafeTrunc(days), FormatDateTime(QStringLiteral("hh:nn:ss"), magnitude - days, settings)});
    } else {
        text += QStringLiteral("The series has no offset") + kCrLf;
    }
    return text;
}

// Looks from the end for the last point already reached, so the count covers all points before it
// too. With X values 1, 2, 3 and AnimationTime 2.5 the count is 2; if no point is reached it is 0.
// The result tells whether the count changed, so a caller can leave out a needless repaint.
bool TSerieObject::UpdateAnimatedCount()
{
    const TPointList &points = FDataSet->GetPoints();
    int32_t count = 0;
    for (int32_t i = static_cast<int32_t>(points.size()) - 1; i >= 0; --i) {
        if (FilterXValueToPresentView(*points[static_cast<size_t>(i)]) <= AnimationTime) {
            count = i + 1;
            break;
        }
    }
    if (count == FDataSet->GetAnimatedCount())
        return false;
    FDataSet->SetAnimatedCount(count);
    return true;
}

// Hit test and painting ---------------------------------------------------------------------------

bool TSerieObject::SyncArrowRect(TRect &Rect) const
{
    // Works out where the arrow lies so that its tip touches the curve at the sync time;
    // DrawSyncArrow and HitTest both use it. When it returns false, Rect is not set.
    if (FSynchronizeState == ssNormal || !FSyncDisplayedArrow || !FDataSet->GetIsSyncPointDefined())
        return false;
    const TQyvDataSet &dataSet = *FDataSet;
    const double time = FSyncDisplayedArrow->DisplayedSyncronizationTime;
    // Stays in use when there are no points, or when unsorted data yields no neighbours.
    double y = 1;
    const int32_t count = dataSet.Count();
    if (count > 0) {
        const TXYPoint &first = *dataSet.Get(0);
        const TXYPoint &last = *dataSet.Get(count - 1);
        // Before the first or after the last point there is nothing to interpolate, so the arrow
        // stands at the height of that end point.
        if (time <= GetUsedBaseXValue(first)) {
            y = first.YValue;
        } else if (time >= GetUsedBaseXValue(last)) {
            y = last.YValue;
        } else {
            TXYPoint *before = nullptr;
            TXYPoint *after = nullptr;
            int32_t beforeIndex = 0;
            int32_t afterIndex = 0;
            // The lookup expects a plotted X, while the arrow's time is a stored one, hence the
            // conversion. It rounds times to the millisecond, so a time very close to an end can
            // come back with a single neighbour, which is handled below.
            GetSurroundingPoints(ConvertBaseXValueToUsedXValue(time), before, after, beforeIndex, afterIndex);
            if (before && after) {
                const double x1 = GetUsedBaseXValue(*before);
                const double x2 = GetUsedBaseXValue(*after);
                // Interpolates along the line between the neighbours: from 100 at X 10 to 200 at X
                // 20, the time 15 gives 150. On an exact hit both neighbours are the same point,
                // and the test avoids dividing 0 by 0.
                y = x2 == x1 ? before->YValue
                             : before->YValue + (after->YValue - before->YValue) * (time - x1) / (x2 - x1);
            } else if (before || after) {
                y = (before ? before : after)->YValue;
            }
        }
    }
    int32_t px = 0;
    int32_t py = 0;
    // The time is given both as ordinal and as X value, because the map reads only the one that
    // suits the plot format.
    ValuesToXY(time, time, y, px, py);
    const QImage &bitmap = FSyncDisplayedArrow->SyncBitmap;
    const int32_t left = px - bitmap.width() / 2;
    Rect = TRect{left, py + 1, left + bitmap.width(), py + 1 + bitmap.height()};
    return true;
}

void TSerieObject::DrawSyncArrow(TCanvas &Canvas) const
{
    TRect rect;
    if (FSynchronizeState != ssSynchronizing || !SyncArrowRect(rect))
        return;
    // Recovers the curve point from the rectangle: a bitmap 11 wide at x 100 has its left edge at
    // 95, and 95 + 5 is 100 again. If that point is clipped away, the arrow is left out
    // altogether.
    const TPoint tip{rect.Left + rect.Width() / 2, rect.Top - 1};
    if (FClipRectInLocalCoordinates.Contains(tip))
        Canvas.Draw(rect.Left, rect.Top, FSyncDisplayedArrow->SyncBitmap);
}

// Adds one point on each side, so that lines running off the edges of the plot have both their
// ends. It follows that the range may hold points outside the plot, and drawing has to clip. An
// interval between points 0 and 1 comes in as 1 to 0 and leaves as 0 to 1.
bool TSerieObject::VisibleRange(int32_t &First, int32_t &Last) const
{
    const int32_t count = FDataSet->Count();
    if (count == 0 || !FXAxis)
        return false;
    FindSeriesInterval(First, Last, FXAxis->GetStartValue(), FXAxis->GetStartValue() + FXAxis->GetInterval());
    First = std::max(0, First - 1);
    Last = std::min(count - 1, Last + 1);
    return First <= Last;
}

// Allows a marker for every 5 units of axis length: on a length of 500, a span of 99 needs 495 and
// fits, a span of 100 does not. Without a line the markers are the only thing showing the data, so
// they are all drawn. Needs an X axis, which a true result of VisibleRange ensures.
bool TSerieObject::AllAutomaticMarkersFit(int32_t First, int32_t Last) const
{
    return (int64_t{Last} - First) * 5 < FXAxis->GetLength() || AlwaysDrawsEveryMarker() ||
           dynamic_cast<const TStdDevPoint *>(FDataSet->First()) || !PlotTypesSet.Contains(ptypLine);
}

void TSerieObject::DrawInfiniteLine(TCanvas &Canvas, int32_t x) const
{
    DrawClippedLine(Canvas, x, FPlotAreaInSuperCoordinates.Top, x, FPlotAreaInSuperCoordinates.Bottom,
                    FClipRectInLocalCoordinates, 0, 0);
}

// An infinite point is not dropped when it lies outside the clip rectangle, because its vertical
// line can cross the plot even if its Y is far off. Event points get their own marker at twice the
// size.
void TSerieObject::DrawOnePoint(TCanvas &Canvas, const TXYPoint &Point, int32_t Size) const
{
    if (!IsPlottable(Point))
        return;
    int32_t x = 0;
    int32_t y = 0;
    ValuesToXY(Point.OrdinalNo, Point.XValue, Point.YValue, x, y);
    const bool infinite = dynamic_cast<const TInfinitePoint *>(&Point) != nullptr;
    if (!infinite && !FClipRectInLocalCoordinates.Contains({x, y}))
        return;
    if (dynamic_cast<const TEventPoint *>(&Point)) {
        DrawEventMarker(Canvas, x, y, 2 * Size);
        return;
    }
    DrawPointMarker(FPointMarker, Canvas, x, y, Size);
    if (infinite)
        DrawInfiniteLine(Canvas, x);
}

// The arrow is tested first, so it can be picked up even where points lie under it or no point is
// visible. The first point in index order within the distance wins, not the nearest. The returned
// object still belongs to the series or its data set.
TObject *TSerieObject::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    HitPosition = hpClient;
    TRect arrow;
    if (SyncArrowRect(arrow) && arrow.Contains(APoint))
        return FSyncDisplayedArrow.get();
    int32_t first = 0;
    int32_t last = -1;
    if (!VisibleRange(first, last))
        return nullptr;
    for (int32_t i = first; i <= last; ++i) {
        TXYPoint *point = FDataSet->Get(i);
        // Not drawn, so not hit: its hint would be the text of no time.
        if (!IsPlottable(*point))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ValuesToXY(point->OrdinalNo, point->XValue, point->YValue, x, y);
        // Points far outside the plot can have very large pixel values; the 64-bit subtraction
        // keeps them from overflowing and looking close.
        if (std::abs(int64_t{x} - APoint.X) <= kHitDistance && std::abs(int64_t{y} - APoint.Y) <= kHitDistance)
            return point;
    }
    return nullptr;
}

// Without a canvas nothing happens. Drawing is limited to the part of the plot area that the
// canvas wants repainted. The clip rectangle is set back at the end, also after a caught failure,
// so the narrow one does not linger.
void TSerieObject::Paint()
{
    if (!FUseCanvas)
        return;
    TRect clip;
    IntersectRect(clip, FUseCanvas->GetClipRect(), FPlotAreaInSuperCoordinates);
    FClipRectInLocalCoordinates = clip;
    if (!clip.IsEmpty()) {
        // A series that cannot be drawn leaves the rest of the plot to be drawn.
        try {
            ForcePaint(*FUseCanvas, FDrawGrayed ? clSilver : GetColor());
            // After a good paint the memory is cleared, so the same failure is logged again if it
            // returns later.
            FReportedPaintFailure.clear();
        } catch (const std::exception &failure) {
            ReportPaintFailure(QString::fromUtf8(failure.what()));
        }
    }
    FClipRectInLocalCoordinates = FPlotAreaInSuperCoordinates;
}

void TSerieObject::ReportPaintFailure(const QString &Message)
{
    // Once: a plot repaints often, and the same failure would come back on every repaint.
    if (Message == FReportedPaintFailure)
        return;
    FReportedPaintFailure = Message;
    // The parameter, not the caption, which names the patient.
    const TBrowseItem *variable = FDataSet->GetVariable();
    ProgramLog().Log(
        QStringLiteral("Painting a series of \"%1\" failed: %2")
            .arg(variable ? variable->GetUniqueParameterInformation().GetParameterName() : QString(), Message));
}

// Draws markers and the sync arrow only; lines are the business of derived classes.
void TSerieObject::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    const TQyvDataSet &dataSet = *FDataSet;
    if (dataSet.Count() == 0 || !FXAxis)
        return;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Color = AColor;
    // The top bit of the marker is masked off, so a circle is recognised whether it is set or not.
    // Circles are filled with white.
    if ((FPointMarker & 0x7F) == pmCircle) {
        Canvas.Brush().Color = clWhite;
        Canvas.Brush().Style = bsSolid;
    }
    const bool automatic = PlotTypesSet.Contains(ptypAutomaticPoints);
    // With neither kind of point markers chosen there is still the arrow to draw while
    // synchronising. Leaving here also skips the hidden and the reference points.
    if (dataSet.GetDataSetDisplayFilterHandler() ||
        (!automatic && !PlotTypesSet.Contains(ptypPoints) && FSynchronizeState != ssSynchronizing))
        return;
    int32_t first = 0;
    int32_t last = -1;
    if (!VisibleRange(first, last))
        return;

    DrawSyncArrow(Canvas);
    Canvas.Pen().Width = FPointSize / 2;
    // Where the markers would crowd, only the two ends of the range get one. This comes first, so
    // it also holds when ptypPoints is set beside the automatic kind.
    if (automatic && !AllAutomaticMarkersFit(first, last)) {
        DrawOnePoint(Canvas, *dataSet.Get(first), FPointSize);
        DrawOnePoint(Canvas, *dataSet.Get(last), FPointSize);
    } else if (automatic || PlotTypesSet.Contains(ptypPoints)) {
        for (int32_t i = first; i <= last; ++i)
            DrawOnePoint(Canvas, *dataSet.Get(i), FPointSize);
    }
    // Hidden points are drawn in silver, and the pen colour is put back for the reference points
    // that follow. Neither list goes through the visible range; DrawOnePoint does the clipping.
    if (dataSet.GetHiddenPointsAreVisible() && !dataSet.GetHiddenPoints().empty()) {
        Canvas.Pen().Color = clSilver;
        for (const auto &hidden : dataSet.GetHiddenPoints())
            DrawOnePoint(Canvas, *hidden, FPointSize);
        Canvas.Pen().Color = AColor;
    }
    for (int32_t i = 0; i < dataSet.GetReferencePointsCount(); ++i)
        DrawOnePoint(Canvas, *dataSet.GetReferencePoints(i), FPointSize);
}

// Record ------------------------------------------------------------------------------------------

void TSerieObject::SaveToStream(TVeltWriter &VeltWriter)
{
    // Asked first: a class without a record type raises before anything is written.
    const int32_t recordType = RecordType();
    VeltWriter.FoldBegin(recordType);
    DoSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TSerieObject::QuickSaveToStream(TVeltWriter &VeltWriter) { QuickSaveSerieItems(*this, VeltWriter); }

// The item numbers are part of the file format: 16, 19, 20 and 68 must match the cases in
// ReadItemFromStream. Without an X axis the tag is written as 0, and item 68 is written only when
// the flag is set, so its absence stands for false.
void TSerieObject::DoSaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteInteger(12, FXAxis ? FXAxis->GetAxisNumberTag() : 0);
    if (FUseCustomColor)
        VeltWriter.WriteBoolean(68, true);
    VeltWriter.WriteInteger(16, static_cast<int32_t>(GetColor()));
    const uint8_t marker = FPointMarker;
    VeltWriter.WriteBuffer(19, &marker, 1);
    const uint8_t plotTypes = PlotTypesSet.ToByte();
    VeltWriter.WriteBuffer(20, &plotTypes, 1);
    FDataSet->SaveDataSetItems(VeltWriter);
}

// Handles one item by its number. Items not known here are offered to the data set first and then
// to TGlyph.
void TSerieObject::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 11:
        SetCaption(VeltReader.ReadString());
        break;
    case 16:
        // Goes through the setter, so that an arrow and a Y axis already present take the new
        // colour.
        SetColor(static_cast<TColor>(VeltReader.ReadInteger()));
        break;
    case 19: {
        uint8_t marker = 0;
        VeltReader.ReadBuffer(&marker, 1);
        FPointMarker = static_cast<TPointMarker>(marker);
        break;
    }
    case 68:
        FUseCustomColor = VeltReader.ReadBoolean();
        break;
    case 20: {
        uint8_t plotTypes = 0;
        VeltReader.ReadBuffer(&plotTypes, 1);
        PlotTypesSet = TPlotTypesSet::FromBits(plotTypes);
        // Before 1.4, points with a line meant what automatic points mean now.
        if (ReadingBeforeVersion14(VeltReader) && PlotTypesSet.Contains(ptypPoints) && PlotTypesSet.Contains(ptypLine))
        {
            PlotTypesSet.Exclude(ptypPoints);
            PlotTypesSet.Include(ptypAutomaticPoints);
        }
        break;
    }
    case 14:
        ReadPackedPoints(VeltReader);
        break;
    // The number decides the kind of point and is passed on to it for reading. Appending keeps the
    // points in the order of the file.
    case 22:
    case 25:
    case 28: {
        std::unique_ptr<TXYPoint> point;
        if (id == 22)
            point = std::make_unique<TXYPoint>();
        else if (id == 25)
            point = std::make_unique<TInfinitePoint>();
        else
            point = std::make_unique<TUnderDetectionLimitPoint>();
        point->ReadItemFromStream(id, VeltReader);
        FDataSet->AppendPoint(std::move(point));
        break;
    }
    // Delimiters go to the data set's control points, so they do not count as points of the curve.
    case 85: {
        auto delimiter = std::make_unique<TRecordDelimiterPoint>();
        delimiter->ReadItemFromStream(id, VeltReader);
        FDataSet->AddControlPoint(std::move(delimiter));
        break;
    }
    case SerieUserMessageItemId:
        // Shown once the whole file is read (ShowUserMessagesRead), not in the middle of reading.
        FUserMessagesRead.append(VeltReader.ReadString());
        break;
    default:
        if (!FDataSet->ReadDataSetItem(id, VeltReader))
            TGlyph::ReadItemFromStream(id, VeltReader);
    }
}

// The record holds a 4-byte element length followed by the elements. GroupEnd is reached on the
// paths that read nothing as well, so the reader can go on with the next item.
void TSerieObject::ReadPackedPoints(TVeltReader &VeltReader)
{
    const int32_t length = VeltReader.ReadRecordLength();
    VeltReader.GroupBegin(length);
    if (length >= 4) {
        char lengthField[4];
        VeltReader.ReadRawBuffer(lengthField, 4);
        const int32_t elementLength = ReadLittleEndian<int32_t>(lengthField);
        // X and Y take 16 bytes and the ordinal 4 more; any other element length cannot be
        // read, and the item is passed over.
        if (elementLength == 16 || elementLength >= 20) {
            // With a length of 204 and elements of 20 bytes, 200 / 20 gives 10 points; an
            // incomplete element at the end is dropped by the division. Elements longer than 20
            // bytes are accepted, their extra bytes being stepped over.
            const int32_t count = (length - 4) / elementLength;
            const bool withOrdinals = elementLength > 16;
            const char *elements = VeltReader.ReadRawBytes(count * elementLength);
            std::vector<std::unique_ptr<TXYPoint>> points;
            points.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                const char *element = elements + static_cast<ptrdiff_t>(i) * elementLength;
                std::unique_ptr<TXYPoint> point;
                // Spare points are used up before new ones are made. X, Y and ordinal are all set
                // below, so none of these keeps a value from earlier use.
                if (FSparePoints.empty()) {
                    point = std::make_unique<TXYPoint>();
                } else {
                    point = std::move(FSparePoints.back());
                    FSparePoints.pop_back();
                }
                point->XValue = ReadLittleEndian<double>(element);
                point->YValue = ReadLittleEndian<double>(element + 8);
                // Elements without an ordinal are numbered from 1 in the order of the file.
                point->OrdinalNo = withOrdinals ? ReadLittleEndian<int32_t>(element + 16) : i + 1;
                points.push_back(std::move(point));
            }
            // In the file's order, as one point after the other would leave them, told once.
            FDataSet->AppendPoints(std::move(points));
        }
    }
    VeltReader.GroupEnd();
}

void TSerieObject::ShowUserMessagesRead(const QString &FileName)
{
    // The list is emptied before the first message appears, so the messages are not shown twice if
    // this is called again meanwhile.
    const QStringList messages = std::exchange(FUserMessagesRead, {});
    for (const QString &message : messages)
        UIServices().ShowMessage(FileName + kCrLf + kCrLf + message, mtInformation);
}

// Copies the settings but shares the data set, so a later change to the points or offsets shows in
// both series. A target that is not a series is left to TGlyph.
void TSerieObject::AssignTo(TPersistent &Dest) const
{
    auto *dest = dynamic_cast<TSerieObject *>(&Dest);
    if (!dest) {
        TGlyph::AssignTo(Dest);
        return;
    }
    TGlyph::AssignTo(*dest);
    dest->CaptionRect = CaptionRect;
    dest->SetColor(GetColor());
    dest->FUseCustomColor = FUseCustomColor;
    // Must come before the axes: SetUseXAxis sets the sort order on whichever data set the target
    // holds at that moment.
    dest->SetDataSet(FDataSet);
    dest->PlotTypesSet = PlotTypesSet;
    dest->FPointMarker = FPointMarker;
    dest->FUseCanvas = FUseCanvas;
    dest->SetPlotAreaInSuperCoordinates(FPlotAreaInSuperCoordinates);
    dest->SetUseXAxis(FXAxis);
    dest->SetUseYAxis(FYAxis);
    // Comes after the data set and the X axis, because the sync point shown by the arrow is read
    // from the data set in the plot format that the axis has set.
    dest->SetSynchronizeState(FSynchronizeState);
    dest->CaptionDisplayString = CaptionDisplayString;
    dest->SetPointSize(FPointSize);
}
