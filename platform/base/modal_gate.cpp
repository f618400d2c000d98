#include "platform/base/modal_gate.h"

#include "platform/platform_log.h"

#include <QApplication>
#include <QTimer>
#include <deque>
#include <utility>

namespace {

// How often waiting steps look whether the last modal dialog has closed.
constexpr int ModalGateRetryMs = 50;

struct TWaitingStep
{
    QPointer<QObject> Context;
    std::function<void()> Step;
    QString Key;
};

class TGate
{
public:
    void Queue(QObject *Context, std::function<void()> Step, const QString &Key)
    {
        if (!Key.isEmpty())
            for (const TWaitingStep &waiting : FSteps)
                if (waiting.Key == Key)
                    return;
        FSteps.push_back({Context, std::move(Step), Key});
        if (!FTimer) {
            // The timer belongs to the application: a step's context may go before the steps run.
            FTimer = new QTimer(QCoreApplication::instance());
            FTimer->setInterval(ModalGateRetryMs);
            QObject::connect(FTimer, &QTimer::timeout, [this] { RunWaiting(); });
        }
        FTimer->start();
    }
    int Count() const { return static_cast<int>(FSteps.size()); }
    // Whether waiting steps run now: one of them goes on at once when no dialog holds it.
    bool Running() const { return FRunning; }
    ModalGate::TBreachHook BreachHook;

    void RunWaiting()
    {
        // A step that opens a question runs the event loop: the steps behind it wait for it.
        if (FRunning)
            return;
        FRunning = true;
        while (!FSteps.empty() && !ModalGate::ModalDialogOpen()) {
            TWaitingStep next = std::move(FSteps.front());
            FSteps.pop_front();
            if (next.Context)
                next.Step();
        }
        FRunning = false;
        if (FSteps.empty() && FTimer)
            FTimer->stop();
    }

private:
    std::deque<TWaitingStep> FSteps;
    QPointer<QTimer> FTimer;
    bool FRunning = false;
};

TGate &Gate()
{
    static TGate gate;
    return gate;
}

} // namespace

bool ModalGate::ModalDialogOpen() { return QApplication::activeModalWidget() != nullptr; }

bool ModalGate::WaitForModalDialogs(QObject *Context, std::function<void()> Later, const QString &Key)
{
    if (!ModalDialogOpen()) {
        // The steps that came first run first.
        Gate().RunWaiting();
        if (!ModalDialogOpen() && (Gate().Count() == 0 || Gate().Running()))
            return false;
    }
    Gate().Queue(Context, std::move(Later), Key);
    return true;
}

void ModalGate::RunWhenNoModalDialog(QObject *Context, const std::function<void()> &Step, const QString &Key)
{
    if (!WaitForModalDialogs(Context, Step, Key))
        Step();
}

bool ModalGate::CheckNoModalDialog(const char *StepName, QObject *Context, std::function<void()> Retry)
{
    if (!ModalDialogOpen())
        return true;
    const QString name = QString::fromLatin1(StepName);
    qCWarning(lcPlatform).noquote() << name << "came while a modal dialog was open; it waits for the dialog to close";
    if (Gate().BreachHook)
        Gate().BreachHook(name);
    if (Retry)
        Gate().Queue(Context, std::move(Retry), name);
    return false;
}

ModalGate::TBreachHook ModalGate::SetBreachHook(TBreachHook Hook)
{
    return std::exchange(Gate().BreachHook, std::move(Hook));
}

int ModalGate::WaitingSteps() { return Gate().Count(); }
