#include "platform/registry/reg_file.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/registry/registry_key.h"

// A settings file in the registry's export format, read onto an empty root and written back as
// the registry's next save would.
VOREL_FUZZ_TARGET(reg_file)
{
    TFuzzEnvironment::Begin(kName);
    TRegistryKey root;
    const TRegFileReadResult result = ReadRegFile(InputBytes(Data, Size), QStringLiteral("HKEY_CURRENT_USER"), root);
    if (result.IsRegFile)
        WriteRegFile(root, QStringLiteral("HKEY_CURRENT_USER"));
}
