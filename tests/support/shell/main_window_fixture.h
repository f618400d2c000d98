#pragma once

#include "shell/main/data_browser_tree.h"
#include "support/shell/program_fixture.h"

// A main window made in a settings sandbox after the program's registrations, with a recorder
// for what it would show the user.
class MainWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Main = std::make_unique<TfrmMain>();
        Main->resize(1000, 700);
    }
    void TearDown() override
    {
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
    }

    std::unique_ptr<TfrmMain> Main;
};
