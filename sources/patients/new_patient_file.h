#pragma once

#include "core/environment/compatibility.h"

#include <QByteArray>
#include <QString>

// The patient ID as the dialogs show and the analyzer stores it: the first six characters, then
// "-" and the rest when the ID is longer than six (1234567890 gives 123456-7890).
QString PatientIDDisplayForm(const QString &IDText);

// The ID a de-identification asks for: the trimmed text without blanks and * / : < > ? \ |,
// written as six characters, "-" and the next four when seven or more remain.
QString WantedPatientIDForm(const QString &IDText);

// An earlier ID as the de-identification dialog offers it: a "-" at the seventh place is
// dropped (123456-7890X gives 1234567890X) and the result cut to ten characters.
QString OldPatientIDForm(const QString &OldID);

// The analyzer file's name fields hold this many characters, and so do the dialogs' name edits.
constexpr int kNameLength = 20;

// The analyzer's patient file of a new patient, made from the empty patient file: the last name
// at bytes 2-22 and the first name at 23-43 (20 bytes each, zero-padded, then a zero byte), the
// display ID at 44-55 (11 bytes, zero-padded, then a zero byte) with "-" always at byte 50. The
// texts are Windows-1252 ("?" for what it cannot hold) and cut to their fields.
QByteArray NewPatientFileBytes(const QString &LastName, const QString &FirstName, const QString &IDText);

// Makes the folder of the ID below BasePath with its missing parents and writes its "Patient"
// file beside and renamed into place, replacing an existing one; answers the folder without a
// trailing "/". Raises Exception "Could not create directory" (with the folder) when the folder
// cannot be made, and EInOutError when the file cannot be written; nothing half-made is left.
QString CreateNewPatientFolder(const QString &BasePath, const QString &IDText, const QString &LastName,
                               const QString &FirstName, TCompatibility Mode);
