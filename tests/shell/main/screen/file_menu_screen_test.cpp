// The File menu and the windows of the file actions on a real (virtual) X screen. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "care/dialogs/modal_runner.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/dialogs/list_box_dialog.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/services/message_box_ui_services.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

// Opens a plot window with two series and pictures the File menu, its export submenu and the
// dialogs the file actions bring up. A modal dialog holds up the call that opened it, so the tests
// prepare for it beforehand: either a modal runner takes the dialog over, or a timer fires inside
// the dialog's own event loop, takes the picture and closes it. The runner and the dialog services
// are shared beyond the fixture and are reset in TearDown.
class FileMenuOnScreen : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        Main->show();
        Window = Main->CreateMDIChild();
        // The two series become the two rows expected in the chooser of Save.
        Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 4, 6));
        Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 1, 2));
        // The export dialog's title is checked against this one: "Export Patient 19".
        Window->setWindowTitle(QStringLiteral("Patient 19"));
        Window->Plot->ArrangeAllAxis();
        Main->Frame().ActivateChild(Window);
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        // These resets do not need the window, so they also run after a skip; only the base's part
        // depends on Main.
        SetModalRunner(nullptr);
        SetDialogServices(nullptr);
        if (Main)
            MainWindowTest::TearDown();
    }
    // Pictures the next modal window as Name once it shows, then closes it.
    void PictureTheNextModal(const QString &Name, QString &Title)
    {
        // Must be called before the action is triggered, as the trigger returns only when the
        // dialog has closed. Title is captured by reference and has to outlive the timer; it keeps
        // its old value if no modal window is up after 300 ms.
        QTimer::singleShot(300, [Name, &Title] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            LetTheScreenSettle();
            Title = modal->windowTitle();
            // For a message box the question itself is what the tests compare, so its text
            // replaces the window title.
            if (auto *box = dynamic_cast<QMessageBox *>(modal))
                Title = box->text();
            Screenshot(*modal, Name);
            // Ends the dialog's event loop so that the waiting trigger() can return. QMessageBox
            // is a QDialog too, so this also closes the questions.
            if (auto *dialog = dynamic_cast<QDialog *>(modal))
                dialog->reject();
        });
    }

    TPlotMDIChild *Window = nullptr;
};

TEST_F(FileMenuOnScreen, TheFileMenuOfAPlotWindow)
{
    QMenu &menu = *Main->Frame().Action(QStringLiteral("actionFile"))->menu();
    // The first series is made active before the menu opens and the enabled states are read.
    Window->Plot->AddActivePlotObjects(Window->Plot->GetSeries().Get(0), Window->Plot->GetSeries().Get(0));
    menu.popup(Main->mapToGlobal(QPoint(10, 30)));
    LetTheScreenSettle();
    ASSERT_TRUE(menu.isVisible());
    for (const char *name : {"actionFileNewSeries", "actionFileOpen", "actionFileSave", "actionFileSaveAs",
                             "actionFilePrint", "actionFileMakePicture", "actionFileProperties", "actionFileExit"})
    {
        QAction *action = Main->Frame().Action(QString::fromLatin1(name));
        EXPECT_TRUE(action->isEnabled() && action->isVisible()) << name;
        EXPECT_LE(menu.fontMetrics().horizontalAdvance(action->text()), menu.width()) << name;
    }
    Screenshot(menu, QStringLiteral("file_menu.png"));
    QMenu &exports = *Main->Frame().Action(QStringLiteral("actionFileExportMain"))->menu();
    // Opens at the right edge of the File menu, level with its top, so the two menus stand side by
    // side.
    exports.popup(menu.mapToGlobal(QPoint(menu.width(), 0)));
    LetTheScreenSettle();
    for (QAction *action : exports.actions())
        EXPECT_LE(exports.fontMetrics().horizontalAdvance(action->text()), exports.width())
            << action->text().toStdString();
    Screenshot(exports, QStringLiteral("file_export_menu.png"));
    exports.close();
    menu.close();
}

TEST_F(FileMenuOnScreen, TheSeriesChooserOfSave)
{
    int rows = 0;
    // Stands in for the dialog's own modal loop: the chooser is shown just for the picture, and
    // Rejected cancels the save. rows stays 0 if no chooser arrives, so the count of 2 also proves
    // that it came up.
    SetModalRunner([&rows](QDialog &Dialog) {
        if (auto *chooser = dynamic_cast<TfrmListBox *>(&Dialog)) {
            chooser->show();
            LetTheScreenSettle();
            rows = chooser->GetlboxItems()->count();
            Screenshot(*chooser, QStringLiteral("save_series_chooser.png"));
        }
        return int(QDialog::Rejected);
    });
    Main->Frame().Action(QStringLiteral("actionFileSave"))->trigger();
    EXPECT_EQ(rows, 2);
}

TEST_F(FileMenuOnScreen, TheExportDialogAndTheDisketteQuestion)
{
    SetDialogServices(std::make_unique<TQtDialogServices>());
    QString title;
    PictureTheNextModal(QStringLiteral("export_plot_dialog.png"), title);
    Main->Frame().Action(QStringLiteral("actionFileExportData"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Export Patient 19"));
    int filters = 0;
    // Fires at 250 ms, ahead of the 300 ms timer armed next, so the filters are counted while the
    // file dialog is still open. Without a QFileDialog the count stays 0 and the test fails.
    QTimer::singleShot(250, [&filters] {
        if (auto *dialog = dynamic_cast<QFileDialog *>(QApplication::activeModalWidget()))
            filters = static_cast<int>(dialog->nameFilters().size());
    });
    PictureTheNextModal(QStringLiteral("open_dialog.png"), title);
    Main->Frame().Action(QStringLiteral("actionFileOpen"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Open"));
    EXPECT_EQ(filters, 7);

    // The diskette's folder is chosen in the folder dialog, then the go-ahead is asked.
    SetUIServices(std::make_unique<TMessageBoxUIServices>());
    const QString diskette = Sandbox.Path() + QStringLiteral("/diskette");
    QDir().mkpath(diskette);
    // Answers the folder question at once with a fixed path and inherits the rest, so the go-ahead
    // question is the modal window left to picture.
    class TDisketteFolder : public TQtDialogServices
    {
    public:
        explicit TDisketteFolder(QString Answer) : FAnswer(std::move(Answer)) {}
        std::optional<QString> Folder(const QString &, const QString &) override { return FAnswer; }

    private:
        QString FAnswer;
    };
    SetDialogServices(std::make_unique<TDisketteFolder>(diskette));
    PictureTheNextModal(QStringLiteral("diskette_question.png"), title);
    Main->Frame().Action(QStringLiteral("actionFileImportQyv600Data"))->trigger();
    // title holds the text of the message box here, and it must name the folder that was answered.
    EXPECT_TRUE(title.startsWith(QStringLiteral("QYV 600 files on ") + diskette)) << title.toStdString();
}

} // namespace
