#pragma once

#include "care/category_series/abstract_category_series.h"

#include <memory>

class TCategorization;
class TCategoryDataSet;

// The entries of one categorization in a band, one text row and one table column per set.
class TCategorySeries : public TAbstractCategorySeries
{
public:
    // nullptr makes a new category data set; a data set of another kind raises
    // "ADataSet has to be TCategoryDataSet! Error code: ais831naq823".
    explicit TCategorySeries(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TCategorySeries"); }
    int32_t RecordType() const override { return -13; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;
    bool IsOrthogonalSeries() const override { return false; }

    TCategoryDataSet &GetCategoryDataSet() const;
    // The data set's categorization.
    TCategorization *GetCategory() const;
    // Stores a pooled categorization in the data set and makes it every point's.
    void SetCategory(TCategorization *Value);
    // The same for a categorization not pooled yet, which the data set holds until it pools it.
    void AdoptCategory(std::unique_ptr<TCategorization> Value);

    // The categorization's number of sets, 1 without one.
    int32_t TextRows() const override;
    // Occurrence groups 2043, which take the categorization read before them.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // A categorization read from a nested fold is pooled and becomes the data set's; the
    // points read before it keep theirs.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    // The categorization's fold first, so that the points read back with it.
    void QuickSaveToStream(TVeltWriter &VeltWriter) override;

protected:
    int32_t DoGetNoOfColumnsForSeries(bool) const override { return TextRows(); }
    // Column n of an occurrence: the text of its picks in set n.
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;
    // An empty entry of the categorization; the values given are not applied.
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;

    // Entries of older files carry no selections to draw with.
    bool DrawsPoints(int32_t First) const override;
    void PaintSymbols(TCanvas &Canvas, const TXYPoint &Point, int32_t x, TColor AColor) override;
};
