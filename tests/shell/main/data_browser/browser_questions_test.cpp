/*
 * Calls the event handlers that the data browser gives its disc browsers and patient browser, and
 * checks the answers, the files left on disc and the messages shown. Files are made below a folder
 * of the test's own. Many handlers answer through a reference argument, a name or a flag, so
 * several tests start it at a wrong value to prove that it is written. The handlers also act on
 * the patient key database, the two patient managers and the open rich text windows, so the tests
 * look there for the results as well.
 */
#include "core/environment/compatibility.h"
#include "platform/base/exception.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/new_patient_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/readers/disc/deidentify_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_fixture.h"

#include <QDirIterator>
#include <QMap>

namespace {

// A main window whose browsers work in a folder of the test's own.
class BrowserQuestionsTest : public RichTextTest
{
protected:
    // Ends in a slash, so names can be appended directly. PutAnalyzerPatient returns its folder in
    // the same form.
    QString Root() const { return Folder.path() + QStringLiteral("/"); }
    // An analyzer patient folder below the root, its file "PATIENT" holding the identity.
    QString PutAnalyzerPatient(const QString &FolderName, const QString &ID)
    {
        const QString folder = Root() + FolderName + QStringLiteral("/");
        // No folder is made first: WriteFileBytes has to create it. Svensson becomes the last
        // name, which the key file test reads back.
        WriteFileBytes(folder + QStringLiteral("PATIENT"), NewPatientFileBytes("Svensson", "Karin", ID));
        return folder;
    }
};

} // namespace

TEST_F(BrowserQuestionsTest, ANewCommentFileTakesTheFirstFreeNameAndIsAnEmptyDocument)
{
    // Takes the plain name, so the handler must go on to Comment(1).rtf. The content is checked
    // again at the end to show that the existing file was not overwritten.
    Write(QStringLiteral("Comment.rtf"), "{\\rtf1 taken}");
    QString name;
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnCreateNewCommentFile(Root(), name);
    EXPECT_EQ(name, Root() + QStringLiteral("Comment(1).rtf"));
    const QByteArray written = Read(name);
    EXPECT_TRUE(written.startsWith("{\\rtf1")) << written.constData();
    const std::vector<TRichEditMDIChild *> windows = RichTextWindows();
    ASSERT_EQ(windows.size(), 1u);
    // The handler also opens the new file in a window, bound to the same full path that it returns
    // in name.
    EXPECT_EQ(windows[0]->FileName, name);
    EXPECT_TRUE(windows[0]->Editor->toPlainText().isEmpty());
    EXPECT_EQ(Read(PathOf(QStringLiteral("Comment.rtf"))), QByteArray("{\\rtf1 taken}"));
}

TEST_F(BrowserQuestionsTest, ABranchAddedLaterMakesCommentFilesTheSameWay)
{
    const QString branch = Root() + QStringLiteral("branch");
    ASSERT_TRUE(QDir().mkpath(branch));
    Main->AddBrowserPath(branch);
    // Calling back() on an empty list is undefined, so this has to stop the test.
    ASSERT_FALSE(Main->DataBrowser().DiscBrowsers().empty());
    QString name;
    // The browser of an added path comes last in the list. Its folder holds no comment file yet,
    // so the name needs no number.
    Main->DataBrowser().DiscBrowsers().back()->OnCreateNewCommentFile(branch + QStringLiteral("/"), name);
    EXPECT_EQ(name, branch + QStringLiteral("/Comment.rtf"));
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(RichTextWindows().size(), 1u);
}

