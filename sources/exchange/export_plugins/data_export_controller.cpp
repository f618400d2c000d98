/*
 * Keeps the loaded plug-in libraries in step with the files in the plug-in folder and offers them
 * as menu entries. Each request for the menu refreshes the list first. An entry remembers its
 * plug-in by file name and not by pointer, so StartExport looks it up again and notices when it
 * has gone since.
 */
#include "sources/exchange/export_plugins/data_export_controller.h"

#include "core/environment/analyzer_defaults.h"
#include "core/environment/developer_mode.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "sources/sources_log.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Kept in an entry's RegistrationNo; StartExport uses them to tell a missing plug-in from the
// built-in entry.
constexpr int32_t PlugInEntry = 0;
constexpr int32_t CopyPatientsEntry = 1;

} // namespace

TDataExportController::TDataExportController(QObject *Owner) : TComponent(Owner), FDatabasePath(DefaultGoxDataPath()) {}

TDataExportController::~TDataExportController() = default;

QString TDataExportController::PluginFolder() { return UserDataFolder + QStringLiteral("Plugin/"); }

void TDataExportController::RefreshPluginList()
{
    // Dropping a plug-in frees it, which also unloads its library.
    std::erase_if(FPluginList, [](const std::unique_ptr<TExportPlugIn> &plugIn) {
        return !QFileInfo::exists(plugIn->GetFullFileName());
    });
    for (const QString &file : FindPluginFiles(PluginFolder(), QStringLiteral(".e1"))) {
        // Names that differ only in case count as one file, so a plug-in already listed is not
        // loaded a second time.
        const QString upper = file.toUpper();
        const bool listed = std::any_of(FPluginList.begin(), FPluginList.end(), [&upper](const auto &plugIn) {
            return plugIn->GetFullFileName().toUpper() == upper;
        });
        if (listed)
            continue;
        auto plugIn = std::make_unique<TExportPlugIn>();
        // A file that fails is not remembered: the next refresh tries it, and warns, again.
        if (plugIn->Load(file))
            FPluginList.push_back(std::move(plugIn));
        else
            qCWarning(lcSources) << "The export plug-in" << file << "could not be loaded";
    }
}

void TDataExportController::GetExportMenuItems(TExportMenuItemList &aList)
{
    // The pointers must still be alive: hand in the list as the last call filled it, or an empty
    // one.
    for (TExportMenuItem *item : aList)
        delete item;
    aList.clear();
    RefreshPluginList();
    for (const auto &plugIn : FPluginList) {
        if (!plugIn->GetActive())
            continue;
        // The controller is the Qt parent and frees entries that no later call has replaced.
        auto *item = new TExportMenuItem(this);
        item->setText(plugIn->GetName());
        item->setToolTip(plugIn->GetDescription());
        item->setStatusTip(plugIn->GetDescription());
        item->SetFullFileName(plugIn->GetFullFileName());
        item->SetRegistrationNo(PlugInEntry);
        aList.push_back(item);
    }
    if (DeveloperMode()) {
        auto *item = new TExportMenuItem(this);
        item->setText(QStringLiteral("Copy Patients"));
        item->SetRegistrationNo(CopyPatientsEntry);
        aList.push_back(item);
    }
}

void TDataExportController::StartExport(const TExportMenuItem &aMenuItem)
{
    const auto found = std::find_if(FPluginList.begin(), FPluginList.end(), [&aMenuItem](const auto &plugIn) {
        return plugIn->GetFullFileName() == aMenuItem.GetFullFileName();
    });
    if (found != FPluginList.end()) {
        (*found)->Export(FDatabasePath);
        return;
    }
    // Reached by a plug-in entry when a later refresh has dropped its plug-in, for instance
    // because the file was removed while the menu stood.
    if (aMenuItem.GetRegistrationNo() == PlugInEntry)
        throw Exception(QStringLiteral("Exception: Unknown export method. Code ads,n987134 "));
    // The built-in "Copy Patients" entry does nothing.
}
