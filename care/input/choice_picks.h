#pragma once

#include <cstdint>

class TAbstractCareEvent;
class TAbstractPick;
class TAbstractPoolComponent;
class TCareEventOccurrencePoint;
class TCareEventSet;
class TPoolComponent_CustomChoice;

// What the data-input tree and the occurrence editor do alike with the choice of one care
// event: show an entry's pick on its control, and turn a changed control into picks.

// Custom text, custom value and custom timestamp events take a value editor.
bool IsCustomCareEvent(const TAbstractCareEvent &CareEvent);

// The pick of care event k of set s in the occurrence, or nullptr when k is not picked.
const TAbstractPick *PickOf(const TCareEventOccurrencePoint *Occurrence, int32_t s, int32_t k);

// The editor of a custom choice shows the pick's value, or the event's default (for a
// timestamp event without one, now).
void ShowCustomValue(TPoolComponent_CustomChoice &Choice, const TAbstractCareEvent &CareEvent,
                     const TAbstractPick *Pick);

// The control of care event Index of Set (set number SetNo) changed: in a composite set the
// event's first pick is removed and, when checked, a new one appended; in a single set a
// checked control replaces the pick. A new pick of a custom choice takes the editor's value.
// Answers the new pick, or nullptr.
TAbstractPick *ApplyChoice(const TAbstractPoolComponent &Control, const TCareEventSet &Set, int32_t SetNo,
                           int32_t Index, TCareEventOccurrencePoint &Occurrence);
