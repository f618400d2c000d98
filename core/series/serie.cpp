/*
 * Paints a data set as lines, steps, bars or fills with mean, moving average and help lines, and
 * answers value, area, hit and record requests for it. Index 100 runs through it: pixel mapping, Y
 * range and table values scale alike, so axis, curve and table agree. ForcePaint sets the pen,
 * finds the visible range and calls the painters in a fixed order. PaintLines chooses between
 * three loops by density and by whether the points need checks, and gathers its strokes in a batch
 * that has to be flushed before anything else is drawn.
 */
#include "core/series/serie.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/infinite_points.h"
#include "core/points/plottable_point.h"
#include "core/points/std_dev_point.h"
#include "core/series/dense_column.h"
#include "core/series/help_line.h"
#include "core/series/line_batch.h"
#include "core/series/series_line_width.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/clip_scope.h"
#include "platform/canvas/rect_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t kFillLimit = 32766;

// Used for the corners of fills, which are not clipped by geometry as the lines are. A corner at
// 100000 is pulled in to 32766, so a very long edge changes its slope slightly.
int32_t LimitForFill(int32_t value) { return std::clamp(value, -kFillLimit, kFillLimit); }

// Whether the segment a-b touches the rectangle (edges included): parametric clipping.
bool SegmentTouchesRect(double ax, double ay, double bx, double by, const TRect &r)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = bx - ax;
    const double dy = by - ay;
    // A point a + t * d lies within edge i when t * p[i] <= q[i]. Each edge narrows the stretch t0
    // to t1 that is still inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - r.Left, r.Right - ax, ay - r.Top, r.Bottom - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it lies wholly outside, or the edge sets no
        // limit. A segment of no length comes here for all four edges, which makes it a plain
        // point test.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // From (0, 5) to (10, 5) against a rectangle from 4 to 6 in X, the left edge gives t = 0.4
        // and the right edge 0.6. As 0.4 <= 0.6, the segment touches.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

TSerie::TSerie(TQyvDataSet *ADataSet) : TSerieObject(ADataSet) { SetPointMarker(pmCube); }

TSerie::~TSerie() = default;

std::unique_ptr<TSerieObject> TSerie::Create(TQyvDataSet *ADataSet) const { return std::make_unique<TSerie>(ADataSet); }

THelpLine &TSerie::AddHelpLine(std::unique_ptr<THelpLine> ALine)
{
    // The series owns the line from here on. The returned reference survives later additions,
    // since the list holds pointers, and ends with RemoveHelpLine or an assignment to this series.
    ALine->SetOwner(this);
    FHelpLines.push_back(std::move(ALine));
    return *FHelpLines.back();
}

void TSerie::RemoveHelpLine(const THelpLine *ALine)
{
    // Erasing destroys the line, so the pointer is dead afterwards. A pointer that is not in the
    // list removes nothing.
    std::erase_if(FHelpLines, [ALine](const std::unique_ptr<THelpLine> &line) { return line.get() == ALine; });
}

void TSerie::SetUseIndex100(bool Value)
{
    FUseIndex100 = Value;
    // The notice goes out on each call, even if the flag keeps its value; reading a record and
    // assignment come through here too.
    GetDataSet()->DoDataSetChanged(this, dsnIndex100Changed, nullptr);
}

// With an index value of 50, a value of 75 becomes 150.
double TSerie::ToIndexPercent(double Value) const { return Value * 100 / GetDataSet()->GetIndex100(); }

// Under index 100 the table shows, and takes back, the value as the curve is drawn: the Y offset
// applies before the scaling.
double TSerie::FilterYValueToPresentView(const TXYPoint &AXYPoint) const
{
    const double shifted = TSerieObject::FilterYValueToPresentView(AXYPoint);
    return FUseIndex100 ? ToIndexPercent(shifted) : shifted;
}

void TSerie::SetYFromPresentView(TXYPoint &AXYPoint, double PresentViewY) const
{
    // The scaling was applied last, so it is undone first: 150 with an index value of 50 gives 75.
    // The base then gets a value that still holds the offset.
    const double shifted = FUseIndex100 ? PresentViewY * GetDataSet()->GetIndex100() / 100 : PresentViewY;
    TSerieObject::SetYFromPresentView(AXYPoint, shifted);
}

