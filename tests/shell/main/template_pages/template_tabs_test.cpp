// The template tabs and the patient tabs of the main window, the messages they follow, the
// template menus, the reload and the idle return.

#include "core/environment/idle_detector.h"
#include "platform/messages/messages.h"
#include "plot/motor/undo_objects.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_menu_item.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/jux_template_settings.h"
#include "support/file_bytes.h"
#include "support/shell/template_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

namespace {

// Gathers the captions from left to right, so one list comparison checks the number, the order and
// the text of the tabs together.
QStringList TemplateTabTexts(const QTabBar &Bar)
{
    QStringList texts;
    for (int i = 0; i < Bar.count(); ++i)
        texts << Bar.tabText(i);
    return texts;
}

// The template entries of a menu: caption, with "*" when checked.
QStringList TemplateEntries(const QMenu &Menu)
{
    // Only actions that are TTemplateMenuItem are taken. Whatever else a menu holds is passed
    // over, so the expected lists name template files and nothing more.
    QStringList entries;
    for (QAction *action : Menu.actions())
        if (dynamic_cast<TTemplateMenuItem *>(action))
            entries << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return entries;
}

// Answers the next modal dialog as soon as it runs.
void AnswerTemplateDialog(QDialog::DialogCode Answer)
{
    // A zero timer fires as soon as an event loop runs, which here is the loop of the modal dialog
    // itself. The call must therefore come before the code that opens the dialog, because that
    // code blocks until the dialog is done. If no modal dialog is up when the timer fires, the
    // cast gives null and nothing is answered.
    QTimer::singleShot(0, [Answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(Answer);
    });
}

} // namespace

// Each AddPage is a change of its own, yet one tab rebuild and one page build are recorded for the
// two. The page built is 1, the last one added, and the tab bar must agree with it.
TEST_F(TemplateWindowTest, TwoTemplateChangesInARowRebuildTheTabsAndThePageOnce)
{
    Controller().AddPage(QStringLiteral("ICU"));
    Controller().AddPage(QStringLiteral("Lab"));
    TemplateDrain();
    EXPECT_EQ(Requests, QStringList({"UpdateTabsForJux ", "UpdateTemplatePage 1"}));
    EXPECT_EQ(TemplateTabTexts(Main->TemplatePages().TabSetTemplate()), QStringList({"ICU", "Lab"}));
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().currentIndex(), 1);
    EXPECT_TRUE(Main->TemplatePages().TabSetTemplate().isEnabled());
}

// 1131 is WMTemplateChangedMessage and 1130 is WMTemplatePageChangedMessage. Whichever is posted
// first, the pair must end in one tab rebuild followed by one page build, so the page is not built
// twice.
TEST_F(TemplateWindowTest, TheMessagesWaitForTheMotorAndGiveWayToOneAnother)
{
    AddTemplatePages({QStringLiteral("ICU")});
    // Before the start-up has handed over the motor, neither message does anything.
    Controller().SetVeltrascanDataMotor(nullptr);
    PostMessage(Main.get(), TfrmMain::WMTemplateChangedMessage);
    PostMessage(Main.get(), TfrmMain::WMTemplatePageChangedMessage);
    TemplateDrain();
    EXPECT_TRUE(Requests.isEmpty());
    // The motor is handed back before the next messages are posted, because without it they would
    // be dropped as above.
    Controller().SetVeltrascanDataMotor(&Motor());
    // A 1130 before a waiting 1131 does nothing; the 1131 then builds the page.
    PostMessage(Main.get(), TfrmMain::WMTemplatePageChangedMessage, 3);
    PostMessage(Main.get(), TfrmMain::WMTemplateChangedMessage);
    TemplateDrain();
    // The page built is 0, the single page there is, and not the 3 that travelled with the 1130.
    // That shows the early 1130 was passed over.
    EXPECT_EQ(Requests, QStringList({"UpdateTabsForJux ", "UpdateTemplatePage 0"}));
    // A 1131 before a waiting 1130 rebuilds the tabs only; the 1130 builds the page.
    Requests.clear();
    PostMessage(Main.get(), TfrmMain::WMTemplateChangedMessage);
    PostMessage(Main.get(), TfrmMain::WMTemplatePageChangedMessage);
    TemplateDrain();
    EXPECT_EQ(Requests, QStringList({"UpdateTabsForJux ", "UpdateTemplatePage 0"}));
}

