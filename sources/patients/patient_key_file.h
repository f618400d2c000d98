#pragma once

#include <QString>

class TFileInterprenter;
class TStaticPatient;

// The key file "PatientKey.vrl" of a patient folder: a record-stream file tagged "PatientKey"
// that holds exactly one key. The main window wires these to the key store's two events.

// Fills aStaticPatient for the folder DataLocation (ending in "/") from its key file, or, when
// that is missing or unusable, from the analyzer patient file "Patient" of the folder as
// Interpreter expands it (exactly one patient item). Answers whether either gave a patient;
// aStaticPatient is left untouched by a file that fails.
bool FillStaticPatientFromFolder(TFileInterprenter *Interpreter, const QString &DataLocation,
                                 TStaticPatient &aStaticPatient);

// Writes the key alone into its folder's key file (replaced only once complete). A failure is
// shown to the user once; the key in memory and the old file stay as they were. Answers whether
// the file was written.
bool StorePatientKeyFile(TStaticPatient &theStaticPatient);
