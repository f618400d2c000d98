// Adding and editing points with the mouse: a press in the plot area picks the point to edit (or
// none, for a new one), an XOR rubber band joins the pointer to the neighbouring points while the
// button is down, and the release stores the point.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/clip_scope.h"
#include "plot/control/axis_snapping.h"

#include <QCoreApplication>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

// The exact type is compared, so a class derived from TSerie is refused where a dynamic_cast would
// let it through. The null test comes first because typeid on a dereferenced null pointer throws.
// AddingTarget relies on this match for its static_cast.
bool IsPlainTimeSerie(const TSerieObject *Serie) { return Serie && typeid(*Serie) == typeid(TSerie); }

TPoint PixelOfPoint(const TSerieObject &Serie, const TXYPoint &Point)
{
    int32_t x = 0;
    int32_t y = 0;
    Serie.ValuesToXY(Point.OrdinalNo, Point.XValue, Point.YValue, x, y);
    return {x, y};
}

// V snapped on Axis; a degenerate axis leaves it as it is.
double SnappedOrAsIs(const TAxis &Axis, double V)
{
    try {
        return SnapOnAxis(Axis, V, false);
    } catch (const Exception &) {
        return V;
    }
}

void TellPointGone()
{
    UIServices().ShowMessage(QCoreApplication::translate("TQyvObjectPlot",
                                                         "The point is no longer in the series: it was read again "
                                                         "from its file meanwhile. Nothing was changed."),
                             mtWarning);
}

} // namespace

// Only the front of the active list is considered; if it is not a plain TSerie, the first plain
// one in the plot's own order is taken, even when another active series further back would fit.
// Null means the plot has no series that can take points, and the press then starts nothing.
TSerie *TQyvObjectPlot::AddingTarget() const
{
    if (!FActiveSeriesList.empty() && IsPlainTimeSerie(FActiveSeriesList.front()))
        return static_cast<TSerie *>(FActiveSeriesList.front());
    for (TSerieObject *serie : FSeries.Items())
        if (IsPlainTimeSerie(serie))
            return static_cast<TSerie *>(serie);
    return nullptr;
}

void TQyvObjectPlot::StartAddingPoint(TPoint P)
{
    AddingPointsGraphicallySeries = AddingTarget();
    FAddingPointsGraphicallyEditingPoint = nullptr;
    FAddingPointsGraphicallyEditingWhere.reset();
    if (!AddingPointsGraphicallySeries)
        return;
    FAddingPointsGraphicallyInitiated = true;
    FScrollSequenceActive = true;
    THitPosition position = hpNoHit;
    // A hit on something that is not a TXYPoint becomes null here, just like no hit at all, and
    // null means that the release adds a new point.
    FAddingPointsGraphicallyEditingPoint =
        dynamic_cast<TXYPoint *>(AddingPointsGraphicallySeries->HitTest(P, position));
    FAddingPointsGraphicallyEditingWhere.reset();
    // The press is remembered twice. The raw pointer is only compared with the data set's points
    // while the band is drawn; the whereabouts let FinishAddingPoint find the point again if the
    // series was reloaded during the drag.
    if (FAddingPointsGraphicallyEditingPoint)
        FAddingPointsGraphicallyEditingWhere =
            TPointWhereabouts::Of(*AddingPointsGraphicallySeries->GetDataSet(), *FAddingPointsGraphicallyEditingPoint);
}

// Drawing is done in XOR mode, so a second call with the same position takes the band away again.
// That holds only while the data, the scales and the edited point are the same as at the first
// call, so anything that changes them has to erase the band first.
void TQyvObjectPlot::DrawRubberBand(int32_t X, int32_t Y)
{
    const TSerie &serie = *AddingPointsGraphicallySeries;
    const TQyvDataSet &dataSet = *serie.GetDataSet();
    const int32_t count = dataSet.Count();
    const TXYPoint *edited = FAddingPointsGraphicallyEditingPoint;
    // The neighbours of the pointer; the point being edited is not one.
    int32_t before = -1;
    int32_t after = -1;
    // Without sorting, a point's index says nothing about its X, so the band runs from the last
    // point only and there is no neighbour on the right.
    if (dataSet.GetInhibitSort()) {
        before = count - 1;
        if (before >= 0 && dataSet.Get(before) == edited)
            --before;
    } else {
        // Sorted by X, so the pixels rise with the index: the first point at or right of X.
        int32_t low = 0;
        int32_t high = count;
        // Binary search for the first point whose pixel is not left of X. With points at pixels
        // 10, 20 and 30 and X = 20, low ends at 1, giving before = 0 and after = 1. If point 1 is
        // the one being edited, after moves on to 2.
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (PixelOfPoint(serie, *dataSet.Get(middle)).X < X)
                low = middle + 1;
            else
                high = middle;
        }
        before = low - 1;
        after = low;
        if (before >= 0 && dataSet.Get(before) == edited)
            --before;
        if (after < count && dataSet.Get(after) == edited)
            ++after;
        if (after >= count)
            after = -1;
    }
    TCanvas &canvas = GetCanvas();
    const TPen pen = canvas.Pen();
    // XOR with the inverted series colour shows the series colour itself on a white background,
    // since white ^ (colour ^ white) is colour. The mask keeps just the 24 colour bits.
    canvas.Pen() = TPen{(serie.GetColor() ^ clWhite) & clWhite, 1, psSolid, pmXor};
    const bool steps = serie.PlotTypesSet.Contains(ptypStep);
    {
        TClipScope clip(canvas, PlotRectangle());
        const auto join = [&](TPoint From, TPoint To) {
            canvas.MoveTo(From.X, From.Y);
            // A step series runs level at the height of the left point and then goes up or down at
            // the right one, so the preview bends the same way.
            if (steps)
                canvas.LineTo(To.X, From.Y);
            canvas.LineTo(To.X, To.Y);
        };
        if (before >= 0)
            join(PixelOfPoint(serie, *dataSet.Get(before)), TPoint{X, Y});
        if (after >= 0)
            join(TPoint{X, Y}, PixelOfPoint(serie, *dataSet.Get(after)));
    }
    canvas.Pen() = pen;
    ShowOverlay(PlotRectangle());
}

