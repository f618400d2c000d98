/*
 * Triggers the main window's Help and View commands, presses F1 in several windows, and checks
 * what the user would get. An opener installed in SetUp records each address asked for, so a help
 * request is judged by the file and fragment of the recorded address. Messages to the user collect
 * in the fixture's UI list, which tests clear between phases so that a check counts only its own.
 * Actions are fetched by name from the frame. Where a test changes a window or bar directly, it
 * calls RunActionUpdates before it reads the action's ticked, enabled or visible state.
 */
#include "care/dialogs/adverse_event_setup_dlg.h"
#include "care/dialogs/modal_runner.h"
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "platform/shell/open_document.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/help_menu.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/program_help.h"
#include "shell/options/options_dialog.h"
#include "shell/options/paths_page.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/stand_in_web_browser.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

// The contexts the program's windows and dialogs name.
constexpr int32_t NamedHelpContexts[] = {1014, 1018, 1020, 1023, 1028, 1030, 1043, 1045, 1046, 1047, 1051,
                                         1052, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1069, 1071, 1072};

class ViewAndHelpMenusTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Answering true tells the caller that the document was opened, so no failure message
        // follows. The lambda holds this and writes to Opened, so it must not outlive the fixture.
        Opener = std::make_unique<TDocumentOpenerOverride>([this](const QUrl &Url) {
            Opened << Url;
            return true;
        });
        Main->Frame().UseHelpFile(QStringLiteral(VOREL_HELP_FILE));
        // Qt calls a tool bar invisible while its window is hidden, and focus needs a shown
        // window. The tests of bars and of F1 both depend on this.
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. Has no effect if the test has already dropped the
        // opener.
        Opener.reset();
        MainWindowTest::TearDown();
    }
    // Callers use the result without a null check, so the name must be one the frame knows.
    QAction *ActionNamed(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    // F1 as the keyboard gives it to the focused widget; false when the platform gives no focus.
    static bool PressF1On(QWidget &Widget)
    {
        Widget.activateWindow();
        Widget.setFocus();
        QApplication::processEvents();
        // Going on without focus would test a key press that no user could make, so the caller is
        // told and decides.
        if (QApplication::focusWidget() != &Widget)
            return false;
        // Qt offers a key to the focused widget as a ShortcutOverride before it sends the
        // KeyPress, and the same order is kept here. A key press that the widget does not accept
        // climbs to its parents, which is how a button or list can leave F1 to the window around
        // it.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&Widget, &override);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&Widget, &press);
        return true;
    }
    QStringList OpenedFragments() const
    {
        QStringList fragments;
        for (const QUrl &url : Opened)
            fragments << url.fragment();
        return fragments;
    }

    // Held by pointer so that a test can drop it early and let the desktop's own opener answer.
    std::unique_ptr<TDocumentOpenerOverride> Opener;
    // Addresses in the order they were asked for.
    QList<QUrl> Opened;
};

} // namespace

