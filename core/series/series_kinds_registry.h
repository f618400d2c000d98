#pragma once

// Registers the series kinds with the series-class registry after the plain series, in the
// order readers rely on (the analyzer series, Y versus Y, histogram, events, video, mean with
// spread, multibar, bedside analyzer; the plain mean series stays unregistered, so record 63
// reads as a mean with spread), and the quick-save wrapper with the stream parser. Later calls
// change nothing.
void RegisterSeriesKinds();
