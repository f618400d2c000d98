/*
 * Delivers every event through RunGuarded, so that an exception from a handler does not pass
 * through Qt's event loop.
 */
#include "shell/app/vorel_application.h"

#include "shell/app/guarded_call.h"

TVorelApplication::TVorelApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TVorelApplication::notify(QObject *Receiver, QEvent *Event)
{
    bool handled = true;
    RunGuarded([&] { handled = QApplication::notify(Receiver, Event); });
    return handled;
}
