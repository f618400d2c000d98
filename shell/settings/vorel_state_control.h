#pragma once

#include "platform/base/tobject.h"
#include "platform/registry/registry_store.h"
#include "shell/options/parameter_axis_scale.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TRegistry;
class TfrmMain;

// The main window's settings store: it loads every user setting of the main window from the
// registry at start-up, hands each value to the component that uses it and writes them back when
// the window closes. Its hidden window receives the message that finishes the parts of start-up
// that must wait for the analyzer's data folder and the history window. It also holds the
// per-parameter axis presets and the default width of the time axis.
class TVorelStateControl : public TComponent
{
public:
    // Posted to the hidden window: the delayed part of start-up.
    static constexpr uint32_t WMDelayedInitialization = 1132;
    // Broadcast to every child window after the line width and the axis width were loaded.
    static constexpr uint32_t WMLineWidthChanged = 1127;
    static constexpr uint32_t WMAxisWidthChanged = 1126;

    explicit TVorelStateControl(TfrmMain &Owner);
    ~TVorelStateControl() override;
    QString ClassName() const override { return QStringLiteral("TVorelStateControl"); }

    std::vector<std::unique_ptr<TParameterAxisScale>> &GetListOfParameterAxisScale()
    {
        return FListOfParameterAxisScale;
    }
    double GetDefaultTimeInterval() const { return FDefaultTimeInterval; }
    void SetDefaultTimeInterval(double Value) { FDefaultTimeInterval = Value; }
    bool GetDisplayDefaultTimeIntervalWhenAutoscaling() const { return FDisplayDefaultTimeIntervalWhenAutoscaling; }
    void SetDisplayDefaultTimeIntervalWhenAutoscaling(bool Value)
    {
        FDisplayDefaultTimeIntervalWhenAutoscaling = Value;
    }
    // Stored only; nothing reads it.
    const QString &GetDBBrowserPath() const { return FDBBrowserPath; }
    void SetDBBrowserPath(const QString &Value) { FDBBrowserPath = Value; }
    // The receiver of the delayed start-up message.
    QObject *GetWindowHandle() const { return FWindowHandle.get(); }

    // The analyzer branches of the data browser were enabled.
    bool TreeBranchesLoaded = false;
    // Set by the main window's close: the delayed start-up stops.
    bool IsClosing = false;
    // Whether the history window exists yet (by default the program's one); the delayed
    // start-up waits for it.
    std::function<bool()> HistoryWindowExists;

    // A damaged store or a value of the wrong type never raises out of the load: such a value
    // counts as missing and is logged.
    void LoadAllSettings();
    // SaveAll also writes the active-patients browser's branch switches (the options dialog).
    void StoreAllSettings(bool SaveAll);
    void LoadAxisScaleSettings();
    void SaveParameterSettings();
    // The branch browsers of "BranchPath1", "BranchPath2" … until the first gap; with no File
    // Paths key, the folder "Data/" in the home folder.
    void LoadBranchPaths();
    // The browsers' switches; answers whether the analyzer branches could be enabled.
    bool LoadBrowserEnables();
    void DelayedInitialization();

    // Registry access on either root. The reads leave data when the key or value is missing.
    bool GetFloat(HKEY RootKey, const QString &Key, const QString &Value, double &data);
    bool GetString(HKEY RootKey, const QString &Key, const QString &Value, QString &data);
    void SetFloat(HKEY RootKey, const QString &Key, const QString &Value, double data);
    void SetString(HKEY RootKey, const QString &Key, const QString &Value, const QString &data);
    bool ValueExists(HKEY RootKey, const QString &Key, const QString &Value);
    bool CreateKey(HKEY RootKey, const QString &Key);
    // Empties an existing key (with its subkeys when asked); raises when it cannot be opened.
    void ClearRegistryKey(HKEY RootKey, const QString &Key, bool WithSubKeys);

private:
    // Keys are paths from the root, such as the RegPath… keys.
    bool OpenForReading(const QString &Key, HKEY RootKey = HKEY_CURRENT_USER);
    bool OpenForWriting(const QString &Key, HKEY RootKey = HKEY_CURRENT_USER);
    void EmptyOpenKey(bool WithSubKeys);

    void LoadGeneralSettings();
    void StoreGeneralSettings(bool SaveAll);
    void LoadColorSettings();
    void StoreColorSettings();
    void LoadFilePathSettings();
    void StoreFilePathSettings();
    void LoadNetworkSettings();
    void StoreNetworkSettings();
    void LoadMonitorSettings();
    void StoreMonitorSettings();
    void LoadPatientLocations();
    void StorePatientLocations();
    void LoadToolbarSettings();
    void StoreToolbarSettings();
    void RetryDelayedInitialization(int32_t DelayMs);
    // The template controller gets the motor, the undo list and its file, and reads its pages.
    void LoadTemplate();

    TfrmMain &FMain;
    std::unique_ptr<TRegistry> Registry;
    std::unique_ptr<QObject> FWindowHandle;
    std::vector<std::unique_ptr<TParameterAxisScale>> FListOfParameterAxisScale;
    double FDefaultTimeInterval = 0;
    bool FDisplayDefaultTimeIntervalWhenAutoscaling = false;
    QString FDBBrowserPath;
};