TEST_F(BrowserQuestionsTest, ANewPatientWhileTheDialogIsOpenElsewhereMakesNothing)
{
    TfrmNewPatient other;
    other.show();
    // Filled beforehand, so that an empty name afterwards shows that the handler cleared it. The
    // empty name is how the caller learns that no patient was made.
    QString name = QStringLiteral("stale");
    Main->DataBrowser().ActivePatientsBrowser1()->OnCreateNewPatient(Root(), name);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BrowserQuestionsTest, TheMessagesAfterNewIDsSayWhatHappened)
{
    const QString unchanged = QStringLiteral("No personal ID:s found.\r\nNothing has been changed: check the "
                                             "captions and texts of this file\r\nfor information that can identify "
                                             "the patient.");
    const QString kept = QStringLiteral("Note that JUXvorel does not change free text: the texts of events, "
                                        "comments and\r\nannotations may still contain information that can "
                                        "identify the patient.");
    // The count is decided first: with 0 IDs the unchanged text appears whether Sucess is true or
    // false. With at least one ID, false gives the failure text alone, and true gives the note on
    // free text. EntireFolder adds the sentence on subfolders only to that last message.
    const struct
    {
        bool EntireFolder;
        int32_t IdsFound;
        bool Sucess;
        QString Text;
    } cases[] = {
        {false, 0, true, unchanged},
        {true, 0, false, unchanged},
        {true, 3, true,
         "New personal ID:s have been set.\r\n" + kept + "\r\nTherefore, go through the data in the subfolders."},
        // A folder that was not changed is not reported as changed.
        {true, 1, false, "Failed to set new personal ID:s."},
        {false, 1, true, "New personal ID:s have been set.\r\n" + kept},
        {false, 1, false, "Failed to set new personal ID:s."},
    };
    for (const auto &c : cases) {
        // The whole list of messages is compared below, so those of the row before must go.
        UI->Entries.clear();
        Main->DataBrowser().DiscBrowserGeneralPurpose().OnNewIDsHaveBeenSet(nullptr, c.EntireFolder, c.IdsFound,
                                                                            c.Sucess);
        EXPECT_EQ(UI->Texts(), QStringList{c.Text}) << c.IdsFound << c.EntireFolder << c.Sucess;
    }
}

// The folder's name has to agree with the identity in its file: 1234567890 belongs to
// 12345678.$90, the first eight digits and then the last two. ABC and 99999999.$99 hold the same
// identity but do not match it, so they give false.
TEST_F(BrowserQuestionsTest, TheEntireFolderIsRenamedOnlyForTheAnalyzerFileOfItsOwnFolder)
{
    Main->SetCompatibility(compQYV600);
    PutAnalyzerPatient(QStringLiteral("12345678.$90"), QStringLiteral("1234567890"));
    // A second identity file in the same folder, in small letters and with a trailing dot. Both
    // spellings must count as the analyzer's file, while Events.vrl beside them must not.
    WriteFileBytes(Root() + QStringLiteral("12345678.$90/patient."), NewPatientFileBytes("S", "K", "1234567890"));
    WriteFileBytes(Root() + QStringLiteral("12345678.$90/Events.vrl"), "events");
    PutAnalyzerPatient(QStringLiteral("ABC"), QStringLiteral("1234567890"));
    PutAnalyzerPatient(QStringLiteral("99999999.$99"), QStringLiteral("1234567890"));
    const struct
    {
        const char *File;
        bool Expected;
    } cases[] = {
        {"12345678.$90/patient.", true},    {"12345678.$90/PATIENT", true},  {"ABC/PATIENT", false},
        {"12345678.$90/Events.vrl", false}, {"99999999.$99/PATIENT", false},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected answer, so a handler that leaves the argument
        // alone fails in every row.
        bool entireFolder = !c.Expected;
        Main->DataBrowser().DiscBrowserGeneralPurpose().OnGetRenameEntireFolder(
            nullptr, Root() + QString::fromLatin1(c.File), entireFolder);
        EXPECT_EQ(entireFolder, c.Expected) << c.File;
    }
}

