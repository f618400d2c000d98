/*
 * Translates between the picks stored in an occurrence and the controls that show them. Going out,
 * PickOf finds the pick and ShowCustomValue loads its value, or the event's default, into an
 * editor. Coming back, ApplyChoice rebuilds the pick from the control's checked state and value. A
 * set number and an event index address a pick in both directions.
 */
#include "care/input/choice_picks.h"

#include "care/events/care_event_set.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/value_care_events.h"
#include "care/input/pool_choice_components.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_event_selections.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

bool IsCustomCareEvent(const TAbstractCareEvent &CareEvent)
{
    // A plain TFixedValueCareEvent fails all three casts, so its number gets no editor.
    return dynamic_cast<const TCustomTextCareEvent *>(&CareEvent) ||
           dynamic_cast<const TCustomValueCareEvent *>(&CareEvent) ||
           dynamic_cast<const TCustomTimestampCareEvent *>(&CareEvent);
}

const TAbstractPick *PickOf(const TCareEventOccurrencePoint *Occurrence, int32_t s, int32_t k)
{
    if (!Occurrence || s < 0 || s >= Occurrence->SelectionCount())
        return nullptr;
    const TAbstractPick *pick = nullptr;
    // IsSelected fills pick through its reference, and its answer decides whether that is used; k
    // is passed on without a range check here.
    return Occurrence->GetCareEventSelections(s)->IsSelected(k, pick) ? pick : nullptr;
}

void ShowCustomValue(TPoolComponent_CustomChoice &Choice, const TAbstractCareEvent &CareEvent,
                     const TAbstractPick *Pick)
{
    if (const auto *text = dynamic_cast<const TCustomTextCareEvent *>(&CareEvent)) {
        Choice.SetCustomDataType(cdtString);
        // A null Pick, or one of another class, makes the cast null, and the event's own text is
        // shown.
        const auto *textPick = dynamic_cast<const TCustomTextPick *>(Pick);
        Choice.SetCustomValueAsString(textPick ? textPick->Text : text->GetEvent());
    } else if (const auto *stamp = dynamic_cast<const TCustomTimestampCareEvent *>(&CareEvent)) {
        Choice.SetCustomDataType(cdtDateTime);
        const auto *stampPick = dynamic_cast<const TCustomTimeStampPick *>(Pick);
        // A stored default of 0 counts as none, so the current time is offered.
        Choice.SetCustomValueAsDateTime(stampPick ? stampPick->Timestamp
                                                  : (stamp->GetTimestamp() != 0 ? stamp->GetTimestamp() : Now()));
    } else if (const auto *value = dynamic_cast<const TCustomValueCareEvent *>(&CareEvent)) {
        const auto *valuePick = dynamic_cast<const TCustomValuePick *>(Pick);
        const double number = valuePick ? valuePick->Value : value->GetValue();
        if (value->GetIntegers()) {
            Choice.SetCustomDataType(cdtInteger);
            Choice.SetCustomValueAsInteger(SafeRound(number));
        } else {
            Choice.SetCustomDataType(cdtDouble);
            Choice.SetCustomValueAsFloat(number);
        }
    }
}

TAbstractPick *ApplyChoice(const TAbstractPoolComponent &Control, const TCareEventSet &Set, int32_t SetNo,
                           int32_t Index, TCareEventOccurrencePoint &Occurrence)
{
    if (Index < 0 || Index >= Set.Count() || SetNo < 0 || SetNo >= Occurrence.SelectionCount())
        return nullptr;
    const TAbstractCareEvent &careEvent = *Set.GetItem(Index);
    TAbstractPick *made = nullptr;
    TAbstractCareEventSelection *careEventSelection = Occurrence.GetCareEventSelections(SetNo);
    if (auto *multi = dynamic_cast<TCareEventMultiSelection *>(careEventSelection)) {
        // Removing the old pick first avoids a duplicate when only the editor's value changed.
        // With picks 0, 2, 4, a change to the checked event 2 gives 0, 4, 2; unchecking it gives
        // 0, 4.
        for (int32_t i = 0; i < multi->Count(); ++i)
            if (multi->GetSelection(i)->Index == Index) {
                multi->Delete(i);
                break;
            }
        if (Control.GetChecked()) {
            multi->Add(TAbstractPick::PickFactory(careEvent, Index));
            made = multi->GetSelection(multi->Count() - 1);
        }
    } else if (auto *single = dynamic_cast<TCareEventSelection *>(careEventSelection)) {
        // Unchecking changes nothing in a single set; the earlier pick stays until another
        // replaces it.
        if (Control.GetChecked()) {
            single->SetSelection(TAbstractPick::PickFactory(careEvent, Index));
            made = single->GetSelection();
        }
    }
    // Copying needs both a new pick and a custom editor; whole numbers also pass through the float
    // getter.
    if (const auto *custom = dynamic_cast<const TPoolComponent_CustomChoice *>(&Control); made && custom) {
        if (auto *text = dynamic_cast<TCustomTextPick *>(made))
            text->Text = custom->GetCustomValueAsString();
        else if (auto *value = dynamic_cast<TCustomValuePick *>(made))
            value->Value = custom->GetCustomValueAsFloat();
        else if (auto *stamp = dynamic_cast<TCustomTimeStampPick *>(made))
            stamp->Timestamp = custom->GetCustomValueAsDateTime();
    }
    return made;
}
