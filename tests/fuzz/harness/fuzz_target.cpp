#include "harness/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A function-local table, so that registrations from any unit's static initialisation find it.
std::map<std::string, TFuzzEntry> &Table()
{
    static std::map<std::string, TFuzzEntry> table;
    return table;
}

} // namespace

const std::map<std::string, TFuzzEntry> &FuzzTargets() { return Table(); }

bool RegisterFuzzTarget(const char *Name, TFuzzEntry Entry)
{
    if (!Table().emplace(Name, Entry).second) {
        std::fprintf(stderr, "Two fuzz targets are named %s\n", Name);
        std::abort();
    }
    return true;
}