void TSerie::ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const
{
    // A map is built for each call. Code that maps long runs of points, as PaintLines does, keeps
    // one map instead.
    const TPoint pixel = TSeriePixelMap(*this, FUseIndex100).XY(OrdinalValue, XValue, YValue);
    x = pixel.X;
    y = pixel.Y;
}

double TSerie::GetMaxYValue() const
{
    if (!FUseIndex100)
        return TSerieObject::GetMaxYValue();
    const TQyvDataSet &dataSet = *GetDataSet();
    // A negative index value turns the order round: with -50, data from 10 to 20 becomes -20 to
    // -40, so the largest percentage comes from the smallest value. GetMinYValue swaps the same
    // way.
    const double extreme = dataSet.GetIndex100() >= 0 ? dataSet.GetMaxY_InDataSource() : dataSet.GetMinY_InDataSource();
    return ToIndexPercent(extreme + dataSet.GetOffSetY());
}

double TSerie::GetMinYValue() const
{
    if (!FUseIndex100)
        return TSerieObject::GetMinYValue();
    const TQyvDataSet &dataSet = *GetDataSet();
    const double extreme = dataSet.GetIndex100() >= 0 ? dataSet.GetMinY_InDataSource() : dataSet.GetMaxY_InDataSource();
    return ToIndexPercent(extreme + dataSet.GetOffSetY());
}

double TSerie::InformationYValue(double PresentViewY) const
{
    return FUseIndex100 ? PresentViewY : TSerieObject::InformationYValue(PresentViewY);
}

QString TSerie::DoGetCellCaption(int32_t columnNo) const
{
    const QString caption = TSerieObject::DoGetCellCaption(columnNo);
    return FUseIndex100 ? caption + QStringLiteral("(%)") : caption;
}

double TSerie::DoGetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const
{
    // Without a line or step nothing is drawn between the points, so the base decides. The
    // branches below leave both flags as they were, so the caller has to set them beforehand.
    if (!PlotTypesSet.Contains(ptypStep) && !PlotTypesSet.Contains(ptypLine))
        return TSerieObject::DoGetValue(AXValue, GetBaseYValue, IsInterpolated, IsOutsideInterval);
    TXYPoint *start = nullptr;
    TXYPoint *end = nullptr;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    GetSurroundingPoints(AXValue, start, end, startIndex, endIndex);
    const auto yOf = [&](const TXYPoint &point) {
        return GetBaseYValue ? point.YValue : FilterYValueToPresentView(point);
    };
    // A step holds the value of the point before until the next one, and is 0 ahead of the first.
    // It wins when line is set as well.
    if (PlotTypesSet.Contains(ptypStep))
        return start ? yOf(*start) : 0;
    if (start && end && start != end) {
        const double x1 = GetUsedBaseXValue(*start);
        const double x2 = GetUsedBaseXValue(*end);
        const double y1 = yOf(*start);
        // Two points at one X would divide by zero below.
        if (x2 == x1)
            return y1;
        const double value = ConvertUsedXValueToBaseXValue(AXValue);
        // Between (2, 10) and (6, 30), the position 3 gives 10 + 20 * 1 / 4 = 15. The position is
        // converted first, because x1 and x2 are base X values.
        return y1 + (yOf(*end) - y1) * (value - x1) / (x2 - x1);
    }
    // Beyond either end of the data the nearest point's value goes on.
    if (start || end)
        return yOf(start ? *start : *end);
    return 0;
}

QString TSerie::TrackText(double trackPosition) const
{
    TXYPoint *start = nullptr;
    TXYPoint *end = nullptr;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    GetSurroundingPoints(trackPosition, start, end, startIndex, endIndex);
    // Next to a special point no number is shown, since the curve there cannot be read as an
    // ordinary value.
    if (dynamic_cast<const TSpecialPoint *>(start) || dynamic_cast<const TSpecialPoint *>(end))
        return QStringLiteral("- - -");
    bool interpolated = false;
    bool outside = false;
    const FormatSettings &settings = GetFormatSettings();
    const QString text =
        Format(QStringLiteral("%4.4g"), {GetValue(trackPosition, false, interpolated, outside)}, settings);
    if (!FUseIndex100)
        return text;
    // The second value is asked for as base Y: with an index value of 50, a stored 75 shows as 150
    // % with 75 in brackets.
    return Format(QStringLiteral("%s %% (%4.4g)"), {text, GetValue(trackPosition, true, interpolated, outside)},
                  settings);
}

