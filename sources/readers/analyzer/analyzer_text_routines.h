#pragma once

#include <QString>

// The text after the first ":" with its blanks trimmed; the whole text trimmed when it has none.
QString TextAfterColon(const QString &Text);
// The text without leading and trailing spaces and tabs.
QString TrimBlanks(const QString &Text);