// The old band has to go before the last position is overwritten, because EraseRubberBand redraws
// it from exactly that position.
void TQyvObjectPlot::MoveRubberBand(int32_t X, int32_t Y)
{
    if (!AddingPointsGraphicallySeries)
        return;
    EraseRubberBand();
    DrawRubberBand(X, Y);
    AddingPointsGraphicallyLastX = X;
    AddingPointsGraphicallyLastY = Y;
    AddingPointsGraphicallyLineIsVisble = true;
}

void TQyvObjectPlot::EraseRubberBand()
{
    // The visible flag keeps a second erase harmless; without it the XOR would draw the band anew
    // instead of removing it.
    if (!AddingPointsGraphicallyLineIsVisble || !AddingPointsGraphicallySeries)
        return;
    DrawRubberBand(AddingPointsGraphicallyLastX, AddingPointsGraphicallyLastY);
    AddingPointsGraphicallyLineIsVisble = false;
}

void TQyvObjectPlot::FinishAddingPoint(TPoint P)
{
    // This must come before the edited point is cleared below: DrawRubberBand skips that point
    // when it looks for neighbours, and with null it could join other points and leave the old
    // band on screen.
    EraseRubberBand();
    TSerie *serie = AddingPointsGraphicallySeries;
    // Taking the record out here leaves the edit state empty on every early return below.
    const std::optional<TPointWhereabouts> edited = std::exchange(FAddingPointsGraphicallyEditingWhere, std::nullopt);
    FAddingPointsGraphicallyInitiated = false;
    FAddingPointsGraphicallyEditingPoint = nullptr;
    if (!serie || !FSeries.Contains(serie) || !serie->GetUseXAxis() || !serie->GetUseYAxis())
        return;
    const TAxis &xAxis = *serie->GetUseXAxis();
    const TAxis &yAxis = *serie->GetUseYAxis();
    TQyvDataSet &dataSet = *serie->GetDataSet();
    // The axis shows values with the data set's offset included while the points are stored
    // without it: a pixel reading 12 with an offset of 5 gives 7.
    double x = xAxis.GetValueFromPixel(P.X, P.Y) - dataSet.GetOffSetX();
    if (serie->GetSynchronizeState() == ssSynchronized ||
        (xAxis.GetAxisFormat() == sacElapsedTime && dataSet.GetSupportedAxisFormats_X().Contains(sac1900DateTime)))
        x += serie->GetSyncPoint();
    x = SnappedOrAsIs(xAxis, x);
    double y = SnappedOrAsIs(yAxis, yAxis.GetValueFromPixel(P.X, P.Y) - dataSet.GetOffSetY());

    // Known by what it was at the press: the series may have been read again during the drag, and
    // again while the handler asks the person.
    TXYPoint *point = edited ? edited->FindIn(dataSet) : nullptr;
    if (edited && !point)
        return TellPointGone();
    const bool editing = point != nullptr;
    bool add = true;
    if (OnAddingPointsGraphically)
        OnAddingPointsGraphically(serie, point, x, y, add, editing, P.X, P.Y);
    // A point the handler made for a new one is the plot's now, stored or not.
    std::unique_ptr<TXYPoint> given(!editing ? point : nullptr);
    // Checked again because the handler can run code that removes the series. A point it supplied
    // for a new one is freed by given on this return.
    if (!add || !FSeries.Contains(serie))
        return;
    if (edited) {
        point = edited->FindIn(dataSet);
        if (!point)
            return TellPointGone();
    }
    const bool ordinal = serie->GetUsedPlotFormat() == sacOrdinal;
    if (editing && point) {
        // A copy taken before any change, so that OnPointEdited can be handed the old and the new
        // state. It lives only until the end of this branch.
        std::unique_ptr<TXYPoint> before = point->Create(0, 0);
        before->Assign(*point);
        dataSet.OwnPoints();
        if (ordinal)
            point->OrdinalNo = SafeRound(x);
        else
            point->XValue = x;
        point->YValue = y;
        if (OnPointEdited)
            OnPointEdited(this, serie, before.get(), point, peaEditing, false);
        dataSet.DoDataSetChanged(this, dsnPointEdited, point);
        // The new X may have moved the point past a neighbour, and the binary search in
        // DrawRubberBand depends on the order.
        dataSet.DoQuickSort();
        dataSet.SetHasChanged(true);
    } else {
        std::unique_ptr<TXYPoint> added = given ? std::move(given) : serie->CreateNewPoint(x, y, SafeRound(x));
        // A reduced data set may drop the point at once; nothing is reported then.
        const TXYPoint *stored = dataSet.AddPoint(std::move(added));
        // A new point has no earlier state, so the stored point is passed as both the old and the
        // new one.
        if (stored && OnPointEdited)
            OnPointEdited(this, serie, stored, stored, peaAdding, false);
    }
    dataSet.UpdateDataInformation(nullptr, nullptr);
    serie->GetUseXAxis()->ChangeScaleAccordingToTheAutomaticScaleSettings();
    serie->GetUseYAxis()->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Invalidate();
}