bool TSerie::DoCalcAUCInHours(double XIntervalStart, double XIntervalStop, double &AUC) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const bool step = PlotTypesSet.Contains(ptypStep);
    double sum = 0;
    const int32_t count = dataSet.Count();
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TXYPoint &p = *dataSet.Get(i);
        const TXYPoint &q = *dataSet.Get(i + 1);
        double x1 = FilterXValueToPresentView(p);
        double x2 = FilterXValueToPresentView(q);
        double y1 = FilterYValueToPresentView(p);
        double y2 = FilterYValueToPresentView(q);
        // The segment lies wholly before or after the interval and adds nothing.
        if (XIntervalStop < x1 || XIntervalStart > x2)
            continue;
        if (x1 < XIntervalStart || x2 > XIntervalStop) {
            const double a = std::max(x1, XIntervalStart);
            const double b = std::min(x2, XIntervalStop);
            // The lambda captures x1, x2, y1 and y2 by reference. Both cut values must therefore
            // be taken before any of the four is overwritten, which is why a, b, ya and yb exist.
            const auto at = [&](double x) { return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1); };
            const double ya = at(a);
            const double yb = at(b);
            x1 = a;
            x2 = b;
            y1 = ya;
            y2 = yb;
        }
        // X counts days, hence the 24. Half a day from 10 to 20 adds 0.5 * 24 * 15 = 180 as a line
        // and 0.5 * 24 * 10 = 120 as a step.
        sum += step ? (x2 - x1) * 24 * y1 : (x2 - x1) * 24 * (y1 + y2) / 2;
    }
    // Fewer than two points, or none near the interval, give an area of 0, still reported as a
    // success.
    AUC = sum;
    return true;
}

// Painting ----------------------------------------------------------------------------------------

int32_t TSerie::UsedLineWidth() const { return FLineWidth < 1 ? SeriesLineWidthInPixels : FLineWidth; }

bool TSerie::MarkersCountAsDrawn(int32_t First, int32_t Last) const
{
    // Without the automatic choice, the plain points setting decides.
    if (!PlotTypesSet.Contains(ptypAutomaticPoints))
        return PlotTypesSet.Contains(ptypPoints);
    // Dense means a point for every five pixels or fewer: on an axis of 500 pixels, from Last -
    // First = 100 on. The 64-bit product cannot overflow.
    const bool dense = (int64_t{Last} - First) * 5 >= GetUseXAxis()->GetLength();
    // The first point stands for the whole data set here; the cast accepts a null pointer as well.
    const bool stdDev = dynamic_cast<const TStdDevPoint *>(GetDataSet()->First()) != nullptr;
    const bool joined =
        PlotTypesSet.Contains(ptypLine) || PlotTypesSet.Contains(ptypStep) || PlotTypesSet.Contains(ptypBar);
    // Markers are left out only if something else still shows the curve. Dense points without
    // line, step or bar keep theirs.
    return !(dense && !stdDev && joined);
}

void TSerie::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    TSerieObject::ForcePaint(Canvas, AColor);
    if (!GetUseXAxis() || GetDataSet()->Count() == 0)
        return;
    Canvas.Pen().Width = UsedLineWidth();
    Canvas.Pen().Color = AColor;
    int32_t first = 0;
    int32_t last = -1;
    if (VisibleRange(first, last)) {
        // Lines stop two point sizes short of a marker; without markers they run through.
        const int32_t gap = MarkersCountAsDrawn(first, last) ? 2 * GetPointSize() : 0;
        if (PlotTypesSet.Contains(ptypBar))
            PaintBars(Canvas, first, last, gap);
        // Filled alone also goes through PaintLines, for the area under the curve. When bars are
        // on, the fill setting does not bring PaintLines in by itself.
        if (PlotTypesSet.Contains(ptypLine) || PlotTypesSet.Contains(ptypStep) ||
            (PlotTypesSet.Contains(ptypFilled) && !PlotTypesSet.Contains(ptypBar)))
            PaintLines(Canvas, first, last, gap);
    }
    // Average and mean are taken from the whole data set and clipped while drawing, so they do not
    // depend on the visible range.
    if (PlotTypesSet.Contains(ptypMA) && FMovingAverage > 0)
        PaintMovingAverage(Canvas);
    if (PlotTypesSet.Contains(ptypMean))
        PaintMeanLine(Canvas);
    // Index points change the pen width and help lines its style too, so they come after the
    // painters that rely on the pen set above.
    PaintIndexPoints(Canvas);
    PaintHelpLines(Canvas);
}

