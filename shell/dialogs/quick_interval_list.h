#pragma once

#include <QString>
#include <QStringList>

// The quick choices of an axis interval.
QStringList QuickIntervalTexts();

// An entry's interval in days, read from its text: all its digits joined into one number, per
// minute ("min"), hour ("h") or day ("day"); 0 for any other text.
double QuickIntervalDays(const QString &Text);

// The last entry whose interval lies within a millisecond of Days; -1 for none.
int QuickIntervalIndexOf(const QStringList &Texts, double Days);
