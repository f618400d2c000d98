/*
 * Builds a browse tree with up to three top groups, for online patients, the database and the
 * archive, and adds patient actions to its menus. The kind of the item being opened decides where
 * its children come from: a patient manager or the ordinary disc browsing. The focused patient
 * under the online group is marked with its registration number, and the mark is copied to the
 * items below it. When data are fetched, a marked item is pointed at the present holder of that
 * number. Menu choices are passed on to event handlers.
 */
#include "sources/patients/active_patients_browser.h"

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_saved_files.h"
#include "core/environment/analyzer_defaults.h"
#include "core/environment/edition_switches.h"
#include "platform/base/path_helpers.h"
#include "sources/patients/active_patients_browser_items.h"
#include "sources/patients/patient_db_iterator.h"
#include "sources/readers/disc/disc_menu_items.h"

#include <QFileInfo>

namespace {

template <typename T>
std::unique_ptr<T> Entry(const QString &Caption, bool Enabled)
{
    auto item = std::make_unique<T>();
    item->Caption = Caption;
    item->Enabled = Enabled;
    return item;
}

// DoGetItemActions greys out "Activate" for patients with these numbers, so their registration
// cannot be switched from this menu.
bool HoldsAnalyzerPosition(const TStaticPatient &Key)
{
    return Key.GetPatientRegistrationNo() >= 1 && Key.GetPatientRegistrationNo() <= 3;
}

} // namespace

TActivePatientsBrowser::TActivePatientsBrowser(QObject *Owner) : TDiscBrowser(Owner)
{
    SetStartPath(DefaultGoxDataPath());
}

void TActivePatientsBrowser::SetEnableOnline(bool Value)
{
    FEnableOnline = Value;
    if (Value)
        SetEnabled(true);
    else if (!FEnableDatabase)
        SetEnabled(false);
}

void TActivePatientsBrowser::SetEnableDatabase(bool Value)
{
    FEnableDatabase = Value;
    if (Value)
        SetEnabled(true);
    else if (!FEnableOnline)
        SetEnabled(false);
}

void TActivePatientsBrowser::SetEnableArchive(bool Value)
{
    FEnableArchive = Value;
    if (Value)
        SetEnabled(true);
    else if (!FEnableOnline && !FEnableDatabase)
        SetEnabled(false);
}

TStaticPatient *TActivePatientsBrowser::KeyOf(const TPatient &Patient) const
{
    // The result can be null, when there is no key database or it finds no patient for the path,
    // and callers have to allow for that.
    return FInternalPatientKeyDB ? FInternalPatientKeyDB->GetPatientFromDataLocation(Patient.GetPath()) : nullptr;
}

// Browsing ---------------------------------------------------------------------------------------

void TActivePatientsBrowser::DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    // A null start item, or one of another kind, also gives null here and so leads to the top
    // level.
    auto *discItem = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!discItem)
        BrowseTopLevel(ResultList);
    else if (dynamic_cast<TOnlinePatients *>(discItem))
        BrowseOnline(discItem, ResultList);
    else if (dynamic_cast<TQyv600DataBase *>(discItem))
        BrowseDatabase(FPatientManager, discItem, ResultList);
    else if (dynamic_cast<TArchiveDatabase *>(discItem))
        BrowseDatabase(FArchiveManager, discItem, ResultList);
    else
        BrowseBelowRegisteredPatient(discItem, ResultList);
}

void TActivePatientsBrowser::BrowseTopLevel(TBrowseItemList &ResultList) const
{
    // The online and database groups share one path, so the later steps tell them apart by their
    // class and not by where they point.
    if (FEnableOnline) {
        auto *online = ResultList.Create<TOnlinePatients>(nullptr);
        online->SetCaption(ActivePatientsText("Online"));
        online->SetPath(GetStartPath());
    }
    if (FEnableDatabase) {
        auto *database = ResultList.Create<TQyv600DataBase>(nullptr);
        database->SetCaption(ActivePatientsText("Database"));
        database->SetPath(GetStartPath());
    }
    if (FEnableArchive) {
        auto *archive = ResultList.Create<TArchiveDatabase>(nullptr);
        archive->SetCaption(ActivePatientsText("Archive"));
        archive->SetPath(GetArchivePath());
        archive->SetIsArchive(true);
    }
}

void TActivePatientsBrowser::BrowseOnline(TBrowseItem *Online, TBrowseItemList &ResultList)
{
    if (!FPatientManager)
        return;
    // The focused patient comes first, followed by the locations that are not busy.
    AddFocusedPatient(Online, ResultList);
    for (int32_t i = 0; i < FPatientManager->GetPatientLocationsCount(); ++i) {
        const QString location = FPatientManager->GetPatientLocations(i);
        if (FPatientManager->IsLocationBusy(location))
            continue;
        auto *free = ResultList.Create<TPatientLocation>(Online);
        free->SetCaption(location);
        free->SetPatientLocation(location);
    }
}