void TSerie::PaintBars(TCanvas &Canvas, int32_t First, int32_t Last, int32_t Gap) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TRect &clip = GetClipRectInLocalCoordinates();
    const int32_t h = GetPointSize();
    const bool filled = PlotTypesSet.Contains(ptypFilled);
    if (filled) {
        Canvas.Brush().Color = Canvas.Pen().Color;
        Canvas.Brush().Style = bsSolid;
    }
    for (int32_t i = First; i <= Last; ++i) {
        const TXYPoint &point = *dataSet.Get(i);
        if (!IsPlottable(point))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        int32_t zeroX = 0;
        int32_t y0 = 0;
        ValuesToXY(point.OrdinalNo, point.XValue, point.YValue, x, y);
        ValuesToXY(point.OrdinalNo, point.XValue, 0, zeroX, y0);
        if (filled) {
            // The bar is 2 * h + 1 pixels wide: x = 100 and h = 4 give 96 to 105, the right edge
            // not included. Ordering the Y values lets a negative value hang from the zero line.
            TRect bar{x - h, std::min(y, y0), x + h + 1, std::max(y, y0)};
            TRect visible;
            if (IntersectRect(visible, bar, clip))
                Canvas.FillRect(visible);
            continue;
        }
        // The top is drawn as two halves that both end at the point, so that the gap for the
        // marker can be left in the middle.
        DrawClippedLine(Canvas, x - h, y, x, y, clip, Gap, 2);
        DrawClippedLine(Canvas, x + h, y, x, y, clip, Gap, 2);
        DrawClippedLine(Canvas, x - h, y, x - h, y0, clip, 0, 0);
        DrawClippedLine(Canvas, x + h, y, x + h, y0, clip, 0, 0);
        DrawClippedLine(Canvas, x - h, y0, x + h, y0, clip, 0, 0);
    }
}

void TSerie::FillUnderSegment(TCanvas &Canvas, TPoint A, TPoint B, int32_t ZeroY) const
{
    // The corners follow the outline, along the segment and back along the zero line; in another
    // order the shape would cross itself.
    const TPoint quad[4] = {{LimitForFill(A.X), LimitForFill(A.Y)},
                            {LimitForFill(B.X), LimitForFill(B.Y)},
                            {LimitForFill(B.X), LimitForFill(ZeroY)},
                            {LimitForFill(A.X), LimitForFill(ZeroY)}};
    Canvas.Polygon(quad);
}

