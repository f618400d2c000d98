// The Help menu: the help file, the tutorial, the maker's home page and the about box.

#include "shell/main/commands/help_menu.h"

#include "core/environment/settings_paths.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "shell/about/about_box.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/program_help.h"
#include "shell/main/main_form.h"
#include "shell/web/inet_browser.h"
#include "sources/readers/internet/internet_page_browser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString HelpActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

QString FileIn(const QString &Folder, const char *Name)
{
    const QString found = FindFileIgnoringCase(Folder, QString::fromLatin1(Name));
    return QFileInfo(found).isFile() ? found : QString();
}

// The help file is set beside the program when the window is made.
QString ProgramFolder(const TfrmMain &Main) { return QFileInfo(Main.Frame().HelpFile()).absolutePath(); }

void StartTutorial(const TCommandCall &Call)
{
    const TTutorialFiles tutorial = FindTutorial(ProgramFolder(Call.Main));
    if (tutorial.Program.isEmpty())
        return;
    // A file that cannot run is never handed to the desktop to be opened some other way.
    if (!QFileInfo(tutorial.Program).isExecutable() ||
        !QProcess::startDetached(tutorial.Program, {tutorial.Data}, tutorial.Folder))
        UIServices().ShowMessage(HelpActionText("The tutorial program %1 could not be started.")
                                     .arg(QDir::toNativeSeparators(tutorial.Program)),
                                 mtError);
}

void OpenHomePage(const TCommandCall &Call)
{
    // Without an address of its own the entry would open an empty page and say nothing.
    const QString address = DefaultHomePage().URL;
    if (address.trimmed().isEmpty() || address == QLatin1String("about:blank")) {
        UIServices().ShowMessage(HelpActionText("No home page address is set: the machine-wide setting \"HomePage\" "
                                                "under %1 holds it.")
                                     .arg(QStringLiteral("HKEY_LOCAL_MACHINE\\") + RegPathMaker),
                                 mtInformation);
        return;
    }
    if (TfrmINetBrowser *window = Call.Main.ChildWindows().CreateWebBrowserChild())
        window->FindAddress(address);
}

constexpr TCommandRow HelpRows[] = {
    {.Name = "actionHelp",
     .Caption = "Help",
     .Kind = TActionKind::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    // F1 anywhere reads the help context of the focused widget, before any shortcut of that key.
    {.Name = "actionHelpContents",
     .Caption = "Contents",
     .Shortcut = "F1",
     .ImageIndex = 40,
     .Execute = [](const TCommandCall &Call) { ShowHelpFile(Call.Main.Frame().HelpFile(), 0); },
     .Update = KeepsItsState,
     .Prepare = [](const TCommandCall &Call) { InstallHelpKey(Call.Main); }},
    // Always hidden: the help has no index of its own.
    {.Name = "actionHelpSearch",
     .Caption = "Search",
     .ShownWhen = TShownWhen::Never,
     .Execute = DoesNothing,
     .Update = KeepsItsState},
    {.Name = "actionHelpHowToUseHelp",
     .Caption = "How to use Help",
     .ShownWhen = TShownWhen::Never,
     .Execute = DoesNothing,
     .Update = KeepsItsState},
    {.Name = "actionHelpTutorial",
     .Caption = "Tutorial",
     .Execute = StartTutorial,
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(!FindTutorial(ProgramFolder(Call.Main)).Program.isEmpty());
         },
     .Prepare = UpdatedWhileHidden},
    {.Name = "actionHelpQyvHomepage", .Caption = "Vorel on the Web", .Execute = OpenHomePage, .Update = KeepsItsState},
    // A second request while the box is open does nothing.
    {.Name = "actionHelpAbout",
     .Caption = "About",
     .Execute = [](const TCommandCall &Call) { ShowAboutBox(&Call.Main); },
     .Update = KeepsItsState},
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

const TMenuTable HelpMenuTable{"Help", TActionListId::Main, "actionHelp", TPlace::HelpMenu, 9, HelpRows};