// The handler acts only when the history is kept and the file is the key file, in capitals or not.
// Events.vrl, or a key file without KeepHistory, leaves the record as it was and overrideDefault
// false.
TEST_F(BrowserQuestionsTest, TheKeyFileOfAKeptHistoryTakesTheNewIdentity)
{
    const struct
    {
        const char *File;
        bool KeepHistory;
        bool CreateCopy;
        bool Override;
    } cases[] = {
        {"PatientKey.vrl", true, false, true},   {"PATIENTKEY.VRL", true, false, true},
        {"PatientKey.vrl", true, true, true},    {"Events.vrl", true, false, false},
        {"PatientKey.vrl", false, false, false},
    };
    int folderNo = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 keep %2 copy %3").arg(c.File).arg(c.KeepHistory).arg(c.CreateCopy).toStdString());
        // Each row gets a folder of its own, P1 to P5, so no row sees a record that an earlier one
        // changed.
        const QString folder = PutAnalyzerPatient(QStringLiteral("P%1").arg(++folderNo), QStringLiteral("1111111111"));
        // The record belongs to the database and is not deleted here. The handler changes this
        // same object, so its effects can be read through key.
        TStaticPatient *key = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder);
        ASSERT_NE(key, nullptr);
        // The old values are copied before the call, as the handler changes the record in place.
        const QString oldCode = key->GetPatientCode();
        const size_t oldHistory = key->GetHistory().size();
        const QString oldID = key->GetPatientID();
        bool overrideDefault = false;
        Main->DataBrowser().DiscBrowserGeneralPurpose().OnDeidentifyFile(c.CreateCopy, c.KeepHistory,
                                                                         folder + QString::fromLatin1(c.File),
                                                                         "2222222222", "Anon", "A", overrideDefault);
        EXPECT_EQ(overrideDefault, c.Override);
        EXPECT_EQ(key->GetPatientID(), c.Override ? QStringLiteral("2222222222") : oldID);
        if (c.Override)
            EXPECT_GT(key->GetHistory().size(), oldHistory);
        else
            EXPECT_EQ(key->GetHistory().size(), oldHistory);
        // Only the row with CreateCopy expects a new patient code: a copy becomes a patient of its
        // own, while a changed original keeps its code.
        EXPECT_EQ(key->GetPatientCode() != oldCode, c.CreateCopy);
        // What the key file holds now is what the next start reads.
        TStaticPatient stored;
        // The key file is read into a separate record, so a change made only in memory and never
        // saved would show as a difference.
        bool valid = false;
        Main->Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo(nullptr, folder, &stored, valid);
        ASSERT_TRUE(valid);
        EXPECT_EQ(stored.GetPatientID(), key->GetPatientID());
        EXPECT_EQ(stored.GetLastName(), c.Override ? "Anon" : "Svensson");
        EXPECT_EQ(stored.GetHistory().size(), key->GetHistory().size());
    }
}

TEST_F(BrowserQuestionsTest, AKeptHistoryWhoseKeyFileCannotBeWrittenFails)
{
    const QString folder = PutAnalyzerPatient(QStringLiteral("P"), QStringLiteral("1111111111"));
    // Looking up the patient also writes the key file: PutAnalyzerPatient makes only PATIENT, yet
    // the removal below expects PatientKey.vrl to be there.
    TStaticPatient *key = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder);
    ASSERT_NE(key, nullptr);
    // A folder squats on the key file's name: no write can replace it, whoever runs the test.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("PatientKey.vrl")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("PatientKey.vrl")));
    UI->Entries.clear();
    bool overrideDefault = false;
    // The failure is reported twice over: a message for the user and an exception for the caller.
    // The flag stays false, so the file does not pass as dealt with.
    EXPECT_THROW(Main->DataBrowser().DiscBrowserGeneralPurpose().OnDeidentifyFile(
                     false, true, folder + "PatientKey.vrl", "2222222222", "Anon", "A", overrideDefault),
                 Exception);
    EXPECT_FALSE(overrideDefault);
    ASSERT_EQ(UI->Texts().size(), 1);
    EXPECT_TRUE(UI->Texts()[0].startsWith(QStringLiteral("Could not save to file"))) << UI->Texts()[0].toStdString();
    // The change of that file counts as failed, so the browser reports a failure.
    const TDeidentification change(QStringLiteral("2222222222"), QStringLiteral("Anon"), QStringLiteral("A"), false,
                                   true, Main->DataBrowser().DiscBrowserGeneralPurpose().OnDeidentifyFile);
    // The same handler throws again here, but the exception ends inside ChangeFile, which answers
    // false.
    EXPECT_FALSE(change.ChangeFile(folder + QStringLiteral("PatientKey.vrl")));
}

