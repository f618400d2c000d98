/*
 * Draws care entries as a framed band and puts stored or attached points into the data set.
 * ForcePaint asks PaintRange which indexes to draw, frames the data, calls BeginSymbols once and
 * then, for each point in the range, DrawMarker followed by the subclass's PaintSymbols. These
 * steps share the canvas pen and brush, so what one leaves set is what the next starts with.
 */
#include "care/category_series/abstract_category_series.h"

#include "care/category_series/obsolete_category_points.h"
#include "core/datasets/qyv_data_set.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <algorithm>

namespace {

constexpr TColor kBandFrameColor = 0xC0C0C0;
constexpr int32_t kFrameMargin = 5;
constexpr int32_t kMarkerHalf = 3;

} // namespace

void TAbstractCategorySeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    TQyvDataSet &dataSet = *GetDataSet();
    switch (id) {
    case 2015: {
        auto point = std::make_unique<TCareEventPointObsolete>();
        point->ReadGroupFromStream(VeltReader);
        dataSet.AppendPoint(std::move(point));
        break;
    }
    case 2016: {
        auto point = std::make_unique<TCompositeCareEventPointObsolete>();
        point->ReadGroupFromStream(VeltReader);
        dataSet.AppendPoint(std::move(point));
        break;
    }
    case 2017: {
        auto point = std::make_unique<TCustomCategoryPointObsolete>();
        // The return value decides whether the point is kept; on false the unique pointer frees it
        // and the data set stays unchanged.
        if (point->ReadGroupWithText(VeltReader))
            dataSet.AppendPoint(std::move(point));
        break;
    }
    default:
        TNoYAxisSeries::ReadItemFromStream(id, VeltReader);
    }
}

void TAbstractCategorySeries::AttachObject(std::unique_ptr<TObject> aObject)
{
    // Ownership moves only after the cast succeeds. An object of another type is freed with
    // aObject, and null is ignored.
    if (auto *point = dynamic_cast<TCareEventOccurrencePoint *>(aObject.get())) {
        aObject.release();
        GetDataSet()->AppendPoint(std::unique_ptr<TXYPoint>(point));
    }
}

QString TAbstractCategorySeries::DoGetCellCaption(int32_t columnNo) const
{
    return columnNo == 1 ? GetCaption() : QString();
}

bool TAbstractCategorySeries::PaintRange(int32_t &First, int32_t &Last) const
{
    if (!VisibleRange(First, Last))
        return false;
    // With the whole view after the data the widened range holds the first point; the last
    // one is the point whose symbols may reach into the view.
    const TQyvDataSet &dataSet = *GetDataSet();
    const TAxis &axis = *GetUseXAxis();
    const int32_t last = dataSet.Count() - 1;
    // With five points and a range of 0 to 0, last is 4; if that point lies before the axis start,
    // the range becomes 4 to 4. A single point needs no switch, as index 0 is already the last.
    if (First == 0 && Last == 0 && last > 0 && FilterXValueToPresentView(*dataSet.Get(last)) < axis.GetStartValue())
        First = Last = last;
    return true;
}

void TAbstractCategorySeries::DrawBandFrame(TCanvas &Canvas, TColor AColor) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    const TSeriePixelMap map(*this, false);
    const TXYPoint &first = *dataSet.Get(0);
    const TXYPoint &last = *dataSet.Get(dataSet.Count() - 1);
    // Either end may map further left, so min and max order them. Ends at 100 and 300 give a frame
    // from 95 to 305, then cut to the band. The data set must not be empty, which ForcePaint
    // checks first.
    const int32_t left = std::min(map.X(first.OrdinalNo, first.XValue), map.X(last.OrdinalNo, last.XValue));
    const int32_t right = std::max(map.X(first.OrdinalNo, first.XValue), map.X(last.OrdinalNo, last.XValue));
    TRect frame{left - kFrameMargin, BandRect.Top, right + kFrameMargin, BandRect.Bottom};
    IntersectRect(frame, frame, BandRect);
    // A frame is drawn with the brush, which the band painted before may have left clear.
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = kBandFrameColor;
    if (!frame.IsEmpty())
        Canvas.FrameRect(frame);
    Canvas.Brush().Color = AColor;
}

void TAbstractCategorySeries::DrawMarker(TCanvas &Canvas, int32_t x, TColor AColor) const
{
    Canvas.Pen().Color = AColor;
    Canvas.Brush().Style = bsClear;
    // A band from 10 to 30 gives a mid of 20: at x 50 the box spans 47 to 53 and 17 to 23, and the
    // stem runs from 24 down to 30.
    const int32_t mid = (BandRect.Top + BandRect.Bottom) / 2;
    Canvas.RoundRect(x - kMarkerHalf, mid - kMarkerHalf, x + kMarkerHalf, mid + kMarkerHalf, 9, 9);
    Canvas.MoveTo(x, mid + kMarkerHalf + 1);
    Canvas.LineTo(x, BandRect.Bottom);
}

void TAbstractCategorySeries::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    const TQyvDataSet &dataSet = *GetDataSet();
    if (dataSet.Count() == 0 || !GetUseXAxis())
        return;
    Canvas.Font().Name = QStringLiteral("Arial");
    Canvas.Font().SetSize(10);
    int32_t first = 0;
    int32_t last = -1;
    const bool anyVisible = PaintRange(first, last);
    // The frame comes before the visibility test, so it does not depend on any point being in
    // view.
    DrawBandFrame(Canvas, AColor);
    if (!anyVisible || !DrawsPoints(first))
        return;
    BeginSymbols();
    TSeriePixelMap map(*this, false);
    for (int32_t i = first; i <= last; ++i) {
        const TXYPoint &point = *dataSet.Get(i);
        const int32_t x = map.XInOrder(point.OrdinalNo, point.XValue);
        DrawMarker(Canvas, x, AColor);
        PaintSymbols(Canvas, point, x, AColor);
    }
}
