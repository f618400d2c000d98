#pragma once

#include "core/series/serie.h"

// One parameter against another: points are value pairs taken at the same time, optionally with
// the calculation's straight line.
class TYYSerie : public TSerie
{
public:
    // nullptr makes a new Y-versus-Y data set; any other kind raises "Exception:Not a TYYDataSet!".
    explicit TYYSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TYYSerie"); }
    int32_t RecordType() const override { return 61; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // Neither is copied or stored.
    bool GetShowTrendLine() const { return FShowTrendLine; }
    void SetShowTrendLine(bool Value) { FShowTrendLine = Value; }
    bool GetShowTrendLineEquation() const { return FShowTrendLineEquation; }
    void SetShowTrendLineEquation(bool Value) { FShowTrendLineEquation = Value; }

    void ForcePaint(TCanvas &Canvas, TColor AColor) override;
    // The calculation's straight line and how well it fits, as the marked-area text shows it:
    // "Y = a0 + a1*X (R² = r) " with 4 significant digits.
    QString RegressionText() const;
    // The base lines, then the line's slope, intercept and coefficient of determination.
    QString SeriesInformation(bool RichText) const override;
    // Y-versus-Y point groups 24.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    bool DoCalcAUCInHours(double, double, double &) const override { return false; }
    // Points come from calculations only.
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double, double, int32_t) const override { return nullptr; }

    // Column 2 is the time of the pair.
    int32_t DoGetNoOfColumnsForSeries(bool showDetails) const override { return showDetails ? 2 : 1; }
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValueType(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;

private:
    // The time of a pair as the calculation's X base shows it.
    QString XValueText(double DateTime) const;

    bool FShowTrendLine = false;
    bool FShowTrendLineEquation = false;
};
