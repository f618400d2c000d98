/*
 * Keeps the value in a function-local static made at first use, so start-up order between source
 * files does not matter.
 */
#include "core/environment/compatibility.h"

namespace {

TCompatibility &Current()
{
    static TCompatibility value = compPLEXA;
    return value;
}

} // namespace

TCompatibility Compatibility() { return Current(); }

void SetCompatibility(TCompatibility Value) { Current() = Value; }
