/*
 * Holds the top option of a template and the occurrence lists filled by AddSelection.
 * MergeSelections and RemoveInvalidSelections tidy those lists in place, both walking from the
 * back so that erasing an element does not disturb the indexes still to come. Erasing frees a
 * list, so a pointer from GetSelection lasts only until its list is removed, merged into a later
 * one or cleared.
 */
#include "care/options/option_tree_root.h"

#include "core/util/free_list_objects.h"
#include "platform/base/exception.h"

#include <QCoreApplication>
#include <algorithm>

TOptionTreeRoot::TOptionTreeRoot(TAbstractOptionItem *father)
    : TAbstractOptionItem(father), FTopLevelOption(std::make_unique<TCompositeOption>(this))
{
    FTopLevelOption->ShortName = QCoreApplication::translate("TOptionTreeRoot", "Start");
    FTopLevelOption->HintText = QStringLiteral("Start node");
}

TOptionTreeRoot::~TOptionTreeRoot() = default;

QString TOptionTreeRoot::GetXmlNodeName() const
{
    throw Exception(QStringLiteral("Programmer error. Code : kla93091"));
}

std::unique_ptr<TAbstractOptionItem> TOptionTreeRoot::Create(TAbstractOptionItem *father) const
{
    return std::make_unique<TOptionTreeRoot>(father);
}

TCareEventOccurrences *TOptionTreeRoot::GetSelection(int32_t index) const
{
    if (index < 0 || index >= SelectionCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FSelections_ObjectList[static_cast<size_t>(index)].get();
}

void TOptionTreeRoot::AddSelection(std::unique_ptr<TCareEventOccurrences> aSelection)
{
    FSelections_ObjectList.push_back(std::move(aSelection));
}

void TOptionTreeRoot::ClearSelections() { FreeListObjects(FSelections_ObjectList); }

// Each list, starting with the last, draws in the earlier lists whose categorization is the same
// object; equal but separate objects are not joined. With lists A, B, A the pass empties index 0
// into index 2, erases it and leaves B, A, answering 1.
int32_t TOptionTreeRoot::MergeSelections()
{
    int32_t mergedSelections = 0;
    for (int32_t p = SelectionCount() - 1; p >= 1; --p) {
        TCareEventOccurrences &later = *FSelections_ObjectList[static_cast<size_t>(p)];
        const TCategorization *categorization = later.GetCategorization();
        if (!categorization)
            continue;
        for (int32_t q = p - 1; q >= 0; --q) {
            TCareEventOccurrences &earlier = *FSelections_ObjectList[static_cast<size_t>(q)];
            if (earlier.GetCategorization() != categorization)
                continue;
            while (earlier.Count() > 0)
                later.Add(earlier.Extract(earlier.First()));
            FSelections_ObjectList.erase(FSelections_ObjectList.begin() + q);
            ++mergedSelections;
            // The erase moved the later list down one place, so p follows it; the reference stays
            // good because the list object itself does not move.
            --p;
        }
    }
    return mergedSelections;
}

void TOptionTreeRoot::RemoveInvalidSelections()
{
    for (int32_t i = SelectionCount() - 1; i >= 0; --i) {
        TCareEventOccurrences &list = *FSelections_ObjectList[static_cast<size_t>(i)];
        // An unfinished entry must not take the complete entries of its list with it.
        for (int32_t k = list.Count() - 1; k >= 0; --k)
            if (!list.GetItem(k)->GetSelectionIsValid())
                list.Remove(list.GetItem(k));
        if (list.Count() == 0)
            FSelections_ObjectList.erase(FSelections_ObjectList.begin() + i);
    }
}

// Compares addresses, not contents; after true the caller's pointer dangles.
bool TOptionTreeRoot::RemoveSelection(const TCareEventOccurrences *aSelection)
{
    const auto held = std::find_if(FSelections_ObjectList.begin(), FSelections_ObjectList.end(),
                                   [aSelection](const auto &list) { return list.get() == aSelection; });
    if (held == FSelections_ObjectList.end())
        return false;
    FSelections_ObjectList.erase(held);
    return true;
}