TEST_F(BrowserQuestionsTest, ArchivingOntoAFolderOfThatNameIsRefusedAndChangesNothing)
{
    const QString database = Root() + QStringLiteral("db/");
    const QString archive = Root() + QStringLiteral("archive/");
    Main->Bedside().PatientManager1().SetDatabasePath(database);
    Main->Bedside().PatientManagerArchive().SetDatabasePath(archive);
    // Both places hold a Smith folder with different content. The files found on one side only,
    // sub/a.vrl and b.vrl, would reveal a merge, and the two PATIENT files an overwrite.
    WriteFileBytes(database + QStringLiteral("Smith/PATIENT"), "database patient");
    WriteFileBytes(database + QStringLiteral("Smith/sub/a.vrl"), "database a");
    WriteFileBytes(archive + QStringLiteral("Smith/PATIENT"), "archived patient");
    WriteFileBytes(archive + QStringLiteral("Smith/b.vrl"), "archived b");
    // Taken of the root, so it covers database and archive together.
    const QMap<QString, QByteArray> before = FolderTreeBytes(Root());

    // The path names the patient's file, but the folder around it is what would be moved.
    Main->DataBrowser().ActivePatientsBrowser1()->OnArchivePatient(database + QStringLiteral("Smith/PATIENT"), nullptr,
                                                                   true);

    EXPECT_EQ(FolderTreeBytes(Root()), before);
    // The archive path already ends in a slash, so the folder name follows it directly.
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Folder %1Smith already exists.").arg(archive)});
}

TEST_F(BrowserQuestionsTest, PatientFoldersMoveBetweenDatabaseAndArchive)
{
    const QString database = Root() + QStringLiteral("db/");
    const QString archive = Root() + QStringLiteral("archive/");
    Main->Bedside().PatientManager1().SetDatabasePath(database);
    Main->Bedside().PatientManagerArchive().SetDatabasePath(archive);
    WriteFileBytes(database + QStringLiteral("Smith/PATIENT"), "patient");
    WriteFileBytes(database + QStringLiteral("Smith/sub/a.vrl"), "a");
    // Names in this map are relative to the folder given, so the same map can be compared with the
    // folder at its new place.
    const QMap<QString, QByteArray> patient = FolderTreeBytes(database + QStringLiteral("Smith"));

    Main->DataBrowser().ActivePatientsBrowser1()->OnArchivePatient(database + QStringLiteral("Smith/PATIENT"), nullptr,
                                                                   true);
    // A move, not a copy: the old folder must be gone, and the nested sub/a.vrl must have come
    // along.
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("Smith")));
    EXPECT_EQ(FolderTreeBytes(archive + QStringLiteral("Smith")), patient);

    // This handler is given the folder itself, with its slash, where archiving was given the file
    // inside it. The way back is free only because the first move left nothing behind in the
    // database.
    Main->DataBrowser().ActivePatientsBrowser1()->OnMovePatientToDatabase(archive + QStringLiteral("Smith/"), nullptr,
                                                                          true);
    EXPECT_FALSE(QFileInfo::exists(archive + QStringLiteral("Smith")));
    EXPECT_EQ(FolderTreeBytes(database + QStringLiteral("Smith")), patient);
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join("|").toStdString();
}

TEST_F(BrowserQuestionsTest, ARenamedFileIsFollowedByTheWindowsThatShowItWhateverTheCase)
{
    TRichEditMDIChild *shown = Main->OpenRichTextFile(Write(QStringLiteral("old.rtf"), kRedBoldRtf));
    TRichEditMDIChild *other = Main->OpenRichTextFile(Write(QStringLiteral("other.rtf"), kRedBoldRtf));
    // No file is renamed here: the handler is only told the old and new paths. It must match
    // OLD.RTF to the window that opened old.rtf and give that window the new path, without
    // touching the other window.
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRenameFileEvent(PathOf(QStringLiteral("OLD.RTF")),
                                                                      PathOf("new.rtf"));
    EXPECT_EQ(shown->FileName, PathOf(QStringLiteral("new.rtf")));
    EXPECT_EQ(other->FileName, PathOf(QStringLiteral("other.rtf")));
}

TEST_F(BrowserQuestionsTest, OnlyAnExistingFileOfAnInactivePatientCanBeDeidentified)
{
    const QString folder = PutAnalyzerPatient(QStringLiteral("P"), QStringLiteral("1111111111"));
    bool can = false;
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnGetCanFileBeDeidentified(nullptr,
                                                                               folder + QStringLiteral("PATIENT"), can);
    EXPECT_TRUE(can);
    // The flag is still true from the first call, so the handler has to set it to false for the
    // missing file and cannot just leave it.
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnGetCanFileBeDeidentified(nullptr,
                                                                               folder + QStringLiteral("missing"), can);
    EXPECT_FALSE(can);
}
