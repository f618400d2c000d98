#include "care/engine/care_input_engine.h"
#include "care/pool/category_pool.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"

namespace {

// A template whose save file is "sed.vrl", offering the categorization "Sed" of the simple care
// events "A" and "B": entries of a file can then land in a root as well as in the other
// selections.
constexpr char kTemplate[] =
    "<?xml version=\"1.0\"?>\r\n<CareInputEngine><MetaDataStructure><SaveFileName>sed.vrl</SaveFileName>"
    "<TreeDisplayName>Sed data</TreeDisplayName><OnceOnlyData>false</OnceOnlyData></MetaDataStructure><Options>"
    "<OptionItem><ShortName>Sed</ShortName><HintText>enter Sed</HintText><Category><CategoryName>Sed</CategoryName>"
    "<CategoryDescription>Sed record</CategoryDescription><DataArray>false</DataArray><CareEventSets>"
    "<CareEventSet><Composite>false</Composite><Orthogonal>false</Orthogonal><Items>"
    "<SimpleCareEvent><ShortName>A</ShortName><Description>A given</Description><ExportAs>A</ExportAs>"
    "</SimpleCareEvent><SimpleCareEvent><ShortName>B</ShortName><Description>B given</Description>"
    "<ExportAs>B</ExportAs></SimpleCareEvent></Items></CareEventSet></CareEventSets><Visualizers/>"
    "<ExportNodeName>data</ExportNodeName></Category></OptionItem></Options></CareInputEngine>";

} // namespace

// A care data file in a patient's folder, asked for its information record and loaded, for any
// patient and for the expected one, by an engine that has a template loaded.
VOREL_FUZZ_TARGET(care_data_file)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("patient/sed.vrl"), InputBytes(Data, Size));
    const QString templateFile = environment.Place(QStringLiteral("templates/sed.xml"), QByteArray(kTemplate));
    TCategoryPool pool;
    pool.SetOwnsPool(true);
    TCareInputEngine engine;
    engine.SetCategoryPool(&pool);
    engine.LoadTemplate(templateFile);
    try {
        engine.GetFileInfo(file);
        engine.LoadData(file);
    } catch (const Exception &) {
    }
    engine.ClearAllSelections();
    try {
        engine.LoadDataForPatient(file, QStringLiteral("P1"));
    } catch (const Exception &) {
    }
}
