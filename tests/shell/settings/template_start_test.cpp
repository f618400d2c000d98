// The delayed start-up hands the template controller its motor, undo list and file.

#include "settings_store_fixture.h"

#include "care/dialogs/template_folder.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/core/checksummed_streams.h"
#include "support/file_bytes.h"
#include "support/warning_capture.h"

#include <QElapsedTimer>
#include <optional>

namespace {

// A template file with one page of that name.
QByteArray OnePageTemplate(const QString &Name)
{
    // Built from the inside out: the name is item 1102, held by fold 1101 for the page, which lies
    // in fold 1100, and the file wrapper goes around the whole.
    return ChecksummedFile(ChecksummedFold(1100, ChecksummedFold(1101, Utf16StringItem(1102, Name))));
}

// Prepares a template folder with two files and lets the delayed start-up choose one of them. The
// registry must be filled before StartUp, which makes both windows and then runs the event loop
// until the controller has a file name.
class TemplateStartTest : public SettingsStoreTest
{
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        Folder = Sandbox.Path() + QStringLiteral("/Ward templates");
        Write(RegPathFilePaths, [&](TRegistry &registry) { registry.WriteString("TemplatePath", Folder); });
        WriteFileBytes(Folder + "/Default.jux", OnePageTemplate("Default"));
        WriteFileBytes(Folder + "/Ward.jux", OnePageTemplate("Ward"));
    }
    void TearDown() override
    {
        // The history window was built on a reference to the main window, so it has to go before
        // the base class destroys that one.
        History.reset();
        SettingsStoreTest::TearDown();
    }

    // The main window and the history window, and the delayed start-up run to its end.
    void StartUp()
    {
        MakeMain();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Store().TreeBranchesLoaded = true; // the analyzer's folder is not what is tested here
        QElapsedTimer clock;
        clock.start();
        // The file name is the sign that the delayed start-up has got as far as the template.
        // After five seconds the loop gives up, and the checks on the file name then fail.
        while (Controller().GetFileName().isEmpty() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    TTemplateController &Controller() const { return Main->TemplatePages().TemplateController1(); }

    // Has no slash at its end, so the paths expected in the tests add one.
    QString Folder;
    std::unique_ptr<TfrmSerieCanvas> History;
};

TEST_F(TemplateStartTest, TheStoredFileNameIsReadFromTheTemplateFolder)
{
    // The registry holds the bare file name. The folder comes from the separate "TemplatePath"
    // value written in SetUp.
    Write(RegPathGeneralJux, [](TRegistry &registry) { registry.WriteString("Filename", "Ward.jux"); });
    StartUp();
    EXPECT_EQ(Controller().GetVeltrascanDataMotor(), History->VeltrascanDataMotor1);
    EXPECT_EQ(Controller().UndoList, &Main->DataRoad().UndoList());
    EXPECT_EQ(Controller().GetFileName(), Folder + "/Ward.jux");
    ASSERT_EQ(Controller().Count(), 1);
    EXPECT_EQ(Controller().Get(0)->PageName, "Ward");
    EXPECT_EQ(Controller().GetActivePage(), 0);
    // The care dialogs use the same folder.
    EXPECT_EQ(TemplateFolder(), Folder + "/");
}

TEST_F(TemplateStartTest, WithoutAUsableFileNameTheDefaultIsRead)
{
    struct Case
    {
        const char *Name;
        std::function<void(TRegistry &)> Fill; // nullptr: no JUX key
        // Whether exactly one warning that mentions "Filename" is expected. A missing value is
        // normal and stays silent, while one that is present but unusable is reported.
        bool Logged;
    };
    // The case without a key must stay first: the later ones create the key in the same sandbox,
    // and nothing removes it between them.
    const Case cases[] = {
        {"no key", nullptr, false},
        {"no value", [](TRegistry &registry) { registry.WriteInteger("Other", 1); }, false},
        {"an integer", [](TRegistry &registry) { registry.WriteInteger("Filename", 3); }, true},
        {"an empty name", [](TRegistry &registry) { registry.WriteString("Filename", ""); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Fill)
            Write(RegPathGeneralJux, [&](TRegistry &registry) {
                // Values of the case before are still in the key. Without this, for instance, the
                // 3 written as "Filename" would share the key with whatever the next case writes.
                registry.DeleteAllValues();
                c.Fill(registry);
            });
        {
            // The capture has to exist before StartUp, because the warning is given while the name
            // is being read.
            const TWarningCapture warnings;
            StartUp();
            EXPECT_EQ(warnings.Containing("Filename").size(), c.Logged ? 1 : 0) << warnings.All().toStdString();
        }
        EXPECT_EQ(Controller().GetFileName(), Folder + "/Default.jux");
        ASSERT_EQ(Controller().Count(), 1);
        EXPECT_EQ(Controller().Get(0)->PageName, "Default");
        // The same order as in TearDown, followed by the deferred deletions, so that the next case
        // starts with no window left over.
        History.reset();
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
