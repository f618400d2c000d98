/*
 * Extends the common series with sample details that show as extra table columns. Reading and
 * DoCreateNewPoint must yield the same point kind, because the cell methods reach the details
 * through a cast. Caption, type, getter and setter share one column numbering and have to change
 * together.
 */
#pragma once

#include "core/series/serie.h"

// Samples of the bedside analyzer, with vial, attempt and result state.
class TPlexaDataSeries : public TSerie
{
public:
    explicit TPlexaDataSeries(TQyvDataSet *ADataSet) : TSerie(ADataSet) {}
    QString ClassName() const override { return QStringLiteral("TPlexaDataSeries"); }
    // The series record has this number; its points come as items 165 inside it.
    int32_t RecordType() const override { return 166; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // Bedside-analyzer point groups 165.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // Columns 2 to 4: vial, attempt, result state.
    int32_t DoGetNoOfColumnsForSeries(bool showDetails) const override { return showDetails ? 4 : 1; }
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValueType(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;
};
