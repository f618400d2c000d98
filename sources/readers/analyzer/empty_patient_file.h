#pragma once

#include <QByteArray>

// The analyzer's patient file of a new patient: no name, no ID, no events, three catheters of
// four empty sample lists (271 bytes). New patient folders start from it.
QByteArray EmptyAnalyzerPatientFile();