void TSerie::PaintLines(TCanvas &Canvas, int32_t First, int32_t Last, int32_t Gap) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TRect &clip = GetClipRectInLocalCoordinates();
    const bool step = PlotTypesSet.Contains(ptypStep);
    const bool line = PlotTypesSet.Contains(ptypLine);
    const bool filled = PlotTypesSet.Contains(ptypFilled);
    const TColor color = Canvas.Pen().Color;
    if (filled) {
        Canvas.Brush().Color = color;
        Canvas.Brush().Style = bsSolid;
    }
    // A polygon reaches past the plot, so fills need a clip on the canvas. The optional sets it
    // only for filled series, and it lasts until the method returns.
    std::optional<TClipScope> fillClip;
    if (filled)
        fillClip.emplace(Canvas, clip);

    // At least 1, because it divides below. The division drops the remainder: 500 pixels count as
    // dense from Last - First = 2000 on, not at 1999.
    const int32_t axisLength = std::max(1, GetUseXAxis()->GetLength());
    // More than three points per pixel column: the points that share a column are drawn as one
    // vertical.
    const bool dense = (Last - First) / axisLength > 3;
    TSeriePixelMap map(*this, FUseIndex100);
    const int32_t zeroY = map.Y(0);
    // The lines and columns go to the canvas in one call where nothing else is drawn between them.
    TLineBatch lines(Canvas);
    // The column puts its strokes into the same batch, so it has to be flushed before the batch
    // is.
    TDenseColumn column(lines, clip, map, filled);

    // Y pixels are taken only where they are drawn, once for a point that ends one segment and
    // starts the next.
    const TXYPoint *mapped = nullptr;
    int32_t mappedY = 0;
    const auto pixelOf = [&](const TXYPoint &point, int32_t x) {
        // One point is remembered, by its address; asking for another replaces it.
        if (&point != mapped) {
            mapped = &point;
            mappedY = map.Y(point.YValue);
        }
        return TPoint{x, mappedY};
    };
    // The line from a point to the next one when the two are drawn apart.
    const auto segment = [&](const TXYPoint &p, int32_t xP, const TXYPoint &q, int32_t xQ) {
        // A column still open belongs before this segment in the drawing order.
        column.Flush();
        // P is asked for before Q, so that Q stays remembered and costs nothing when it begins the
        // next segment.
        const TPoint pixelP = pixelOf(p, xP);
        const TPoint pixelQ = pixelOf(q, xQ);
        if (filled) {
            // The fill goes straight to the canvas. Lines gathered earlier must be there first, or
            // they would end up on top of it.
            lines.Flush();
            // Under a step the area keeps P's height as far as Q's X.
            const TPoint end = step ? TPoint{pixelQ.X, pixelP.Y} : pixelQ;
            FillUnderSegment(Canvas, pixelP, end, zeroY);
        }
        if (step) {
            // A step is a level stroke at P's height and an upright one at Q's X. The gap is left
            // at the point ends, not at the corner between the strokes.
            lines.AddClipped(pixelP.X, pixelP.Y, pixelQ.X, pixelP.Y, clip, Gap, 1);
            lines.AddClipped(pixelQ.X, pixelP.Y, pixelQ.X, pixelQ.Y, clip, Gap, 2);
        } else if (line) {
            lines.AddClipped(pixelP.X, pixelP.Y, pixelQ.X, pixelQ.Y, clip, Gap, 3);
        }
    };
    const TControlPointList &controls = dataSet.GetControlPoints();
    // Nothing breaks the line (no control point, no infinite point, none without a place in the
    // plot) and the points' X pixels run in one direction: the points need no checks of their own.
    // Only a dense line is worth building the summary for (a copy of the series made for one
    // picture has none yet).
    const bool ordered = controls.empty() && !dataSet.GetInhibitSort() && !map.MapsOrdinals() && map.KeepsXOrder() &&
                         map.KeepsYOrder() &&
                         (dense ? dataSet.GetYSummary().Serves() : dataSet.GetYSummaryServesAsBuilt());
    // Dense columns ask the data set's Y summary for their points and extremes where it answers as
    // the scan would.
    const bool bySummary = dense && ordered;
    // Points that share a pixel column are drawn as the column's one vertical, as the lines between
    // them would look, unless the lines stop short of markers or fill the area under them.
    const bool byColumn = dense || (Gap == 0 && !filled);
    const TPointList &points = dataSet.GetPoints();
    // The last point, where a step line goes on to the right.
    const TXYPoint *p = points[static_cast<size_t>(Last)].get();
    // The summary loop leaves p and xP at this last point. The other two loops start them afresh
    // and carry them along to the last point they pass.
    int32_t xP = map.X(p->OrdinalNo, p->XValue);
    // Two neighbours in one pixel column widen its stroke; apart, they are joined by a segment.
    const auto join = [&](const TXYPoint &P, int32_t XP, const TXYPoint &Q, int32_t XQ) {
        // Points at pixels 10, 10, 10 and 11: the first pair opens the column with P and adds Q,
        // the second adds its Q, and the third calls segment, which flushes the column.
        if (byColumn && XQ == XP) {
            if (!column.IsOpenAt(XP))
                column.Open(XP, P.YValue);
            column.Add(Q.YValue);
        } else {
            segment(P, XP, Q, XQ);
        }
    };
    if (bySummary) {
        const TYSummary &summary = dataSet.GetYSummary();
        // The ordinal can be 0, because ordered excludes a map that uses ordinals.
        const auto pixelOfX = [&map](double X) { return map.X(0, X); };
        const auto last = static_cast<size_t>(Last);
        size_t from = static_cast<size_t>(First);
        int32_t x = pixelOfX(points[from]->XValue);
        size_t run = 0; // points in the column before
        for (;;) {
            // The run of points in the column x.
            summary.PrefetchRuns(points, from, run);
            // The largest X that still falls on this pixel. Comparing against it finds the end of
            // the run without mapping each point in it.
            const double lastX = map.LastXOfPixel(points[from]->XValue);
            const size_t in = summary.RunEnd(points, from, last, [lastX](double X) { return X <= lastX; });
            run = in + 1 - from;
            // in is the last point of the run, itself included. A lone point needs no vertical, as
            // the segments on both sides meet there.
            if (in > from) {
                const TYExtent extent = summary.Range(points, from, in);
                column.Open(x, extent.Low);
                column.Add(extent.High);
            }
            // The last column may still be open here; the flush after the loops takes it.
            if (in == last)
                break;
            const int32_t next = pixelOfX(points[in + 1]->XValue);
            // Columns are joined from the last point of one to the first point of the next, as the
            // single points would be.
            segment(*points[in], x, *points[in + 1], next);
            from = in + 1;
            x = next;
        }
    } else if (ordered) {
        // The second point of a pixel column is the common case here (zoomed in a little): each X
        // is mapped on its own, which costs less than finding the run of the column.
        // The points lie apart in memory, and the work on each leaves the processor no room to
        // look ahead for their reads itself: they are asked for a stretch ahead.
        constexpr int32_t ahead = 16;
        auto next = points.begin() + First;
        auto wanted = next;
        for (int32_t k = First; k <= std::min(Last, First + ahead); ++k)
            __builtin_prefetch((wanted++)->get());
        p = next->get();
        xP = map.X(0, p->XValue);
        for (int32_t i = First; i < Last; ++i) {
            // wanted stands one past i + ahead, so this test keeps it from running beyond Last.
            if (i + ahead < Last)
                __builtin_prefetch((wanted++)->get());
            const TXYPoint *q = (++next)->get();
            const int32_t xQ = map.X(0, q->XValue);
            join(*p, xP, *q, xQ);
            p = q;
            xP = xQ;
        }
    } else {
        const size_t controlCount = controls.size();
        size_t control = 0;
        // Plain points are by far the most common: their exact type answers without a cast.
        const auto isInfinite = [](const TXYPoint *point) {
            return typeid(*point) != typeid(TXYPoint) && dynamic_cast<const TInfinitePoint *>(point) != nullptr;
        };
        // A point without a place in the plot is passed over: its neighbours are joined as if
        // it were not there.
        auto next = points.begin() + First;
        // end is the last point itself, not the place behind it; the loop advances before it
        // reads, so that point is included.
        const auto end = points.begin() + Last;
        while (next != end && !IsPlottable(**next))
            ++next;
        p = next->get();
        xP = map.XInOrder(p->OrdinalNo, p->XValue);
        bool infiniteP = isInfinite(p);
        double keyP = GetUsedBaseXValue(*p);
        while (next != end) {
            const TXYPoint *q = (++next)->get();
            if (!IsPlottable(*q))
                continue;
            const int32_t xQ = map.XInOrder(q->OrdinalNo, q->XValue);
            const bool infiniteQ = isInfinite(q);
            const double keyQ = GetUsedBaseXValue(*q);
            // The index only moves forward, which relies on points and control points both running
            // in X order.
            while (control < controlCount && GetUsedBaseXValue(*controls[control]) < keyP)
                ++control;
            // A control point breaks the segment that starts at or before it and ends after it.
            // With points at 2, 5 and 8, one at 5 breaks 5 to 8 and not 2 to 5.
            const bool delimited = control < controlCount && GetUsedBaseXValue(*controls[control]) < keyQ;
            if (delimited) {
                column.Flush();
                lines.Flush();
                // No line leads to these points across the break, so both are drawn as markers to
                // stay visible.
                DrawOnePoint(Canvas, *p, GetPointSize());
                DrawOnePoint(Canvas, *q, GetPointSize());
            } else if (infiniteP || infiniteQ) {
                column.Flush();
                lines.Flush();
                // The infinite line is drawn when its point stands as p, so a point shared by two
                // pairs is not drawn twice.
                if (infiniteP)
                    DrawInfiniteLine(Canvas, xP);
            } else {
                join(*p, xP, *q, xQ);
            }
            p = q;
            xP = xQ;
            infiniteP = infiniteQ;
            keyP = keyQ;
        }
    }
    // The last run may have left a column open. It goes into the batch first, and the batch to the
    // canvas at the end.
    column.Flush();
    // The last step goes on to the right edge unless its value is 0. The check of p matters when
    // no point in the range has a place in the plot.
    if (step && p->YValue != 0 && IsPlottable(*p)) {
        const TPoint pixelP = pixelOf(*p, xP);
        lines.AddClipped(pixelP.X, pixelP.Y, clip.Right, pixelP.Y, clip, Gap, 1);
    }
    lines.Flush();
}