// The nearest context wins: a button of the options dialog itself gives 1054, while the list on
// its Paths page gives 1020, although both sit in the same dialog. In the same way the plot window
// and the data browser, both inside the main window, give 1023 and 1018.
TEST_F(ViewAndHelpMenusTest, F1OpensTheHelpFileAtTheContextOfTheFocusedWindow)
{
    TfrmOptions options(*Main);
    // The list on the Paths page can take the focus only while its page is the one in front.
    options.SetActivePage(TfrmOptions::opPaths);
    TfrmAdverseEventSetup adverseEvents(Main.get());
    QDialog plain(Main.get());
    // The button belongs to the dialog, which deletes it. The dialog is a local and is destroyed
    // before TearDown, so its parent never deletes it.
    auto *plainButton = new QPushButton(QStringLiteral("OK"), &plain);
    TPlotMDIChild *plot = Main->CreateMDIChild();
    QWidget *pathsField = options.PathsPage->findChild<QListWidget *>();
    ASSERT_NE(pathsField, nullptr);
    const struct
    {
        const char *Window;
        QWidget *Shown;
        QWidget *Focused;
        const char *Fragment;
    } cases[] = {
        {"the options dialog", &options, options.btnOK, "1054"},
        {"its Paths page", &options, pathsField, "1020"},
        {"the adverse-event setup", &adverseEvents, adverseEvents.findChild<QPushButton *>(), "1045"},
        {"the main window's plot window", Main.get(), plot->Plot, "1023"},
        {"the main window's data browser", Main.get(), &Main->DataBrowser().TreeView1(), "1018"},
        // A dialog without help of its own does not borrow the main window's.
        {"a dialog without a context", &plain, plainButton, ""},
    };
    // Goes by index because the hiding at the end looks at the next row. The options dialog stays
    // open after row 0, as row 1 uses it too, and is hidden after row 1. The main window is never
    // hidden.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        Opened.clear();
        c.Shown->show();
        // A skip leaves the test at once, so the remaining rows and the last check of messages do
        // not run either.
        if (!PressF1On(*c.Focused))
            GTEST_SKIP() << "the platform gives no focus to " << c.Window;
        // Exactly one address: a key press handled by both a widget and its window would open the
        // help twice.
        ASSERT_EQ(Opened.size(), 1) << c.Window;
        EXPECT_EQ(Opened[0].toLocalFile(), QStringLiteral(VOREL_HELP_FILE)) << c.Window;
        EXPECT_EQ(Opened[0].fragment(), QString::fromLatin1(c.Fragment)) << c.Window;
        // A window shown again is not made active again here: the next case keeps it open.
        if (c.Shown != Main.get() && (i + 1 == std::size(cases) || cases[i + 1].Shown != c.Shown))
            c.Shown->hide();
    }
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ViewAndHelpMenusTest, TheBuiltHelpFileHasASectionForEveryContextOfTheProgram)
{
    QFile file(QStringLiteral(VOREL_HELP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "built beside the program";
    // The page is searched as plain bytes for the whole opening tag. The id must therefore be its
    // only attribute, in double quotes, with the number written without padding.
    const QByteArray page = file.readAll();
    for (int32_t context : NamedHelpContexts)
        EXPECT_TRUE(page.contains("<section id=\"" + QByteArray::number(context) + "\">")) << context;
    // Each dialog's constant is one of them.
    for (int32_t context : {TfrmOptions::DialogHelpContext, TfrmAdverseEventSetup::HelpContext,
                            TPlotMDIChild::HelpContext, TRichEditMDIChild::HelpContext})
        EXPECT_TRUE(std::find(std::begin(NamedHelpContexts), std::end(NamedHelpContexts), context) !=
                    std::end(NamedHelpContexts))
            << context;
}

TEST_F(ViewAndHelpMenusTest, ContentsAndUnknownContextsOpenTheTopAndAMissingFileSaysSoOnce)
{
    ActionNamed("actionHelpContents")->trigger();
    // 4711 is not among NamedHelpContexts. The file is still opened, but without a fragment,
    // exactly as for Contents.
    ShowHelpFile(Main->Frame().HelpFile(), 4711);
    ASSERT_EQ(Opened.size(), 2);
    for (const QUrl &url : Opened) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_FALSE(url.hasFragment()) << url.toString().toStdString();
    }

    Opened.clear();
    QTemporaryDir elsewhere;
    // The temporary folder is new and empty, so this help file does not exist. The program has to
    // notice that itself: the opener, which would accept anything, must not be asked.
    Main->Frame().UseHelpFile(elsewhere.path() + QStringLiteral("/JUXvorel.html"));
    ActionNamed("actionHelpContents")->trigger();
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The help file %1 could not be opened.")
                                           .arg(QDir::toNativeSeparators(Main->Frame().HelpFile()))});

    // A file the desktop will not open is said so the same way.
    UI->Entries.clear();
    // Back to the file that exists, so that the failure below can come only from the opener's
    // refusal.
    Main->Frame().UseHelpFile(QStringLiteral(VOREL_HELP_FILE));
    // Takes over from the fixture's opener for the rest of the test. Being a local, it is gone
    // before TearDown drops the other one.
    const TDocumentOpenerOverride refusing([](const QUrl &) { return false; });
    ShowHelpFile(Main->Frame().HelpFile(), 1054);
    EXPECT_EQ(UI->Entries.size(), 1);
}

