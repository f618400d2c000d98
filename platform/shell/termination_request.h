#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM turned into a call on the main thread: a desktop without a session manager ends the
// programs that way at logout. While an instance lives, the signal no longer ends the process;
// its handler runs from the event loop instead. One instance at a time.
class TTerminationRequest : public QObject
{
public:
    explicit TTerminationRequest(std::function<void()> OnRequest, QObject *Parent = nullptr);
    ~TTerminationRequest() override;
    TTerminationRequest(const TTerminationRequest &) = delete;
    TTerminationRequest &operator=(const TTerminationRequest &) = delete;

private:
    void Arrived();

    std::function<void()> FOnRequest;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
