#include "core/units/unit_converter.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/plexa/plexa_reader.h"

// An export of the bedside analyzer in its data folder, browsed as a folder and read item by
// item with the built-in unit table.
VOREL_FUZZ_TARGET(plexa_xml)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    environment.Place(QStringLiteral("plexa/export.xml"), InputBytes(Data, Size));
    TUnitConverter converter;
    converter.LoadDefaultConversions();
    TPlexaReader reader;
    reader.SetUnitConverter(&converter);
    BrowseAndReadEverything(reader, environment.Folder() + QStringLiteral("plexa"));
}
