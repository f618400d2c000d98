// The template settings dialog over the main window's template.

#include "core/controls/form_layout.h"
#include "core/controls/relative_time_edit.h"
#include "core/environment/settings_paths.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/jux_template_settings.h"
#include "support/file_bytes.h"
#include "support/shell/recording_dialog_services.h"
#include "support/shell/template_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Works the template settings dialog as a user would, through its actions, buttons and boxes, and
// checks the controller, the files and the main window behind it. A test first writes template
// files, the last of which stays the controller's current one, and then opens the dialog with the
// main window's action. Questions and input boxes are answered from prepared replies, which must
// be in place before the step that asks. The dialog's HasChanged flag decides whether closing or
// switching asks about saving, so tests set or clear it to steer that. After a close the queue
// must be drained before the dialog counts as gone.
class JuxTemplateSettingsTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        // The base class makes the main window, which the template path below is read from.
        TemplateWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        Folder = Main->GetTemplatePath();
    }
    // A template file of those pages, the controller's own afterwards.
    void WriteTemplateFile(const QString &Name, const QStringList &Pages)
    {
        // The name is set before the pages are written, since WritePages takes no path of its own.
        // A test with several files therefore writes the one it wants to start with last.
        Controller().SetFileName(Folder + Name);
        Controller().ClearAndFree();
        for (const QString &page : Pages)
            Controller().AddPage(page);
        ASSERT_TRUE(Controller().WritePages());
        // Handles the messages that the new pages have queued, so that a later
        // TemplateChangedWaits reports only what the test itself caused.
        TemplateDrain();
    }
    // The reference is valid until the dialog is closed and SettingsDrain has run. After that a
    // test must call this again.
    TfrmJuxTemplateSettings &OpenSettings()
    {
        Main->Frame().Action(QStringLiteral("actionJuxSetup"))->trigger();
        auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static QStringList SettingsTabNodes(const TfrmJuxTemplateSettings &Dialog)
    {
        QStringList names;
        // Only the top level is read, where each node stands for one tab of the template.
        for (int i = 0; i < Dialog.treeviewTemplate->topLevelItemCount(); ++i)
            names << Dialog.treeviewTemplate->topLevelItem(i)->text(0);
        return names;
    }
    static QStringList SettingsFiles(const TfrmJuxTemplateSettings &Dialog)
    {
        QStringList names;
        for (int i = 0; i < Dialog.cboxFiles->count(); ++i)
            names << Dialog.cboxFiles->itemText(i);
        return names;
    }
    static void SelectSettingsTab(TfrmJuxTemplateSettings &Dialog, int Page)
    {
        // `Page` is the zero-based tab index, which equals the position of its top-level node.
        Dialog.treeviewTemplate->setCurrentItem(Dialog.treeviewTemplate->topLevelItem(Page));
    }
    // The queue handled and a closed dialog gone.
    static void SettingsDrain()
    {
        TemplateDrain();
        // Deferred deletions are sent explicitly, because a plain run of the event queue doesn't
        // have to deliver them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Tells whether the main window still has a template change to handle. Tests drain the queue
    // between steps so that one step's message isn't taken for another's.
    bool TemplateChangedWaits() const { return IsMessageWaiting(Main.get(), TfrmMain::WMTemplateChangedMessage); }

    TRecordingDialogServices *Dialogs = nullptr;
    // Ends with a separator, so file names are appended to it directly.
    QString Folder;
};

} // namespace