void TActivePatientsBrowser::AddFocusedPatient(TBrowseItem *Online, TBrowseItemList &ResultList)
{
    // The manager is used unchecked here: BrowseOnline has already returned if there is none.
    const TStaticPatient *key = FPatientManager->GetFocusedPatient();
    TFileInterprenter *interpreter = GetFileInterprenter();
    if (!key || !interpreter)
        return;
    const QString file = FindFileIgnoringCase(key->GetDataLocation(), QStringLiteral("PATIENT"));
    if (file.isEmpty())
        return;
    // The file is expanded into a list of its own, so that an unsuitable result can be dropped
    // without touching what ResultList already holds.
    TBrowseItemList made;
    interpreter->ExpandFile(Online, file, made);
    // Exactly one patient is accepted, and only if the local list does not own it, because
    // ResultList takes it by reference below. Anything else is freed.
    auto *patient = made.Count() == 1 ? dynamic_cast<TPatient *>(made[0]) : nullptr;
    if (!patient || made.Owns(patient)) {
        made.FreeItems();
        return;
    }
    const int32_t number = key->GetPatientRegistrationNo();
    const QString &location = key->GetPatientLocation();
    // A patient with a location gets a second state on top of the registered one, and further down
    // a caption built from its own data.
    TPatientShowStates states{pssRegistered};
    if (!location.isEmpty())
        states.Include(pssExternalCollect);
    patient->SetPatientShowState(states);
    patient->SetPatientLocation(location);
    patient->SetActAsFolderAsWell(true);
    TUniquePatientInformation &identity = patient->GetUniquePatientInformation();
    // This mark and number are what BrowseBelowRegisteredPatient and DoGetData go by later.
    // Without them the item would be treated as an ordinary one on the disc.
    identity.SetFromRegisteredPatient(true);
    identity.SetFromRegisteredPatientNumber(number);
    identity.SetPatientID(key->GetPatientID());
    if (!location.isEmpty())
        patient->SetCaption(patient->GetASuitableName());
    ResultList.AppendReference(patient);
}

void TActivePatientsBrowser::BrowseDatabase(TPatientManager *Manager, TBrowseItem *Group, TBrowseItemList &ResultList)
{
    if (!Manager)
        return;
    std::unique_ptr<TPatientDBIterator> iterator = Manager->CreateDatabaseIterator();
    // The iterator signals its end with a null pointer. Each patient is moved into ResultList with
    // the group as its parent; without a manager the group stays empty.
    while (std::unique_ptr<TPatient> patient = iterator->NextPatient())
        ResultList.Append(std::move(patient), Group);
}

void TActivePatientsBrowser::BrowseBelowRegisteredPatient(TDiscBrowseItem *Item, TBrowseItemList &ResultList)
{
    // Remembers where this call's items begin, so that filtering and marking leave earlier entries
    // alone. With 2 items present, 5 added and 1 removed, the loop below marks indexes 2 to 5.
    const int32_t first = ResultList.Count();
    TDiscBrowser::DoBrowse(Item, ResultList);
    const TUniquePatientInformation &identity = Item->GetUniquePatientInformation();
    if (!identity.GetFromRegisteredPatient())
        return;
    // What lies below a registered patient is its data, read again from whoever holds its
    // number: folders and files no reader knows have no place there.
    FreeItemsFrom(ResultList, first, [](TBrowseItem *Son) {
        return dynamic_cast<TFolder *>(Son) != nullptr || dynamic_cast<TUnknownFile *>(Son) != nullptr;
    });
    // The count is read after the filtering. Copying the identity down lets the next level be
    // recognised as part of the registered patient too.
    for (int32_t i = first; i < ResultList.Count(); ++i)
        ResultList[i]->GetUniquePatientInformation().Assign(identity);
}

void TActivePatientsBrowser::ScanFolderForPatients(const QString &Path, TBrowseItemList &ResultList)
{
    TFileInterprenter *interpreter = GetFileInterprenter();
    // Takes the part before the last slash: "data/p1/" gives "data/p1", while "data/p1" gives
    // "data". A caller who means the folder itself has to pass the trailing slash.
    const QString folder = QFileInfo(Path).path();
    if (!interpreter || Path.isEmpty())
        return;
    const int32_t first = ResultList.Count();
    interpreter->ExpandFile(nullptr, folder, ResultList);
    // Only what this call added is filtered; items that were in the list before stay, whatever
    // their kind.
    FreeItemsFrom(ResultList, first, [](TBrowseItem *Item) { return dynamic_cast<TPatient *>(Item) == nullptr; });
}