TEST_F(TemplateWindowTest, EveryTabOfBothBarsIsBlueWithBlackSerifText)
{
    AddTemplatePages({QStringLiteral("ICU"), QStringLiteral("Lab")});
    // Without an active patient the patient bar would have no tabs, and the count check below
    // would stop the test.
    Activate(QStringLiteral("123"), 0);
    TemplateDrain();
    for (const QTabBar *bar : {&Main->TemplatePages().TabSetTemplate(), &Main->TemplatePages().TabControlPatients()}) {
        // An empty bar would let the loop over its tabs pass without checking a colour, so the
        // count is asserted first.
        ASSERT_GT(bar->count(), 0) << bar->objectName().toStdString();
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(bar->tabTextColor(i), QColor(Qt::black));
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("background-color: rgb(78, 121, 175)")));
        EXPECT_EQ(bar->font().family(), QStringLiteral("Times New Roman"));
        // The size is compared with the main window's font and not with a fixed number, so the
        // check holds whatever the default font size is.
        EXPECT_EQ(bar->font().pointSize(), Main->font().pointSize() + 1);
    }
}

// Follows the patient bar from empty to two patients and back to empty. A tab's position is not
// its patient's number: tab 0 carries -1 and tab 1 carries 2 in tabData, and those are the numbers
// GetActivePatient answers.
TEST_F(TemplateWindowTest, ThePatientTabsShowTheActivePatientsWithTheirRegistrationNumbers)
{
    AddTemplatePages({QStringLiteral("ICU")});
    EXPECT_EQ(Main->TemplatePages().TabControlPatients().width(), 0);
    EXPECT_TRUE(Main->TemplatePages().TabControlPatients().isHidden());
    TStaticPatient *doe = Activate(QStringLiteral("doe"), 0);
    TStaticPatient *roe = Activate(QStringLiteral("roe"), 2);
    ASSERT_TRUE(doe && roe);
    doe->SetLastName(QStringLiteral("Doe"));
    doe->SetFirstName(QStringLiteral("John"));
    doe->SetPatientID(QStringLiteral("123"));
    roe->SetLastName(QStringLiteral("Roe"));
    roe->SetFirstName(QStringLiteral("Ann"));
    roe->SetPatientID(QStringLiteral("7"));
    Main->Bedside().PatientManager1().SetFocusedPatient(roe);
    // The names and numbers were filled in after Activate, so the handler is called directly to
    // make the tabs from the finished data.
    Main->PatientManager1ActivePatientsChanged();
    const QTabBar &tabs = Main->TemplatePages().TabControlPatients();
    EXPECT_EQ(TemplateTabTexts(tabs), QStringList({"Doe, John 123", "Roe, Ann 7"}));
    EXPECT_EQ(tabs.tabData(0).toInt(), -1);
    EXPECT_EQ(tabs.tabData(1).toInt(), 2);
    // Roe was given the focus before the refresh, so the second tab must be the current one.
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.width(), 29);
    EXPECT_FALSE(tabs.isHidden());
    EXPECT_TRUE(tabs.isEnabled());
    // The focused patient is the template's.
    EXPECT_EQ(Controller().GetActivePatient(), 2);
    // Choosing a tab focuses its patient.
    Main->TemplatePages().TabControlPatients().setCurrentIndex(0);
    // The choice goes both ways: the patient manager's focus moves to Doe, and the template's
    // active patient becomes -1, the number stored with tab 0.
    EXPECT_EQ(Main->Bedside().PatientManager1().GetFocusedPatient(), doe);
    EXPECT_EQ(Controller().GetActivePatient(), -1);

    // Patients are deactivated by their data location, the same number their tab carries. After
    // the second one the bar has to shrink to width 0 and hide again.
    Main->Bedside().PatientManager1().PatientActivation(doe->GetDataLocation(), false, 0);
    Main->Bedside().PatientManager1().PatientActivation(roe->GetDataLocation(), false, 0);
    TemplateDrain();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(tabs.width(), 0);
    EXPECT_TRUE(tabs.isHidden());
    EXPECT_FALSE(tabs.isEnabled());
}

