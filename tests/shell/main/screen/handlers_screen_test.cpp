// What the user sees of the main window's handlers on a real (virtual) X screen: a patient
// folder being copied, and a text the monitoring-system reader delivers. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/browse/browse_patients.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "support/file_bytes.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// Answers Yes to replacing, after taking a picture of the progress window behind the question.
class CopyingPictureUIServices : public RecordingUIServices
{
public:
    TModalResult Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *progress = dynamic_cast<QProgressDialog *>(widget); progress && progress->isVisible()) {
                LetTheScreenSettle();
                Picture = Screenshot(*progress, QStringLiteral("copying_patient_folder.png"));
                Title = progress->windowTitle();
                Value = progress->value();
                Maximum = progress->maximum();
            }
        RecordingUIServices::Ask(text, type, buttons);
        return mrYes;
    }

    QImage Picture;
    QString Title;
    int Value = -1;
    int Maximum = -1;
};

class HandlersScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)";
        MainWindowTest::SetUp();
        Main->show();
        LetTheScreenSettle();
    }
};

} // namespace

TEST_F(HandlersScreenTest, APatientFolderBeingCopied)
{
    auto ui = std::make_unique<CopyingPictureUIServices>();
    CopyingPictureUIServices *pictures = ui.get();
    SetUIServices(std::move(ui));
    auto dialogs = std::make_unique<TRecordingDialogServices>();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/db/12345678.$90/");
    for (const char *name : {"PATIENT", "PATIENT.QYX", "a.vrl", "b.vrl", "c.vrl", "d.vrl", "e.vrl", "f.vrl"})
        WriteFileBytes(folder + QString::fromLatin1(name), QByteArray("data of ") + name);
    const QString target = dir.path() + QStringLiteral("/copy/");
    // The last file is there already: the question stops the copy near its end.
    WriteFileBytes(target + QStringLiteral("12345678.$90/f.vrl"), "old");
    dialogs->FileAnswer = target;
    SetDialogServices(std::move(dialogs));
    TPatient patient;
    patient.SetPath(folder);

    Main->SaveTreeItem(patient, 0);

    EXPECT_EQ(pictures->Title, QStringLiteral("Copying"));
    EXPECT_GT(pictures->Value, 0);
    EXPECT_EQ(pictures->Maximum, 9);
    ASSERT_FALSE(pictures->Picture.isNull());
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("12345678.$90/f.vrl")), QByteArray("data of f.vrl"));
    SetDialogServices(nullptr);
}

TEST_F(HandlersScreenTest, AMonitoringSystemTextInItsWindow)
{
    Main->UlvarReader1DisplayTextData(QStringLiteral("Ventilator settings\nPEEP 5 cmH2O\nFiO2 0.40"));
    LetTheScreenSettle();
    const QList<QMdiSubWindow *> windows = Main->MDIArea->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    auto *child = dynamic_cast<TRichEditMDIChild *>(windows[0]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->FileName, QStringLiteral(" "));
    EXPECT_TRUE(child->Editor->isReadOnly());
    EXPECT_TRUE(child->Editor->toPlainText().startsWith(QStringLiteral("Ventilator settings")));
    const QImage shot = Screenshot(*Main, QStringLiteral("monitoring_text_window.png"));
    EXPECT_EQ(shot.size(), Main->size());
}
