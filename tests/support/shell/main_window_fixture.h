#pragma once

#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/media/media_module_loader.h"
#include "support/shell/program_fixture.h"

// A main window made in a settings sandbox after the program's registrations, with a recorder
// for what it would show the user. A test program given VOREL_MEDIA_MODULE finds the web and
// video module where the build put it; in the others it is missing.
class MainWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
#ifdef VOREL_MEDIA_MODULE
        SetMediaModuleFile(QStringLiteral(VOREL_MEDIA_MODULE));
#endif
        Main = std::make_unique<TfrmMain>();
        Main->resize(1000, 700);
    }
    void TearDown() override
    {
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMediaModuleFile(QString());
        ProgramTest::TearDown();
    }

    std::unique_ptr<TfrmMain> Main;
};
