#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/instruments/licox_reader.h"

// A recording of the tissue-oxygen monitor: the data file ".NRX" and, after the part separator,
// its notes ".NTS" beside it; browsed and read item by item.
VOREL_FUZZ_TARGET(tissue_oxygen)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const std::vector<QByteArray> parts = InputParts(Data, Size, 2);
    const QString file = environment.Place(QStringLiteral("recording.NRX"), parts[0]);
    environment.Place(QStringLiteral("recording.NTS"), parts[1]);
    TLicoxNRXReader reader;
    BrowseAndReadEverything(reader, file);
}
