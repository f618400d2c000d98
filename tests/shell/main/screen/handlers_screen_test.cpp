// What the user sees of the main window's handlers on a real (virtual) X screen: a patient
// folder being copied, and a text the monitoring-system reader delivers. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/browse/browse_patients.h"
#include "shell/main/frame/frame_part.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "support/file_bytes.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"
#include "support/x_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

namespace {

// Answers Yes to replacing, after taking a picture of the progress window behind the question.
class CopyingPictureUIServices : public RecordingUIServices
{
public:
    // Called in the middle of the copy, while the progress window is still up, which is the moment
    // to picture it and to note its state. With no visible progress dialog the fields keep their
    // starting values.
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
        // The base call is made to keep its record of the question; its own answer is dropped in
        // favour of Yes.
        RecordingUIServices::Ask(text, type, buttons);
        return mrYes;
    }

    QImage Picture;
    QString Title;
    // Starts at -1, so the test's demand for a value above 0 fails if no progress window was ever
    // seen.
    int Value = -1;
    int Maximum = -1;
};

// Does no more than show the main window; a test that needs particular UI or dialog services
// installs them itself.
class HandlersScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        Main->show();
        LetTheScreenSettle();
    }
};

} // namespace

TEST_F(HandlersScreenTest, APatientFolderBeingCopied)
{
    auto ui = std::make_unique<CopyingPictureUIServices>();
    // SetUIServices takes ownership, so this bare pointer is the way back to the recorded values.
    // It is good only as long as these services stay installed, so they are not replaced before
    // the checks.
    CopyingPictureUIServices *pictures = ui.get();
    SetUIServices(std::move(ui));
    auto dialogs = std::make_unique<TRecordingDialogServices>();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/db/12345678.$90/");
    // Each file holds its own name, for example "data of a.vrl", so a copied file can be told from
    // the "old" one already at the target.
    for (const char *name : {"PATIENT", "PATIENT.QYX", "a.vrl", "b.vrl", "c.vrl", "d.vrl", "e.vrl", "f.vrl"})
        WriteFileBytes(folder + QString::fromLatin1(name), QByteArray("data of ") + name);
    const QString target = dir.path() + QStringLiteral("/copy/");
    // The last file is there already: the question stops the copy near its end.
    WriteFileBytes(target + QStringLiteral("12345678.$90/f.vrl"), "old");
    // The recording services hand this path back as the chosen target, so no dialog has to be
    // operated.
    dialogs->FileAnswer = target;
    SetDialogServices(std::move(dialogs));
    TPatient patient;
    patient.SetPath(folder);

    // The copy and the question it asks both happen inside this call, so the picture and the
    // values are ready when it returns.
    Main->SaveTreeItem(patient, 0);

    EXPECT_EQ(pictures->Title, QStringLiteral("Copying"));
    // A value above 0 shows that the copy had moved on before the question stopped it.
    EXPECT_GT(pictures->Value, 0);
    EXPECT_EQ(pictures->Maximum, 9);
    ASSERT_FALSE(pictures->Picture.isNull());
    // The Yes was carried out: the new content has taken the place of "old".
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("12345678.$90/f.vrl")), QByteArray("data of f.vrl"));
    SetDialogServices(nullptr);
}

TEST_F(HandlersScreenTest, AMonitoringSystemTextInItsWindow)
{
    // The handler is called directly with a text of several lines, so no reader has to be running.
    Main->UlvarReader1DisplayTextData(QStringLiteral("Ventilator settings\nPEEP 5 cmH2O\nFiO2 0.40"));
    LetTheScreenSettle();
    const QList<QMdiSubWindow *> windows = Main->Frame().Children();
    ASSERT_EQ(windows.size(), 1);
    auto *child = dynamic_cast<TRichEditMDIChild *>(windows[0]);
    ASSERT_NE(child, nullptr);
    // The window carries a single space as its file name, not an empty string.
    EXPECT_EQ(child->FileName, QStringLiteral(" "));
    EXPECT_TRUE(child->Editor->isReadOnly());
    EXPECT_TRUE(child->Editor->toPlainText().startsWith(QStringLiteral("Ventilator settings")));
    const QImage shot = Screenshot(*Main, QStringLiteral("monitoring_text_window.png"));
    // The picture has to cover the whole main window, not just the text window in it.
    EXPECT_EQ(shot.size(), Main->size());
}

TEST_F(HandlersScreenTest, AChangeOfIdentityAndWhatItSaysAfterwards)
{
    // Real message boxes are needed for the second half, where the box itself is found, read and
    // pictured.
    SetUIServices(std::make_unique<TMessageBoxUIServices>());
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/12345678.$90/PATIENT");
    WriteFileBytes(file, "patient");
    QImage dialogShot;
    // Armed before the call below because that call waits for the dialog. A zero timer fires as
    // soon as an event loop runs, which here is the dialog's own.
    QTimer::singleShot(0, [&dialogShot] {
        auto *dialog = dynamic_cast<TfrmDepersonalize *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The new identity is filled in for the picture; the dialog is then rejected, so the
        // change does not go ahead.
        dialog->GetmeditPatientID()->setText(QStringLiteral("999999-0001"));
        dialog->GeteditLastName()->setText(QStringLiteral("Anonymous"));
        dialog->GeteditFirstName()->setText(QStringLiteral("A"));
        LetTheScreenSettle();
        dialogShot = Screenshot(*dialog, QStringLiteral("deidentification_dialog.png"));
        dialog->reject();
    });
    QString id = QStringLiteral("123456-7890");
    QString lastName = QStringLiteral("Svensson");
    QString firstName = QStringLiteral("Karin");
    bool makeCopy = false;
    bool keepHistory = true;
    // Starts as true, so the check for false below proves that rejecting the dialog changed it.
    bool goOn = true;
    Main->DiscBrowserGeneralPurposeGetNewPersonalInformation(file, true, false, id, lastName, firstName, makeCopy,
                                                             keepHistory, goOn);
    EXPECT_FALSE(goOn);
    EXPECT_FALSE(dialogShot.isNull());

    // One round for the success message and one for the failure message.
    for (const bool entireFolder : {true, false}) {
        QString text;
        // text is captured by reference, which is sound because the call below returns only after
        // the box has closed, still within this round.
        QTimer::singleShot(0, [&text, entireFolder] {
            auto *box = dynamic_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            LetTheScreenSettle();
            Screenshot(*box, entireFolder ? QStringLiteral("new_ids_entire_folder.png")
                                          : QStringLiteral("new_ids_failed.png"));
            // Closes the box, without which the call that opened it would not return.
            box->accept();
        });
        // The flag is passed both as the second and as the last argument, so the rounds cover true
        // with true and false with false, not the mixed cases.
        Main->DiscBrowserGeneralPurposeNewIDsHaveBeenSet(nullptr, entireFolder, 2, entireFolder);
        // Only the start is compared, so further text may follow it. If no box was found, text is
        // empty and the check fails.
        EXPECT_TRUE(text.startsWith(entireFolder ? QStringLiteral("New personal ID:s have been set.")
                                                 : QStringLiteral("Failed to set new personal ID:s.")))
            << text.toStdString();
    }
}
