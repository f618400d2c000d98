/*
 * Shows occurrences from several categorizations in one band and one table, grouped by a care
 * event set. While reading, AttachObject pools the set and appends each categorization to the data
 * set's list; a point read later finds its categorization through its index in that list, so the
 * folds must come first and keep their order. Cells are worked out from each point's own
 * categorization. For painting, BeginSymbols fixes the row height that PaintSymbols then uses for
 * the points.
 */
#include "care/category_series/orthogonal_category_series.h"

#include "care/category_series/category_data_set_orthogonal.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_file_bounds.h"
#include "care/pool/category_pool_singleton.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie_kind_helpers.h"

#include <limits>

namespace {

// Stands in the index of a point being read until its item 2057 has been met.
constexpr int32_t kNoIndexRead = std::numeric_limits<int32_t>::min();

} // namespace

TOrthogonalCategorySeries::TOrthogonalCategorySeries(TQyvDataSet *ADataSet)
    : TAbstractCategorySeries(RequireDataSetKind<TCategoryDataSet_Orthogonal>(ADataSet, kWrongCategoryDataSet))
{
}

std::unique_ptr<TSerieObject> TOrthogonalCategorySeries::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TOrthogonalCategorySeries>(ADataSet);
}

TCategoryDataSet_Orthogonal &TOrthogonalCategorySeries::GetOrthogonalDataSet() const
{
    return static_cast<TCategoryDataSet_Orthogonal &>(*GetDataSet());
}

TCareEventSet *TOrthogonalCategorySeries::GetCareEventSet() const { return GetOrthogonalDataSet().GetCareEventSet(); }

void TOrthogonalCategorySeries::SetCareEventSet(TCareEventSet *Value) { GetOrthogonalDataSet().SetCareEventSet(Value); }

const std::vector<TCategorization *> &TOrthogonalCategorySeries::GetCategorizations_ObjectList() const
{
    return GetOrthogonalDataSet().GetCategorizations_ObjectList();
}

TCategorization *TOrthogonalCategorySeries::GetCategorization(int32_t index) const
{
    return GetOrthogonalDataSet().GetCategorization(index);
}

int32_t TOrthogonalCategorySeries::GetSelectedIndex() const { return GetOrthogonalDataSet().GetSelectedIndex(); }

void TOrthogonalCategorySeries::SetSelectedIndex(int32_t Value) { GetOrthogonalDataSet().SetSelectedIndex(Value); }

// Taken from the categorization with the most sets, so every one in the list fits the rows.
int32_t TOrthogonalCategorySeries::TextRows() const { return GetOrthogonalDataSet().GetCareEventSetCount(); }

void TOrthogonalCategorySeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id != 2056) {
        TAbstractCategorySeries::ReadItemFromStream(id, VeltReader);
        return;
    }
    auto point = std::make_unique<TCareEventOccurrencePoint_WithCategorizationIndex>();
    // Set before the group is read, so that a stored index of 0 can be told from a group that has
    // none.
    point->CategorizationIndexWithinSeries = kNoIndexRead;
    point->ReadGroupFromStream(VeltReader);
    if (point->CategorizationIndexWithinSeries == kNoIndexRead) {
        // With no index stored the point gets 0, and no categorization is looked up for it.
        point->CategorizationIndexWithinSeries = 0;
    } else {
        const TCategoryDataSet_Orthogonal &dataSet = GetOrthogonalDataSet();
        const int32_t index = point->CategorizationIndexWithinSeries;
        // Checked here, although GetCategorization checks too, so that a bad index is reported as
        // a file error and not as a list error. With 2 categorizations, 0 and 1 pass and 2 raises.
        if (index < 0 || index >= dataSet.CategorizationCount())
            RaiseCareFileError();
        point->Categorization = dataSet.GetCategorization(index);
    }
    GetDataSet()->AppendPoint(std::move(point));
}

void TOrthogonalCategorySeries::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (dynamic_cast<TCareEventSet *>(aObject.get())) {
        std::unique_ptr<TCareEventSet> read(static_cast<TCareEventSet *>(aObject.release()));
        // Storing the pool's answer lets equal sets share one object, which the address comparison
        // in SetCellText relies on.
        GetOrthogonalDataSet().SetCareEventSet(TCategoryPoolSingleton::Instance()->AddCareEventSet(std::move(read)));
    } else if (dynamic_cast<TCategorization *>(aObject.get())) {
        std::unique_ptr<TCategorization> read(static_cast<TCategorization *>(aObject.release()));
        // Appending gives the next position: the third categorization read gets index 2, the
        // number its points must carry.
        GetOrthogonalDataSet().AddCategorization(TCategoryPoolSingleton::Instance()->AddCategory(std::move(read)));
    } else {
        TAbstractCategorySeries::AttachObject(std::move(aObject));
    }
}

