// The item actions of the disc browser: the file manager and the change of patient information.
#include "core/browse/browse_patients.h"
#include "platform/base/ui_services.h"
#include "platform/shell/open_document.h"
#include "sources/readers/disc/deidentify_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/readers/disc/work_with_progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Looks texts up under the context "TDiscBrowser", so these free functions share the translations
// of the class.
QString TrDiscBrowserItemActions(const char *Text) { return QCoreApplication::translate("TDiscBrowser", Text); }

// The separators of the item actions are disabled registration entries, as the patients'
// browser, which adds the registration actions, expects.
std::unique_ptr<TMenuItem> ActionSeparator()
{
    auto item = std::make_unique<TRegisterPatientMenuItem>();
    item->Caption = QStringLiteral("-");
    item->Enabled = false;
    return item;
}

std::unique_ptr<TDeidentifyFileMenuItem> DeidentifyEntry(const QString &Caption, bool Enabled, bool EntireFolder)
{
    auto item = std::make_unique<TDeidentifyFileMenuItem>();
    item->Caption = Caption;
    item->Enabled = Enabled;
    item->DeIdentifyEntireFolder = EntireFolder;
    return item;
}

// The folder in the desktop's file manager; when it cannot be shown the user learns why.
void ExploreFolder(const QString &Folder)
{
    // The callback holds its own copy of Folder, so it stays valid even when it is called after
    // this function has returned.
    ShellOpenUrl(QUrl::fromLocalFile(Folder), [Folder](TOpenFailure Failure) {
        const QString manager = TrDiscBrowserItemActions("a file manager (such as nautilus, thunar or pcmanfm)");
        UIServices().ShowMessage(
            TrDiscBrowserItemActions("The folder %1 could not be shown:").arg(QDir::toNativeSeparators(Folder)) +
                u'\n' + OpenFailureReason(Failure, manager),
            mtError);
    });
}

} // namespace

// The change of patient information is offered only for an item that holds it: on others it
// could do nothing.
bool TDiscBrowser::DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    auto *item = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    if (item) {
        // Path and name are joined without a separator, so GetPath has to end with one.
        const QString fullFileName = item->GetPath() + item->GetFileName();
        // Stays false without a handler, and then no change entry is offered at all.
        bool canBeDeidentified = false;
        if (OnGetCanFileBeDeidentified)
            OnGetCanFileBeDeidentified(this, fullFileName, canBeDeidentified);
        const bool patient = dynamic_cast<TPatient *>(item) != nullptr;
        bool entireFolder = false;
        // A patient starts with the entire folder and the handler may turn that off; for other
        // items the handler is not asked and only the single file can be changed.
        if (patient) {
            entireFolder = true;
            if (OnGetRenameEntireFolder)
                OnGetRenameEntireFolder(this, fullFileName, entireFolder);
        }
        MenuItemsList.push_back(ActionSeparator());
        // This condition and the one further down exclude each other on entireFolder, so at most
        // one change entry appears. A changeable file that is no patient adds three entries
        // (separator, change, explorer); a patient with its entire folder adds four (separator,
        // explorer, separator, change).
        if (canBeDeidentified && !entireFolder)
            MenuItemsList.push_back(DeidentifyEntry(
                TrDiscBrowserItemActions("Change patient information for %1...").arg(item->GetCaption()), true, false));
        auto explorer = std::make_unique<TWindowsExplorerMenuItem>();
        explorer->Caption = TrDiscBrowserItemActions("Windows explorer");
        MenuItemsList.push_back(std::move(explorer));
        if (patient && canBeDeidentified && entireFolder) {
            MenuItemsList.push_back(ActionSeparator());
            MenuItemsList.push_back(
                DeidentifyEntry(TrDiscBrowserItemActions("Change patient information for %1 including entire folder...")
                                    .arg(item->GetCaption()),
                                true, true));
        }
    }
    // Also true for an item that is no disc item when the list already held entries on the way in.
    return !MenuItemsList.empty();
}

bool TDiscBrowser::DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem)
{
    auto *item = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    if (!item || !MenuItem)
        return false;
    if (dynamic_cast<TWindowsExplorerMenuItem *>(MenuItem))
        ExploreFolder(item->GetPath());
    else if (auto *deidentify = dynamic_cast<TDeidentifyFileMenuItem *>(MenuItem))
        Deidentify(*item, deidentify->DeIdentifyEntireFolder);
    return false;
}