void TSerie::PaintMovingAverage(TCanvas &Canvas) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TRect &clip = GetClipRectInLocalCoordinates();
    const int32_t n = FMovingAverage;
    // The average runs over the points that have a place in the plot, as they are drawn.
    std::vector<const TXYPoint *> plotted;
    for (int32_t i = 0; i < dataSet.Count(); ++i)
        if (const TXYPoint *point = dataSet.Get(i); IsPlottable(*point))
            plotted.push_back(point);
    const auto at = [&plotted](int32_t i) { return plotted[static_cast<size_t>(i)]; };
    const auto count = static_cast<int32_t>(plotted.size());
    double sum = 0;
    bool havePrevious = false;
    TPoint previous;
    for (int32_t i = 0; i < count; ++i) {
        // A running sum: the newest point comes in and the one n places back drops out, so the
        // work per point does not grow with n.
        sum += at(i)->YValue;
        if (i >= n)
            sum -= at(i - n)->YValue;
        // The window is not full yet; with fewer than n points nothing is drawn.
        if (i < n - 1)
            continue;
        double x = 0;
        double ordinal = 0;
        // The average is placed at the middle of its window. For n = 3 and i = 4 that is point 3
        // of 2 to 4; for n = 4 and i = 5 it is halfway between points 3 and 4 of 2 to 5.
        if (n % 2 == 1) {
            const TXYPoint &middle = *at(i - (n - 1) / 2);
            x = middle.XValue;
            ordinal = middle.OrdinalNo;
        } else {
            const TXYPoint &a = *at(i - n / 2);
            const TXYPoint &b = *at(i - n / 2 + 1);
            x = (a.XValue + b.XValue) / 2;
            ordinal = (static_cast<double>(a.OrdinalNo) + b.OrdinalNo) / 2;
        }
        TPoint vertex;
        ValuesToXY(ordinal, x, sum / n, vertex.X, vertex.Y);
        if (havePrevious)
            DrawClippedLine(Canvas, previous.X, previous.Y, vertex.X, vertex.Y, clip, 0, 0);
        previous = vertex;
        havePrevious = true;
    }
}