TEST_F(JuxTemplateSettingsTest, TheDisplayedTabIsTheDefaultPagePlusOne)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A", "B", "C"});
    const struct
    {
        int32_t Stored;
        QString Shown;
    } cases[] = {{-1, "(Current)"}, {5, "(Current)"}, {1, "B"}, {-4, "(Current)"}};
    // The box lists "(Current)" first and then the tabs, so stored page 1 is entry 2, "B". With
    // three tabs, 5 lies past the end and falls back to "(Current)", as negative values do.
    for (const auto &c : cases) {
        Controller().DefaultTimeoutPage = c.Stored;
        TfrmJuxTemplateSettings &dialog = OpenSettings();
        EXPECT_EQ(dialog.cboxAutoDisplayedTab->currentText(), c.Shown) << c.Stored;
        // Three tabs and "(Current)".
        EXPECT_EQ(dialog.cboxAutoDisplayedTab->count(), 4);
        // Without this the close could ask about saving, and no answer is queued here.
        dialog.HasChanged = false;
        dialog.close();
        SettingsDrain();
    }
    // Choosing "(Current)" stores -1, and the dialog shows it again when it opens anew.
    Controller().DefaultTimeoutPage = 2;
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    dialog.cboxAutoDisplayedTab->setCurrentIndex(0);
    // The index is set by code, so the handler is called directly to stand for the user's choice.
    dialog.cboxAutoDisplayedTabChange();
    EXPECT_EQ(Controller().DefaultTimeoutPage, -1);
    EXPECT_TRUE(dialog.HasChanged);
    // The answer makes the close save, so the -1 checked afterwards has also survived being
    // written to the file.
    UI->QueueAnswer(mrYes);
    dialog.close();
    SettingsDrain();
    EXPECT_EQ(Controller().DefaultTimeoutPage, -1);
    EXPECT_EQ(OpenSettings().cboxAutoDisplayedTab->currentText(), "(Current)");
}

TEST_F(JuxTemplateSettingsTest, ANewTemplateNeedsAFreeNameInTheTemplateFolder)
{
    WriteTemplateFile(QStringLiteral("a.JUX"), {"A"});
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    const QString before = Controller().GetFileName();
    // "A" is taken by "a.JUX": the check ignores case in the name and in the extension.
    Dialogs->InputAnswer = QStringLiteral("A");
    UI->Entries.clear();
    dialog.actionNewTemplate->trigger();
    EXPECT_EQ(Dialogs->InputBoxes, QStringList({"New Template|Enter new template name"}));
    EXPECT_EQ(Dialogs->InputDefaults, QStringList({"New Template"}));
    EXPECT_EQ(UI->Texts(), QStringList({"A does already exist. Please choose a different name."}));
    EXPECT_EQ(Controller().GetFileName(), before);
    // A file system that tells case apart could hold both files, so this makes sure that the
    // refused name left none behind.
    EXPECT_FALSE(QFileInfo::exists(Folder + "A.jux"));

    const struct
    {
        const char *Typed;
        const char *File;
    } cases[] = {{"B", "B.jux"}, {"../C", "..C.jux"}, {"x/D", "xD.jux"}};
    // Separators are dropped from the typed name instead of being followed: "../C" loses its slash
    // and becomes "..C.jux", which still lies in the template folder.
    for (const auto &c : cases) {
        UI->Entries.clear();
        Dialogs->InputAnswer = QString::fromLatin1(c.Typed);
        // Add Tab follows: its input box gets the answer too.
        dialog.actionNewTemplate->trigger();
        EXPECT_EQ(Controller().GetFileName(), Folder + QLatin1String(c.File)) << c.Typed;
        EXPECT_TRUE(QFileInfo::exists(Folder + QLatin1String(c.File))) << c.Typed;
        EXPECT_TRUE(TemplateChangedWaits()) << c.Typed;
        // The single page is the tab that Add Tab made with the same answer.
        EXPECT_EQ(Controller().Count(), 1) << c.Typed;
        // The new template is written at once together with that tab, so there is nothing left to
        // save.
        EXPECT_FALSE(dialog.HasChanged) << c.Typed;
        // The box shows names without the extension, hence the four characters cut off for ".jux".
        EXPECT_EQ(dialog.cboxFiles->currentText(), QString::fromLatin1(c.File).chopped(4)) << c.Typed;
        // Clears the waiting message, so the next case has to produce its own.
        TemplateDrain();
    }
    // Nothing outside the template folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Folder).dir().absolutePath() + "/C.jux"));
}

