#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// A step that would take a window, a series or a page away, or put the program's own message in
// front of the person, never runs inside a modal dialog or question the person has open: one
// arriving from outside that dialog (a posted message, a timer, the bus, a collector) waits here
// and runs once the last modal dialog has closed. Waiting steps run once each, in the order they
// came; a step of the same Key as one already waiting is not queued again.
namespace ModalGate {

// Whether a modal dialog or question is open.
bool ModalDialogOpen();

// When a modal dialog is open, Later waits and true says the caller stops. Otherwise the steps
// that wait from before run first, and false says the caller goes on now. A step whose Context
// has gone meanwhile is dropped.
bool WaitForModalDialogs(QObject *Context, std::function<void()> Later, const QString &Key = {});
// Runs Step now when nothing holds it back, else as WaitForModalDialogs says.
void RunWhenNoModalDialog(QObject *Context, const std::function<void()> &Step, const QString &Key = {});

// The destructive step's own check, for roads that did not come through the gate: true when no
// modal dialog is open. Otherwise the breach is logged and told to the breach hook, Retry waits
// at the gate under the step's name (none: the step is not retried), and the step must stop.
bool CheckNoModalDialog(const char *StepName, QObject *Context, std::function<void()> Retry);

// Told of each breach (the step's name); the tests make it fail the test. The hook before.
using TBreachHook = std::function<void(const QString &StepName)>;
TBreachHook SetBreachHook(TBreachHook Hook);

// The steps waiting now.
int WaitingSteps();

} // namespace ModalGate
