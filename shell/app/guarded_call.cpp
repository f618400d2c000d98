/*
 * Rethrows a caught exception so that the catch clauses can choose the text of the error box by
 * its type.
 */
#include "shell/app/guarded_call.h"

#include "platform/base/exception.h"
#include "platform/base/ui_services.h"

#include <QCoreApplication>

void ShowGuardedFailure(const std::exception_ptr &Failure)
{
    try {
        // Failure must hold an exception: rethrowing a null pointer is undefined behaviour.
        std::rethrow_exception(Failure);
    } catch (const Exception &e) {
        UIServices().ShowMessage(e.Message(), mtError);
    } catch (const std::exception &e) {
        UIServices().ShowMessage(QString::fromUtf8(e.what()), mtError);
    } catch (...) {
        UIServices().ShowMessage(QCoreApplication::translate("RunGuarded", "Unknown error"), mtError);
    }
}
