#pragma once

// The process-wide values of the plot: the axis label font (Arial, 10 points) and the default
// series colours. Called once at start-up, before the settings overwrite them; a second call
// changes nothing.
void InitializePlotUnit();
// Lets the next InitializePlotUnit run again; for tests.
void ResetPlotUnitForTests();