void TDiscBrowser::Deidentify(const TDiscBrowseItem &Item, bool EntireFolder)
{
    const QString fullFileName = Item.GetPath() + Item.GetFileName();
    QString personalID, firstName, lastName;
    bool lastNameOnly = false;
    // A file that yields no identity is not treated as an error: the handler hears of 0 IDs with
    // success, and the user is not asked for anything.
    if (!ReadCurrentIdentity(fullFileName, personalID, firstName, lastName, lastNameOnly)) {
        if (OnNewIDsHaveBeenSet)
            OnNewIDsHaveBeenSet(this, EntireFolder, 0, true);
        return;
    }
    bool makeCopy = false;
    bool keepHistory = true;
    // The handler has to set this itself; one that leaves it alone ends the change here.
    bool carryOn = false;
    if (!OnGetNewPersonalInformation)
        return;
    // The three identity strings go in with the current values and come back with the new ones.
    // The old values are lost here, which is why DeidentifyFile reads them from the file again.
    OnGetNewPersonalInformation(fullFileName, EntireFolder, lastNameOnly, personalID, lastName, firstName, makeCopy,
                                keepHistory, carryOn);
    if (!carryOn)
        return;
    bool changed = false;
    try {
        // Lives only inside the try block, so the hourglass is gone before the handler or a
        // message runs.
        const THourglass hourglass;
        changed = DeidentifyFile(fullFileName, EntireFolder, makeCopy, keepHistory, personalID, lastName, firstName);
    } catch (const std::exception &) {
        // The caller shows the error; the handler still learns that nothing was set.
        if (OnNewIDsHaveBeenSet)
            OnNewIDsHaveBeenSet(this, EntireFolder, 1, false);
        throw;
    }
    // DeidentifyFile resets this flag on entry, so it speaks of the call just made. After a cancel
    // neither the refresh nor OnNewIDsHaveBeenSet follows.
    if (FLastChangeCancelled) {
        UIServices().ShowMessage(QCoreApplication::translate("TDiscBrowser", "The change of patient information was "
                                                                             "cancelled: nothing has been changed."),
                                 mtInformation);
        return;
    }
    if (changed)
        Refresh();
    // The count is 1 whenever an identity was found, however many files of the folder were
    // changed.
    if (OnNewIDsHaveBeenSet)
        OnNewIDsHaveBeenSet(this, EntireFolder, 1, changed);
}

bool TDiscBrowser::DeidentifyFile(const QString &FullFileName, bool EntireFolder, bool CreateCopy, bool KeepHistory,
                                  const QString &NewID, const QString &NewLastName, const QString &NewFirstName)
{
    // Reset before the first return, so a call that fails or throws leaves no results of an
    // earlier one behind.
    FNamesHoldingOldIdentity.clear();
    FLastChangeCancelled = false;
    // With EntireFolder a file is needed too, since the old identity is read from it.
    if (!QFileInfo(FullFileName).isFile())
        return false;
    TDeidentification change(NewID, NewLastName, NewFirstName, CreateCopy, KeepHistory, OnDeidentifyFile);
    QString oldID;
    QString oldFirstName;
    QString oldLastName;
    bool lastNameOnly = false;
    if (ReadCurrentIdentity(FullFileName, oldID, oldFirstName, oldLastName, lastNameOnly))
        change.SetOldIdentity(oldID, oldLastName, oldFirstName);
    if (!EntireFolder)
        return change.ChangeFile(FullFileName);
    // A folder may hold files of any size: it is read and copied on a thread of its own, and the
    // person sees how far it got and may cancel.
    TWorkWithProgress progress(QCoreApplication::translate("TDiscBrowser", "Changing patient information"));
    change.ShowProgressIn(progress);
    bool changed = false;
    // The lambda writes to locals by reference and the result is read right afterwards, so this
    // relies on Run returning only when the work has ended.
    progress.Run([&] { changed = change.ChangeEntireFolder(FullFileName, FCompatibility); });
    // Taken over before the local change object goes away; if Run throws, the cleared values from
    // the start remain.
    FLastChangeCancelled = change.WasCancelled();
    FNamesHoldingOldIdentity = change.NamesHoldingOldIdentity();
    return changed;
}
