#include "platform/base/modal_gate.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets a QApplication, so widget, painter and event tests run alike
// (offscreen when no display is set).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A step that would take a window away under an open dialog fails the test that got there.
    ModalGate::SetBreachHook([](const QString &StepName) {
        ADD_FAILURE() << StepName.toStdString() << " ran while a modal dialog was open";
    });
    return RUN_ALL_TESTS();
}
