/*
 * Checks the menu action that copies patient folders from a QYV 600 diskette to a target folder,
 * using sandbox folders for both. Folders with a dollar sign in their name are copied whole; where
 * there are none, the Path in DATA/COPY.INI names the folder that the files of DATA/Copy go to. A
 * run asks for confirmation first and ends with a message of success, failure or nothing found.
 * The tests queue the answers, trigger the action and compare the messages and the target tree.
 * Two of them call the helpers for the target folder and the folder name directly.
 */
#include "core/environment/home_data_folder.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/qyv600_diskette_import.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QDir>

namespace {

// Diskette and Target both end in a slash: the tests append names straight to them, and the
// expected messages quote them in that form.
class Qyv600DisketteImportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        Diskette = Sandbox.Path() + QStringLiteral("/diskette/");
        Target = Sandbox.Path() + QStringLiteral("/database/");
        QDir().mkpath(Diskette);
        QDir().mkpath(Target);
        // The database folder becomes the target only when the database is enabled and its path
        // exists, so both are arranged here.
        Main->DataBrowser().ActivePatientsBrowser1()->SetEnableDatabase(true);
        Main->Bedside().PatientManager1().SetDatabasePath(Target);
        Dialogs->FileAnswer = Diskette;
    }
    void TearDown() override
    {
        SetDialogServices(nullptr);
        MainWindowTest::TearDown();
    }
    void OnDiskette(const QString &Name, const QByteArray &Bytes) { WriteFileBytes(Diskette + Name, Bytes); }
    // Lays out a diskette without dollar folders: the INI names the patient's folder by its path
    // on the analyzer, and the file itself lies in DATA/Copy. Backslashes in Path are written as
    // they are, not doubled.
    void WithCopyIni(const QString &Path)
    {
        OnDiskette(QStringLiteral("DATA/COPY.INI"), "[Patient]\r\nPath=" + Path.toLatin1() + "\r\n");
        OnDiskette(QStringLiteral("DATA/Copy/PATIENT"), "analyzer");
    }
    // Runs the action with the go-ahead given.
    void Import()
    {
        // Queued first, because the confirmation is asked while trigger() runs.
        UI->QueueAnswer(mrOk);
        Main->Frame().Action(QStringLiteral("actionFileImportQyv600Data"))->trigger();
    }
    QString Confirmation() const
    {
        return QStringLiteral("QYV 600 files on %1 will be copied to %2.").arg(Diskette, Target);
    }

    TRecordingDialogServices *Dialogs = nullptr;
    QString Diskette;
    QString Target;
};

} // namespace

