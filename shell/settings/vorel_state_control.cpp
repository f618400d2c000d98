// The settings store: its hidden window, the orders of the load and the store, the registry
// access it shares with the options dialog and the cluster calculation, and the delayed start-up.

#include "shell/settings/vorel_state_control.h"

#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/settings/settings_reads.h"
#include "shell/shell_log.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

// While the analyzer's data folder is missing the store looks again this often; waiting for the
// history window it looks sooner, as that window comes within the start-up.
constexpr int32_t DataFolderRetryMs = 2000;
constexpr int32_t HistoryWindowRetryMs = 100;
// While a dialog is open, how often start-up looks whether it has closed.
constexpr int32_t ModalDialogRetryMs = 250;

// The hidden window: it hands the delayed start-up message to the store.
class TStateControlWindow : public QObject
{
public:
    explicit TStateControlWindow(TVorelStateControl &Owner) : FOwner(Owner) {}

    bool event(QEvent *Event) override
    {
        if (Event->type() == TMessageEvent::EventType() &&
            static_cast<TMessageEvent *>(Event)->Msg == TVorelStateControl::WMDelayedInitialization)
        {
            FOwner.DelayedInitialization();
            return true;
        }
        return QObject::event(Event);
    }

private:
    TVorelStateControl &FOwner;
};

// The open key's path as a path from the root.
QString FromRoot(const QString &Key) { return QLatin1Char('\\') + Key; }

} // namespace

TVorelStateControl::TVorelStateControl(TfrmMain &Owner)
    : TComponent(&Owner), FMain(Owner), Registry(std::make_unique<TRegistry>()),
      FWindowHandle(std::make_unique<TStateControlWindow>(*this))
{
    HistoryWindowExists = [] { return GetSerieCanvas() != nullptr; };
}

TVorelStateControl::~TVorelStateControl()
{
    FListOfParameterAxisScale.clear();
    Registry.reset();
    FWindowHandle.reset();
}

void TVorelStateControl::LoadAllSettings()
{
    // A failure here must not stop the main window's creation: what was loaded stays, and the
    // delayed start-up still comes, or the program would never finish starting.
    bool startUpPosted = false;
    try {
        LoadGeneralSettings();
        LoadColorSettings();
        LoadNetworkSettings();
        LoadBranchPaths();
        LoadFilePathSettings();
        LoadMonitorSettings();
        TreeBranchesLoaded = LoadBrowserEnables();
        LoadToolbarSettings();
        PostMessage(FWindowHandle.get(), WMDelayedInitialization);
        startUpPosted = true;
        LoadAxisScaleSettings();
    } catch (const Exception &E) {
        Registry->CloseKey();
        qCWarning(lcShell).noquote() << QStringLiteral("Loading the settings stopped: %1").arg(E.Message());
        if (!startUpPosted)
            PostMessage(FWindowHandle.get(), WMDelayedInitialization);
    }
}

void TVorelStateControl::StoreAllSettings(bool SaveAll)
{
    FMain.Bedside().StoreActivePatients();
    StoreColorSettings();
    StoreFilePathSettings();
    StoreGeneralSettings(SaveAll);
    StoreNetworkSettings();
    StoreMonitorSettings();
    StoreToolbarSettings();
    SaveParameterSettings();
}

bool TVorelStateControl::OpenForReading(const QString &Key, HKEY RootKey)
{
    Registry->SetRootKey(RootKey);
    return Registry->OpenKeyReadOnly(Key);
}

bool TVorelStateControl::OpenForWriting(const QString &Key, HKEY RootKey)
{
    Registry->SetRootKey(RootKey);
    return Registry->OpenKey(Key, true);
}

void TVorelStateControl::EmptyOpenKey(bool WithSubKeys)
{
    if (WithSubKeys) {
        const QString path = FromRoot(Registry->GetCurrentPath());
        for (const QString &name : Registry->GetKeyNames())
            Registry->DeleteKey(path + QLatin1Char('\\') + name);
    }
    Registry->DeleteAllValues();
}

bool TVorelStateControl::GetFloat(HKEY RootKey, const QString &Key, const QString &Value, double &data)
{
    const bool found = OpenForReading(Key, RootKey) && Registry->ValueExists(Value);
    if (found)
        data = Registry->ReadFloat(Value);
    Registry->CloseKey();
    return found;
}

