/*
 * Shows adverse-event grades as a coloured band along the time axis and reports them as text.
 * ForcePaint finds the visible points, turns the validity limit into a pixel width and draws the
 * frame, then makes one pass over the points for each of the three colours. A pass walks points
 * and delimiters forward together and hands its rectangles to a collector that merges neighbours
 * before it draws. Text for tracking and series information comes from the point to the left and
 * from the stored definition.
 */
#include "care/adverse_events/adverse_event_series.h"

#include "care/adverse_events/adverse_event_data_set.h"
#include "care/adverse_events/adverse_event_definition_text.h"
#include "care/adverse_events/adverse_event_point.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie_kind_helpers.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString TrAdverseEventSeries(const char *text) { return QCoreApplication::translate("TAdverseEventSeries", text); }

constexpr TColor kHatchColor = RGBToColor(128, 128, 128);

// The fills of one pass over the band, in the order asked, with each one that continues the
// previous fill of the same kind merged into it: the same pixels, and a band of many more points
// than pixel columns costs a few fills per column rather than one per point.
class TBandFills
{
public:
    TBandFills(TCanvas &Canvas, const TRect &Clip, int32_t Top, int32_t Bottom, TColor Color)
        : FCanvas(Canvas), FClip(Clip), FTop(Top), FBottom(Bottom), FColor(Color)
    {
    }
    // The last fill is still pending when a pass ends, so it is drawn here; the canvas must
    // outlive this object.
    ~TBandFills() { Flush(); }
    TBandFills(const TBandFills &) = delete;
    TBandFills &operator=(const TBandFills &) = delete;

    void Fill(int32_t Left, int32_t Right) { Add(false, Left, Right); }
    void Hatch(int32_t Left, int32_t Right) { Add(true, Left, Right); }

private:
    void Add(bool Hatched, int32_t Left, int32_t Right)
    {
        // Only a fill that starts within or right at the end of the pending one is merged: 10 to
        // 13 followed by 12 to 16 becomes 10 to 16. One that starts further left, or leaves a gap,
        // is drawn on its own, which keeps the order of painting.
        if (FPending && FHatched == Hatched && Left >= FLeft && Left <= FRight) {
            // The new fill may end before the pending one does, so the larger end is kept.
            FRight = std::max(FRight, Right);
            return;
        }
        Flush();
        FPending = true;
        FHatched = Hatched;
        FLeft = Left;
        FRight = Right;
    }
    void Flush()
    {
        if (!FPending)
            return;
        FPending = false;
        TRect rect{FLeft, FTop, FRight, FBottom};
        // A fill wholly outside the clip rectangle leaves nothing to draw, and the brush is then
        // not touched.
        if (!IntersectRect(rect, rect, FClip))
            return;
        TBrush &brush = FCanvas.Brush();
        brush.Style = FHatched ? bsDiagCross : bsSolid;
        brush.Color = FHatched ? kHatchColor : FColor;
        FCanvas.FillRect(rect);
        // A hatch must not leave its style behind on the shared canvas, so the brush goes back to
        // the solid level colour.
        brush.Style = bsSolid;
        brush.Color = FColor;
    }

    TCanvas &FCanvas;
    TRect FClip;
    int32_t FTop;
    int32_t FBottom;
    TColor FColor;
    bool FPending = false;
    bool FHatched = false;
    int32_t FLeft = 0;
    int32_t FRight = 0;
};

// The edges of the frame, each with both its end pixels, clipped to Clip.
void HorizontalEdge(TCanvas &Canvas, int32_t X1, int32_t X2, int32_t Y, const TRect &Clip)
{
    const int32_t left = std::max(X1, Clip.Left);
    // LineTo stops short of its end point, hence the 1 added to X2; Clip.Right is itself outside.
    // An edge from 5 to 9 with a clip of 0 to 8 runs from 5 to 8 and sets the pixels 5, 6 and 7.
    const int32_t right = std::min(X2 + 1, Clip.Right);
    if (Y < Clip.Top || Y >= Clip.Bottom || left >= right)
        return;
    Canvas.MoveTo(left, Y);
    Canvas.LineTo(right, Y);
}

