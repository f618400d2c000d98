#pragma once

#include "core/series/serie_object.h"

#include <memory>
#include <vector>

class THelpLine;

// The ordinary value-versus-time series: lines, steps, bars, filled areas, moving average, mean
// line, display as percent of the data set's index value, and regression help lines.
class TSerie : public TSerieObject
{
public:
    explicit TSerie(TQyvDataSet *ADataSet);
    ~TSerie() override;

    QString ClassName() const override { return QStringLiteral("TSerie"); }
    int32_t RecordType() const override { return 4; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // The help lines, owned; removing one frees it.
    const std::vector<std::unique_ptr<THelpLine>> &GetHelpLines() const { return FHelpLines; }
    THelpLine &AddHelpLine(std::unique_ptr<THelpLine> ALine);
    void RemoveHelpLine(const THelpLine *ALine);

    // Pixels; 0 takes the process-wide series line width.
    int32_t GetLineWidth() const { return FLineWidth; }
    void SetLineWidth(int32_t Value) { FLineWidth = Value; }
    int32_t GetMovingAverage() const { return FMovingAverage; }
    void SetMovingAverage(int32_t Value) { FMovingAverage = Value; }
    bool GetUseIndex100() const { return FUseIndex100; }
    // Announces the change to the data set's subscribers.
    void SetUseIndex100(bool Value);

    double FilterYValueToPresentView(const TXYPoint &AXYPoint) const override;
    void SetYFromPresentView(TXYPoint &AXYPoint, double PresentViewY) const override;
    // Final: the lines are painted through the same mapping without a call per point.
    void ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const final;
    QString TrackText(double trackPosition) const override;

    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    void ForcePaint(TCanvas &Canvas, TColor AColor) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void AssignTo(TPersistent &Dest) const override;

    bool DoCalcAUCInHours(double XIntervalStart, double XIntervalStop, double &AUC) const override;
    QString DoGetCellCaption(int32_t columnNo) const override;
    double DoGetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    double GetMaxYValue() const override;
    double GetMinYValue() const override;
    // Under index 100 the extremes are shown as drawn.
    double InformationYValue(double PresentViewY) const override;

    // The pen width lines are drawn with.
    int32_t UsedLineWidth() const;

private:
    // Whether markers count as drawn, so that lines stop short of them.
    bool MarkersCountAsDrawn(int32_t First, int32_t Last) const;
    void PaintBars(TCanvas &Canvas, int32_t First, int32_t Last, int32_t Gap) const;
    void PaintLines(TCanvas &Canvas, int32_t First, int32_t Last, int32_t Gap) const;
    void PaintMovingAverage(TCanvas &Canvas) const;
    void PaintMeanLine(TCanvas &Canvas) const;
    void PaintIndexPoints(TCanvas &Canvas) const;
    void PaintHelpLines(TCanvas &Canvas) const;
    // Fills between the segment A-B and the pixel row ZeroY of the value 0.
    void FillUnderSegment(TCanvas &Canvas, TPoint A, TPoint B, int32_t ZeroY) const;
    bool HitsLines(const TRect &Area) const;
    // Y in present view scaled to percent of the index value.
    double ToIndexPercent(double Value) const;

    std::vector<std::unique_ptr<THelpLine>> FHelpLines;
    int32_t FLineWidth = 0;
    int32_t FMovingAverage = 10;
    bool FUseIndex100 = false;
};
