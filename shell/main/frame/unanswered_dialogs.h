#pragma once

#include <QObject>

// Once the program ends without a person (SIGTERM, the session's end), a modal dialog that the
// work still under way opens (a message box of the start, a question) is cancelled as soon as
// it shows: nobody is there to answer it, and the end must not wait for one.
class TUnansweredDialogs : public QObject
{
public:
    // Watches every dialog of the application while it lives.
    TUnansweredDialogs();
    ~TUnansweredDialogs() override;
    TUnansweredDialogs(const TUnansweredDialogs &) = delete;
    TUnansweredDialogs &operator=(const TUnansweredDialogs &) = delete;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
