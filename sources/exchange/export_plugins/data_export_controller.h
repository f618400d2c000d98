#pragma once

#include "platform/base/tobject.h"
#include "sources/exchange/export_plugins/export_menu_item.h"
#include "sources/exchange/export_plugins/export_plug_in.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

// The menu entries GetExportMenuItems hands out; the controller owns them.
using TExportMenuItemList = std::vector<TExportMenuItem *>;

// Loads the export plug-ins ("*.e1" in "Plugin/" of the per-user data folder), offers a menu
// entry per plug-in and hands the analyzer's database folder to the plug-in of a chosen entry,
// which does the export itself. Plug-ins stay loaded until their file vanishes or the controller
// is freed.
class TDataExportController : public TComponent
{
public:
    explicit TDataExportController(QObject *Owner = nullptr);
    ~TDataExportController() override;
    QString ClassName() const override { return QStringLiteral("TDataExportController"); }

    // The analyzer's database folder; by default the analyzer's data folder.
    const QString &GetDatabasePath() const { return FDatabasePath; }
    void SetDatabasePath(const QString &Value) { FDatabasePath = Value; }
    // Dialogs the controller is given; not owned, cleared when freed, not used otherwise.
    QDialog *GetPathDialog() const { return FPathDialog.data(); }
    void SetPathDialog(QDialog *Value) { FPathDialog = Value; }
    QDialog *GetSaveDialog() const { return FSaveDialog.data(); }
    void SetSaveDialog(QDialog *Value) { FSaveDialog = Value; }
    const std::vector<std::unique_ptr<TExportPlugIn>> &GetPluginList() const { return FPluginList; }

    // The folder the plug-ins are looked for in: UserDataFolder + "Plugin/".
    static QString PluginFolder();

    // Frees the entries aList held, refreshes the plug-in list and fills aList with one entry
    // per active plug-in (caption its name, hint its description), then, in developer mode
    // only, the built-in "Copy Patients" entry.
    void GetExportMenuItems(TExportMenuItemList &aList);
    // Runs the export of the entry: its plug-in's, or the built-in one (which does nothing).
    // Raises "Exception: Not a correct plugin" for a library without "PlugInExport" and
    // "Exception: Unknown export method. Code ads,n987134 " for a plug-in entry whose plug-in is
    // not listed.
    void StartExport(const TExportMenuItem &aMenuItem);
    // Does nothing.
    void ExportActivePlot() {}

private:
    void RefreshPluginList();

    QString FDatabasePath;
    QPointer<QDialog> FPathDialog;
    QPointer<QDialog> FSaveDialog;
    std::vector<std::unique_ptr<TExportPlugIn>> FPluginList;
};
