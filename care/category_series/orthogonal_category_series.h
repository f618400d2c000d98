#pragma once

#include "care/category_series/abstract_category_series.h"

#include <memory>
#include <vector>

class TCareEventSet;
class TCategorization;
class TCategoryDataSet_Orthogonal;

// The entries of several categorizations in which one care event of a set they share was
// picked; its rows are as many as the largest categorization has sets, so that the rows of
// different categorizations line up.
class TOrthogonalCategorySeries : public TAbstractCategorySeries
{
public:
    // nullptr makes a new orthogonal data set; a data set of another kind raises
    // "ADataSet has to be TCategoryDataSet! Error code: ais831naq823".
    explicit TOrthogonalCategorySeries(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TOrthogonalCategorySeries"); }
    int32_t RecordType() const override { return -37; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;
    bool IsOrthogonalSeries() const override { return true; }

    TCategoryDataSet_Orthogonal &GetOrthogonalDataSet() const;
    // Kept in the data set.
    TCareEventSet *GetCareEventSet() const;
    void SetCareEventSet(TCareEventSet *Value);
    const std::vector<TCategorization *> &GetCategorizations_ObjectList() const;
    TCategorization *GetCategorization(int32_t index) const;
    int32_t GetSelectedIndex() const;
    void SetSelectedIndex(int32_t Value);

    // The largest number of sets among the categorizations.
    int32_t TextRows() const override;
    // Occurrence groups 2056; one naming its categorization by item 2057 gets that entry of the
    // list, and an index outside the list is a damaged file.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // A set read from a nested fold is pooled and becomes the grouping set; a categorization is
    // pooled and appended to the list.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    // The grouping set's fold and every categorization's fold, then the ordinary quick save.
    void QuickSaveToStream(TVeltWriter &VeltWriter) override;

protected:
    int32_t DoGetNoOfColumnsForSeries(bool) const override { return TextRows(); }
    // The grouping set's column names the point's categorization; the other sets show the
    // picked care event with the set's name.
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                 double &doubleRes) const override;

    void BeginSymbols() override;
    void PaintSymbols(TCanvas &Canvas, const TXYPoint &Point, int32_t x, TColor AColor) override;

private:
    // The text of set setNo for a point of categorization.
    QString SetCellText(const TCareEventOccurrencePoint &occurrence, const TCategorization &categorization,
                        int32_t setNo) const;

    // The height of one row in the paint under way.
    int32_t FRowHeight = 0;
};
