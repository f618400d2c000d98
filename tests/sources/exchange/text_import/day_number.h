#pragma once

#include <QDate>

// A date as the day number the program stores, counted from 30 December 1899.
inline double DayNumber(int year, int month, int day) { return QDate(1899, 12, 30).daysTo(QDate(year, month, day)); }