TEST_F(JuxTemplateSettingsTest, SwitchingFilesAsksAboutTheChangesFirst)
{
    WriteTemplateFile(QStringLiteral("Lab.jux"), {"L1"});
    // Written last, so "Ward" is the current template when the dialog opens, although "Lab" comes
    // first in the list.
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"W1", "W2"});
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    EXPECT_EQ(SettingsFiles(dialog), QStringList({"Lab", "Ward"}));
    EXPECT_EQ(dialog.cboxFiles->currentText(), "Ward");
    // The page is changed behind the dialog's back, which is why the flag is set by hand on the
    // next line.
    Controller().Get(0)->PageName = QStringLiteral("Changed");
    dialog.HasChanged = true;
    UI->Entries.clear();

    // Cancel keeps the template and the list.
    UI->QueueAnswer(mrCancel);
    dialog.cboxFiles->setCurrentIndex(0);
    dialog.cboxFilesChange();
    EXPECT_EQ(UI->Texts(), QStringList({"Save changes to Ward.jux?"}));
    EXPECT_EQ(Controller().GetFileName(), Folder + "Ward.jux");
    EXPECT_EQ(Controller().Get(0)->PageName, "Changed");
    // The box had already moved to "Lab", so Cancel must also put its selection back, or it would
    // name a file that isn't loaded.
    EXPECT_EQ(dialog.cboxFiles->currentText(), "Ward");

    // No, then Close: the file is read again without the changes.
    UI->QueueAnswer(mrNo);
    dialog.actionClose->trigger();
    SettingsDrain();
    EXPECT_EQ(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
    // "Changed" lived only in memory, and after No the close reads "W1" from the file again.
    EXPECT_EQ(Controller().Get(0)->PageName, "W1");

    // Without changes the chosen file is read at once.
    TfrmJuxTemplateSettings &again = OpenSettings();
    UI->Entries.clear();
    again.cboxFiles->setCurrentIndex(0);
    again.cboxFilesChange();
    EXPECT_TRUE(UI->Texts().isEmpty());
    EXPECT_EQ(Controller().GetFileName(), Folder + "Lab.jux");
    EXPECT_EQ(SettingsTabNodes(again), QStringList({"L1"}));
    EXPECT_TRUE(TemplateChangedWaits());
}

TEST_F(JuxTemplateSettingsTest, MovingAndRemovingTabsMakeThemActive)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A", "B", "C"});
    Controller().SetActivePage(0);
    // The change of the active page may leave a message in the queue. It is handled now, so that
    // it can't be mistaken for one from the dialog.
    TemplateDrain();
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    TemplateDrain();
    // On the first tab Move up does nothing.
    SelectSettingsTab(dialog, 0);
    // Selecting a tab can queue a change too. Draining here makes the check below speak for Move
    // up alone.
    TemplateDrain();
    dialog.actionMoveTabUp->trigger();
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(TemplateChangedWaits());
    // On the second it swaps with the first, which it then is, and active.
    SelectSettingsTab(dialog, 1);
    TemplateDrain();
    dialog.actionMoveTabUp->trigger();
    EXPECT_EQ(Controller().Get(0)->PageName, "B");
    EXPECT_EQ(Controller().Get(1)->PageName, "A");
    // "B" went from index 1 to 0, and the active page and the selected node both go with it.
    EXPECT_EQ(Controller().GetActivePage(), 0);
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"B", "A", "C"}));
    EXPECT_EQ(dialog.treeviewTemplate->currentItem()->text(0), "B");
    EXPECT_TRUE(TemplateChangedWaits());
    TemplateDrain();

    // Selecting a tab while Remove Tab is enabled makes it active; Remove takes it away.
    SelectSettingsTab(dialog, 2);
    // The selection alone has already changed the active page, before any action is triggered.
    EXPECT_EQ(Controller().GetActivePage(), 2);
    EXPECT_TRUE(TemplateChangedWaits());
    dialog.actionRemoveTab->trigger();
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"B", "A"}));
    EXPECT_TRUE(dialog.HasChanged);
    // The main window's tabs are counted after the queue has been handled, when they must match
    // the dialog's.
    TemplateDrain();
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().count(), 2);
}

