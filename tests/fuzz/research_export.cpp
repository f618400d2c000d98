#include "care/pool/category_pool.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

// The research export's walk over a patient folder made from the input: the analyzer's patient
// file, every ".vrl" file of the folder and below its "XML-FILES" scanned for its tag, the care
// data files loaded, the stored events and the monitor recordings read, and the file written.
VOREL_FUZZ_TARGET(research_export)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString folder = environment.Folder() + QStringLiteral("12345678.$90/");
    PlaceFolderTree(folder, Data, Size);
    TCategoryPool pool;
    pool.SetOwnsPool(true);
    TReadQyv600QyxFiles reader;
    TSimpleXmlExport exporter(&pool);
    try {
        reader.SetINIFilePath(environment.Folder());
        exporter.ExportToFile(environment.Folder() + QStringLiteral("export.xml"), {}, {}, folder, reader, nullptr,
                              true);
    } catch (const Exception &) {
    }
}
