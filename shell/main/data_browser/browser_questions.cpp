// The questions the disc browsers leave to the data browser: new comment files and patients, the
// change of a patient's identity, activation and the moves of patient folders, renamed files.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "core/text/name_list.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/analyzer/patient_folder_names.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/disc/disc_file_moves.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>

namespace {

// A dialog of that kind is open already, shown by some other part of the program.
template <typename TDialog>
bool BrowserDialogIsOpen()
{
    // The visibility test matters: a dialog that was closed but not yet freed is still among the
    // top-level widgets and must not block a new one.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TDialog *>(widget) && widget->isVisible())
            return true;
    return false;
}

// The folder of a file, with its trailing "/".
QString FolderOfFile(const QString &FullFileName)
{
    // The key database and the patient manager are asked by folder, so the handlers below turn
    // file names into folders here. "/db/P1/Patient" gives "/db/P1/"; a bare file name gives "./",
    // because QFileInfo::path() answers "." for it.
    return IncludeTrailingPathDelimiter(QFileInfo(FullFileName).path());
}

} // namespace

// The file is made by saving an empty document from a new editor window, which stays open on it.
// NewCommentFileName is written only after the save succeeded; on failure it keeps what the caller
// passed.
void TDataBrowserPart::DiscBrowserGeneralPurposeCreateNewCommentFile(const QString &Path, QString &NewCommentFileName)
{
    const QString folder = IncludeTrailingPathDelimiter(Path);
    // The name is made unique within the folder, so an earlier comment file is not written over.
    // The word "Comment" follows the program's language, the extension does not.
    const QString name = folder + GetUniqueFileName(folder, TfrmMain::tr("Comment"), QStringLiteral(".rtf"));
    TRichEditMDIChild *child = FWindow.ChildWindows().CreateRichEditChild();
    child->SetFileName(name);
    // A fresh document counts as unmodified. The mark is set before SaveFile so that the empty
    // text counts as work to be saved.
    child->Editor->document()->setModified(true);
    if (!child->SaveFile()) {
        // The window stands for a file that could not be made: it goes, and the browser gets none.
        child->Editor->document()->setModified(false);
        // The modified mark is cleared before this call, so the child does not close as a window
        // with unsaved work.
        child->close();
        return;
    }
    NewCommentFileName = name;
}

// An empty NewPatientFileName is the answer for "no patient": a dialog of this kind is open
// already, the user cancelled, or the dialog gave no folder.
void TDataBrowserPart::DiscBrowserGeneralPurposeCreateNewPatient(const QString &Path, QString &NewPatientFileName)
{
    NewPatientFileName.clear();
    if (BrowserDialogIsOpen<TfrmNewPatient>())
        return;
    TfrmNewPatient dialog(&FWindow);
    dialog.SetCompatibility(FWindow.GetCompatibility());
    dialog.SetBasePath(Path);
    if (dialog.exec() != QDialog::Accepted || dialog.GetNewFolder().isEmpty())
        return;
    const QString folder = IncludeTrailingPathDelimiter(dialog.GetNewFolder());
    // Some file systems tell "PATIENT" from "Patient", so a file already there is answered as the
    // disk spells it. Only when none is found is the name put together from the folder and
    // "Patient".
    const QString found = FindFileIgnoringCase(folder, QStringLiteral("Patient"));
    NewPatientFileName = found.isEmpty() ? folder + QStringLiteral("Patient") : found;
}

// The answer is yes only for an existing file whose folder the key database knows as a patient
// with registration number 0. A folder, a missing file or an unknown patient leaves it at no.
void TDataBrowserPart::DiscBrowserGeneralPurposeGetCanFileBeDeidentified(TObject *, const QString &fullFileName,
                                                                         bool &CanFileBeDeidentified)
{
    CanFileBeDeidentified = false;
    if (!QFileInfo(fullFileName).isFile())
        return;
    // The patient is looked up by the file's folder, not by its contents, so files side by side in
    // one folder get the same answer.
    const TStaticPatient *patient =
        FWindow.Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(FolderOfFile(fullFileName));
    CanFileBeDeidentified = patient && patient->GetPatientRegistrationNo() == 0;
}

