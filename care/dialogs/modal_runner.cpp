/*
 * Runs dialogs through a replaceable runner. The function-local static exists from its first use,
 * whatever the start-up order.
 */
#include "care/dialogs/modal_runner.h"

namespace {

TModalRunner &InstalledRunner()
{
    static TModalRunner runner;
    return runner;
}

} // namespace

void SetModalRunner(TModalRunner Runner) { InstalledRunner() = std::move(Runner); }

int RunModal(QDialog &Dialog)
{
    if (const TModalRunner &runner = InstalledRunner())
        return runner(Dialog);
    return Dialog.exec();
}