TEST_F(JuxTemplateSettingsTest, ClosingKeepsTheFileNameForTheNextStart)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A", "B"});
    QAction &setup = *Main->Frame().Action(QStringLiteral("actionJuxSetup"));
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    // The action's check mark is refreshed by the action updates and not by opening the dialog, so
    // they are run by hand before it is read, here and after the close.
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(setup.isChecked());
    // The reload does nothing while the dialog exists.
    Controller().Get(0)->PageName = QStringLiteral("Changed");
    // Reading the file now would replace the pages the dialog is working on, so the changed name
    // must survive this call.
    Main->ReloadCurrent1Click();
    EXPECT_EQ(Controller().Get(0)->PageName, "Changed");
    // With the flag cleared the close asks nothing and reads the file again, which is why "A" is
    // back afterwards.
    dialog.HasChanged = false;
    dialog.actionClose->trigger();
    SettingsDrain();
    EXPECT_EQ(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
    EXPECT_EQ(Controller().Get(0)->PageName, "A");
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(setup.isChecked());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathGeneralJux));
    // Only the bare name is stored, without the folder, which is the form the start-up expects.
    EXPECT_EQ(registry.ReadString(QStringLiteral("Filename")), "Ward.jux");
}

TEST_F(JuxTemplateSettingsTest, DeleteMovesTheFileToTheTrashAndLoadsTheFirstLeft)
{
    WriteTemplateFile(QStringLiteral("Lab.jux"), {"L1"});
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"W1"});
    {
        // Tries the trash with a throwaway file first. Whether it works depends on the system, and
        // where it doesn't the test is skipped and not failed.
        QFile probe(Folder + "probe");
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        probe.close();
        if (!probe.moveToTrash())
            GTEST_SKIP() << "moving files to the trash is not available here";
    }
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    // Unsaved changes belong to the file that is being deleted, so the flag must be cleared by the
    // deletion and not carried over to "Lab".
    dialog.HasChanged = true;
    dialog.actionDeleteTemplate->trigger();
    EXPECT_FALSE(QFileInfo::exists(Folder + "Ward.jux"));
    // The desktop trash keeps the files themselves in "Trash/files" below the user's data folder.
    EXPECT_TRUE(QDir(Sandbox.DataHome() + "/Trash/files").entryList().contains("Ward.jux"));
    EXPECT_EQ(SettingsFiles(dialog), QStringList({"Lab"}));
    EXPECT_EQ(Controller().GetFileName(), Folder + "Lab.jux");
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"L1"}));
    EXPECT_FALSE(dialog.HasChanged);
    // A file that has gone meanwhile: nothing happens.
    QFile::remove(Folder + "Lab.jux");
    dialog.actionDeleteTemplate->trigger();
    // The list is read from the folder again and is now empty, while the controller keeps the name
    // of the file that has gone.
    EXPECT_TRUE(SettingsFiles(dialog).isEmpty());
    EXPECT_EQ(Controller().GetFileName(), Folder + "Lab.jux");
}

