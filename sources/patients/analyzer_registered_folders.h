#pragma once

#include <QString>
#include <array>

// The folders of the three analyzer positions, read from section "Registered" (keys "1" to
// "3", stopping at the first missing key) of the analyzer's ini file. The ini is written on the
// analyzer's own machine and holds its paths: a value names a local folder of DatabasePath by its
// last folder name (the file part dropped), found without regard to case. A position whose value
// is missing, empty or names no folder there is free (empty). A missing ini leaves all free.
std::array<QString, 3> ReadAnalyzerRegisteredFolders(const QString &IniFileName, const QString &DatabasePath);

// The local folder (ending in "/") that one such value names, or empty.
QString AnalyzerFolderToLocalFolder(const QString &Value, const QString &DatabasePath);
