/*
 * Shows a message box while an arrow cursor overrides the current one, with a scope object pairing
 * the push and the pop.
 */
#include "core/controls/message_routines.h"

#include "platform/base/ui_services.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

class TDefaultCursor
{
public:
    TDefaultCursor()
    {
        if (FActive)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~TDefaultCursor()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
    }
    TDefaultCursor(const TDefaultCursor &) = delete;
    TDefaultCursor &operator=(const TDefaultCursor &) = delete;

private:
    // False without a GUI application, where there is no cursor to override; being const, it gives
    // constructor and destructor the same answer.
    const bool FActive = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
};

} // namespace

void ShowMessageDefaultCursor(const QString &text)
{
    const TDefaultCursor cursor;
    UIServices().ShowMessage(text, mtCustom);
}