TEST_F(JuxTemplateSettingsTest, MoreLessSwapsTheDialogForTheTemplatesToolBar)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A"});
    // The window has to be shown, since the visibility and the positions checked below depend on a
    // real layout.
    Main->show();
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    EXPECT_TRUE(Main->Frame().toolbarTemplates()->isHidden());
    // Set to show that swapping only hides the dialog: the flag must still stand when it comes
    // back, with nothing asked and nothing saved.
    dialog.HasChanged = true;
    dialog.actionMoreLess->trigger();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Main->Frame().toolbarTemplates()->isHidden());
    EXPECT_EQ(dialog.actionMoreLess->text(), "Restore Dialog");
    EXPECT_EQ(Main->toolBarArea(Main->Frame().toolbarTemplates()), Main->toolBarArea(Main->Frame().toolbarJUX()));
    const QList<QToolButton *> buttons = Main->Frame().toolbarTemplates()->findChildren<QToolButton *>();
    QStringList bound;
    for (const char *name : {"tbtnAddTab", "tbtnRemoveTab", "tbtnShowTemplateDlg"}) {
        const auto *button = Main->Frame().toolbarTemplates()->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // A button without an action adds an empty entry, so the comparison below fails with a
        // readable list instead of crashing.
        bound << (button->defaultAction() ? button->defaultAction()->objectName() : QString());
    }
    EXPECT_EQ(bound, QStringList({"actionAddTab", "actionRemoveTab", "actionMoreLess"}));
    // The tool bar has only just been shown, and its geometry is right once the layout events have
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Main->Frame().toolbarTemplates()->geometry().top(), Main->Frame().toolbarJUX()->geometry().top());
    // Together with the equal tops this means that it stands in the same row, to the right of the
    // JUX tool bar.
    EXPECT_GE(Main->Frame().toolbarTemplates()->geometry().left(), Main->Frame().toolbarJUX()->geometry().right());

    dialog.actionMoreLess->trigger();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.HasChanged);
    EXPECT_EQ(dialog.actionMoreLess->text(), "Minimize");
    EXPECT_TRUE(Main->Frame().toolbarTemplates()->isHidden());
    // Leaves nothing to ask about when the fixture takes the window down.
    dialog.HasChanged = false;
}

// Add Tab and Close pressed with the mouse: the tab is in the file when the dialog opens again,
// whether the close asked (a tab of an existing template) or the new template was written with
// it at once.
TEST_F(JuxTemplateSettingsTest, ATabAddedIsWrittenOrAskedAboutWhenTheDialogCloses)
{
    WriteTemplateFile(QStringLiteral("Default.jux"), {"ICU"});
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    // The clicks below aim at the middle of a button, so the dialog must have been laid out first.
    QApplication::processEvents();
    Dialogs->InputAnswer = QStringLiteral("Page1");
    UI->Entries.clear();
    QTest::mouseClick(dialog.Button6, Qt::LeftButton);
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"ICU", "Page1"}));
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    UI->QueueAnswer(mrYes);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    SettingsDrain();
    EXPECT_EQ(UI->Texts(), QStringList({"Save changes to Default.jux?"}));
    EXPECT_EQ(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
    // The dialog is opened anew after the old one has gone, so the second tab has come through the
    // file.
    EXPECT_EQ(SettingsTabNodes(OpenSettings()), QStringList({"ICU", "Page1"}));
}

TEST_F(JuxTemplateSettingsTest, ANewTemplateIsWrittenWithItsFirstTabAndNothingIsAskedAboutAFileNotMadeYet)
{
    // The name the settings give before any template file exists.
    Controller().SetFileName(Folder + QStringLiteral("Default.jux"));
    // The controller now has a file name but no pages, and nothing has been written under that
    // name.
    Controller().ClearAndFree();
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    QApplication::processEvents();
    // As when the dialog has lost the focus once.
    dialog.HasChanged = true;
    // One answer serves both input boxes, so the template and its first tab are both called
    // "Default".
    Dialogs->InputAnswer = QStringLiteral("Default");
    UI->Entries.clear();
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    // The changed flag is set, yet no question may come up, since there is no file that the
    // changes could belong to.
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(Dialogs->InputBoxes, QStringList({"New Template|Enter new template name", "New Tab|Enter new tab name"}));
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"Default"}));
    EXPECT_FALSE(dialog.HasChanged);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    SettingsDrain();
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    ASSERT_EQ(Controller().GetFileName(), Folder + QStringLiteral("Default.jux"));
    // The close read the file again: the tab came from it.
    EXPECT_EQ(Controller().Count(), 1);
    EXPECT_EQ(SettingsTabNodes(OpenSettings()), QStringList({"Default"}));
}

