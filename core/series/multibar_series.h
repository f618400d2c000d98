#pragma once

#include "core/series/serie.h"

#include <vector>

// Bars stacked from several values per point, each part in a colour of its own.
class TMultibarSeries : public TSerie
{
public:
    // Bars, filled; no parts.
    explicit TMultibarSeries(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TMultibarSeries"); }
    int32_t RecordType() const override { return -30; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    int32_t GetPartCount() const { return FPartCount; }
    // Resizes the colours; new parts start black. Negative counts give no parts.
    void SetPartCount(int32_t Value);
    bool GetFullBarWidth() const { return FFullBarWidth; }
    void SetFullBarWidth(bool Value) { FFullBarWidth = Value; }
    // The series colour outside 0 .. PartCount - 1.
    TColor GetColor(int32_t index) const;
    // Ignored outside 0 .. PartCount - 1.
    void SetColor(int32_t index, TColor color);
    using TSerie::GetColor;
    using TSerie::SetColor;

    QString TrackText(double trackPosition) const override;
    // With full-width bars on a time axis, the first bar's left edge as it is painted, so an
    // automatic axis shows the whole period the bar stands for.
    double GetLeftmostDrawnX() const override;
    void ForcePaint(TCanvas &Canvas, TColor AColor) override;
    // Multi-value points -29, the parts group 2039 and item 2040. A part count that is negative
    // or larger than its group can hold raises "Exception:Error in file".
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void AssignTo(TPersistent &Dest) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // One column per part.
    int32_t DoGetNoOfColumnsForSeries(bool) const override { return FPartCount; }
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;

private:
    void ReadParts(TVeltReader &VeltReader);
    // The left pixel of the full-width bar of point Index at x.
    int32_t PreviousBarX(int32_t Index, int32_t x) const;
    void PaintStack(TCanvas &Canvas, const TXYPoint &Point, int32_t Left, int32_t Right, TColor AColor) const;

    std::vector<TColor> fColors;
    bool FFullBarWidth = false;
    int32_t FPartCount = 0;
};