// The identity parameters carry the old values in and the wanted ones out. When the user cancels,
// only Continue changes; the identity, makeCopy and keepHistory stay as the caller passed them.
void TDataBrowserPart::DiscBrowserGeneralPurposeGetNewPersonalInformation(
    const QString &fullFileName, bool DeIdentifyEntireFolder, bool LastNameOnly, QString &PersonalID, QString &LastName,
    QString &FirstName, bool &makeCopy, bool &keepHistory, bool &Continue)
{
    if (BrowserDialogIsOpen<TfrmDepersonalize>())
        return;
    TfrmDepersonalize dialog(&FWindow);
    // Two steps up from the file: "/db/P1/Patient" gives "/db/P1", then "/db/". This is the folder
    // that holds the patient folders, where a folder for the new ID would have to find its place.
    dialog.SetBasePath(IncludeTrailingPathDelimiter(QFileInfo(QFileInfo(fullFileName).path()).path()));
    // The ID must belong to a free folder only when the whole folder changes identity. The same
    // flag opens the choice of copy and history below.
    dialog.SetIDMustBeFreeFolder(DeIdentifyEntireFolder);
    dialog.SetOldPatientID(PersonalID);
    dialog.SetOldLastName(LastName);
    dialog.SetOldFirstName(FirstName);
    dialog.SetNoFirstNames(LastNameOnly);
    dialog.SetEnableCopyAndHistoryChoice(DeIdentifyEntireFolder);
    dialog.SetKeepHistory(keepHistory);
    Continue = dialog.exec() == QDialog::Accepted;
    if (!Continue)
        return;
    PersonalID = dialog.GetWantedPatientID();
    LastName = dialog.GetWantedLastName();
    FirstName = dialog.GetWantedFirstName();
    makeCopy = dialog.GetCreateCopy();
    keepHistory = dialog.GetKeepHistory();
}

