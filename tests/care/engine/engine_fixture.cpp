/*
 * Helpers for the engine tests: they reach a categorization through the option tree, enter a pick
 * as a user would, and read a written file back as short texts that can be compared.
 */
#include "engine_fixture.h"

#include "care/options/option_item.h"
#include "core/persist/velt_stream_parser.h"

TCategorization *CareEngineTest::OfferedCategory(int32_t root, int32_t option) const
{
    auto *item = dynamic_cast<TOptionItem *>(Engine->GetTopRoots(root)->GetTopLevelOption()->GetOption(option));
    return item ? item->GetCategory() : nullptr;
}

TCareEventOccurrencePoint *CareEngineTest::Enter(TCategorization *category, double x, int32_t pick)
{
    TCareEventOccurrences *selection = Engine->GetSelection(category);
    // No list means that no root offers the categorization.
    if (!selection)
        return nullptr;
    TCareEventOccurrencePoint *point = selection->Last();
    // A list GetSelection makes holds one empty entry; later entries are added to it.
    if (point->GetSelectionIsValid()) {
        // release hands the new entry over to the list, which owns its entries.
        point = category->PrepareCareEventOccurrence().release();
        selection->Add(point);
    }
    point->XValue = x;
    // Set 0 must not be composite, because the cast to a single selection is unchecked. The sets
    // of OptionXml meet this.
    auto *single = static_cast<TCareEventSelection *>(point->GetCareEventSelections(0));
    single->SetSelection(TAbstractPick::PickFactory(*category->GetCategoryItem(0, pick), pick));
    return point;
}

QStringList CareEngineTest::FileEntries(const QString &fullFileName) const
{
    TVeltStreamParser parser;
    parser.OpenFile(fullFileName, false);
    QStringList entries;
    for (const std::unique_ptr<TObject> &record : parser.GetResultList()) {
        const auto *list = dynamic_cast<const TCareEventOccurrences *>(record.get());
        // Other records and empty lists are left out of the result.
        if (!list || list->Count() == 0)
            continue;
        // A "Sed" list with entries at 1 and 2.5 becomes "Sed: 1 2.5".
        QString text = list->GetCategorization()->GetCategoryName() + QLatin1Char(':');
        for (int32_t i = 0; i < list->Count(); ++i)
            text += QLatin1Char(' ') + QString::number(list->GetItem(i)->XValue);
        entries << text;
    }
    return entries;
}
