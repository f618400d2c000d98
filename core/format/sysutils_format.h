#pragma once

#include "core/format/format_args.h"
#include "core/format/format_settings.h"

#include <QString>
#include <cstdint>

// The original platform's Format:
//   "%" [index ":"] ["-"] [width] ["." precision] type
// index, width and precision are digits or "*" (taken from the next argument, an integer);
// "%%" is a percent sign. Types, in either letter case:
//   d  decimal integer; precision = least digits (zero-padded)
//   u  like d, a negative value shown as the unsigned number of its width
//   x  upper-case hexadecimal integer; precision = least digits
//   e  scientific "-d.ddd…E+ddd"; precision = significant digits (default 15)
//   f  fixed "-ddd.ddd"; precision = decimals (default 2)
//   g  general, the shorter of fixed and scientific; precision = significant digits (default 15)
//   n  like f, with thousand separators
//   s  text; precision = most characters
// A width pads with blanks on the left, or on the right after "-". A missing argument gives
// EConvertError "No argument for format '%…'", a wrong one "Format '%…' invalid or incompatible
// with argument".
QString Format(const QString &format, const TFormatArgs &args, const FormatSettings &settings);

QString IntToStr(int64_t value);
// Upper-case hexadecimal with at least digits digits; a negative value as its 64-bit pattern.
QString IntToHex(int64_t value, int digits);

// Leading blanks, a sign, decimal digits or a "$" / "0x" hexadecimal prefix, as the original
// reads integers; nothing may follow. StrToInt raises EConvertError "'…' is not a valid integer
// value".
bool TryStrToInt(const QString &s, int32_t &value);
int32_t StrToInt(const QString &s);
int32_t StrToIntDef(const QString &s, int32_t defaultValue);
bool TryStrToInt64(const QString &s, int64_t &value);
int64_t StrToInt64(const QString &s);