// The main menu and the popup must show the same list, made from the files present when they are
// filled. The check mark follows the controller's file name.
TEST_F(TemplateWindowTest, TheTemplateMenusListTheJuxFilesOfTheTemplateFolder)
{
    const QString folder = Main->GetTemplatePath();
    QMenu &templates = *Main->Frame().Action(QStringLiteral("actionJuxTemplatesMainMenu"))->menu();
    Main->FillTemplateMenu();
    EXPECT_TRUE(TemplateEntries(templates).isEmpty());
    EXPECT_TRUE(TemplateEntries(Main->TemplatePages().popupJUX()).isEmpty());

    // The files are empty because the menus need only their names. Lab.JUX shows that the
    // extension is matched in either case, and notes.txt must not be listed.
    WriteFileBytes(folder + QStringLiteral("ICU.jux"), "");
    WriteFileBytes(folder + QStringLiteral("Lab.JUX"), "");
    WriteFileBytes(folder + QStringLiteral("notes.txt"), "");
    // The name is given in lower case while the file is ICU.jux. The entry must still be checked,
    // so the two are compared without regard to case.
    Controller().SetFileName(folder + QStringLiteral("icu.jux"));
    // Filling twice leaves one entry per file.
    Main->FillTemplateMenu();
    Main->popupJUXPopup();
    for (const QMenu *menu : {&templates, &Main->TemplatePages().popupJUX()})
        EXPECT_EQ(TemplateEntries(*menu), QStringList({"ICU*", "Lab"})) << menu->objectName().toStdString();
    // The Templates menu fills itself as it opens; its entries read their file.
    emit templates.aboutToShow();
    // The actions are read after aboutToShow, so the entry triggered below is one the menu holds
    // once it has filled itself.
    const auto entries = templates.actions();
    const auto lab = std::find_if(entries.begin(), entries.end(),
                                  [](QAction *Action) { return Action->text() == QStringLiteral("Lab"); });
    // Stops here when Lab is missing, because the end iterator must not be dereferenced.
    ASSERT_NE(lab, entries.end());
    (*lab)->trigger();
    // The name comes back as the file is spelled on disk, with JUX in capitals.
    EXPECT_EQ(Controller().GetFileName(), folder + QStringLiteral("Lab.JUX"));
    // The popup is filled again before it is read, so that its mark can move from ICU to Lab.
    Main->FillTemplateMenu();
    EXPECT_EQ(TemplateEntries(Main->TemplatePages().popupJUX()), QStringList({"ICU", "Lab*"}));
}

