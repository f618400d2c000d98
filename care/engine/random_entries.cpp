/*
 * Fills a care-event entry with random sample picks for testing. FillWithRandomPicks walks the
 * entry's selections side by side with the sets of its categorization, and SamplePick builds each
 * pick and gives it a value that fits its kind. One generator is passed by reference through the
 * helpers, so the result depends on its state and on the order of the draws; adding or moving a
 * draw changes the entries a fixed seed gives.
 */
#include "care/engine/random_entries.h"

#include "care/events/categorization.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_occurrence_point.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString kSampleText =
    QStringLiteral("Sample text added by TCareInputEngine.Verification_AddRandomSelectionsForAll.");

double RandomAngle(std::mt19937 &generator)
{
    return std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(generator);
}

// The pick for the care event at index, holding sample data of its kind.
std::unique_ptr<TAbstractPick> SamplePick(const TCareEventSet &set, int32_t index, std::mt19937 &generator,
                                          TDateTime now)
{
    const TAbstractCareEvent &careEvent = *set.GetItem(index);
    std::unique_ptr<TAbstractPick> pick = TAbstractPick::PickFactory(careEvent, index);
    if (auto *text = dynamic_cast<TCustomTextPick *>(pick.get())) {
        text->Text = kSampleText;
    } else if (auto *value = dynamic_cast<TCustomValuePick *>(pick.get())) {
        // Integer events get a whole number from 0 to 200; other value events get a fraction
        // between 0 and about 6.28.
        const auto *custom = dynamic_cast<const TCustomValueCareEvent *>(&careEvent);
        value->Value = custom && custom->GetIntegers() ? std::uniform_int_distribution<int>(0, 200)(generator)
                                                       : RandomAngle(generator);
    } else if (auto *stamp = dynamic_cast<TCustomTimeStampPick *>(pick.get())) {
        // A TDateTime counts days, so the stamp lies between now and a little over six days later.
        stamp->Timestamp = now + RandomAngle(generator);
    }
    return pick;
}

// The set must not be empty: a count of 0 would make the upper bound -1, below the lower one,
// which the distribution does not allow. FillWithRandomPicks skips such sets beforehand.
int32_t RandomIndex(const TCareEventSet &set, std::mt19937 &generator)
{
    return std::uniform_int_distribution<int32_t>(0, set.Count() - 1)(generator);
}

void FillMultiSelection(TCareEventMultiSelection &selection, const TCareEventSet &set, std::mt19937 &generator,
                        TDateTime now)
{
    while (selection.Count() > 0)
        selection.Delete(0);
    selection.Add(SamplePick(set, RandomIndex(set, generator), generator, now));
    // A draw whose index is already selected is dropped, not repeated: the draws 4, 4, 1 leave two
    // picks, and a set with a single care event ends with one.
    for (int more = 0; more < 2; ++more) {
        const int32_t index = RandomIndex(set, generator);
        const TAbstractPick *already = nullptr;
        if (!selection.IsSelected(index, already))
            selection.Add(SamplePick(set, index, generator, now));
    }
}

} // namespace

void FillWithRandomPicks(TCareEventOccurrencePoint &anEntry, std::mt19937 &generator, TDateTime now)
{
    const TCategorization *categorization = anEntry.Categorization;
    if (!categorization)
        return;
    // The index i is used on both the categorization and the entry, so the smaller count limits
    // the loop.
    const int32_t sets = std::min(categorization->CareEventSetCount(), anEntry.SelectionCount());
    for (int32_t i = 0; i < sets; ++i) {
        const TCareEventSet &set = *categorization->GetCareEventSet(i);
        // A set without care events offers nothing to pick.
        if (set.Count() == 0)
            continue;
        TAbstractCareEventSelection *selection = anEntry.GetCareEventSelections(i);
        if (auto *single = dynamic_cast<TCareEventSelection *>(selection))
            single->SetSelection(SamplePick(set, RandomIndex(set, generator), generator, now));
        else if (auto *multi = dynamic_cast<TCareEventMultiSelection *>(selection))
            FillMultiSelection(*multi, set, generator, now);
    }
}

std::mt19937 ClockSeededGenerator()
{
    // Days become whole milliseconds: 45000.5 gives 3888043200000, which needs more than 32 bits.
    // The seed sequence works on 32-bit values, so both halves are passed (the upper one is 905
    // here).
    const auto milliseconds = static_cast<uint64_t>(std::llround(std::fabs(Now()) * 86400000.0));
    std::seed_seq seed{static_cast<uint32_t>(milliseconds), static_cast<uint32_t>(milliseconds >> 32)};
    return std::mt19937(seed);
}
