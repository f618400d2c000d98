#pragma once

#include "core/format/format_settings.h"

#include <QString>

// The display format of a QDateTimeEdit (QDateEdit, QTimeEdit) that shows what the program's
// FormatDateTime pattern shows: the same fields in the same order, the settings' date and time
// separators, the settings' short and long formats where the pattern names them. Letters the
// edit cannot show are dropped; everything else stands as a literal.
QString DateTimeEditFormat(const QString &Pattern, const FormatSettings &Settings);
