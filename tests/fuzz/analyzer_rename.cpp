#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

// The analyzer's name rewrite: the identity fields of a "PATIENT" file written in place, then
// read back as the tree reads them.
VOREL_FUZZ_TARGET(analyzer_rename)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/PATIENT"), InputBytes(Data, Size));
    try {
        TReadQyv600QyxFiles::ChangePersonalID(file, QStringLiteral("19121212-1212"), QStringLiteral("Tolvan"),
                                              QStringLiteral("Tolvansson"));
        QString id, first, last;
        TReadQyv600QyxFiles::GetCurrentPersonalID(file, id, first, last);
    } catch (const Exception &) {
    }
}