void VerticalEdge(TCanvas &Canvas, int32_t X, int32_t Y1, int32_t Y2, const TRect &Clip)
{
    const int32_t top = std::max(Y1, Clip.Top);
    const int32_t bottom = std::min(Y2 + 1, Clip.Bottom);
    if (X < Clip.Left || X >= Clip.Right || top >= bottom)
        return;
    Canvas.MoveTo(X, top);
    Canvas.LineTo(X, bottom);
}

} // namespace

// Takes only a TAdverseEventDataSet. The colours are yellow, orange and red for the grades 1, 2
// and 3, stored at index grade minus 1.
TAdverseEventSeries::TAdverseEventSeries(TQyvDataSet *ADataSet)
    : TNoYAxisSeries(RequireDataSetKind<TAdverseEventDataSet>(ADataSet, "Exception: Not a TAdverseEventDataSet!")),
      LevelColor{RGBToColor(255, 255, 0), RGBToColor(255, 128, 0), RGBToColor(255, 0, 0)}
{
}

std::unique_ptr<TSerieObject> TAdverseEventSeries::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TAdverseEventSeries>(ADataSet);
}

void TAdverseEventSeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // Group 87 is the record type of TAdverseEventPoint; reading it here appends points of that
    // type, which carry ModifiedValue.
    if (id == 87)
        AppendPointFromGroup<TAdverseEventPoint>(*this, VeltReader);
    else
        TNoYAxisSeries::ReadItemFromStream(id, VeltReader);
}

void TAdverseEventSeries::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                         double newDoubleValue)
{
    // The base class stores the new value first, since the grade is then derived from it. An edit
    // thus replaces the grade the endurance rule had given this point.
    TNoYAxisSeries::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
    if (auto *point = dynamic_cast<TAdverseEventPoint *>(&aPoint))
        point->ResetModifiedValue();
}

QString TAdverseEventSeries::TrackText(double trackPosition) const
{
    TXYPoint *left = nullptr, *right = nullptr;
    int32_t leftIndex = 0, rightIndex = 0;
    GetSurroundingPoints(trackPosition, left, right, leftIndex, rightIndex);
    // A grade holds from its point onwards, so the point to the left of the position decides; with
    // none there the text is empty.
    const auto *point = dynamic_cast<const TAdverseEventPoint *>(left);
    return point ? Format(TrAdverseEventSeries("Grade %d"), {point->ModifiedValue}, GetFormatSettings()) : QString();
}

QString TAdverseEventSeries::SeriesInformation(bool RichText) const
{
    return TNoYAxisSeries::SeriesInformation(RichText) + TrAdverseEventSeries("Avoidable Factor") +
           QStringLiteral(":\r\n") + LongDefinitionText(*GetDataSet(), GetFormatSettings());
}

// Painting -----------------------------------------------------------------------------------------

void TAdverseEventSeries::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    const TQyvDataSet *dataSet = GetDataSet();
    const TAxis *axis = GetUseXAxis();
    if (dataSet == nullptr || axis == nullptr || dataSet->Count() == 0)
        return;
    int32_t first = 0, last = -1;
    if (!VisibleRange(first, last))
        return;
    const auto *grades = dynamic_cast<const TAdverseEventDataSet *>(dataSet);
    const double validityLimit = grades ? grades->validityLimit : 0;
    const TAxisPixelMap axisMap(*axis, true);
    // The validity is measured once, from the start of the axis, and used for every point. The 1
    // counts both end pixels: a limit that spans pixels 100 to 130 gives a width of 31.
    const int32_t width =
        axisMap.Pixel(axis->GetStartValue() + validityLimit) - axisMap.Pixel(axis->GetStartValue()) + 1;
    PaintFrame(Canvas, AColor, width);
    // The levels are painted in rising order, so where points share a pixel column the highest
    // grade is the one left visible.
    for (int32_t level = 1; level <= 3; ++level)
        PaintLevel(Canvas, level, first, last, width);
}

