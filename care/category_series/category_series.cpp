/*
 * Presents the occurrences of one categorization as table cells and as symbols in a band, with the
 * categorization itself held by the data set. Setting or adopting one updates the data set first
 * and then every occurrence in it. In a stream the categorization's fold comes first: AttachObject
 * pools it and stores it, and each occurrence group read later takes it from there.
 */
#include "care/category_series/category_series.h"

#include "care/category_series/category_data_set.h"
#include "care/category_series/obsolete_category_points.h"
#include "care/category_series/occurrence_points_of.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "core/series/serie_kind_helpers.h"

TCategorySeries::TCategorySeries(TQyvDataSet *ADataSet)
    : TAbstractCategorySeries(RequireDataSetKind<TCategoryDataSet>(ADataSet, kWrongCategoryDataSet))
{
}

std::unique_ptr<TSerieObject> TCategorySeries::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TCategorySeries>(ADataSet);
}

TCategoryDataSet &TCategorySeries::GetCategoryDataSet() const { return static_cast<TCategoryDataSet &>(*GetDataSet()); }

TCategorization *TCategorySeries::GetCategory() const { return GetCategoryDataSet().GetCategory(); }

void TCategorySeries::SetCategory(TCategorization *Value)
{
    GetCategoryDataSet().SetCategory(Value);
    // GetCategory() is asked again for each point, so the points get what the data set really
    // holds after the call above.
    ForEachOccurrence(GetCategoryDataSet(),
                      [&](TCareEventOccurrencePoint &occurrence) { occurrence.Categorization = GetCategory(); });
}

void TCategorySeries::AdoptCategory(std::unique_ptr<TCategorization> Value)
{
    GetCategoryDataSet().AdoptCategory(std::move(Value));
    // Value is empty after the move, so the pointer has to come back from the data set.
    ForEachOccurrence(GetCategoryDataSet(),
                      [&](TCareEventOccurrencePoint &occurrence) { occurrence.Categorization = GetCategory(); });
}

int32_t TCategorySeries::TextRows() const
{
    const TCategorization *category = GetCategory();
    return category ? category->CareEventSetCount() : 1;
}

void TCategorySeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id != 2043) {
        TAbstractCategorySeries::ReadItemFromStream(id, VeltReader);
        return;
    }
    auto point = std::make_unique<TCareEventOccurrencePoint>();
    point->ReadGroupFromStream(VeltReader);
    point->Categorization = GetCategory();
    GetDataSet()->AppendPoint(std::move(point));
}

void TCategorySeries::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (dynamic_cast<TCategorization *>(aObject.get())) {
        // The cast is tested before release(), so an object of another kind is still owned by
        // aObject when it goes to the base class.
        std::unique_ptr<TCategorization> read(static_cast<TCategorization *>(aObject.release()));
        // The pool's answer is stored, not the object read, because the pool may keep an equal one
        // instead.
        GetCategoryDataSet().SetCategory(TCategoryPoolSingleton::Instance()->AddCategory(std::move(read)));
        return;
    }
    TAbstractCategorySeries::AttachObject(std::move(aObject));
}

void TCategorySeries::QuickSaveToStream(TVeltWriter &VeltWriter)
{
    if (TCategorization *category = GetCategory())
        category->SaveToStream(VeltWriter);
    TAbstractCategorySeries::QuickSaveToStream(VeltWriter);
}

TSerieObjectCellValueDataType TCategorySeries::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo,
                                                              QString &stringRes, double &doubleRes) const
{
    const auto *occurrence = dynamic_cast<const TCareEventOccurrencePoint *>(&aPoint);
    const TCategorization *category = GetCategory();
    // Columns count from 1 and sets from 0: with 3 sets, columns 1 to 3 show sets 0 to 2, while
    // columns 0 and 4 go to the base class.
    if (!occurrence || !category || columnNo < 1 || columnNo > category->CareEventSetCount())
        return TAbstractCategorySeries::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    stringRes = occurrence->Value(columnNo - 1, this, GetFormatSettings());
    return cvtString;
}

std::unique_ptr<TXYPoint> TCategorySeries::DoCreateNewPoint(double, double, int32_t) const
{
    TCategorization *category = GetCategory();
    // Without a categorization there is nothing to build an entry from, so the caller gets
    // nullptr.
    return category ? category->PrepareCareEventOccurrence() : nullptr;
}

bool TCategorySeries::DrawsPoints(int32_t First) const
{
    // The point at First decides for the whole answer; later points are not looked at.
    const TXYPoint *first = GetDataSet()->Get(First);
    return !dynamic_cast<const TCareEventPointObsolete *>(first) &&
           !dynamic_cast<const TCompositeCareEventPointObsolete *>(first);
}

void TCategorySeries::PaintSymbols(TCanvas &Canvas, const TXYPoint &Point, int32_t x, TColor AColor)
{
    const TCategorization *category = GetCategory();
    const auto *occurrence = dynamic_cast<const TCareEventOccurrencePoint *>(&Point);
    if (category && occurrence)
        category->Paint(*occurrence, Canvas, x + 5, BandRect.Top, BandRect.Height(), AColor);
}
