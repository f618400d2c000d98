#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/instruments/scgm_reader.h"

// A sectioned file of the glucose monitor, browsed and read item by item, its text sections
// shown.
VOREL_FUZZ_TARGET(glucose_monitor)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("monitor.ONL"), InputBytes(Data, Size));
    TSCGMReader reader;
    reader.OnDisplaySection = [](const QString &, const QString &, const QString &) {};
    BrowseAndReadEverything(reader, file);
}
