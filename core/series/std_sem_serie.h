#pragma once

#include "core/series/serie.h"

// Means with their standard deviation and standard error drawn as whiskers.
class TStdSEMSerie : public TSerie
{
public:
    // Shows the standard error, not the deviation.
    explicit TStdSEMSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TStdSEMSerie"); }
    int32_t RecordType() const override { return 63; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    bool GetShowSD() const { return FShowSD; }
    void SetShowSD(bool Value) { FShowSD = Value; }
    bool GetShowSEM() const { return FShowSEM; }
    void SetShowSEM(bool Value) { FShowSEM = Value; }

    void ForcePaint(TCanvas &Canvas, TColor AColor) override;
    // Items 37 and 38 and standard-deviation point groups 21.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void AssignTo(TPersistent &Dest) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // Column 2 the spread shown, column 3 the count.
    int32_t DoGetNoOfColumnsForSeries(bool showDetails) const override { return showDetails ? 3 : 1; }
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;

private:
    // A whisker from the marker's edge at y + Direction × PointSize to Y + Direction × Deviation,
    // with a cap.
    void DrawWhisker(TCanvas &Canvas, const TXYPoint &Point, int32_t x, int32_t y, double Deviation,
                     int32_t Direction) const;

    bool FShowSD = false;
    bool FShowSEM = true;
};

// A mean series: no whiskers and one table column; stored as a TStdSEMSerie.
class TMeanSerie : public TStdSEMSerie
{
public:
    explicit TMeanSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TMeanSerie"); }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

protected:
    int32_t DoGetNoOfColumnsForSeries(bool) const override { return 1; }
};
