#pragma once

#include <cstdint>

// Which analyzer family the patient folders follow; it decides how a patient ID becomes the name
// of its folder.
enum TCompatibility : uint8_t { compPLEXA = 0, compQYV600 = 1 };

// The program-wide value (compPLEXA until the settings choose another).
TCompatibility Compatibility();
void SetCompatibility(TCompatibility Value);
