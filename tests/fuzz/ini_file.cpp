#include "platform/ini/ini_file.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"

// A profile file (an analyzer's reagent file, say), read and asked for a section and a key.
VOREL_FUZZ_TARGET(ini_file)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const TIniFile ini(environment.Place(QStringLiteral("REAG004.INI"), InputBytes(Data, Size)));
    ini.SectionExists(QStringLiteral("Reagent"));
    ini.ValueExists(QStringLiteral("Reagent"), QStringLiteral("Code"));
    ini.ReadString(QStringLiteral("Reagent"), QStringLiteral("Name"), QString());
}
