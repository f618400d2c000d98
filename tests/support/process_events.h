#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

// Processes events until Done holds or the time is up; whether it held. The time only keeps a
// test that hangs from running forever.
inline bool ProcessEventsUntil(const std::function<bool()> &Done, int Milliseconds = 10000)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
