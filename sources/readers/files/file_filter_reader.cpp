/*
 * Claims a path when its last component equals the upper-cased key file name, so the path must
 * come upper-cased.
 */
#include "sources/readers/files/file_filter_reader.h"

#include <QFileInfo>

bool TFileFilterReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    return QFileInfo(UpperCaseFullFileName).fileName() == QStringLiteral("PatientKey.vrl").toUpper();
}