// Says whether a new ID should rename the folder as well. That needs three things: the file is the
// patient file, the folder's form suits the compatibility, and the folder's name is the one made
// from the ID now in the file. A folder the user named otherwise keeps its name.
void TDataBrowserPart::DiscBrowserGeneralPurposeGetRenameEntireFolder(TObject *, const QString &fullFileName,
                                                                      bool &EntireFolderShouldGetNewID)
{
    EntireFolderShouldGetNewID = false;
    const QFileInfo file(fullFileName);
    const QString name = file.fileName();
    // Leaves unless the name is one of the two spellings, whatever the case: "Patient" and
    // "patient." go on, "Patient.txt" does not.
    if (name.compare(QLatin1String("PATIENT"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("PATIENT."), Qt::CaseInsensitive) != 0)
        return;
    // path() drops the file and fileName() takes the last step of the rest, so "/db/P1/Patient"
    // gives "P1".
    const QString folderName = QFileInfo(file.path()).fileName();
    if (FWindow.GetCompatibility() == compQYV600 && !folderName.contains(QLatin1String(".$")))
        return;
    QString id;
    QString firstName;
    QString lastName;
    // Only the ID is used below; the call fills in the two names as well.
    TReadQyv600QyxFiles::GetCurrentPersonalID(fullFileName, id, firstName, lastName);
    try {
        // If the conversion throws, the assignment never happens and the answer stays at the false
        // set at the start.
        EntireFolderShouldGetNewID =
            folderName.compare(PatientIDToFolderName(id, FWindow.GetCompatibility()), Qt::CaseInsensitive) == 0;
    } catch (const Exception &) {
        // An ID that names no folder is not the folder's.
    }
}

// Steps in only for the key file, and only when the history is to be kept. For other files, or
// without history, it returns with overrideDefault untouched.
void TDataBrowserPart::DiscBrowserGeneralPurposeDeidentifyFile(bool createCopy, bool keepHistory,
                                                               const QString &fullFileName,
                                                               const QString &newPersonalID, const QString &newLastName,
                                                               const QString &newFirstName, bool &overrideDefault)
{
    const QFileInfo file(fullFileName);
    if (!keepHistory || file.fileName().compare(QLatin1String("PatientKey.vrl"), Qt::CaseInsensitive) != 0)
        return;
    if (TStaticPatient *patient =
            FWindow.Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(FolderOfFile(fullFileName)))
    {
        // The history must take the current data before the setters below replace them; afterwards
        // the old identity would be gone from the patient.
        patient->AddCurrentDataToHistory();
        // Only a copy gets a newly generated code here. Without one, the patient goes on under the
        // new identity and this step is left out.
        if (createCopy)
            patient->GeneratePatientCode(true);
        patient->SetPatientID(newPersonalID);
        patient->SetLastName(newLastName);
        patient->SetFirstName(newFirstName);
        // A key file left as it was would give the patient the old identity back, without history.
        if (!FWindow.Bedside().InternalPatientKeyDB1StoreStaticPatient(*patient))
            throw Exception(QStringLiteral("Could not store the new identity in \"%1\".").arg(fullFileName));
    }
    // Not reached when the store failed: the exception leaves overrideDefault as the caller passed
    // it.
    overrideDefault = true;
}

// Only tells the user the outcome; it changes no data. The order of the tests matters: a count of
// 0 is reported as nothing changed whatever the other two arguments say, and a whole-folder change
// that failed falls through to the error at the end.
void TDataBrowserPart::DiscBrowserGeneralPurposeNewIDsHaveBeenSet(TObject *Sender, bool EntireFolderHasBeenChanged,
                                                                  int32_t IdsFound, bool Sucess)
{
    // The window titles and series captions get the new identity with the identity items; free
    // text is the user's own and stays as written.
    const QString keptText =
        QStringLiteral("Note that %1 does not change free text: the texts of events, comments and\r\nannotations "
                       "may still contain information that can identify the patient.")
            .arg(EditionName);
    if (IdsFound == 0) {
        // Nothing was changed, captions included.
        UIServices().ShowMessage(QStringLiteral("No personal ID:s found.\r\nNothing has been changed: check the "
                                                "captions and texts of this file\r\nfor information that can "
                                                "identify the patient."),
                                 mtInformation);
    } else if (EntireFolderHasBeenChanged && Sucess) {
        // Renaming them could break what other files of the folder refer to.
        const auto *browser = dynamic_cast<const TDiscBrowser *>(Sender);
        // A sender that is not a disc browser gives an empty list, and the paragraph about kept
        // names is then left out of the message.
        const QStringList keptNames = browser ? browser->NamesHoldingOldIdentity() : QStringList();
        const QString namesText = keptNames.isEmpty()
                                      ? QString()
                                      : QStringLiteral("\r\nThese file and folder names still hold the old name or ID "
                                                       "and have not been changed:\r\n") +
                                            ListOfNames(keptNames, QStringLiteral("\r\n"));
        UIServices().ShowMessage(QStringLiteral("New personal ID:s have been set.\r\n") + keptText +
                                     QStringLiteral("\r\nTherefore, go through the data in the subfolders.") +
                                     namesText,
                                 mtInformation);
    } else if (Sucess) {
        // A single file was changed, so the advice to go through the subfolders is left out.
        UIServices().ShowMessage(QStringLiteral("New personal ID:s have been set.\r\n") + keptText, mtInformation);
    } else {
        UIServices().ShowMessage(QStringLiteral("Failed to set new personal ID:s."), mtError);
    }
}

// Deactivation returns before the question about unsaved work, because only activation replaces
// the windows. If the user holds on to unsaved work, the patient is not activated.
void TDataBrowserPart::DiscBrowserGeneralPurposeRegisterPatient(const QString &PatientFullFileName, bool DoRegister)
{
    TPatientManager &patients = FWindow.Bedside().PatientManager1();
    if (!DoRegister) {
        patients.DeactivatePatient(FolderOfFile(PatientFullFileName));
        return;
    }
    // The patient's page replaces every window.
    if (!FWindow.ChildWindows().ReleaseUnsavedWork())
        return;
    patients.PatientActivation(FolderOfFile(PatientFullFileName), true, -1);
}

void TDataBrowserPart::DiscBrowserGeneralPurposeArchivePatient(const QString &PatientFullFileName)
{
    // The archive has a patient manager of its own, whose database path is the archive's folder.
    // While that path is empty the move does nothing.
    MovePatientFolderInto(PatientFullFileName, FWindow.Bedside().PatientManagerArchive().GetDatabasePath());
}

void TDataBrowserPart::DiscBrowserGeneralPurposeMovePatientToDatabase(const QString &PatientFullFileName)
{
    MovePatientFolderInto(PatientFullFileName, FWindow.Bedside().PatientManager1().GetDatabasePath());
}

// With "/db/P1/Patient" and the folder "/archive", the source is "/db/P1", the name "P1" and the
// destination "/archive/P1".
void TDataBrowserPart::MovePatientFolderInto(const QString &PatientFullFileName, const QString &Folder)
{
    const QString source = QFileInfo(PatientFullFileName).path();
    const QString name = QFileInfo(source).fileName();
    // An empty Folder would make the destination a relative path. An empty name means the file
    // lies in the root, and the source would then be the root itself.
    if (Folder.isEmpty() || name.isEmpty())
        return;
    // exists() follows links and answers false for a link whose target is gone, so the test below
    // asks for a link separately.
    const QString destination = IncludeTrailingPathDelimiter(Folder) + name;
    // Moving onto an existing folder would mix two patients' files, the later replacing.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        UIServices().ShowMessage(QStringLiteral("Folder %1 already exists.").arg(destination), mtWarning);
        return;
    }
    bool moved = false;
    {
        // The inner block ends the hourglass before a message box can open.
        const THourglass hourglass;
        // The receiving folder is made first when it is missing; if that fails, the move is not
        // tried.
        moved = MakeOwnerOnlyFolder(Folder) && MoveFileOrFolder(source, destination);
    }
    if (!moved)
        UIServices().ShowMessage(QStringLiteral("Could not move %1 to %2.").arg(source, destination), mtError);
    // Runs after a failed move too, so the tree is built again from what the disk holds now.
    RebuildTree();
}

void TDataBrowserPart::DiscBrowserGeneralPurposeRenameFileEvent(const QString &OldFullFileName,
                                                                const QString &NewFullFileName)
{
    // An open editor must follow the rename, or its next save would go to the old name. Case is
    // ignored, but the paths must otherwise be spelled alike.
    for (QMdiSubWindow *window : FWindow.Frame().MDIArea().subWindowList())
        if (auto *child = dynamic_cast<TRichEditMDIChild *>(window);
            child && child->FileName.compare(OldFullFileName, Qt::CaseInsensitive) == 0)
            child->SetFileName(NewFullFileName);
}
