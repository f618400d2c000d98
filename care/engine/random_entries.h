#pragma once

#include "platform/base/tdatetime.h"

#include <random>

class TCareEventOccurrencePoint;

// Test data for checking the entry path end to end: fills every selection of an entry with
// random picks of its categorization's care events (one per single selection, one to three
// different ones per multi-selection), each with a sample value.
void FillWithRandomPicks(TCareEventOccurrencePoint &anEntry, std::mt19937 &generator, TDateTime now);

// A generator seeded from the clock, so that a fixed clock gives the same entries.
std::mt19937 ClockSeededGenerator();