// Two probes tell whether a reload took place: an undo entry, which a reload clears, and a page
// name changed only in memory, which a reload replaces with the one in the file.
TEST_F(TemplateWindowTest, TheReloadReadsThePagesAgainUnlessTheSettingsDialogIsOpen)
{
    const QString file = Main->GetTemplatePath() + QStringLiteral("Ward.jux");
    Controller().SetFileName(file);
    AddTemplatePages({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The three pages have to be in the file first, since the reload takes them from there.
    ASSERT_TRUE(Controller().WritePages());
    // Page 2 is chosen because it is not the first, so a reload that fell back to page 0 would be
    // noticed.
    Controller().SetActivePage(2);
    TemplateDrain();

    // While the settings dialog exists nothing happens.
    Main->TemplatePages().ShowTemplateSettings();
    ASSERT_NE(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
    Main->DataRoad().UndoList().Add(std::make_unique<TUndoObject>(), true);
    Controller().Get(0)->PageName = QStringLiteral("Changed");
    Main->ReloadCurrent1Click();
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 1);
    EXPECT_EQ(Controller().Get(0)->PageName, "Changed");

    // Without it the file is read again; the default page -1 keeps the page shown.
    delete Main->TemplatePages().TemplateSettingsDialog();
    // Requests of the steps before are dropped, so the list checked below holds the reload's own.
    Requests.clear();
    Main->ReloadCurrent1Click();
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
    EXPECT_EQ(Controller().Get(0)->PageName, "A");
    EXPECT_EQ(Controller().GetActivePage(), 2);
    // The count must be back at zero once the reload has returned, so whatever it raised has been
    // lowered again.
    EXPECT_EQ(Main->TemplatePages().TabSetTemplateUpdateSemaphore(), 0);
    TemplateDrain();
    EXPECT_EQ(Requests, QStringList({"UpdateTabsForJux ", "UpdateTemplatePage 2"}));
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().currentIndex(), 2);

    // A default page is shown after the reload instead.
    Controller().DefaultTimeoutPage = 1;
    // The pages are written again so that the file the reload reads holds the default page as
    // well.
    ASSERT_TRUE(Controller().WritePages());
    Main->ReloadCurrent1Click();
    EXPECT_EQ(Controller().GetActivePage(), 1);
}

TEST_F(TemplateWindowTest, TheIdleReturnFollowsTheTemplateAndReloadsOnOK)
{
    const QString file = Main->GetTemplatePath() + QStringLiteral("Ward.jux");
    Controller().SetFileName(file);
    AddTemplatePages({QStringLiteral("A"), QStringLiteral("B")});
    Controller().AutoBackToDefault = true;
    // Timeouts are fractions of a day: 2.0 / (24 * 60) is two minutes, and the 4.0 / 24 expected
    // for the long-term timeout is four hours.
    Controller().SetBackToDefaultTimeOut(2.0 / (24 * 60));
    Controller().DefaultTimeoutPage = 0;
    ASSERT_TRUE(Controller().WritePages());
    // The detector takes its settings from the template in this call; the same call is made again
    // at the end, after the switch is turned off.
    Main->UpdateJuxParameters();
    EXPECT_TRUE(Main->TemplatePages().IdleDetector1().GetEnabled());
    EXPECT_DOUBLE_EQ(Main->TemplatePages().IdleDetector1().GetTimeOut(), 2.0 / (24 * 60));
    EXPECT_DOUBLE_EQ(Main->TemplatePages().IdleDetector1().GetLongTermTimeout(), 4.0 / 24);
    EXPECT_FALSE(Main->TemplatePages().IdleDetector1().GetLongTermTimeoutEnabled());

    const struct
    {
        QDialog::DialogCode Answer;
        bool Reloaded;
    } cases[] = {{QDialog::Rejected, false}, {QDialog::Accepted, true}};
    for (const auto &c : cases) {
        // Each round starts on page 1 with page 0 renamed in memory. OK must bring back "A" and
        // page 0, while a refusal must leave both as they are.
        Controller().SetActivePage(1);
        Controller().Get(0)->PageName = QStringLiteral("Changed");
        // The answer is queued first, because IdleDetector1IdleTimeout opens a modal dialog and
        // comes back only when that is closed.
        AnswerTemplateDialog(c.Answer);
        Main->IdleDetector1IdleTimeout();
        EXPECT_EQ(Controller().Get(0)->PageName, c.Reloaded ? "A" : "Changed") << c.Answer;
        EXPECT_EQ(Controller().GetActivePage(), c.Reloaded ? 0 : 1) << c.Answer;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    Controller().AutoBackToDefault = false;
    Main->UpdateJuxParameters();
    EXPECT_FALSE(Main->TemplatePages().IdleDetector1().GetEnabled());
}