void TSerie::PaintMeanLine(TCanvas &Canvas) const
{
    TQyvDataSet &dataSet = *GetDataSet();
    const double mean = dataSet.GetMeanY();
    TPoint from;
    TPoint to;
    ValuesToXY(dataSet.GetOrdinalMinX(), dataSet.GetMinX_InDataSource(), mean, from.X, from.Y);
    ValuesToXY(dataSet.GetOrdinalMaxX(), dataSet.GetMaxX_InDataSource(), mean, to.X, to.Y);
    DrawClippedLine(Canvas, from.X, from.Y, to.X, to.Y, GetClipRectInLocalCoordinates(), 0, 0);
}

void TSerie::PaintIndexPoints(TCanvas &Canvas) const
{
    const std::vector<TXYPoint *> &points = GetDataSet()->GetListWithIndexPoints();
    if (!FUseIndex100 || points.empty())
        return;
    // One larger than the ordinary marker, so that it stands out: point size 4 gives size 5 and a
    // pen of width 2.
    const int32_t size = GetPointSize() + 1;
    Canvas.Pen().Width = size / 2;
    for (const TXYPoint *point : points) {
        if (!IsPlottable(*point))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ValuesToXY(point->OrdinalNo, point->XValue, point->YValue, x, y);
        // The centre decides: a marker centred outside the clip rectangle is left out whole.
        if (GetClipRectInLocalCoordinates().Contains({x, y}))
            DrawPointMarker(GetPointMarker(), Canvas, x, y, size);
    }
}

void TSerie::PaintHelpLines(TCanvas &Canvas) const
{
    if (FHelpLines.empty())
        return;
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Style = psDot;
    Canvas.Pen().Width = 1;
    for (const auto &line : FHelpLines)
        line->PaintOnCanvas(Canvas);
    // The pen style goes back to solid because ForcePaint sets just width and colour for the next
    // series.
    Canvas.Pen().Style = psSolid;
    Canvas.Brush().Style = bsSolid;
}

// Hit test ----------------------------------------------------------------------------------------

