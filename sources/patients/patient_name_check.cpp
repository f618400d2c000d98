/*
 * Returns the first obstacle found as translated text ready to show: characters without a code are
 * looked for before length, so a name that fails both ways reports only the characters.
 */
#include "sources/patients/patient_name_check.h"

#include "platform/base/windows1252.h"
#include "sources/patients/new_patient_file.h"

#include <QCoreApplication>

QString PatientNameProblem(const QString &Caption, const QString &Name)
{
    // This has to come before the length check: size() counts UTF-16 units, and only single-byte
    // characters make that equal the stored length.
    const QStringList missing = CharactersWithoutWindows1252Code(Name);
    if (!missing.isEmpty())
        return QCoreApplication::translate("TPatientName", "%1: these characters cannot be stored in the patient "
                                                           "file: %2")
            .arg(Caption, missing.join(QLatin1Char(' ')));
    // Every character left has a code of one byte.
    const qsizetype length = Name.size();
    if (length > kNameLength)
        return QCoreApplication::translate("TPatientName", "%1: at most %2 characters can be stored in the patient "
                                                           "file; this name has %3.")
            .arg(Caption)
            .arg(kNameLength)
            .arg(length);
    return {};
}
