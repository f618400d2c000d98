#pragma once

#include "care/occurrences/care_event_occurrence_point.h"
#include "core/series/no_y_axis_series.h"

// A band of care-event entries: each entry a marker at its time with the symbols of what was
// picked to the right of it, one row per set. Every table column is text, and category cells
// are not edited. Also reads the point groups of older files.
// What a category series made over a data set of another kind raises.
constexpr const char *kWrongCategoryDataSet = "ADataSet has to be TCategoryDataSet! Error code: ais831naq823";

class TAbstractCategorySeries : public TNoYAxisSeries, public ICareEventSeriesOwner
{
public:
    using TNoYAxisSeries::TNoYAxisSeries;
    QString ClassName() const override { return QStringLiteral("TAbstractCategorySeries"); }

    // Groups 2015, 2016 and 2017 of older files, each appended as read.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // An occurrence point is appended; anything else is not kept.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    // In "Arial" 10: the band frame around the data, then every point of the visible range
    // widened by one point on each side, with a marker and its symbols.
    void ForcePaint(TCanvas &Canvas, TColor AColor) override;

protected:
    // Column 1 shows the caption, the others nothing.
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValueType(int32_t) const override { return cvtString; }
    void DoSetCellValue(TXYPoint &, int32_t, const QString &, double) override {}
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double, double, int32_t) const override { return nullptr; }

    // Whether the points of the visible range starting at First get markers and symbols.
    virtual bool DrawsPoints(int32_t) const { return true; }
    // Prepares what every point's symbols share in this paint.
    virtual void BeginSymbols() {}
    // The symbols of one point whose marker stands at x.
    virtual void PaintSymbols(TCanvas &Canvas, const TXYPoint &Point, int32_t x, TColor AColor) = 0;

private:
    // The index range to draw; false when nothing is to be drawn.
    bool PaintRange(int32_t &First, int32_t &Last) const;
    void DrawBandFrame(TCanvas &Canvas, TColor AColor) const;
    void DrawMarker(TCanvas &Canvas, int32_t x, TColor AColor) const;
};
