#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The patient file of a patient folder, "Patient.vrl": the 34 code units of the header text as
// UTF-16LE (no byte-order mark, length or terminator), then the display name as UTF-16LE to the
// end of the file.
inline QString PatientDisplayFileName() { return QStringLiteral("Patient.vrl"); }

// The file's bytes for a display name.
QByteArray PatientDisplayFileBytes(const QString &DisplayName);
// Whether the bytes begin with the header text.
bool PatientDisplayFileHeaderMatches(const QByteArray &Bytes);
// Whether File is a folder's patient file: its name (in any letter case) and its header. A file of
// another kind under that name is not one.
bool IsPatientDisplayFile(const QString &File);
// The display name the bytes hold; nothing when the header differs.
std::optional<QString> PatientDisplayNameFromBytes(const QByteArray &Bytes);
