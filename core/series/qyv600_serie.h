/*
 * Extends the common series with one detail, the vial number, shown as a second table column. The
 * point kind made while reading and by DoCreateNewPoint has to be the one the cell methods cast
 * to. A new column would need the column count, caption, type, getter and setter changed together.
 */
#pragma once

#include "core/series/serie.h"

// Samples of the zivazazaravaz analyzer, with their vial numbers.
class TQyv600Serie : public TSerie
{
public:
    explicit TQyv600Serie(TQyvDataSet *ADataSet) : TSerie(ADataSet) {}
    QString ClassName() const override { return QStringLiteral("TQyv600Serie"); }
    // The series record has this number; its points come as items 27 inside it.
    int32_t RecordType() const override { return 65; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // Analyzer point groups 27.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // Column 2 is the vial number.
    int32_t DoGetNoOfColumnsForSeries(bool showDetails) const override { return showDetails ? 2 : 1; }
    QString DoGetCellCaption(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValueType(int32_t columnNo) const override;
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                        double newDoubleValue) override;
};
