#pragma once

#include <QString>
#include <vector>

class TConnection;

// The external collect programs registered machine-wide, one subkey each under
// "\SOFTWARE\Qyv Zivazazaravaz AB\Veltrascan\External Collect\1.0": "Name" (the monitor ID it
// serves), the default value (its program file) and optionally "SaveFileName".
struct TCollectProgramRegistration
{
    QString Name;
    QString ProgramFile;
    // "ExtD" when the registration names none.
    QString SaveFileName;
};

// The usable registrations in the registry's order: a subkey whose "Name" or default value is
// missing or not text, or whose program file does not exist, is left out.
std::vector<TCollectProgramRegistration> ReadCollectProgramRegistrations();

// The collect program of the connection's monitor: the last usable registration whose "Name" is
// its monitor ID. Both stay empty when there is none.
void FindExternalCollectProgram(const TConnection &Connection, QString &SaveFileName, QString &ProgramFile);

// The monitor recording a collect program keeps in the patient's folder: the registration's
// "SaveFileName" with ".vrl".
QString CollectProgramRecordingFile(const QString &PatientFolder, const QString &SaveFileName);
