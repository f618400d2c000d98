/*
 * Paints each point's spread as whiskers on top of what TSerie paints, and stores and tabulates
 * that spread. The two flags FShowSD and FShowSEM steer all of it: which whiskers are drawn, what
 * items 37 and 38 hold, and which field column 2 reads and writes. Painting can show both spreads
 * at once, but the table has one column for them, where the standard error wins. A point that is
 * not a TStdDevPoint gets no whiskers, and its cells are left to the base class.
 */
#include "core/series/std_sem_serie.h"

#include "core/datasets/qyv_data_set.h"
#include "core/drawing/drawing_routines.h"
#include "core/points/plottable_point.h"
#include "core/points/std_dev_point.h"
#include "core/series/serie_kind_helpers.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"

TStdSEMSerie::TStdSEMSerie(TQyvDataSet *ADataSet) : TSerie(ADataSet) {}

std::unique_ptr<TSerieObject> TStdSEMSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TStdSEMSerie>(ADataSet);
}

void TStdSEMSerie::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    TSerie::ForcePaint(Canvas, AColor);
    if (!FShowSD && !FShowSEM)
        return;
    // An empty range to start with, so the loop below would do nothing if it were left unfilled.
    int32_t first = 0, last = -1;
    if (GetUseYAxis() == nullptr || !VisibleRange(first, last))
        return;
    // The pen is set again here, so the whiskers do not depend on what the base painting left in
    // it.
    Canvas.Pen().Color = AColor;
    Canvas.Pen().Width = UsedLineWidth();
    const TQyvDataSet &dataSet = *GetDataSet();
    for (int32_t i = first; i <= last; ++i) {
        const auto *point = dynamic_cast<const TStdDevPoint *>(dataSet.Get(i));
        if (point == nullptr || !IsPlottable(*point))
            continue;
        int32_t x = 0, y = 0;
        ValuesToXY(point->OrdinalNo, point->XValue, point->YValue, x, y);
        // The point itself decides: with its centre outside the clip rectangle it gets no whisker,
        // even if one would reach inside.
        if (!GetClipRectInLocalCoordinates().Contains({x, y}))
            continue;
        // The standard deviation comes first, so the standard error is drawn over it. With
        // deviations 4 and 2 around Y = 10 the caps lie at 14 and 6, then at 12 and 8.
        for (const auto &[shown, deviation] :
             {std::pair{FShowSD, point->StandardDev}, std::pair{FShowSEM, point->StandardErrorOfTheMean}})
        {
            if (!shown || deviation <= 0)
                continue;
            DrawWhisker(Canvas, *point, x, y, deviation, -1);
            DrawWhisker(Canvas, *point, x, y, deviation, 1);
        }
    }
}

void TStdSEMSerie::DrawWhisker(TCanvas &Canvas, const TXYPoint &Point, int32_t x, int32_t y, double Deviation,
                               int32_t Direction) const
{
    // Pixels grow downwards: the upper whisker (Direction -1) reaches Y + Deviation.
    int32_t endX = 0, endY = 0;
    // Y = 10 with Deviation 2 ends at 12 for Direction -1 and at 8 for Direction 1.
    ValuesToXY(Point.OrdinalNo, Point.XValue, Point.YValue - Direction * Deviation, endX, endY);
    const TRect &clip = GetClipRectInLocalCoordinates();
    // Half the width of the cap, in whole pixels: a point size of 5 gives 15 / 2 = 7, so the cap
    // runs from x - 7 to x + 7.
    const int32_t cap = 3 * GetPointSize() / 2;
    DrawClippedLine(Canvas, x, y + Direction * GetPointSize(), x, endY, clip, 0, 0);
    DrawClippedLine(Canvas, x - cap, endY, x + cap, endY, clip, 0, 0);
}

void TStdSEMSerie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 21:
        AppendPointFromGroup<TStdDevPoint>(*this, VeltReader);
        break;
    case 37:
        FShowSEM = VeltReader.ReadBoolean();
        break;
    case 38:
        FShowSD = VeltReader.ReadBoolean();
        break;
    default:
        TSerie::ReadItemFromStream(id, VeltReader);
    }
}

void TStdSEMSerie::AssignTo(TPersistent &Dest) const
{
    TSerie::AssignTo(Dest);
    // A destination of another kind takes just what the base class copies.
    if (auto *series = dynamic_cast<TStdSEMSerie *>(&Dest)) {
        series->FShowSD = FShowSD;
        series->FShowSEM = FShowSEM;
    }
}

void TStdSEMSerie::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TSerie::DoSaveToStream(VeltWriter);
    // Both flags are written even when false, because a new TStdSEMSerie starts with the standard
    // error on. A TMeanSerie inherits this and the record type, so it reads back without whiskers.
    VeltWriter.WriteBoolean(37, FShowSEM);
    VeltWriter.WriteBoolean(38, FShowSD);
}

std::unique_ptr<TXYPoint> TStdSEMSerie::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return NewPointOfKind<TStdDevPoint>(XValue, YValue, OrdinalValue);
}

QString TStdSEMSerie::DoGetCellCaption(int32_t columnNo) const
{
    switch (columnNo) {
    case 2:
        // With both flags set this is "SEM", with neither "SD". DoGetCellValue and DoSetCellValue
        // must choose alike, or the caption would name a different field from the one shown or
        // edited.
        return FShowSEM ? QStringLiteral("SEM") : QStringLiteral("SD");
    case 3:
        return QStringLiteral("n");
    default:
        return TSerie::DoGetCellCaption(columnNo);
    }
}

TSerieObjectCellValueDataType TStdSEMSerie::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                           double &doubleRes) const
{
    const auto *point = dynamic_cast<const TStdDevPoint *>(&aPoint);
    if (point == nullptr || (columnNo != 2 && columnNo != 3))
        return TSerie::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    if (columnNo == 2)
        doubleRes = FShowSEM ? point->StandardErrorOfTheMean : point->StandardDev;
    else
        doubleRes = point->n;
    return cvtDouble;
}

void TStdSEMSerie::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                  double newDoubleValue)
{
    auto *point = dynamic_cast<TStdDevPoint *>(&aPoint);
    if (point == nullptr || (columnNo != 2 && columnNo != 3)) {
        TSerie::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
        return;
    }
    // The count is a whole number: 2.6 is stored as 3. No edit here recalculates the other two
    // fields, so a new count leaves both spreads as they were.
    if (columnNo == 3)
        point->n = ClampToInt32(Round(newDoubleValue));
    else if (FShowSEM)
        point->StandardErrorOfTheMean = newDoubleValue;
    else
        point->StandardDev = newDoubleValue;
}

TMeanSerie::TMeanSerie(TQyvDataSet *ADataSet) : TStdSEMSerie(ADataSet)
{
    // The base class starts with the standard error shown, so it has to be switched off here.
    SetShowSEM(false);
    SetShowSD(false);
}

std::unique_ptr<TSerieObject> TMeanSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TMeanSerie>(ADataSet);
}