bool TSerie::HitsLines(const TRect &Area) const
{
    const bool step = PlotTypesSet.Contains(ptypStep);
    const bool line = PlotTypesSet.Contains(ptypLine);
    int32_t first = 0;
    int32_t last = -1;
    if ((!step && !line) || !VisibleRange(first, last))
        return false;
    const TQyvDataSet &dataSet = *GetDataSet();
    // The lines drawn join the points that have a place in the plot.
    while (first < last && !IsPlottable(*dataSet.Get(first)))
        ++first;
    TPoint a;
    const TXYPoint *p = dataSet.Get(first);
    // If no point before last has a place, first equals last here and the loop below does not run.
    ValuesToXY(p->OrdinalNo, p->XValue, p->YValue, a.X, a.Y);
    for (int32_t i = first; i < last; ++i) {
        const TXYPoint *q = dataSet.Get(i + 1);
        if (!IsPlottable(*q))
            continue;
        TPoint b;
        ValuesToXY(q->OrdinalNo, q->XValue, q->YValue, b.X, b.Y);
        // A cheap test in X spares the exact one for segments that lie beside the area.
        if (std::min(a.X, b.X) <= Area.Right && std::max(a.X, b.X) >= Area.Left) {
            // The same two strokes that PaintLines draws for a step.
            if (step && (SegmentTouchesRect(a.X, a.Y, b.X, a.Y, Area) || SegmentTouchesRect(b.X, a.Y, b.X, b.Y, Area)))
                return true;
            if (line && SegmentTouchesRect(a.X, a.Y, b.X, b.Y, Area))
                return true;
        }
        a = b;
    }
    return false;
}

TObject *TSerie::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    if (TObject *hit = TSerieObject::HitTest(APoint, HitPosition))
        return hit;
    // The click counts as a square reaching kHitDistance to each side, so a thin line need not be
    // met exactly.
    const TRect area{APoint.X - kHitDistance, APoint.Y - kHitDistance, APoint.X + kHitDistance,
                     APoint.Y + kHitDistance};
    if (HitsLines(area))
        return this;
    for (const auto &line : FHelpLines) {
        // A local position keeps a line that was not hit from changing the caller's value.
        THitPosition position = hpNoHit;
        if (TObject *hit = line->HitTest(APoint, position)) {
            HitPosition = position;
            return hit;
        }
    }
    return nullptr;
}

// Record ------------------------------------------------------------------------------------------

void TSerie::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TSerieObject::DoSaveToStream(VeltWriter);
    // A series without a Y axis stores 0.
    VeltWriter.WriteInteger(13, GetUseYAxis() ? GetUseYAxis()->GetAxisNumberTag() : 0);
    VeltWriter.WriteBoolean(31, FUseIndex100);
    // The index value belongs to the data set but is stored with the series; reading item 32 hands
    // it back to the data set.
    VeltWriter.WriteDouble(32, GetDataSet()->GetIndex100());
    VeltWriter.WriteInteger(69, FMovingAverage);
    for (const auto &line : FHelpLines)
        line->SaveToStream(VeltWriter);
}

void TSerie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // While a help line is the reader's current object, the items are its own. This must come
    // before the switch, which would otherwise take them for the series.
    TObject *current = VeltReader.GetCurrentObject();
    for (const auto &line : FHelpLines) {
        if (line.get() == current) {
            line->ReadItemFromStream(id, VeltReader);
            return;
        }
    }
    switch (id) {
    case 31:
        SetUseIndex100(VeltReader.ReadBoolean());
        break;
    case 32:
        GetDataSet()->SetIndex100(VeltReader.ReadDouble());
        break;
    case 69:
        FMovingAverage = VeltReader.ReadInteger();
        break;
    case kHelpLineFold: {
        THelpLine &line = AddHelpLine(std::make_unique<THelpLine>(this));
        VeltReader.FoldBegin(kHelpLineFold);
        // From here the loop at the top passes the items that follow on to the new line.
        VeltReader.SetCurrentObject(&line);
        break;
    }
    default:
        TSerieObject::ReadItemFromStream(id, VeltReader);
    }
}

void TSerie::AssignTo(TPersistent &Dest) const
{
    TSerieObject::AssignTo(Dest);
    auto *dest = dynamic_cast<TSerie *>(&Dest);
    if (!dest)
        return;
    // The setter is used here so that the destination's data set sends its notice.
    dest->SetUseIndex100(FUseIndex100);
    dest->FMovingAverage = FMovingAverage;
    dest->FHelpLines.clear();
    for (const auto &line : FHelpLines) {
        // Lines are copied, not shared, and made with dest, so that each belongs to the series
        // that holds it.
        auto copy = std::make_unique<THelpLine>(dest);
        copy->Assign(*line);
        dest->FHelpLines.push_back(std::move(copy));
    }
}
