#pragma once

#include "core/format/format_settings.h"

#include <QLineEdit>

// A one-line edit of a floating-point number in the program's number format: an optional sign,
// digits with the decimal separator, an optional exponent. Keys that cannot belong to such a
// number are refused; a half-typed number ("-", "1e") may stand while the user types, so callers
// ask IsNumber before they read.
class TQyvNumberEdit : public QLineEdit
{
public:
    explicit TQyvNumberEdit(QWidget *parent = nullptr);

    // Whether the text reads as a number.
    bool IsNumber() const;
    // Raises EConvertError when the text is no number.
    double GetValue() const;
    // Shown in the general form with 15 significant digits.
    void SetValue(double Value);

    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    // Tests pin the separators; the text is validated with the new ones from now on.
    void SetFormatSettings(const FormatSettings &Value);

private:
    FormatSettings FFormatSettings;
};
