#pragma once

#include "core/util/settings_paths.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_units.h"
#include "shell/main/data_browser_tree.h"
#include "shell/main/main_form.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// A main window made in a settings sandbox after the program's registrations, with a recorder
// for what it would show the user.
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsPathsForTests();
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        RegisterProgramUnits(std::move(ui));
        Main = std::make_unique<TfrmMain>();
        Main->resize(1000, 700);
    }
    void TearDown() override
    {
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    SettingsSandbox Sandbox;
    RecordingUIServices *UI = nullptr;
    std::unique_ptr<TfrmMain> Main;
};
