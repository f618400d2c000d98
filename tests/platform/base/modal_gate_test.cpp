// The gate in front of steps that would take something away from under an open dialog: they
// wait while a modal dialog runs and then run once each, in order; a step past the gate fails.

#include "platform/base/modal_gate.h"
#include "support/process_events.h"
#include "support/qstring_print.h"

#include <QDialog>
#include <QTimer>
#include <memory>

namespace {

// Runs Inside within a modal dialog's loop, then closes the dialog.
void InsideAModalDialog(const std::function<void()> &Inside)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        Inside();
        dialog.reject();
    });
    dialog.exec();
}

} // namespace

TEST(ModalGateTest, StepsWaitForTheLastModalDialogThenRunOnceEachInOrder)
{
    QObject context;
    QStringList ran;
    const auto step = [&](const QString &Name) { return [&ran, Name] { ran << Name; }; };
    ModalGate::RunWhenNoModalDialog(&context, step(QStringLiteral("at once")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("at once")});
    ran.clear();
    QStringList ranInside;
    InsideAModalDialog([&] {
        ModalGate::RunWhenNoModalDialog(&context, step(QStringLiteral("first")), QStringLiteral("one"));
        // The same step again runs once, where it came first.
        ModalGate::RunWhenNoModalDialog(&context, step(QStringLiteral("first again")), QStringLiteral("one"));
        // A second dialog over the first: the steps wait for both.
        InsideAModalDialog([&] { ModalGate::RunWhenNoModalDialog(&context, step(QStringLiteral("second"))); });
        // A step whose context has gone is dropped.
        auto gone = std::make_unique<QObject>();
        ModalGate::RunWhenNoModalDialog(gone.get(), step(QStringLiteral("gone")));
        gone.reset();
        // Long enough for the gate to look several times.
        (void)ProcessEventsUntil([] { return false; }, 200);
        ranInside = ran;
    });
    EXPECT_TRUE(ranInside.isEmpty()) << ranInside.join(u'|').toStdString();
    EXPECT_TRUE(ProcessEventsUntil([] { return ModalGate::WaitingSteps() == 0; }));
    EXPECT_EQ(ran, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(ModalGateTest, AStepThatAsksHoldsTheStepsBehindItUntilItsQuestionIsAnswered)
{
    QObject context;
    QStringList ran;
    InsideAModalDialog([&] {
        ModalGate::RunWhenNoModalDialog(&context, [&] {
            // Its own question: the step behind waits for the answer.
            InsideAModalDialog([&] { ran << QStringLiteral("asked"); });
            ran << QStringLiteral("answered");
        });
        ModalGate::RunWhenNoModalDialog(&context, [&] { ran << QStringLiteral("behind"); });
    });
    EXPECT_TRUE(ProcessEventsUntil([] { return ModalGate::WaitingSteps() == 0; }));
    EXPECT_EQ(ran, QStringList({QStringLiteral("asked"), QStringLiteral("answered"), QStringLiteral("behind")}));
}

TEST(ModalGateTest, TheDestructiveStepsOwnCheckFailsInsideAModalDialogAndTheRetryRunsAfter)
{
    QObject context;
    QStringList breaches;
    const ModalGate::TBreachHook before =
        ModalGate::SetBreachHook([&](const QString &StepName) { breaches << StepName; });
    int retried = 0;
    EXPECT_TRUE(ModalGate::CheckNoModalDialog("Rebuild", &context, [&] { ++retried; }));
    bool passed = true;
    InsideAModalDialog([&] { passed = ModalGate::CheckNoModalDialog("Rebuild", &context, [&] { ++retried; }); });
    ModalGate::SetBreachHook(before);
    EXPECT_FALSE(passed);
    EXPECT_EQ(breaches, QStringList{QStringLiteral("Rebuild")});
    EXPECT_TRUE(ProcessEventsUntil([&] { return retried == 1; }));
}
