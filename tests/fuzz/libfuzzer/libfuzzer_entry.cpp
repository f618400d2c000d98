#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"

// One libFuzzer program per target: VOREL_FUZZ_TARGET_NAME names the table entry it runs.

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The application and the registrations are made before the first input, so that what
    // they keep for the whole run is not taken for an input's leak.
    TFuzzEnvironment::Begin(VOREL_FUZZ_TARGET_NAME);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const TFuzzEntry entry = FuzzTargets().at(VOREL_FUZZ_TARGET_NAME);
    entry(Data, Size);
    return 0;
}
