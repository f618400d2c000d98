#pragma once

#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

#include <QPointer>
#include <QString>

class TDiscBrowseItem;
class TPatient;

// The patients branch of the data browser: the groups "Online" (the focused active patient and
// the free bed locations), "Database" (the patient folders of the analyzer's data folder,
// StartPath) and "Archive" (those of ArchivePath). Below a patient it browses like the disc
// browser. Dragging a patient between the groups moves its folder, activates or deactivates it
// and sets its bed location; its item menu activates, archives and brings a patient back.
class TActivePatientsBrowser : public TDiscBrowser
{
public:
    // StartPath is the analyzer's data folder.
    explicit TActivePatientsBrowser(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TActivePatientsBrowser"); }
    QString GetBrowserID() const override { return QStringLiteral("ActivePatientsBrowser"); }
    QString GetBrowserType() const override { return QStringLiteral("ActivePatientsBrowser"); }

    // Each stores its flag; turning one on enables the browser, turning the last one off
    // disables it.
    bool GetEnableOnline() const { return FEnableOnline; }
    void SetEnableOnline(bool Value);
    bool GetEnableDatabase() const { return FEnableDatabase; }
    void SetEnableDatabase(bool Value);
    bool GetEnableArchive() const { return FEnableArchive; }
    void SetEnableArchive(bool Value);

    // Not owned; cleared when they go away.
    TInternalPatientKeyDB *GetInternalPatientKeyDB() const { return FInternalPatientKeyDB.data(); }
    void SetInternalPatientKeyDB(TInternalPatientKeyDB *Value) { FInternalPatientKeyDB = Value; }
    // The active patients and the iterator over the database.
    TPatientManager *GetPatientManager() const { return FPatientManager.data(); }
    void SetPatientManager(TPatientManager *Value) { FPatientManager = Value; }
    // The iterator over the archive.
    TPatientManager *GetArchiveManager() const { return FArchiveManager.data(); }
    void SetArchiveManager(TPatientManager *Value) { FArchiveManager = Value; }

    // Appends the patient items the interpreter makes of the folder of Path; the other items it
    // makes are freed.
    void ScanFolderForPatients(const QString &Path, TBrowseItemList &ResultList);

protected:
    // The enabled groups (Online, Database, Archive); the sons of a group; below them as the
    // disc browser, items below a registered patient without folders and unknown files and
    // with the patient's identity.
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override;
    // An item of a registered patient follows whoever holds its number now: no data when nobody
    // does or the file is missing.
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    // Only within "Database".
    bool DoGetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList) override;
    bool DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList) override;
    bool DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem) override;
    // A patient on a location, "Online", "Archive" or "Database"; anything else as the disc
    // browser.
    bool DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem) override;
    // A patient from the archive onto "Database" or onto "Archive" moves its folder; else it is
    // activated, deactivated or given a location.
    void DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem) override;

private:
    void BrowseTopLevel(TBrowseItemList &ResultList) const;
    void BrowseOnline(TBrowseItem *Online, TBrowseItemList &ResultList);
    // The focused patient as the interpreter makes it from its analyzer patient file.
    void AddFocusedPatient(TBrowseItem *Online, TBrowseItemList &ResultList);
    static void BrowseDatabase(TPatientManager *Manager, TBrowseItem *Group, TBrowseItemList &ResultList);
    void BrowseBelowRegisteredPatient(TDiscBrowseItem *Item, TBrowseItemList &ResultList);
    // The key of the patient's folder, or nullptr.
    TStaticPatient *KeyOf(const TPatient &Patient) const;
    // The folder of an active patient never moves: its registration would point at a folder
    // that is gone.
    bool IsActivePatient(const TPatient &Patient) const;
    // Moves the patient's folder into Folder under its own name; a folder of that name there is
    // never merged with it. A failed move is shown with its error.
    static void MovePatientFolder(const TPatient &Patient, const QString &Folder);
    // Activation, deactivation and the bed location through the patient manager.
    void DropOnActivePatients(const TPatient &Patient, TBrowseItem *Target);

    bool FEnableOnline = true;
    bool FEnableDatabase = true;
    bool FEnableArchive = false;
    QPointer<TInternalPatientKeyDB> FInternalPatientKeyDB;
    QPointer<TPatientManager> FPatientManager;
    QPointer<TPatientManager> FArchiveManager;
};
