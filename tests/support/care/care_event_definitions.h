/*
 * Builds care-event sets and categorizations in memory and makes picks on an occurrence point.
 * Ownership moves outward through unique_ptr: SimpleSet hands out a set, SetList gathers several
 * into a vector, and Categorization takes that vector and passes each set on. Pick works on an
 * existing point, which stays with the caller.
 */
#pragma once

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_event_selections.h"

#include <initializer_list>
#include <memory>
#include <vector>

// A set of simple care events with these short names.
inline std::unique_ptr<TCareEventSet> SimpleSet(const QString &name, std::initializer_list<const char *> events,
                                                bool composite = false)
{
    auto set = std::make_unique<TCareEventSet>();
    set->SetName(name);
    set->SetComposite(composite);
    for (const char *shortName : events) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QString::fromLatin1(shortName));
        set->AddItem(std::move(event));
    }
    return set;
}

inline std::unique_ptr<TCategorization> Categorization(const QString &name,
                                                       std::vector<std::unique_ptr<TCareEventSet>> sets)
{
    auto categorization = std::make_unique<TCategorization>();
    categorization->SetCategoryName(name);
    for (auto &set : sets)
        categorization->AddCareEventSet(std::move(set));
    return categorization;
}

// The elements of a braced initializer list are const, so a unique_ptr could not be moved out of
// one; the sets come by value as a parameter pack instead, and the comma fold pushes them from
// left to right.
template <typename... Sets>
std::vector<std::unique_ptr<TCareEventSet>> SetList(Sets... sets)
{
    std::vector<std::unique_ptr<TCareEventSet>> list;
    (list.push_back(std::move(sets)), ...);
    return list;
}

// Picks for an occurrence made by PrepareCareEventOccurrence: index per single selection, a
// list of indexes per multi-selection (applied in set order).
inline void Pick(TCareEventOccurrencePoint &point, int32_t setNo, std::initializer_list<int32_t> indexes)
{
    TAbstractCareEventSelection *selection = point.GetCareEventSelections(setNo);
    // Each index gets a pick of its own, since the pick is moved into the selection. The reference
    // cast throws std::bad_cast when the selection is of neither kind.
    for (int32_t index : indexes) {
        auto pick = std::make_unique<TSimplePick>();
        pick->Index = index;
        if (auto *multi = dynamic_cast<TCareEventMultiSelection *>(selection))
            multi->Add(std::move(pick));
        else
            dynamic_cast<TCareEventSelection &>(*selection).SetSelection(std::move(pick));
    }
}