void TAdverseEventSeries::PaintFrame(TCanvas &Canvas, TColor AColor, int32_t Width) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TSeriePixelMap map(*this, false);
    const TXYPoint &smallest = *dataSet.First();
    const TXYPoint &largest = *dataSet.Last();
    const int32_t xMin = map.X(smallest.OrdinalNo, smallest.XValue);
    // The frame closes where the last grade's colour ends, its validity after the last point.
    const int32_t xEnd = map.X(largest.OrdinalNo, largest.XValue) + Width;
    // The band's bottom edge lies on the clip rectangle's bottom, which is outside it, yet
    // belongs to the band.
    const TRect &clip = GetClipRectInLocalCoordinates();
    const TRect frameClip{clip.Left, clip.Top, clip.Right, clip.Bottom + 1};
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Color = AColor;
    // The frame covers only the part of the band that has data: it begins at the first point or at
    // the band's edge, whichever lies further right, and ends likewise at the nearer of the two on
    // the other side.
    const int32_t left = std::max(BandRect.Left, xMin);
    const int32_t right = std::min(BandRect.Right, xEnd);
    HorizontalEdge(Canvas, left, right, BandRect.Top, frameClip);
    HorizontalEdge(Canvas, left, right, BandRect.Bottom, frameClip);
    // A side is drawn only where the data begins or ends inside the band; otherwise the frame
    // stays open, as the data runs on beyond the edge.
    if (BandRect.Left < xMin)
        VerticalEdge(Canvas, xMin, BandRect.Top, BandRect.Bottom, frameClip);
    if (xEnd < BandRect.Right)
        VerticalEdge(Canvas, xEnd, BandRect.Top, BandRect.Bottom, frameClip);
}

void TAdverseEventSeries::PaintLevel(TCanvas &Canvas, int32_t Level, int32_t First, int32_t Last, int32_t Width) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TPointList &points = dataSet.GetPoints();
    const TControlPointList &delimiters = dataSet.GetControlPoints();
    TSeriePixelMap map(*this, false);
    const auto x = [&](const TXYPoint &point) { return map.XInOrder(point.OrdinalNo, point.XValue); };
    const auto baseX = [&](const TXYPoint &point) { return GetUsedBaseXValue(point); };

    // The fills start one pixel below the top line and end before the bottom line, so the frame
    // painted earlier stays visible.
    TBandFills fills(Canvas, GetClipRectInLocalCoordinates(), BandRect.Top + 1, BandRect.Bottom,
                     LevelColor[static_cast<size_t>(Level - 1)]);
    // The delimiters move forward with the points: the first after the first visible point.
    const double firstX = baseX(*points[static_cast<size_t>(First)]);
    // The binary search needs the delimiters sorted by their base X value.
    auto delimiter = std::upper_bound(delimiters.begin(), delimiters.end(), firstX,
                                      [&](double value, const auto &d) { return value < baseX(*d); });
    for (int32_t i = First; i <= Last; ++i) {
        const TXYPoint &point = *points[static_cast<size_t>(i)];
        const int32_t left = x(point);
        // The last visible point has no successor to end its colour, so it lasts for the validity
        // width.
        int32_t right = left + Width;
        if (i < Last) {
            const TXYPoint &next = *points[static_cast<size_t>(i) + 1];
            const double nextX = baseX(next);
            const int32_t nextPixel = x(next);
            right = nextPixel;
            // A delimiter before the next point ends the colour early, and the stretch up to that
            // point is hatched. With a point at pixel 10, a delimiter at 25 and the next point at
            // 40, the colour ends at 25 and the hatch runs from there to 40.
            if (delimiter != delimiters.end() && baseX(**delimiter) < nextX) {
                right = map.X((*delimiter)->OrdinalNo, (*delimiter)->XValue);
                // Hatching does not depend on the grade, so the first pass alone does it; a later
                // pass would paint over colours already drawn.
                if (Level == 1 && right != nextPixel)
                    fills.Hatch(right, nextPixel);
                while (delimiter != delimiters.end() && baseX(**delimiter) <= nextX)
                    ++delimiter;
            }
        }
        // Grades above 3 share the third colour, and a grade of 0 or less matches no level and
        // stays unpainted. The delimiters above are followed for every point, whatever its grade,
        // so that they stay in step.
        if (std::min(GradeOf(point), 3) == Level)
            fills.Fill(left, right + 1);
    }
}
