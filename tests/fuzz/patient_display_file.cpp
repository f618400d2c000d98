#include "sources/readers/disc/patient_display_file.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

// The patient file "Patient.vrl" of a patient folder: told apart from other files of its name,
// and read for the display name as the analyzer's reader reads it.
VOREL_FUZZ_TARGET(patient_display_file)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/Patient.vrl"), InputBytes(Data, Size));
    IsPatientDisplayFile(file);
    TReadQyv600QyxFiles reader;
    reader.ReadPatientDisplayName(environment.Folder() + QStringLiteral("12345678.$90/"));
}
