#pragma once

#include <QString>
#include <cstdint>

// Process-wide values shared by every axis: the default Percent of new axes (110 at start-up),
// the axis width in tenths of a millimetre (3 at start-up) with its pixel value for the device
// in use, and the default label font (set at start-up by the plot, later from the settings).
double GetDefaultAxisPercent();
void SetDefaultAxisPercent(double Value);

int32_t GetAxisWidthInDeciMM();
void SetAxisWidthInDeciMM(int32_t Value);
// Pixels of the axis width on a device of the given resolution (at least 1); printing
// recomputes it for the printer and the screen value afterwards.
int32_t GetAxisWidthInPixels();
void UpdateAxisWidthInPixels(int32_t PixelsPerInch);
// A pixel width worked out by the caller, such as a printer's.
void SetAxisWidthInPixels(int32_t Value);

QString GetDefaultAxisFontName();
void SetDefaultAxisFontName(const QString &Value);
int32_t GetDefaultAxisFontSize();
void SetDefaultAxisFontSize(int32_t Value);

// Back to the start-up values (Arial 10, 3 tenths of a millimetre at 96 pixels per inch, 110);
// for tests.
void ResetAxisDefaults();
