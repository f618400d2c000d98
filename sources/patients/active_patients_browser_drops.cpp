/*
 * Decides whether a patient dragged in the browser may land on a group or a bed location, and then
 * carries the drop out. IsFolderMove splits the drops for both steps: either the patient's folder
 * moves on disk, or the patient manager changes activation or location. A drag that is not a
 * patient on one of these targets goes to the disc browser. Both steps look the patient up in the
 * key database, so a folder move is refused for an active patient even when the drop runs without
 * the earlier acceptance.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/environment/edition_switches.h"
#include "core/environment/file_routines.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/active_patients_browser_items.h"
#include "sources/readers/disc/disc_file_moves.h"

#include <QFileInfo>

namespace {

// The targets on which a dragged patient is handled here rather than as a folder.
bool IsPatientTarget(const TBrowseItem *Target)
{
    // A null target fails all four tests and is thus left to the disc browser.
    return dynamic_cast<const TPatientLocation *>(Target) || dynamic_cast<const TOnlinePatients *>(Target) ||
           IsArchiveGroup(Target) || dynamic_cast<const TQyv600DataBase *>(Target);
}

// The patient's folder moves: from the archive onto "Database", or onto "Archive".
bool IsFolderMove(const TPatient &Patient, const TBrowseItem *Target)
{
    // The origin counts only for "Database": a patient from the archive moves its folder there,
    // while one dragged there from "Online" is handled by DropOnActivePatients.
    return IsArchiveGroup(Target) ||
           (dynamic_cast<const TQyv600DataBase *>(Target) && IsArchiveGroup(TopGroupOf(&Patient)));
}

} // namespace

bool TActivePatientsBrowser::IsActivePatient(const TPatient &Patient) const
{
    const TStaticPatient *key = KeyOf(Patient);
    // A patient without a key counts as not active, so its folder may move.
    return key && key->GetActive();
}

bool TActivePatientsBrowser::DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem)
{
    const auto *patient = dynamic_cast<const TPatient *>(DraggedObject.BrowseItem);
    // In an edition without patient support a patient is dragged like any other folder.
    if (!PatientSupportEdition || !patient || !IsPatientTarget(TargetBrowseItem))
        return TDiscBrowser::DoDropAccept(DraggedObject, TargetBrowseItem);
    const TBrowseItem *from = TopGroupOf(patient);
    if (dynamic_cast<const TPatientLocation *>(TargetBrowseItem)) {
        // The key knows the location also of a patient listed in the database.
        const TStaticPatient *key = KeyOf(*patient);
        // Only a patient without a location is accepted. One that has a bed must lose it first,
        // which a drop on "Online" does.
        return (key ? key->GetPatientLocation() : patient->GetPatientLocation()).isEmpty();
    }
    // An archived patient cannot go online directly; its folder has to be moved to "Database"
    // first.
    if (dynamic_cast<const TOnlinePatients *>(TargetBrowseItem))
        return !IsArchiveGroup(from);
    if (IsArchiveGroup(TargetBrowseItem) && dynamic_cast<const TOnlinePatients *>(from))
        return false;
    // An active patient's folder stays where its registration points.
    return !IsFolderMove(*patient, TargetBrowseItem) || !IsActivePatient(*patient);
}

void TActivePatientsBrowser::DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem)
{
    const auto *patient = dynamic_cast<const TPatient *>(DraggedBrowseItem);
    if (!PatientSupportEdition || !patient || !IsPatientTarget(TargetBrowseItem)) {
        TDiscBrowser::DoDragDropTreeItem(DraggedBrowseItem, TargetBrowseItem);
        return;
    }
    // Supplies the destination path; a target of another type has none, and the folder move is
    // then skipped.
    const auto *target = dynamic_cast<const TDiscBrowseItem *>(TargetBrowseItem);
    if (IsFolderMove(*patient, TargetBrowseItem)) {
        if (target && !IsActivePatient(*patient))
            MovePatientFolder(*patient, target->GetPath());
    } else {
        DropOnActivePatients(*patient, TargetBrowseItem);
    }
}

void TActivePatientsBrowser::MovePatientFolder(const TPatient &Patient, const QString &Folder)
{
    // With the delimiter left on, QFileInfo would see an empty file name. "/data/P1/" becomes
    // "/data/P1", which splits into the name "P1" and the path "/data".
    const QString source = ExcludeTrailingPathDelimiter(Patient.GetPath());
    const QFileInfo sourceInfo(source);
    // A patient dropped on the group whose folder already holds it ends here without a message.
    if (Folder.isEmpty() || sourceInfo.fileName().isEmpty() || SameFolder(sourceInfo.path(), Folder))
        return;
    // "/data/P1" moved into "/archive" gives "/archive/P1". QFileInfo::exists follows links and is
    // false for a dangling one, hence the separate link test below.
    const QString destination = IncludeTrailingPathDelimiter(Folder) + sourceInfo.fileName();
    // Moving onto an existing folder would merge two patients' files, the later overwriting.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        UIServices().ShowMessage(ActivePatientsText("Folder %1 already exists.").arg(destination), mtWarning);
        return;
    }
    try {
        // Lives only inside the try block, so it is gone before the handler shows the error.
        const THourglass hourglass;
        MoveDirectory(source, destination);
    } catch (const Exception &error) {
        // The source is still complete: nothing is deleted before every copy is verified.
        UIServices().ShowMessage(error.Message(), mtError);
    }
}

void TActivePatientsBrowser::DropOnActivePatients(const TPatient &Patient, TBrowseItem *Target)
{
    // Without a patient manager or a key the drop has no effect.
    TStaticPatient *key = FPatientManager ? KeyOf(Patient) : nullptr;
    if (!key)
        return;
    const QString folder = key->GetDataLocation();
    // The order of the branches matters: the location branches are reached only by an active
    // patient. An active patient with registration number 0 or above dropped on "Database" matches
    // no branch and stays as it is.
    if (dynamic_cast<const TQyv600DataBase *>(Target) && key->GetActive() && key->GetPatientRegistrationNo() < 0)
        FPatientManager->DeactivatePatient(folder);
    else if (!key->GetActive())
        // Asked for its location like any activation; the location dropped on is not used.
        FPatientManager->PatientActivation(folder, true, -1);
    else if (auto *location = dynamic_cast<const TPatientLocation *>(Target)) {
        const QString &wanted = location->GetPatientLocation();
        // Tested again at the moment of the drop: the bed must be free and the patient must not
        // have one yet.
        if (!FPatientManager->IsLocationBusy(wanted) && key->GetPatientLocation().isEmpty())
            FPatientManager->SetLocationForPatient(key->GetPatientCode(), wanted);
    } else if (dynamic_cast<const TOnlinePatients *>(Target))
        FPatientManager->SetLocationForPatient(key->GetPatientCode(), QString());
}
