#pragma once

#include "core/format/format_settings.h"

#include <QString>
#include <cstdint>

// Floating-point texts with the original platform's rules. Values are taken to 18 significant
// digits first and rounded from there with halves away from zero, so results match the
// original's digit for digit. "INF", "-INF" and "NAN" stand for the special values.

enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffGeneral: precision significant digits, trailing zeros removed; fixed notation while the value
//   has at most precision integer digits and is at least 0.0001, else scientific ("1E20",
//   "1.5E-5"; a "-" but no "+" before the exponent, which has at least digits digits, 0..4).
// ffExponent: "d.ddd…E+ddd" with precision digits in all and at least digits exponent digits.
// ffFixed: digits decimals; ffNumber: the same with thousand separators. Values with more
//   than precision integer digits fall back to the general form.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const FormatSettings &settings);

// The general form with 15 significant digits.
QString FloatToStr(double value, const FormatSettings &settings);

// The general form with 15 significant digits, kept in range for the programs that read it:
// where those digits, rounded to nearest, would read back beyond the largest double (DBL_MAX
// gives 1.79769313486232E308, which R reads as Inf), they are cut toward zero instead
// (1.79769313486231E308).
QString FloatToStrInRange(double value, const FormatSettings &settings);

// Pattern formatting: up to three sections "positive;negative;zero" (an empty or missing
// section falls back to the first, which then gets a "-" for negative values). In a section:
// "0" a digit, "#" a digit when needed, "." the decimal separator, "," anywhere turns on
// thousand separators, "E+" "E-" "e+" "e-" followed by "0"s a scientific exponent (sign always,
// or only when negative), text in '…' or "…" verbatim, anything else as it stands.
// An empty pattern gives the general form.
QString FormatFloat(const QString &format, double value, const FormatSettings &settings);

// Blanks around, a sign, digits with the settings' decimal separator (no thousand separators),
// an optional exponent. StrToFloat raises EConvertError "'…' is not a valid floating point
// value".
bool TryStrToFloat(const QString &s, double &value, const FormatSettings &settings);
double StrToFloat(const QString &s, const FormatSettings &settings);
double StrToFloatDef(const QString &s, double defaultValue, const FormatSettings &settings);
