#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/disc/deidentify_files.h"

#include <QDir>

// A patient folder made from the input given a new identity as a whole, as the disc browser's
// folder entry gives it: every identity its files hold gathered, then the folder copied, moved
// or changed in place (the input's first byte chooses), each file through its own layout.
VOREL_FUZZ_TARGET(deidentify_folder)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString folder = environment.Folder() + QStringLiteral("12345678.$90/");
    QDir(environment.Folder() + QStringLiteral("65432109.$87")).removeRecursively();
    const int mode = Size > 0 ? Data[0] % 3 : 0;
    if (Size > 0) {
        ++Data;
        --Size;
    }
    PlaceFolderTree(folder, Data, Size);
    // In place the new ID names the folder itself.
    const bool inPlace = mode == 2;
    TDeidentification change(inPlace ? QStringLiteral("123456-7890") : QStringLiteral("654321-0987"),
                             QStringLiteral("Anon"), QStringLiteral("Alex"), mode == 0, true, nullptr);
    change.SetOldIdentity(QStringLiteral("123456-7890"), QStringLiteral("Svensson"), QStringLiteral("Karin"));
    try {
        change.ChangeEntireFolder(folder + QStringLiteral("PATIENT"), compQYV600);
    } catch (const Exception &) {
    }
}
