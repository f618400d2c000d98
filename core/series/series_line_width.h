#pragma once

#include <cstdint>

// The default pen width of series lines: set in tenths of a millimetre (3 at start-up, from the
// settings) and kept in screen pixels for drawing.
extern int32_t SeriesLineWidthInDeciMM;
extern int32_t SeriesLineWidthInPixels;

// SeriesLineWidthInPixels := (PixelsPerInch × 1000 div 254) × SeriesLineWidthInDeciMM div 1000,
// at least 1. The first form takes the screen's pixels per inch (96 without a screen).
void UpdateSeriesLineWidthInPixels();
void UpdateSeriesLineWidthInPixels(int32_t PixelsPerInch);
