#include "shell/app/program_main.h"

#include "care/dialogs/care_event_occurrence_editor.h"
#include "core/controls/message_routines.h"
#include "core/environment/language_manager.h"
#include "core/environment/settings_paths.h"
#include "platform/ipc/single_instance.h"
#include "platform/messages/messages.h"
#include "platform/shell/autostart.h"
#include "shell/app/instance_hand_over.h"
#include "shell/app/program_units.h"
#include "shell/app/start_checks.h"
#include "shell/app/start_splash.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/automation/automation_factory.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/saved_files/saved_file_read_ahead.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

void PlaceMainWindow(QWidget &Window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        Window.showMaximized();
        return;
    }
    // The frame lies just outside the screen, so the work area fills it.
    const QRect all = screen->geometry();
    Window.setGeometry(all.x() - 1, all.y() - 1, all.width() + 2, all.height() + 2);
    Window.show();
    Window.repaint();
}

int RunProgram(const QStringList &Arguments, std::unique_ptr<IUIServices> Services)
{
    RegisterProgramUnits(std::move(Services));
    // A one-shot start entry has done its work once the program runs.
    RemoveAutostartEntry(RunOnceEntryFileName(EditionName));
    // A running instance takes the files; this process then makes nothing of its own.
    const THandOver handOver = HandOverToRunningInstance(Arguments);
    if (handOver.HandedOver)
        return 0;

    QGuiApplication::setApplicationDisplayName(EditionName);
    const uint32_t language = TLanguageManager::GetLanguage(RegPathGeneral);
    TLanguageManager::SwitchLanguage(language);

    TInstanceClaim instance(EditionName);
    if (instance.Claim() == icrRunning) {
        // Files the running instance would not take are named rather than lost.
        if (!handOver.NotHandedOver.isEmpty())
            ShowMessageDefaultCursor(NotHandedOverText(handOver.NotHandedOver));
        return 0;
    }
    // Only the one instance serves collect programs; failures leave the program running alone.
    RegisterAutomationFactory(true);
    // The files named are read while the splash waits; they open, as ever, after it.
    const TSavedFileReadAhead readAhead(Arguments);

    auto splash = std::make_unique<TfrmStartSplash>();
    splash->show();
    QCoreApplication::processEvents();
    if (!IsPrinterInstalled()) {
        ShowMessageDefaultCursor(QCoreApplication::translate(
                                     "ProgramMain",
                                     "%1 can not run unless there is a printer installed. Please install a printer. "
                                     "(Note: This does not mean that you need to connect a printer to your computer, "
                                     "you can just install a generic printer)")
                                     .arg(EditionName));
        return 0;
    }

    auto frmMain = std::make_unique<TfrmMain>();
    SetAutomationHost(&frmMain->Frame().AsAutomationHost());
    // Names handed over while the window did not exist yet open now, in order.
    instance.SetOnFileName([main = frmMain.get()](const QString &FileName) { main->WMCopyData(FileName); });
    // Other programs' messages are handled from the main window's queue, as posted messages.
    instance.SetOnMessage([main = frmMain.get()](uint32_t Msg, intptr_t WParam, intptr_t LParam) {
        PostMessage(main, Msg, WParam, LParam);
    });
    auto occurrenceEditor = std::make_unique<TfrmCareEventOccurrenceEditor>();
    frmMain->Frame().NoteLanguage(language);
    // The history window is the program-wide one while it exists (GetSerieCanvas).
    auto frmSerieCanvas = std::make_unique<TfrmSerieCanvas>(*frmMain);
    PlaceMainWindow(*frmMain);

    // What the windows posted while they were made (the delayed start-up above all) runs here.
    while (!splash->CanClose())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    splash->close();
    splash.reset();
    // The active patients of the last run came back before the history window: their beds now.
    // A close during the start (SIGTERM, the session's end) asks for no bed and opens nothing.
    if (!frmMain->Frame().GetCloseDone())
        frmMain->Bedside().ChooseAwaitedPatientLocations();
    if (!frmMain->Frame().GetCloseDone())
        frmMain->DataRoad().OpenFiles(Arguments);

    // A close during the start (the session ended meanwhile) has ended the program already.
    const int exitCode = frmMain->Frame().GetCloseDone() ? 0 : QApplication::exec();
    instance.Release();
    // The windows go in the reverse order of their making, each unreachable before it goes.
    frmSerieCanvas.reset();
    occurrenceEditor.reset();
    instance.SetOnFileName(nullptr);
    instance.SetOnMessage(nullptr);
    SetAutomationHost(nullptr);
    frmMain.reset();
    return exitCode;
}