bool TVorelStateControl::GetString(HKEY RootKey, const QString &Key, const QString &Value, QString &data)
{
    const bool found = OpenForReading(Key, RootKey) && Registry->ValueExists(Value);
    if (found)
        data = Registry->ReadString(Value);
    Registry->CloseKey();
    return found;
}

void TVorelStateControl::SetFloat(HKEY RootKey, const QString &Key, const QString &Value, double data)
{
    if (OpenForWriting(Key, RootKey))
        Registry->WriteFloat(Value, data);
    Registry->CloseKey();
}

void TVorelStateControl::SetString(HKEY RootKey, const QString &Key, const QString &Value, const QString &data)
{
    if (OpenForWriting(Key, RootKey))
        Registry->WriteString(Value, data);
    Registry->CloseKey();
}

bool TVorelStateControl::ValueExists(HKEY RootKey, const QString &Key, const QString &Value)
{
    const bool exists = OpenForReading(Key, RootKey) && Registry->ValueExists(Value);
    Registry->CloseKey();
    return exists;
}

bool TVorelStateControl::CreateKey(HKEY RootKey, const QString &Key)
{
    const bool opened = OpenForWriting(Key, RootKey);
    Registry->CloseKey();
    return opened;
}

void TVorelStateControl::ClearRegistryKey(HKEY RootKey, const QString &Key, bool WithSubKeys)
{
    Registry->SetRootKey(RootKey);
    if (!Registry->KeyExists(Key))
        return;
    if (!Registry->OpenKey(Key, false))
        throw Exception(QStringLiteral("Exception:Could not delete registry key ") + Key);
    EmptyOpenKey(WithSubKeys);
    Registry->CloseKey();
}

void TVorelStateControl::DelayedInitialization()
{
    if (IsClosing)
        return;
    // The first load of the template rebuilds the page: never inside a question the person has
    // open (the new-patient dialog makes the data folder this waits for, and its question follows).
    if (QApplication::activeModalWidget()) {
        RetryDelayedInitialization(ModalDialogRetryMs);
        return;
    }
    if (FMain.GetPatientSupport() && !TreeBranchesLoaded) {
        TreeBranchesLoaded = LoadBrowserEnables();
        if (!TreeBranchesLoaded) {
            RetryDelayedInitialization(DataFolderRetryMs);
            return;
        }
        FMain.DataBrowser().RebuildTree();
        // One further pass, behind whatever waits now.
        PostMessage(FWindowHandle.get(), WMDelayedInitialization);
        return;
    }
    if (!TemplateAndPatientTabs)
        return;
    if (!HistoryWindowExists()) {
        RetryDelayedInitialization(HistoryWindowRetryMs);
        return;
    }
    QCoreApplication::processEvents();
    LoadTemplate();
}

void TVorelStateControl::LoadTemplate()
{
    TTemplateController &controller = FMain.TemplatePages().TemplateController1();
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        controller.SetVeltrascanDataMotor(history->VeltrascanDataMotor1);
    controller.UndoList = &FMain.DataRoad().UndoList();
    QString fileName = QStringLiteral("Default.jux");
    if (OpenForReading(RegPathGeneralJux)) {
        const std::optional<QString> stored = TSettingsReads(*Registry).String(QStringLiteral("Filename"));
        if (stored && !stored->isEmpty())
            fileName = *stored;
        else if (stored)
            qCWarning(lcShell).noquote()
                << QStringLiteral("Setting \"Filename\" of key \"%1\" is empty; the template file is \"Default.jux\"")
                       .arg(Registry->GetCurrentPath());
        Registry->CloseKey();
    }
    controller.SetFileName(FMain.GetTemplatePath() + fileName);
    controller.ReadPages();
}

void TVorelStateControl::RetryDelayedInitialization(int32_t DelayMs)
{
    // A timer rather than an immediate re-post, so that the message loop can go idle meanwhile.
    QTimer::singleShot(DelayMs, FWindowHandle.get(),
                       [this] { PostMessage(FWindowHandle.get(), WMDelayedInitialization); });
}
