#pragma once

#include <QApplication>

// The program's application object: an exception that escapes an event handler is shown in a
// box through the UI services, and the event counts as handled.
class TVorelApplication : public QApplication
{
public:
    TVorelApplication(int &argc, char **argv);

    bool notify(QObject *Receiver, QEvent *Event) override;
};