// Without a web browser the desktop's opener answers that it has no program for the page: Help
// says so and what to install, where it said nothing.
TEST_F(ViewAndHelpMenusTest, HelpWithoutAWebBrowserSaysWhatToInstall)
{
    // Without the recorder the request takes the real way, through xdg-open.
    Opener.reset();
    QTemporaryDir bin;
    // A script stands in for xdg-open. Exit code 3 is what xdg-open gives when it finds no program
    // for the job.
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    // Closed before it is run: the bytes must have reached the file, and Linux refuses to execute
    // a file that is still open for writing.
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Replaces the whole PATH instead of adding to it, so no installed xdg-open or browser can be
    // found. The script itself needs nothing from PATH: its shell is named in full and echo is
    // built in.
    qputenv("PATH", bin.path().toLocal8Bit());
    ActionNamed("actionHelpContents")->trigger();
    // The opener's answer arrives after trigger has returned, so events are handled until a
    // message appears.
    const bool answered = ProcessEventsUntil([this] { return !UI->Entries.isEmpty(); });
    // Restored before the assertion, because a failed ASSERT returns at once and would leave the
    // changed PATH to the tests that follow.
    qputenv("PATH", path);
    ASSERT_TRUE(answered);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries.front().Type, mtError);
    const QString text = UI->Texts().front();
    EXPECT_TRUE(text.startsWith(QStringLiteral("The help file %1 could not be opened.")
                                    .arg(QDir::toNativeSeparators(Main->Frame().HelpFile()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("install a web browser"))) << text.toStdString();
    // The reason is a sentence of its own.
    EXPECT_TRUE(text.contains(QStringLiteral("could not be opened.\nNo program to open it is installed")))
        << text.toStdString();
}

TEST_F(ViewAndHelpMenusTest, TutorialShowsOnlyWithBothFilesAndStartsItsProgramOnTheTutorialFile)
{
    QTemporaryDir program;
    // The tutorial folder is looked for beside the help file, so moving the help file moves the
    // search too. The help file itself need not exist for this.
    Main->Frame().UseHelpFile(program.path() + QStringLiteral("/JUXvorel.html"));
    QAction *tutorial = ActionNamed("actionHelpTutorial");
    const QString folder = program.path() + QStringLiteral("/tutorial/");
    QDir().mkpath(folder);
    const QString demo = folder + QStringLiteral("DEMO32.EXE");
    const QString started = program.path() + QStringLiteral("/started.txt");
    // Each step adds to what the one before made.
    const struct
    {
        const char *Step;
        std::function<void()> Make;
        bool Shown;
    } steps[] = {
        {"only the tutorial file", [&] { WriteFileBytes(folder + QStringLiteral("Tutorial.dbd"), "tutorial"); }, false},
        {"the program's name as a folder", [&] { QDir().mkpath(demo); }, false},
        {"both files, named in another case",
         [&] {
             // The folder made by the step before has the program's name and must go before a file
             // can take its place.
             QDir(demo).removeRecursively();
             // When run, the script writes two lines: the folder it was started in and its first
             // argument.
             WriteFileBytes(demo, "#!/bin/sh\n{ pwd; echo \"$1\"; } > \"" + QFile::encodeName(started) + "\"\n");
         },
         true},
    };
    for (const auto &step : steps) {
        step.Make();
        Main->Frame().RunActionUpdates();
        EXPECT_EQ(tutorial->isVisible(), step.Shown) << step.Step;
    }

    // Without the execute bit the start fails with one message and starts nothing.
    tutorial->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The tutorial program %1 could not be started.")
                                           .arg(QDir::toNativeSeparators(folder + QStringLiteral("DEMO32.EXE")))});
    EXPECT_FALSE(QFileInfo::exists(started));

    QFile::setPermissions(demo, QFile::permissions(demo) | QFile::ExeOwner);
    UI->Entries.clear();
    tutorial->trigger();
    // The shell creates the file before pwd has written to it, so waiting for the file alone would
    // end too early. Two line ends mean that both lines are complete.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ReadFileBytes(started).count('\n') == 2; }, 20000));
    const QStringList lines = QString::fromUtf8(ReadFileBytes(started)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The program runs in the tutorial folder and gets the full path of the tutorial file. The
    // folder is compared in canonical form, since a temporary path may lead through symbolic
    // links.
    EXPECT_EQ(lines, (QStringList{QDir(folder).canonicalPath(), folder + QStringLiteral("Tutorial.dbd")}));
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}

// ShownInEdition concerns only whether the menu entry can be seen: the four hidden entries must
// still be ticked and toggle their bars like the visible one.
TEST_F(ViewAndHelpMenusTest, TheToolBarTogglesAreTickedWhileTheirBarShowsAndToggleIt)
{
    const struct
    {
        const char *Name;
        QToolBar *Bar;
        bool ShownInEdition;
    } toggles[] = {{"actionViewToolbarGeneral", Main->Frame().toolbarGeneral(), false},
                   {"actionViewToolbarXScale", Main->Frame().toolbarXScale(), false},
                   {"actionViewToolbarPlotTools", Main->Frame().toolbarPlotTools(), false},
                   {"actionViewToolbarPlot", Main->Frame().toolbarPlot(), false},
                   {"actionViewToolbarJux", Main->Frame().toolbarJUX(), true}};
    for (const auto &t : toggles) {
        QAction *toggle = ActionNamed(t.Name);
        EXPECT_EQ(toggle->isVisible(), t.ShownInEdition) << t.Name;
        for (bool shown : {true, false, true}) {
            // The first round shows the bar and its trigger hides it, which is already the state
            // the second round asks for; likewise for the third. Setting it anyway keeps each
            // round independent of the one before.
            t.Bar->setVisible(shown);
            Main->Frame().RunActionUpdates();
            EXPECT_EQ(toggle->isChecked(), shown) << t.Name;
            toggle->trigger();
            EXPECT_EQ(t.Bar->isVisible(), !shown) << t.Name;
        }
    }
}

