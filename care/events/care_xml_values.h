#pragma once

#include "core/format/format_settings.h"

#include <QString>

// The number format of the user's locale in which care definitions hold "Value" and
// "Timestamp". Made once from the system locale; tests pin one of their own.
const FormatSettings &CareUserFormatSettings();
void SetCareUserFormatSettings(const FormatSettings &Settings);
// Back to the system locale's format.
void ResetCareUserFormatSettings();

// A number in the user's locale form.
QString CareLocaleNumberToText(double Value);
// Read in the user's locale form, else in the XML form ("."), else with "," as the decimal
// separator, so that a definition written under another separator still reads. Anything else
// raises the user locale's EConvertError.
double CareTextToLocaleNumber(const QString &Text);

// "true" / "false" in any letter case, or a number (0 false, else true); else EConvertError.
bool CareTextToBoolean(const QString &Text);
QString CareBooleanToText(bool Value);
