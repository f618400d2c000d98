// The View and Help menus' actions of the main window.

#include "shell/main/commands/view_help_actions.h"

#include "core/environment/settings_paths.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/program_help.h"
#include "shell/main/main_form.h"
#include "shell/options/options_dialog.h"
#include "shell/web/inet_browser.h"
#include "sources/readers/internet/internet_page_browser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSplitter>
#include <QToolBar>

namespace {

QString ViewActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

QString FileIn(const QString &Folder, const char *Name)
{
    const QString found = FindFileIgnoringCase(Folder, QString::fromLatin1(Name));
    return QFileInfo(found).isFile() ? found : QString();
}

class TViewHelpActions : public QObject
{
public:
    TViewHelpActions(TfrmMain &Main, TMainActions &Actions) : QObject(&Actions), FMain(Main), FActions(Actions)
    {
        AttachPanes();
        AttachToolBarToggles();
        AttachHelp();
        InstallHelpKey(FMain);
    }

private:
    QAction *ActionNamed(const char *Name) const { return FActions.Action(QString::fromLatin1(Name)); }

    void AttachPanes()
    {
        QAction *explore = ActionNamed("actionFileExplore");
        FActions.Handle(
            explore, [this] { Explore(); },
            [this, explore] { explore->setChecked(!FMain.DataBrowser().TreeView1()->isHidden()); });
        FExplore = explore;
        QAction *history = ActionNamed("actionViewHistory");
        FActions.Handle(
            history,
            [history] {
                TfrmSerieCanvas *canvas = GetSerieCanvas();
                if (!canvas)
                    return;
                // The window decides, not the tick the menu turned; the tick follows at once.
                if (canvas->isVisible())
                    canvas->close();
                else
                    canvas->show();
                history->setChecked(canvas->isVisible());
            },
            [history] { history->setChecked(GetSerieCanvas() && GetSerieCanvas()->isVisible()); });
        // Nothing to animate in this edition: the action stays hidden.
        FActions.Handle(
            ActionNamed("actionViewAnimationControl"), [] {}, nullptr);
        FActions.Handle(
            ActionNamed("actionViewOptions"), [this] { FMain.ShowOptionsDlg(TfrmOptions::opPaths); }, nullptr);
    }

    void AttachToolBarToggles()
    {
        const std::pair<const char *, QToolBar *> toggles[] = {{"actionViewToolbarGeneral", FMain.toolbarGeneral},
                                                               {"actionViewToolbarXScale", FMain.toolbarXScale},
                                                               {"actionViewToolbarPlotTools", FMain.toolbarPlotTools},
                                                               {"actionViewToolbarPlot", FMain.toolbarPlot},
                                                               {"actionViewToolbarJux", FMain.toolbarJUX}};
        for (const auto &[name, toolBar] : toggles) {
            QAction *toggle = ActionNamed(name);
            // clang 14 cannot capture a structured binding yet; a plain variable it can.
            QToolBar *bar = toolBar;
            FActions.Handle(
                toggle,
                [toggle, bar] {
                    bar->setVisible(bar->isHidden());
                    toggle->setChecked(!bar->isHidden());
                },
                [toggle, bar] { toggle->setChecked(!bar->isHidden()); });
            // The edition hides four of them; their bars can still show, from the settings.
            TActionUpdater::UpdateWhileHidden(*toggle);
        }
        // Its tick is the wish the rich-text bar follows (the bar listens to the tick itself).
        QAction *richText = ActionNamed("actionViewToolbarRichText");
        FActions.Handle(richText, nullptr,
                        [this, richText] { richText->setEnabled(FMain.RichTextBarWanted(nullptr)); });
    }

    void AttachHelp()
    {
        FActions.Handle(
            ActionNamed("actionHelpContents"), [this] { ShowHelpFile(FMain.HelpFile, 0); }, nullptr);
        QAction *tutorial = ActionNamed("actionHelpTutorial");
        FActions.Handle(
            tutorial, [this] { StartTutorial(); },
            [this, tutorial] { tutorial->setVisible(!FindTutorial(ProgramFolder()).Program.isEmpty()); });
        TActionUpdater::UpdateWhileHidden(*tutorial);
        FActions.Handle(
            ActionNamed("actionHelpQyvHomepage"),
            [this] {
                // Without an address of its own the entry would open an empty page and say nothing.
                const QString address = DefaultHomePage().URL;
                if (address.trimmed().isEmpty() || address == QLatin1String("about:blank")) {
                    UIServices().ShowMessage(
                        ViewActionText("No home page address is set: the machine-wide setting \"HomePage\" "
                                       "under %1 holds it.")
                            .arg(QStringLiteral("HKEY_LOCAL_MACHINE\\") + RegPathMaker),
                        mtInformation);
                    return;
                }
                if (TfrmINetBrowser *window = FMain.CreateWebBrowserChild())
                    window->FindAddress(address);
            },
            nullptr);
        // Always hidden: the help has no index of its own.
        for (const char *hidden : {"actionHelpSearch", "actionHelpHowToUseHelp"})
            FActions.Handle(
                ActionNamed(hidden), [] {}, nullptr);
    }

    // The help file is set beside the program when the window is made.
    QString ProgramFolder() const { return QFileInfo(FMain.HelpFile).absolutePath(); }

    void Explore()
    {
        const bool show = FMain.DataBrowser().TreeView1()->isHidden();
        FMain.DataBrowser().TreeView1()->setVisible(show);
        // The patient tabs keep the left edge; the splitter's handle goes with the tree.
        FMain.SplitterTreeViewMoved();
        FExplore->setChecked(show);
    }

    void StartTutorial()
    {
        const TTutorialFiles tutorial = FindTutorial(ProgramFolder());
        if (tutorial.Program.isEmpty())
            return;
        // A file that cannot run is never handed to the desktop to be opened some other way.
        if (!QFileInfo(tutorial.Program).isExecutable() ||
            !QProcess::startDetached(tutorial.Program, {tutorial.Data}, tutorial.Folder))
            UIServices().ShowMessage(ViewActionText("The tutorial program %1 could not be started.")
                                         .arg(QDir::toNativeSeparators(tutorial.Program)),
                                     mtError);
    }

    TfrmMain &FMain;
    TMainActions &FActions;
    QAction *FExplore = nullptr;
};

} // namespace

TTutorialFiles FindTutorial(const QString &ProgramFolder)
{
    const QString folder = FindFileIgnoringCase(ProgramFolder, QStringLiteral("Tutorial"));
    if (!QFileInfo(folder).isDir())
        return {};
    TTutorialFiles files{folder, FileIn(folder, "Tutorial.dbd"), FileIn(folder, "Demo32.exe")};
    if (files.Data.isEmpty() || files.Program.isEmpty())
        return {};
    return files;
}

void AttachViewHelpActions(TfrmMain &Main, TMainActions &Actions) { new TViewHelpActions(Main, Actions); }