// Data -------------------------------------------------------------------------------------------

bool TActivePatientsBrowser::DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                                       TGetDataResultType &ResultType)
{
    auto *item = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!item || !item->GetUniquePatientInformation().GetFromRegisteredPatient())
        return TDiscBrowser::DoGetData(BrowseStartItem, ResultList, ResultType);
    // Views follow the bed: the data come from the patient who holds the number now.
    const int32_t number = item->GetUniquePatientInformation().GetFromRegisteredPatientNumber();
    // Looked up at every fetch and not remembered, since the number can pass to another patient
    // while the item stays in the tree.
    const TStaticPatient *holder = FPatientManager ? FPatientManager->GetPatientFromRegistrationNo(number) : nullptr;
    if (!holder)
        return false;
    // The item itself is changed, and it keeps the new path and ID even if the file turns out to
    // be missing and the call fails.
    item->SetPath(holder->GetDataLocation());
    item->SetPatientID(holder->GetPatientID());
    // Path and file name are joined as they stand, so the data location must end with a separator.
    if (!QFileInfo::exists(item->GetPath() + item->GetFileName()))
        return false;
    return TDiscBrowser::DoGetData(item, ResultList, ResultType);
}

// Menus ------------------------------------------------------------------------------------------

bool TActivePatientsBrowser::DoGetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    // New objects are offered only below the database group, not for online or archived patients.
    if (!dynamic_cast<const TQyv600DataBase *>(TopGroupOf(FatherBrowseItem)))
        return false;
    return TDiscBrowser::DoGetCreatableNewObjects(FatherBrowseItem, MenuItemsList);
}

bool TActivePatientsBrowser::DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    // The base class fills the menu first. If the patient actions do not apply, its answer is
    // returned unchanged.
    const bool offered = TDiscBrowser::DoGetItemActions(FatherBrowseItem, MenuItemsList);
    auto *patient = dynamic_cast<TPatient *>(FatherBrowseItem);
    if (!PatientSupportEdition || !patient || !FPatientManager || !FInternalPatientKeyDB)
        return offered;
    // The separator line is an entry of the same class as "Activate", which is why
    // DoPerformItemAction has to look at the caption.
    MenuItemsList.push_back(Entry<TRegisterPatientMenuItem>(QStringLiteral("-"), false));
    const TBrowseItem *group = TopGroupOf(patient);
    // An archived patient can only be moved back, so the entries for activating and archiving are
    // left out.
    if (IsArchiveGroup(group)) {
        MenuItemsList.push_back(
            Entry<TMovePatientToDatabaseMenuItem>(ActivePatientsText("Move patient to Database"), true));
        return true;
    }
    const TStaticPatient *key = KeyOf(*patient);
    // A patient without a key counts as inactive: "Activate" is enabled and unticked, and in the
    // database group "Archive" is enabled too. With number 2 "Activate" is greyed out, with number
    // 12 it is not.
    const bool active = key && key->GetActive();
    auto activate =
        Entry<TRegisterPatientMenuItem>(ActivePatientsText("Activate"), !key || !HoldsAnalyzerPosition(*key));
    activate->Checked = active;
    MenuItemsList.push_back(std::move(activate));
    // An active patient must be deactivated before it can be archived.
    if (dynamic_cast<const TQyv600DataBase *>(group))
        MenuItemsList.push_back(Entry<TArchivePatientMenuItem>(ActivePatientsText("Archive"), !active));
    return true;
}

bool TActivePatientsBrowser::DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem)
{
    TDiscBrowser::DoPerformItemAction(FatherBrowseItem, MenuItem);
    auto *item = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    if (!item || !MenuItem)
        return false;
    const QString path = item->GetPath() + item->GetFileName();
    // The handler is given the state wanted, the opposite of the tick: choosing a ticked
    // "Activate" passes false, an unticked one true.
    const bool value = !MenuItem->Checked;
    TRegisterPatientEvent *event = nullptr;
    // The caption test keeps the separator line from registering a patient.
    if (dynamic_cast<TRegisterPatientMenuItem *>(MenuItem) && MenuItem->Caption != QLatin1String("-"))
        event = &OnRegisterPatient;
    else if (dynamic_cast<TArchivePatientMenuItem *>(MenuItem))
        event = &OnArchivePatient;
    else if (dynamic_cast<TMovePatientToDatabaseMenuItem *>(MenuItem))
        event = &OnMovePatientToDatabase;
    // An event without a handler does nothing. The item is not used again after the call, so keep
    // it that way if the handler may rebuild the tree.
    if (event && *event)
        (*event)(path, item, value);
    return false;
}
