/*
 * Converts patient IDs between their written forms and creates the folder and analyzer file of a
 * new patient. CreateNewPatientFolder makes the folder first, then lets NewPatientFileBytes lay
 * names and ID over the empty file's bytes, and saves the result.
 */
#include "sources/patients/new_patient_file.h"

#include "core/environment/file_routines.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"
#include "sources/readers/analyzer/empty_patient_file.h"
#include "sources/readers/analyzer/patient_folder_names.h"

#include <QDir>

namespace {

constexpr qsizetype kIDLength = 11;
// Each field takes its length plus a zero byte: 2 + 20 + 1 = 23 and 23 + 20 + 1 = 44. The dash
// follows six ID characters, at 44 + 6 = 50.
constexpr qsizetype kLastNameAt = 2;
constexpr qsizetype kFirstNameAt = 23;
constexpr qsizetype kIDAt = 44;
constexpr qsizetype kIDDashAt = 50;

// Text in 8-bit characters over a zero-filled field of Length bytes and its closing zero byte.
void PutField(QByteArray &Bytes, qsizetype Offset, qsizetype Length, const QString &Text)
{
    // The text is cut to Length, so the loop's last step, at i = Length, writes the closing zero.
    // Bytes must already reach Offset + Length.
    const QByteArray text = StringToWindows1252(Text).left(Length);
    for (qsizetype i = 0; i <= Length; ++i)
        Bytes[Offset + i] = i < text.size() ? text[i] : '\0';
}

} // namespace

QString PatientIDDisplayForm(const QString &IDText)
{
    return IDText.size() > 6 ? IDText.left(6) + QLatin1Char('-') + IDText.mid(6) : IDText;
}

QString WantedPatientIDForm(const QString &IDText)
{
    QString id;
    for (const QChar c : IDText.trimmed())
        if (!QStringLiteral(" */:<>?\\|").contains(c))
            id += c;
    // "12 34:5678901" is first stripped to 12345678901 and then gives 123456-7890; the eleventh
    // character is dropped.
    return id.size() >= 7 ? id.left(6) + QLatin1Char('-') + id.mid(6, 4) : id;
}

QString OldPatientIDForm(const QString &OldID)
{
    QString id = OldID;
    // For 123456-7890X, mid(7, 4) takes 7890, so the result is 1234567890. Without a dash there,
    // only the cut to ten applies.
    if (id.size() > 6 && id[6] == QLatin1Char('-'))
        id = id.left(6) + id.mid(7, 4);
    return id.left(10);
}

QByteArray NewPatientFileBytes(const QString &LastName, const QString &FirstName, const QString &IDText)
{
    QByteArray bytes = EmptyAnalyzerPatientFile();
    PutField(bytes, kLastNameAt, kNameLength, LastName);
    PutField(bytes, kFirstNameAt, kNameLength, FirstName);
    PutField(bytes, kIDAt, kIDLength, PatientIDDisplayForm(IDText));
    // An ID of up to six characters gets no dash from PatientIDDisplayForm, so it is set
    // separately: 1234 leaves zeros at bytes 48 and 49 and the dash at 50.
    bytes[kIDDashAt] = '-';
    return bytes;
}

QString CreateNewPatientFolder(const QString &BasePath, const QString &IDText, const QString &LastName,
                               const QString &FirstName, TCompatibility Mode)
{
    const QString id = IDText.trimmed();
    const QString folder = IncludeTrailingPathDelimiter(BasePath) + PatientIDToFolderName(id, Mode);
    // Has to be asked before the folder is made, so that a failed save removes only a folder
    // created here.
    const bool existed = QDir(folder).exists();
    bool made = false;
    try {
        // An exception leaves made false, so both kinds of failure end in the same message.
        made = ForceDirectory(folder);
    } catch (const Exception &) {
    }
    if (!made)
        throw Exception(QStringLiteral("Could not create directory %1").arg(QDir::toNativeSeparators(folder)));
    const QString fileName = folder + QStringLiteral("/Patient");
    if (const auto failure = SaveWholeFile(fileName, NewPatientFileBytes(LastName, FirstName, id))) {
        const QString error = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, *failure);
        // Nothing half-made stays: a folder made here for the patient goes again (it is empty).
        if (!existed)
            QDir().rmdir(folder);
        throw EInOutError(error);
    }
    return folder;
}