// Ctrl+A or Home, then digits: they fill hours, minutes and seconds in turn, a separator ends a
// field early, as in a time field.
TEST_F(JuxTemplateSettingsTest, TheTimeOutTakesTypedDigitsFieldByField)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A"});
    // The time-out is kept in days: 5 of the 1440 minutes of a day, shown as "00:05:00".
    Controller().SetBackToDefaultTimeOut(5.0 / 1440);
    // Off at the start, so the first case shows that typing a time also switches the automatic
    // return on.
    Controller().AutoBackToDefault = false;
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    dialog.HasChanged = false;
    TQyvRelativeTimeEdit &timeOut = *dialog.reltimeTimeout;
    ASSERT_EQ(timeOut.text(), "00:05:00");
    const struct
    {
        const char *Name;
        Qt::Key Start;
        Qt::KeyboardModifiers Modifiers;
        const char *Typed;
        const char *Shown;
        int Seconds;
    } cases[] = {
        {"all selected, separators typed", Qt::Key_A, Qt::ControlModifier, "00:00:15", "00:00:15", 15},
        {"from the start, digits only", Qt::Key_Home, Qt::NoModifier, "000130", "00:01:30", 90},
        {"all selected, hours and minutes", Qt::Key_A, Qt::ControlModifier, "1:2", "01:02:30", 3750},
    };
    // The cases build on each other. The last types only "1:2", which gives hour 1 and minute 2
    // and keeps the 30 seconds of the case before: 3600 + 120 + 30 = 3750.
    for (const auto &c : cases) {
        QTest::mouseClick(&timeOut, Qt::LeftButton);
        QTest::keyClick(&timeOut, c.Start, c.Modifiers);
        QTest::keyClicks(&timeOut, QString::fromLatin1(c.Typed));
        EXPECT_EQ(timeOut.text(), c.Shown) << c.Name;
        // Days times 86400 gives seconds. The tolerance allows for rounding in the fraction of a
        // day.
        EXPECT_NEAR(Controller().GetBackToDefaultTimeOut() * 86400, c.Seconds, 1e-6) << c.Name;
        EXPECT_TRUE(dialog.cboxAutoBackToDefault->isChecked()) << c.Name;
        EXPECT_TRUE(Controller().AutoBackToDefault) << c.Name;
        EXPECT_TRUE(dialog.HasChanged) << c.Name;
        // The next case types afresh, not on top of these digits.
        QTest::qWait(600);
    }
    dialog.HasChanged = false;
}

// The program's own input box for a tab's name, not a stand-in: it comes up over the dialog, which
// stays on top of every window that is not its own.
TEST_F(JuxTemplateSettingsTest, TheTabsNameBoxStandsAboveTheDialog)
{
    WriteTemplateFile(QStringLiteral("Ward.jux"), {"A"});
    TfrmJuxTemplateSettings &dialog = OpenSettings();
    QApplication::processEvents();
    // Takes the recording services out, so that the program opens its real input box.
    SetDialogServices(nullptr);
    QWidget *parent = nullptr;
    QString title;
    bool wholeTitle = false;
    QTimer poll;
    // The click on Add Tab doesn't return while the modal box is open, so the box has to be found
    // and answered from a timer that runs inside its event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // A title already taken means that the box has been dealt with, so later ticks don't type
        // into it again.
        if (!box || !box->isVisible() || !title.isEmpty())
            return;
        parent = box->parentWidget();
        title = box->windowTitle();
        wholeTitle = box->width() >= WholeTitleWidth(box);
        auto *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // Selected first, so the typed name replaces whatever the box offers.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Night"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    poll.start(10);
    QTest::mouseClick(dialog.Button6, Qt::LeftButton);
    poll.stop();
    InstallRecordingDialogServices();
    EXPECT_EQ(title, "New Tab");
    EXPECT_TRUE(wholeTitle) << "wide enough for its title";
    // Being a child of the dialog is what keeps the box above it, since the dialog stays on top of
    // windows that aren't its own.
    EXPECT_EQ(parent, &dialog);
    EXPECT_EQ(SettingsTabNodes(dialog), QStringList({"A", "Night"}));
    dialog.HasChanged = false;
}
