#pragma once

#include "core/environment/compatibility.h"

#include <QString>

// The name of a patient's folder in the analyzer's data folder. A "-" at the 7th place of the
// trimmed ID is dropped; then compQYV600 gives the first 8 characters, ".$" and, for a longer
// ID, its characters 9 and 10 (123456-7890 gives 12345678.$90), and compPLEXA the text itself
// (1234567890). Raises Exception when the name would hold "/" or "\" or be empty, "." or "..",
// so that an ID never names a folder outside the data folder.
QString PatientIDToFolderName(const QString &ID, TCompatibility Mode);
// As above with the program-wide compatibility.
QString PatientIDToFolderName(const QString &ID);

// The patient ID of a patient folder: the last folder name of Folder (a trailing "/" is
// allowed) without its first "$" and its first "." (12345678.$90 gives 1234567890).
QString FolderNameToPatientID(const QString &Folder);