TEST_F(ViewAndHelpMenusTest, RichTextIsEnabledOnlyWithARichTextWindowOrAnOpenCommentEditor)
{
    QAction *richText = ActionNamed("actionViewToolbarRichText");
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(richText->isEnabled());
    TRichEditMDIChild *editor = Main->ChildWindows().CreateRichEditChild();
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(richText->isEnabled());
    // The first trigger below is expected to hide the bar, which proves something only if it shows
    // now.
    ASSERT_TRUE(Main->Frame().toolbarRichText()->isVisible());
    richText->trigger();
    EXPECT_FALSE(richText->isChecked());
    EXPECT_FALSE(Main->Frame().toolbarRichText()->isVisible());
    richText->trigger();
    EXPECT_TRUE(Main->Frame().toolbarRichText()->isVisible());
    // Deleted outright instead of closed, so the window is gone at once and the next update cannot
    // still find it.
    delete editor;
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(richText->isEnabled());

    TPlotMDIChild *plot = Main->CreateMDIChild();
    // A splitter shares out the room it really has, so the window gets its size and handles its
    // layout events before the panes are set.
    plot->resize(500, 400);
    QApplication::processEvents();
    plot->splitterEditor->setSizes({80, 300});
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(richText->isEnabled());
    // Both pairs add up to 380, so only the share of the comment editor changes: a height of 80
    // counts as open, 0 as closed.
    plot->splitterEditor->setSizes({0, 380});
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(richText->isEnabled());
}

TEST_F(ViewAndHelpMenusTest, HistoryIsTickedWhileItsWindowShowsAndClosesAndShowsItInTurn)
{
    TfrmSerieCanvas history(*Main);
    QAction *action = ActionNamed("actionViewHistory");
    ASSERT_TRUE(action->isVisible());
    // Hidden first, so that the first trigger has to show the window and the second to hide it.
    history.hide();
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(history.isVisible());
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_FALSE(history.isVisible());
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(action->isChecked());
}

TEST_F(ViewAndHelpMenusTest, OptionsOpenAtThePathsPageAndTheEditionsHiddenActionsStayHidden)
{
    QList<int> pages;
    // Stands in for running a dialog modally, which would wait for a user. Only an options dialog
    // adds its page to the list, so another dialog, or none, would leave the list empty. Rejected
    // closes it as if cancelled.
    SetModalRunner([&pages](QDialog &Dialog) {
        if (const auto *options = dynamic_cast<TfrmOptions *>(&Dialog))
            pages << options->pgctrlOptions->currentIndex();
        return int(QDialog::Rejected);
    });
    ActionNamed("actionViewOptions")->trigger();
    // The runner refers to the local list, so it must be removed before the test returns.
    SetModalRunner(nullptr);
    EXPECT_EQ(pages, QList<int>{TfrmOptions::opPaths});
    Main->Frame().RunActionUpdates();
    for (const char *hidden : {"actionViewAnimationControl", "actionHelpSearch", "actionHelpHowToUseHelp"}) {
        EXPECT_FALSE(ActionNamed(hidden)->isVisible()) << hidden;
        // Triggered although hidden: these actions must open nothing and show no message.
        ActionNamed(hidden)->trigger();
    }
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ViewAndHelpMenusTest, TheHomePageOpensInANewWebWindowEachTime)
{
    const TStandInWebBrowsers browsers;
    QAction *homePage = ActionNamed("actionHelpQyvHomepage");
    ASSERT_TRUE(homePage->isVisible());
    // Without an address the entry says where it is set and opens no empty page.
    homePage->trigger();
    EXPECT_TRUE(TStandInWebBrowsers::Windows(*Main).empty());
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_TRUE(UI->Texts().front().contains(QStringLiteral("\"HomePage\""))) << UI->Texts().front().toStdString();
    UI->Entries.clear();
    {
        // The block closes the key before the action needs the value. The same action object then
        // finds the address without a restart, so the value is read when the action is triggered.
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(RegPathMaker, true));
        registry.WriteString(QStringLiteral("HomePage"), QStringLiteral("http://maker.test/"));
    }
    homePage->trigger();
    homePage->trigger();
    const std::vector<TfrmINetBrowser *> windows = TStandInWebBrowsers::Windows(*Main);
    ASSERT_EQ(windows.size(), 2u);
    for (TfrmINetBrowser *window : windows) {
        const TStandInWebBrowser &control = TStandInWebBrowsers::Of(*window);
        // One address in each of the two windows shows that the second trigger did not reuse the
        // first window.
        ASSERT_EQ(control.Navigated.size(), 1u);
        EXPECT_EQ(control.Navigated.front(), QUrl(QStringLiteral("http://maker.test/")));
        EXPECT_EQ(window->editURL->text(), QStringLiteral("http://maker.test/"));
    }
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}
