#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/monitoring/ulvar_reader.h"

// The monitoring system's folders as the tree meets them in research mode: every entry of a
// folder tree made from the input (recording folders with their storage header, sensor files and
// logs; Online files) browsed, its items opened and their data asked for.
VOREL_FUZZ_TARGET(monitoring_folders)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QStringList entries = PlaceFolderTree(environment.Folder() + QStringLiteral("tree"), Data, Size);
    TUlvarReader reader;
    reader.SetResearchDataEnabled(true);
    reader.OnDisplayTextData = [](const QString &) {};
    for (const QString &entry : entries)
        BrowseAndReadEverything(reader, entry);
}
