#pragma once

#include <QString>

// The analyzer's patient files keep three catheters side by side, four columns each, named A, B
// and C.
constexpr int CatheterCount = 3;
constexpr int ColumnsPerCatheter = 4;

inline QString CatheterLetter(qsizetype Catheter) { return QChar(char16_t(u'A' + Catheter)); }
