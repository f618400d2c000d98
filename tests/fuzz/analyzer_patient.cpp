#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

// The analyzer's binary "PATIENT" file in its patient folder, scanned for the tree, read whole
// and asked for its identity, with the reagent folder beside it.
VOREL_FUZZ_TARGET(analyzer_patient)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/PATIENT"), InputBytes(Data, Size));
    TReadQyv600QyxFiles reader;
    try {
        reader.SetINIFilePath(environment.Folder());
        QString extension;
        reader.ExecuteScanForData(file, extension);
        reader.SmartExecuteFile(file, 0);
        QString id, first, last;
        TReadQyv600QyxFiles::GetCurrentPersonalID(file, id, first, last);
    } catch (const Exception &) {
    }
}
