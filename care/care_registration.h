#pragma once

// Start-up of the care unit, in this order: the series classes, the stream-parser prototypes,
// the option-item prototypes, the visualizer prototypes, the care-event prototypes, the
// browse-item classes, the care image list and the adverse-event unit. Each step is one
// function; RegisterCareUnit runs them in order. A second call changes nothing.
void RegisterCareUnit();
// Empties the care registries and the image list, so that the next RegisterCareUnit runs again
// (tests, program end). Prototypes stay with the stream parser, which ignores a second copy.
void ResetCareUnitRegistration();

// The category series kinds with the series registry; a second call adds nothing.
void RegisterCareSeriesClasses();
// One prototype of each stored care class with the stream parser.
void RegisterCareStreamPrototypes();
// The kinds the option factory tries, in this order: option item, composite option.
void RegisterCareOptionItemPrototypes();
// The kinds the visualizer factory tries, in this order: default, symbol, text, image,
// text or image.
void RegisterCareVisualizerPrototypes();
// The kinds the care-event factory tries, in this order: text, simple, fixed value, custom
// value, timestamp.
void RegisterCareEventPrototypes();
// The care browse-item kinds for creation by class name; registering twice changes nothing, and
// the reset leaves them, as the browse-item registry is shared with the core kinds.
void RegisterCareBrowseItemClasses();
