#pragma once

#include <QString>

// Folders end with "/" where the original ended them with a backslash.
QString IncludeTrailingPathDelimiter(const QString &path);
QString ExcludeTrailingPathDelimiter(const QString &path);

// The full path of the entry of folder whose name equals name without regard to letter case
// (an exact match wins); empty when there is none. Fixed names like "PATIENT" are found this way.
QString FindFileIgnoringCase(const QString &folder, const QString &name);

// A path written on the original platform ("\" between its parts, any letter case) as it lies
// on disc: each part found without regard to letter case, from the root or the current folder.
// When some part cannot be found the path is answered with "/" only.
QString FindPathIgnoringCase(const QString &path);
