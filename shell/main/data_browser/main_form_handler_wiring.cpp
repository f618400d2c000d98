// The events of the browsers, readers and patient components to the main window's handlers.

#include "shell/main/main_form.h"

#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/reader_handler_wiring.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/internet/internet_page_browser.h"

namespace {

// The handlers both the general-purpose and the active-patients browser take.
void WireDiscBrowserHandlers(TfrmMain &Main, TDiscBrowser &Browser)
{
    // The lambdas capture the window itself through the reference parameter, not a local, so they
    // stay valid after this function returns for as long as the window exists. Results such as the
    // new file name travel back through the reference parameters.
    Browser.OnCreateNewCommentFile = [&Main](const QString &Path, QString &NewCommentFileName) {
        Main.DiscBrowserGeneralPurposeCreateNewCommentFile(Path, NewCommentFileName);
    };
    Browser.OnCreateNewPatient = [&Main](const QString &Path, QString &NewPatientFileName) {
        Main.DiscBrowserGeneralPurposeCreateNewPatient(Path, NewPatientFileName);
    };
    Browser.OnGetCanFileBeDeidentified = [&Main](TObject *Sender, const QString &FullFileName, bool &Can) {
        Main.DiscBrowserGeneralPurposeGetCanFileBeDeidentified(Sender, FullFileName, Can);
    };
    // Seven of the arguments are answers or carry them: ID, both names, copy, history and continue
    // are references that the window's handler may change, while the path and the two leading
    // flags are input only.
    Browser.OnGetNewPersonalInformation = [&Main](const QString &FullFileName, bool EntireFolder, bool LastNameOnly,
                                                  QString &PersonalID, QString &LastName, QString &FirstName,
                                                  bool &MakeCopy, bool &KeepHistory, bool &Continue) {
        Main.DiscBrowserGeneralPurposeGetNewPersonalInformation(FullFileName, EntireFolder, LastNameOnly, PersonalID,
                                                                LastName, FirstName, MakeCopy, KeepHistory, Continue);
    };
    Browser.OnGetRenameEntireFolder = [&Main](TObject *Sender, const QString &FullFileName, bool &EntireFolder) {
        Main.DiscBrowserGeneralPurposeGetRenameEntireFolder(Sender, FullFileName, EntireFolder);
    };
    Browser.OnDeidentifyFile = [&Main](bool CreateCopy, bool KeepHistory, const QString &FullFileName,
                                       const QString &NewID, const QString &NewLastName, const QString &NewFirstName,
                                       bool &OverrideDefault) {
        Main.DiscBrowserGeneralPurposeDeidentifyFile(CreateCopy, KeepHistory, FullFileName, NewID, NewLastName,
                                                     NewFirstName, OverrideDefault);
    };
    Browser.OnNewIDsHaveBeenSet = [&Main](TObject *Sender, bool EntireFolder, int32_t IdsFound, bool Sucess) {
        Main.DiscBrowserGeneralPurposeNewIDsHaveBeenSet(Sender, EntireFolder, IdsFound, Sucess);
    };
    // The item is not needed, as the handler finds the patient by path. The flag is passed on here
    // but dropped for archiving and for the move to the database, whose handlers take the path
    // only.
    Browser.OnRegisterPatient = [&Main](const QString &FullPath, TBrowseItem *, bool DoRegister) {
        Main.DiscBrowserGeneralPurposeRegisterPatient(FullPath, DoRegister);
    };
    Browser.OnArchivePatient = [&Main](const QString &FullPath, TBrowseItem *, bool) {
        Main.DiscBrowserGeneralPurposeArchivePatient(FullPath);
    };
    Browser.OnMovePatientToDatabase = [&Main](const QString &FullPath, TBrowseItem *, bool) {
        Main.DiscBrowserGeneralPurposeMovePatientToDatabase(FullPath);
    };
    Browser.OnRenameFileEvent = [&Main](const QString &OldFullFileName, const QString &NewFullFileName) {
        Main.DiscBrowserGeneralPurposeRenameFileEvent(OldFullFileName, NewFullFileName);
    };
}

} // namespace

// Connects both disc browsers, the internet browser, the readers and the bedside part to the
// window. It reads the components through DataBrowser() and Bedside(), so both parts must exist
// before the call.
void TfrmMain::WireComponentHandlers()
{
    WireDiscBrowserHandlers(*this, *DataBrowser().DiscBrowserGeneralPurpose());
    WireDiscBrowserHandlers(*this, *DataBrowser().ActivePatientsBrowser1());
    // This function does not set the general-purpose browser's own OnCouldNotGetData. Whatever
    // that browser holds at this moment is what the other two receive, so it must have been set
    // earlier if they are to react to unread data.
    DataBrowser().ActivePatientsBrowser1()->OnCouldNotGetData =
        DataBrowser().DiscBrowserGeneralPurpose()->OnCouldNotGetData;
    DataBrowser().InternetPageBrowser1()->OnCouldNotGetData =
        DataBrowser().DiscBrowserGeneralPurpose()->OnCouldNotGetData;
    DataBrowser().InternetPageBrowser1()->OnGetPage = [this](TObject *Sender, const QString &URL) {
        InternetPageBrowser1GetPage(Sender, URL);
    };

    // The readers are wired by a function of their own, which needs only the window.
    WireReaderHandlers(*this);

    Bedside().WireKeyStoreAndBedHandlers();
}
