#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/disc/deidentify_qyx_export.h"

// The analyzer's text export given a new last name in place, as a folder de-identification does.
VOREL_FUZZ_TARGET(deidentify_text_export)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/PATIENT.QYX"), InputBytes(Data, Size));
    ReplaceQyxLastName(file, QStringLiteral("Anon"));
}
