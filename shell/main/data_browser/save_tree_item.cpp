// "Save tree item as..." and "Mail tree item to": the files of a data-browser item, copied into
// a folder the user chooses or gathered by name.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/shell/shell_file_copy.h"
#include "shell/main/main_form.h"
#include "shell/services/dialog_services.h"

#include <QDir>
#include <QDirIterator>

namespace {

// What a tree item stands for on disk.
struct TTreeItemSources
{
    // Full paths; for a copy, an entry can be a folder itself, standing for its whole content.
    QStringList Files;
    // A patient folder's copy that fails says so in its own words.
    bool PatientFolder = false;
};

QStringList FilesUnderFolder(const QString &Folder)
{
    QStringList files;
    // Hidden and system files are included, so that nothing in the folder is passed over for its
    // attributes. Only files are listed: an empty subfolder leaves no entry. Linked folders are
    // not entered, as FollowSymlinks is not set.
    QDirIterator entries(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << entries.next();
    // QDirIterator promises no order; sorting makes the list the same from run to run.
    files.sort();
    return files;
}

bool IsPatientFolderItem(const TBrowseItem &Item)
{
    return dynamic_cast<const TPatient *>(&Item) || dynamic_cast<const TZivazazaravazData *>(&Item) ||
           dynamic_cast<const T600EventSerie *>(&Item);
}

// Mode 0: what is copied; mode 1: the files by name.
TTreeItemSources TreeItemSources(const TBrowseItem &Item, int32_t Mode)
{
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(&Item);
    if (!disc)
        return {};
    const QString folder = ExcludeTrailingPathDelimiter(disc->GetPath());
    if (IsPatientFolderItem(Item)) {
        if (Mode == 0)
            return {{folder}, true};
        // By name, a patient folder is represented by one file: "Patient" if found, else
        // "Patient.qyx". Only when both are absent are all files under the folder listed.
        for (const char *name : {"Patient", "Patient.qyx"})
            if (const QString file = FindFileIgnoringCase(disc->GetPath(), QString::fromLatin1(name)); !file.isEmpty())
                return {{file}, true};
        return {FilesUnderFolder(folder), true};
    }
    if (dynamic_cast<const TFolder *>(&Item))
        return {Mode == 0 ? QStringList{folder} : FilesUnderFolder(folder)};
    // From here on Mode no longer matters: the same files serve for copying and for listing.
    if (const auto *group = dynamic_cast<const TMonitorDataGroup *>(&Item))
        return {{group->GetMonitorFileName()}};
    // Path and name are joined as they are, so GetPath must end with its separator.
    if (dynamic_cast<const TSingleFileVariable *>(&Item))
        return {{disc->GetPath() + disc->GetFileName()}};
    if (const auto *multiple = dynamic_cast<const TMultipleFileVariable *>(&Item))
        return {multiple->GetFileNamesList()};
    return {};
}

} // namespace

QStringList TDataBrowserPart::SaveTreeItem(const TBrowseItem &Item, int32_t Mode)
{
    try {
        const TTreeItemSources sources = TreeItemSources(Item, Mode);
        // Listing by name ends here, before the folder dialog; an item with no files gives an
        // empty list.
        if (Mode == 1)
            return sources.Files;
        // Stops before the dialog when there is nothing to copy, and for a Mode other than 0 or 1.
        if (Mode != 0 || sources.Files.isEmpty())
            return {};
        const std::optional<QString> folder = DialogServices().Folder(TfrmMain::tr("Save"), QDir::homePath());
        if (!folder)
            return {};
        const TShellCopyResult copied = ShellCopyInto(sources.Files, *folder, TfrmMain::tr("Copying"), &FWindow);
        // Only the outcome Failed is reported; any other one ends quietly with the empty list
        // below.
        if (copied.Outcome == TShellCopyOutcome::Failed)
            throw Exception(sources.PatientFolder ? QStringLiteral("Exception:Could not save")
                                                  : QStringLiteral("Could not save"));
    } catch (const Exception &) {
        UIServices().ShowMessage(TfrmMain::tr("Could not perform the specified operation"), mtError);
    }
    return {};
}
