#pragma once

#include "core/series/no_y_axis_series.h"

#include <array>

// The band of an adverse event: at each time the colour of its grade (1 yellow, 2 orange, 3 and
// more red), nothing for grade 0, hatched grey where the grades have run out of validity. Stored
// as record 81 with its points as groups 87.
class TAdverseEventSeries : public TNoYAxisSeries
{
public:
    // A new empty adverse-event data set for nullptr; any other kind of data set raises
    // "Exception: Not a TAdverseEventDataSet!" and stays with the caller.
    explicit TAdverseEventSeries(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TAdverseEventSeries"); }
    int32_t RecordType() const override { return 81; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // The colours of grades 1, 2 and 3 (and above).
    std::array<TColor, 3> LevelColor;

    // Point groups 87; the rest as every series.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    void ForcePaint(TCanvas &Canvas, TColor AColor) override;
    // The base information, then "Avoidable Factor:" and the definition.
    QString SeriesInformation(bool RichText) const override;
    // "Grade %d" of the point left of the track position.
    QString TrackText(double trackPosition) const override;

protected:
    // An edit of Y sets the grade from it again.
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;

private:
    // The frame around the band's stretch with data; Width as for PaintLevel.
    void PaintFrame(TCanvas &Canvas, TColor AColor, int32_t Width) const;
    // The points of one grade level in its colour, from First to Last; the pass for level 1 also
    // hatches where the grades have run out. Width is the pixel width of the validity limit + 1.
    void PaintLevel(TCanvas &Canvas, int32_t Level, int32_t First, int32_t Last, int32_t Width) const;
};
