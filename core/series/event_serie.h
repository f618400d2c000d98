#pragma once

#include "core/series/no_y_axis_series.h"

class TEventPoint;

// Events (a time and a text) in a band of the plot.
class TEventSerie : public TNoYAxisSeries
{
public:
    // Automatic points.
    explicit TEventSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TEventSerie"); }
    int32_t RecordType() const override { return 10; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // Copied by assignment, not stored.
    bool GetDrawVerticalLines() const { return FDrawVerticalLines; }
    void SetDrawVerticalLines(bool Value) { FDrawVerticalLines = Value; }

    QString TrackText(double trackPosition) const override;
    // Event groups 26 and the ungrouped event items 15 of older files.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void AssignTo(TPersistent &Dest) const override;
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // One text column.
    int32_t DoGetNoOfColumnsForSeries(bool) const override { return 1; }
    TSerieObjectCellValueDataType DoGetCellValueType(int32_t) const override { return cvtString; }
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;

private:
    void ReadEventGroup(TVeltReader &VeltReader);
    void ReadLegacyEvent(TVeltReader &VeltReader);
    void AppendEvent(std::unique_ptr<TEventPoint> Point, const QString &Text);

    bool FDrawVerticalLines = false;
};
