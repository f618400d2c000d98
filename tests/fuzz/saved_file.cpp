#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

// An own saved file (a plot, a series or an event series) as the tree meets it: probed for its
// kind and patient, then opened through the reader of own files and read item by item.
VOREL_FUZZ_TARGET(saved_file)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("saved.vrl"), InputBytes(Data, Size));
    TSaveIt saveIt;
    saveIt.FileName = file;
    try {
        saveIt.TestForPossibleVorelFile();
        QString name, id;
        saveIt.GetPatientInformation(name, id);
        saveIt.CheckFileType();
        saveIt.Open();
    } catch (const Exception &) {
    }
    TVeltrascanReader reader;
    reader.SetSaveIt(&saveIt);
    saveIt.MakeSureThatTheCurrentFileIsReRead();
    BrowseAndReadEverything(reader, file);
}
