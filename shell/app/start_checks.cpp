/*
 * Answers two yes-or-no questions of the start; a std::exception raised while asking counts as no.
 */
#include "shell/app/start_checks.h"

#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"

#include <exception>

namespace {

// The static inside the function is made on first use, so it does not depend on the order in which
// other files' globals are initialised.
std::function<bool()> &PrinterQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

bool IsPrinterInstalled()
{
    try {
        return PrinterQuery() ? PrinterQuery()() : true;
    } catch (const std::exception &) {
        return false;
    }
}

void SetPrinterQuery(std::function<bool()> Query) { PrinterQuery() = std::move(Query); }

bool IsCELabelShown()
{
    try {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // The tests stop at the first failure, so ReadBool runs only on a value that exists.
        return registry.OpenKeyReadOnly(RegPathBase) && registry.ValueExists(QStringLiteral("CELabel")) &&
               registry.ReadBool(QStringLiteral("CELabel"));
    } catch (const std::exception &) {
        // A value of another type is no CE mark.
        return false;
    }
}
