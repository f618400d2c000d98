#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/monitoring/ulvar_reader.h"

// An XML file of the monitoring system, read both as an Online file (its patient, then the
// points of one analyte) and as the storage header of a recording folder.
VOREL_FUZZ_TARGET(monitoring_xml)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("Online.xml"), InputBytes(Data, Size));
    TUlvarReader reader;
    try {
        reader.ReadOnlineHeader(file);
        reader.ReadStorageHeader(file);
        reader.ReadOnlinePoints(file, QStringLiteral("Glucose"));
    } catch (const Exception &) {
    }
}
