#pragma once

#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/app/start_splash.h"
#include "shell/main/main_form.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The program's units registered over recording UI services in a settings sandbox of its own, as
// the program does before its first window.
class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsPathsForTests();
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        RegisterProgramUnits(std::move(ui));
    }
    void TearDown() override
    {
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    SettingsSandbox Sandbox;
    RecordingUIServices *UI = nullptr;
};

inline bool AnyMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TfrmMain *>(widget))
            return true;
    return false;
}

// The program's main window once it is up: visible, and the start splash gone.
inline TfrmMain *RunningMainWindow()
{
    TfrmMain *main = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<TfrmStartSplash *>(widget))
            return nullptr;
        if (auto *found = dynamic_cast<TfrmMain *>(widget); found && found->isVisible())
            main = found;
    }
    return main;
}

// Runs the program with Arguments and Services and, once its main window is up, Act in its loop;
// the program's exit code.
inline int RunProgramOnceItRuns(const QStringList &Arguments, std::unique_ptr<IUIServices> Services,
                                const std::function<void(TfrmMain &)> &Act)
{
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmMain *main = RunningMainWindow();
        if (!main)
            return;
        poll.stop();
        Act(*main);
    });
    poll.start();
    return RunProgram(Arguments, std::move(Services));
}
