/*
 * Converts between patient IDs and folder names, where the way back does not restore what the way
 * out dropped: surrounding blanks, a dash at index 6 and, with compQYV600, everything past the
 * tenth character.
 */
#include "sources/readers/analyzer/patient_folder_names.h"

#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"

#include <QCoreApplication>

QString PatientIDToFolderName(const QString &ID, TCompatibility Mode)
{
    QString text = ID.trimmed();
    if (text.size() >= 7 && text[6] == u'-')
        text.remove(6, 1);
    QString name = text;
    if (Mode == compQYV600) {
        name = text.left(8) + QStringLiteral(".$");
        if (text.size() > 8)
            name += text.mid(8, 2);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\'))
        throw Exception(
            QCoreApplication::translate("PatientFolderNames", "The patient ID \"%1\" cannot name a folder").arg(ID));
    return name;
}

QString PatientIDToFolderName(const QString &ID) { return PatientIDToFolderName(ID, Compatibility()); }

QString FolderNameToPatientID(const QString &Folder)
{
    // The trailing delimiter must go first: otherwise the last "/" would be the end of the path
    // and the name after it would be empty.
    const QString path = ExcludeTrailingPathDelimiter(Folder);
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dollar = name.indexOf(u'$');
    if (dollar >= 0)
        name.remove(dollar, 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.remove(dot, 1);
    return name;
}
