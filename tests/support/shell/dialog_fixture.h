#pragma once

#include "platform/base/ui_services.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

// Collects what the dialogs tell the user, and shows a dialog as the user would meet it.
class DialogTest : public testing::Test
{
protected:
    DialogTest()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
    }
    ~DialogTest() override { SetUIServices(nullptr); }

    // Shows the dialog and lets a refusal while showing close it.
    static void Show(QDialog &Dialog)
    {
        Dialog.show();
        QApplication::processEvents();
    }
    static bool StaysOpen(const QDialog &Dialog) { return Dialog.isVisible() && Dialog.result() != QDialog::Accepted; }

    RecordingUIServices *UI;
};
