#pragma once

#include <QString>

// String routines that count characters from 1, as the original platform's do, so code reads
// like its description without off-by-one slips.

// Count characters from position index (1-based); out-of-range parts are cut off.
QString Copy(const QString &s, qsizetype index, qsizetype count);
// 1-based position of sub in s, 0 when absent.
qsizetype Pos(const QString &sub, const QString &s, qsizetype offset = 1);
// Removes count characters from position index (1-based).
void Delete(QString &s, qsizetype index, qsizetype count);
// Inserts sub before position index (1-based); beyond the end it is appended.
void Insert(const QString &sub, QString &s, qsizetype index);
// The text without the blanks and control characters (everything up to U+0020) at either end.
QString Trim(const QString &s);
