#pragma once

#include <cstdint>

// Line and axis widths are given in tenths of a millimetre and drawn with a whole number of
// pixels of the device: ppi × 1000 div 254 × tenths div 1000, never less than one pixel.
int32_t DeciMMToPixels(int32_t Tenths, int32_t PixelsPerInch);

// The screen's logical pixels per inch; 96 without a screen (or without a GUI application).
int32_t ScreenPixelsPerInch();
