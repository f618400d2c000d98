#pragma once

#include <QString>

// Folders end with "/" where the original ended them with a backslash.
QString IncludeTrailingPathDelimiter(const QString &path);
QString ExcludeTrailingPathDelimiter(const QString &path);

// The full path of the entry of folder whose name equals name without regard to letter case
// (an exact match wins); empty when there is none. Fixed names like "PATIENT" are found this way.
QString FindFileIgnoringCase(const QString &folder, const QString &name);