void TOrthogonalCategorySeries::QuickSaveToStream(TVeltWriter &VeltWriter)
{
    // Both kinds of fold go out before the base class writes its part, since points can be
    // resolved only against a filled list. The list is written front to back to keep the
    // positions.
    if (TCareEventSet *set = GetCareEventSet())
        set->SaveToStream(VeltWriter);
    for (TCategorization *categorization : GetCategorizations_ObjectList())
        if (categorization)
            categorization->SaveToStream(VeltWriter);
    TAbstractCategorySeries::QuickSaveToStream(VeltWriter);
}

QString TOrthogonalCategorySeries::SetCellText(const TCareEventOccurrencePoint &occurrence,
                                               const TCategorization &categorization, int32_t setNo) const
{
    // setNo counts from 0 and must lie within the categorization's sets; DoGetCellValue checks
    // this before calling.
    const TCareEventSet &theSet = *categorization.GetCareEventSet(setNo);
    // The grouping set's column would show the same event in every row, so it names the point's
    // categorization instead. The sets are compared by address, not by content.
    if (&theSet == GetCareEventSet())
        return categorization.GetLocalizedCategoryName();
    // An occurrence may hold fewer selections than its categorization has sets; the missing ones
    // give an empty cell.
    if (setNo >= occurrence.SelectionCount())
        return QString();
    const TAbstractCareEventSelection *selection = occurrence.GetCareEventSelections(setNo);
    const TAbstractPick *pick = nullptr;
    if (const auto *multi = dynamic_cast<const TCareEventMultiSelection *>(selection)) {
        // Of several picks only the last is shown, at Count() - 1; an empty multi-selection leaves
        // pick at nullptr and the cell empty.
        if (multi->Count() > 0)
            pick = multi->GetSelection(multi->Count() - 1);
    } else if (const auto *single = dynamic_cast<const TCareEventSelection *>(selection)) {
        pick = single->GetSelection();
    }
    const TAbstractCareEvent *careEvent = pick ? pick->PickedCareEvent(theSet) : nullptr;
    const QString name = careEvent ? careEvent->GetLocalizedShortName() : QString();
    // Returning early avoids a cell with nothing but the set's name in brackets.
    if (name.isEmpty())
        return name;
    // An event "A" picked in set "B" gives "A (B)"; the set is named because one column can hold
    // different sets from row to row.
    return Format(QStringLiteral("%s (%s)"), {name, theSet.GetLocalizedName()}, GetFormatSettings());
}

TSerieObjectCellValueDataType TOrthogonalCategorySeries::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo,
                                                                        QString &stringRes, double &doubleRes) const
{
    const auto *occurrence = dynamic_cast<const TCareEventOccurrencePoint *>(&aPoint);
    if (!occurrence)
        return TAbstractCategorySeries::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    const TCategorization *categorization = occurrence->Categorization;
    // The limit is the set count of this point's own categorization, which may be below that of
    // others in the series. Columns past it, and column 0, stay empty.
    stringRes = categorization && columnNo >= 1 && columnNo <= categorization->CareEventSetCount()
                    ? SetCellText(*occurrence, *categorization, columnNo - 1)
                    : QString();
    return cvtString;
}

// Has to run before PaintSymbols. TextRows() is at least 1, so the division cannot be by zero.
void TOrthogonalCategorySeries::BeginSymbols() { FRowHeight = BandRect.Height() / TextRows(); }

void TOrthogonalCategorySeries::PaintSymbols(TCanvas &Canvas, const TXYPoint &Point, int32_t x, TColor AColor)
{
    const auto *occurrence = dynamic_cast<const TCareEventOccurrencePoint *>(&Point);
    // The height grows with the point's own selections, which keeps rows equally high across
    // categorizations: a band of 90 with 3 rows gives 30 a row, and a point with 2 selections
    // paints into the upper 60.
    if (occurrence && occurrence->Categorization)
        occurrence->Categorization->Paint(*occurrence, Canvas, x + 5, BandRect.Top,
                                          FRowHeight * occurrence->SelectionCount(), AColor);
}
