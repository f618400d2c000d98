#include "shell/app/guarded_call.h"

#include "platform/base/exception.h"
#include "platform/base/ui_services.h"

#include <QCoreApplication>
#include <exception>

bool RunGuarded(const std::function<void()> &Call)
{
    try {
        Call();
        return true;
    } catch (const Exception &e) {
        UIServices().ShowMessage(e.Message(), mtError);
    } catch (const std::exception &e) {
        UIServices().ShowMessage(QString::fromUtf8(e.what()), mtError);
    } catch (...) {
        UIServices().ShowMessage(QCoreApplication::translate("RunGuarded", "Unknown error"), mtError);
    }
    return false;
}
