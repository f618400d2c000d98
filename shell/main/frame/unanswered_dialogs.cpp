/*
 * Rejects modal dialogs as they are shown, through an event filter on the whole application that
 * lasts as long as the object.
 */
#include "shell/main/frame/unanswered_dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

TUnansweredDialogs::TUnansweredDialogs() { QCoreApplication::instance()->installEventFilter(this); }

TUnansweredDialogs::~TUnansweredDialogs()
{
    // The application object may already be gone by now.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TUnansweredDialogs::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Show)
        if (auto *dialog = qobject_cast<QDialog *>(Watched); dialog && dialog->isModal())
            // Once its own loop runs: a reject before exec would be forgotten by it.
            QMetaObject::invokeMethod(
                dialog,
                [shown = QPointer<QDialog>(dialog)] {
                    // The dialog may be deleted before the queued call runs.
                    if (shown)
                        shown->reject();
                },
                Qt::QueuedConnection);
    // The show event still reaches its dialog.
    return false;
}