TEST_F(Qyv600DisketteImportTest, DollarFoldersAreCopiedWholeAndCopyIniIsIgnored)
{
    OnDiskette(QStringLiteral("PAT$1/PATIENT"), "first");
    OnDiskette(QStringLiteral("PAT$1/sub/Patient.qyx"), "second");
    // Lies one level down, yet ICU$2 arrives directly in the target, without "deeper".
    OnDiskette(QStringLiteral("deeper/ICU$2/PATIENT"), "third");
    OnDiskette(QStringLiteral("loose.txt"), "not copied");
    // On its own this INI would yield a folder P1; its absence from the expected tree shows that
    // dollar folders take precedence.
    WithCopyIni(QStringLiteral("C:\\QYV\\P1"));
    Import();
    EXPECT_EQ(UI->Texts(),
              (QStringList{Confirmation(),
                           QStringLiteral("QYV 600 files have successfully been copied to %1.").arg(Target)}));
    const QMap<QString, QByteArray> expected{
        {QStringLiteral("ICU$2"), "<folder>"},     {QStringLiteral("ICU$2/PATIENT"), "third"},
        {QStringLiteral("PAT$1"), "<folder>"},     {QStringLiteral("PAT$1/PATIENT"), "first"},
        {QStringLiteral("PAT$1/sub"), "<folder>"}, {QStringLiteral("PAT$1/sub/Patient.qyx"), "second"}};
    // The whole tree is compared, so a stray entry such as loose.txt or P1 would fail the test as
    // surely as a lost one.
    EXPECT_EQ(FolderTreeBytes(Target), expected);
    // Zero means that each start of the hourglass was matched by an end.
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(Qyv600DisketteImportTest, WithoutDollarFoldersCopyIniNamesThePatientsFolder)
{
    struct Case
    {
        const char *Path;
        bool Copied;
    };
    // Copied is true where the last part of Path can name a folder: "a/b/P1" gives P1. An empty
    // path names none, and "x/.." ends in a step upwards that would lead out of the target.
    const Case cases[] = {
        {"x/..", false}, {"", false}, {"C:\\Data\\..", false}, {"a/b/P1", true}, {"C:\\Data\\P1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        // The cases share both folders, so each starts from empty ones. Only the target is made
        // again by hand; writing the files creates the diskette's folders.
        QDir(Diskette).removeRecursively();
        QDir(Target).removeRecursively();
        QDir().mkpath(Target);
        UI->Entries.clear();
        WithCopyIni(QString::fromLatin1(c.Path));
        Import();
        // The confirmation and the result; the check also guards the index 1 used below.
        ASSERT_EQ(UI->Texts().size(), 2);
        if (c.Copied) {
            // The message names the patient's own folder, not just the target: for "C:\Data\P1" it
            // ends in "P1/.".
            EXPECT_EQ(UI->Texts()[1],
                      QStringLiteral("QYV 600 files have successfully been copied to %1P1/.").arg(Target));
            EXPECT_EQ(FolderTreeBytes(Target), (QMap<QString, QByteArray>{{QStringLiteral("P1"), "<folder>"},
                                                                          {QStringLiteral("P1/PATIENT"), "analyzer"}}));
        } else {
            EXPECT_EQ(UI->Texts()[1], QStringLiteral("No QYV 600 Patient files could be found"));
            EXPECT_TRUE(FolderTreeBytes(Target).isEmpty());
        }
    }
}

TEST_F(Qyv600DisketteImportTest, CopyIniWithoutItsSectionOrValueFindsNothing)
{
    // The section is missing, then the key, then the content is no INI text at all. In each case
    // the patient's folder has no name, so the run reports that it found nothing.
    for (const QByteArray &ini : {QByteArray("[Other]\r\nPath=C:\\P1\r\n"), QByteArray("[Patient]\r\nName=P1\r\n"),
                                  QByteArray("\xff\xfe garbage")})
    {
        UI->Entries.clear();
        OnDiskette(QStringLiteral("DATA/COPY.INI"), ini);
        OnDiskette(QStringLiteral("Data/Copy/PATIENT"), "analyzer");
        Import();
        EXPECT_EQ(UI->Texts(),
                  (QStringList{Confirmation(), QStringLiteral("No QYV 600 Patient files could be found")}));
    }
    EXPECT_TRUE(FolderTreeBytes(Target).isEmpty());
}

TEST_F(Qyv600DisketteImportTest, AnEntryThatExistsIsAskedAboutAndNoKeepsIt)
{
    OnDiskette(QStringLiteral("PAT$1/PATIENT"), "from the diskette");
    OnDiskette(QStringLiteral("PAT$1/Patient.qyx"), "new");
    WriteFileBytes(Target + QStringLiteral("PAT$1/PATIENT"), "kept");
    UI->QueueAnswer(mrOk);
    // Answers are used in the order they were queued: Ok for the confirmation, No for the entry
    // that exists.
    UI->QueueAnswer(mrNo);
    Main->Frame().Action(QStringLiteral("actionFileImportQyv600Data"))->trigger();
    // The confirmation, one question about PATIENT and the closing message. Patient.qyx is not in
    // the target yet, so it raises no question.
    ASSERT_EQ(UI->Entries.size(), 3);
    EXPECT_EQ(UI->Entries[1].Buttons, Buttons({mbYes, mbYesToAll, mbNo, mbCancel}));
    EXPECT_TRUE(UI->Entries[1].Text.contains(Target + QStringLiteral("PAT$1/PATIENT")));
    EXPECT_EQ(ReadFileBytes(Target + QStringLiteral("PAT$1/PATIENT")), QByteArray("kept"));
    // No skips just the entry asked about; the rest of the folder is still copied.
    EXPECT_EQ(ReadFileBytes(Target + QStringLiteral("PAT$1/Patient.qyx")), QByteArray("new"));
}

TEST_F(Qyv600DisketteImportTest, ACopyThatFailsSaysSoAndNamesTheEntry)
{
    OnDiskette(QStringLiteral("PAT$1/PATIENT"), "analyzer");
    // A file where the patient's folder would go.
    WriteFileBytes(Target + QStringLiteral("PAT$1"), "in the way");
    Import();
    ASSERT_EQ(UI->Texts().size(), 2);
    EXPECT_TRUE(UI->Texts()[1].startsWith(QStringLiteral("Could not perform the specified operation\n")));
    // After the fixed first line the message goes on to name the entry, here the path at which the
    // folder could not be made.
    EXPECT_TRUE(UI->Texts()[1].contains(Target + QStringLiteral("PAT$1")));
    // The file in the way is neither replaced nor removed.
    EXPECT_EQ(ReadFileBytes(Target + QStringLiteral("PAT$1")), QByteArray("in the way"));
}

TEST_F(Qyv600DisketteImportTest, CancelOfTheFolderOrOfTheQuestionDoesNothing)
{
    OnDiskette(QStringLiteral("PAT$1/PATIENT"), "analyzer");
    // In the first run no folder is chosen, so not even the confirmation appears. The second run
    // gets a folder and is cancelled at the confirmation, which stays the only message.
    Dialogs->FileAnswer.reset();
    Main->Frame().Action(QStringLiteral("actionFileImportQyv600Data"))->trigger();
    EXPECT_EQ(Dialogs->FileDialogs.size(), 1);
    EXPECT_TRUE(UI->Entries.isEmpty());
    Dialogs->FileAnswer = Diskette;
    UI->QueueAnswer(mrCancel);
    Main->Frame().Action(QStringLiteral("actionFileImportQyv600Data"))->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{Confirmation()});
    EXPECT_TRUE(FolderTreeBytes(Target).isEmpty());
}

TEST_F(Qyv600DisketteImportTest, TheTargetIsTheDatabaseElseABranchElseTheHomeDataFolder)
{
    const QString branch = Sandbox.Path() + QStringLiteral("/branch/");
    QDir().mkpath(branch);
    // An empty Branch means that no branch is added for the case. Expected follows the order of
    // preference: an enabled and existing database, then a branch, then the home data folder.
    struct Case
    {
        const char *What;
        bool Database;
        QString DatabasePath;
        QString Branch;
        QString Expected;
    };
    const QString home = HomeDataFolder();
    const Case cases[] = {
        {"the database", true, Target, branch, Target},
        {"a database folder that is missing", true, Target + QStringLiteral("gone/"), branch, branch},
        {"the database branch off", false, Target, branch, branch},
        {"neither", false, Target, QString(), home},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Drops the branches of the case before; otherwise the branch folder would still win in
        // the case "neither".
        Main->FreeDiscBrowsers();
        if (!c.Branch.isEmpty())
            Main->AddBrowserPath(c.Branch);
        Main->DataBrowser().ActivePatientsBrowser1()->SetEnableDatabase(c.Database);
        Main->Bedside().PatientManager1().SetDatabasePath(c.DatabasePath);
        // The lookup can change state: without database and branch it adds the home data folder as
        // a branch. The checks after the loop rely on "neither" being the last case, since
        // FreeDiscBrowsers would clear that branch in a further pass.
        EXPECT_EQ(Qyv600ImportTarget(*Main), c.Expected);
    }
    // The home data folder became a branch of the data browser.
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), 1u);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().front()->GetStartPath(), home);
    EXPECT_TRUE(QFileInfo(home).isDir());
}

TEST_F(Qyv600DisketteImportTest, TheLastFolderNameOfAnAnalyzerPath)
{
    // Slashes and backslashes both separate folders. A path that ends in a separator, "." or ".."
    // gives an empty name instead of falling back on the folder before it.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\QYV\\P1", "P1"}, {"a/b/P1", "P1"}, {"P1", "P1"}, {"C:\\QYV\\", ""}, {"..", ""}, {"x\\.", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(LastFolderNameOfAnalyzerPath(QString::fromLatin1(path)), QString::fromLatin1(name)) << path;
}
