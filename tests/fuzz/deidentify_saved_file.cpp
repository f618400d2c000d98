#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/disc/deidentify_files.h"

// A saved file given a new identity as the disc browser gives it: its identity items, and the
// old identity in its window titles and series captions.
VOREL_FUZZ_TARGET(deidentify_saved_file)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/plot.vrl"), InputBytes(Data, Size));
    TDeidentification change(QStringLiteral("654321-0987"), QStringLiteral("Anon"), QStringLiteral("Alex"), false, true,
                             nullptr);
    change.SetOldIdentity(QStringLiteral("19121212-1212"), QStringLiteral("Tolvansson"), QStringLiteral("Tolvan"));
    // Every failure is the answer false.
    change.ChangeFile(file);
}
