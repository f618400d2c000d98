/*
 * Follows a change of identity from the browser's menu to the changed files. GetItemActions
 * decides which entries an item gets, PerformItemAction reads the current identity and passes it
 * to OnGetNewPersonalInformation, and a handler that goes on leads to DeidentifyFile. The outcome
 * is then reported through OnNewIDsHaveBeenSet, and a success refreshes the tree. The fixture
 * records what each handler was given, so the tests can check the order and the arguments as well
 * as the files.
 */
#include "deidentify_fixture.h"

#include "core/browse/browse_saved_files.h"
#include "platform/shell/open_document.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "support/raised_message.h"

#include <QDir>

namespace {

// Counts the refreshes a browser asks of its tree.
class TRefreshCounter : public TComponent, public ITreeViewRefresh
{
public:
    void Refresh() override { ++Count; }
    int Count = 0;
};

// What OnGetNewPersonalInformation was given, and what it answers.
struct TAsked
{
    QString FullFileName;
    bool EntireFolder = false;
    bool LastNameOnly = false;
    QString PersonalID, LastName, FirstName;
    bool MakeCopy = false;
    bool KeepHistory = false;
    bool Continue = false;
};

// One report of OnNewIDsHaveBeenSet. Comparison and PrintTo let a test compare whole reports and
// show them readably, as in "1/1/0" for a folder whose identity was found but not changed.
struct TIDsSet
{
    bool EntireFolder;
    int32_t IdsFound;
    bool Sucess;
    bool operator==(const TIDsSet &) const = default;
    friend void PrintTo(const TIDsSet &S, std::ostream *os)
    {
        *os << S.EntireFolder << "/" << S.IdsFound << "/" << S.Sucess;
    }
};

} // namespace

// Browser fixture whose handlers write into Asked and IDsSet; both grow over a test and are not
// cleared between calls.
class DeidentifyRoadTest : public DeidentifyTest
{
protected:
    void SetUp() override
    {
        DeidentifyTest::SetUp();
        Browser->SetTreeViewController(&Tree);
        // Captures this, so the handler may only be called while the fixture lives.
        Browser->OnNewIDsHaveBeenSet = [this](TObject *Sender, bool EntireFolder, int32_t IdsFound, bool Sucess) {
            EXPECT_EQ(Sender, Browser);
            IDsSet.push_back({EntireFolder, IdsFound, Sucess});
        };
    }
    void TearDown() override
    {
        // Tree belongs to this class and is destroyed before the members of the base classes, so
        // the browser has to let go of it first.
        Browser->SetTreeViewController(nullptr);
        DeidentifyTest::TearDown();
    }

    // Answers with the new identity (and Continue) after recording what it was given.
    void AnswerWith(const QString &ID, const QString &LastName, const QString &FirstName, bool MakeCopy, bool Continue)
    {
        // The answers are copied into the handler, because it runs after AnswerWith has returned.
        // A second call of AnswerWith replaces the first answers.
        Browser->OnGetNewPersonalInformation =
            [=, this](const QString &FullFileName, bool EntireFolder, bool LastNameOnly, QString &PersonalID,
                      QString &Last, QString &First, bool &makeCopy, bool &keepHistory, bool &carryOn) {
                // Recorded before anything is assigned: the references arrive holding the current
                // identity and the default choices, and the lines below overwrite them.
                // keepHistory is recorded but not answered, so the browser's default stands.
                Asked.push_back({FullFileName, EntireFolder, LastNameOnly, PersonalID, Last, First, makeCopy,
                                 keepHistory, carryOn});
                PersonalID = ID;
                Last = LastName;
                First = FirstName;
                makeCopy = MakeCopy;
                carryOn = Continue;
            };
    }
    std::unique_ptr<TPatient> PatientItem()
    {
        auto patient = std::make_unique<TPatient>();
        patient->SetPath(OldFolder);
        patient->SetFileName("PATIENT");
        // The menu shows this caption in its entry, so the expected texts depend on it.
        patient->SetCaption("Svensson 123456-7890");
        return patient;
    }
    std::unique_ptr<TSavedSerie> SeriesItem()
    {
        auto serie = std::make_unique<TSavedSerie>();
        serie->SetPath(OldFolder);
        serie->SetFileName("series.vrl");
        serie->SetCaption("series");
        return serie;
    }
    void Perform(TBrowseItem *Item, bool EntireFolder)
    {
        TDeidentifyFileMenuItem entry;
        entry.DeIdentifyEntireFolder = EntireFolder;
        // False is expected for success, failure and a cancelled question alike; the outcome is
        // read from IDsSet and the files.
        EXPECT_FALSE(Browser->PerformItemAction(Item, &entry));
    }

    TRefreshCounter Tree;
    std::vector<TAsked> Asked;
    std::vector<TIDsSet> IDsSet;
};

TEST_F(DeidentifyRoadTest, TheItemActionsOfAFileAndOfAPatient)
{
    // Turns each action into one line of class name, caption and marks, so that a whole menu can
    // be compared at once, order included.
    const auto listed = [&](TBrowseItem *Item) {
        TMenuItemList items;
        EXPECT_TRUE(Browser->GetItemActions(Item, items));
        QStringList texts;
        for (const auto &item : items) {
            // Null for the other kinds of entry, which therefore never get the folder mark.
            const auto *deidentify = dynamic_cast<const TDeidentifyFileMenuItem *>(item.get());
            texts << item->ClassName() + " " + item->Caption + (item->Enabled ? "" : " (disabled)") +
                         (deidentify && deidentify->DeIdentifyEntireFolder ? " (folder)" : "");
        }
        return texts;
    };
    QStringList asked;
    // The browser has to ask with the full path, and one listing of a file asks exactly once.
    Browser->OnGetCanFileBeDeidentified = [&](TObject *, const QString &FullFileName, bool &Can) {
        asked << FullFileName;
        Can = true;
    };
    const auto serie = SeriesItem();
    // The disabled entry with the caption "-" is a separator.
    const QStringList fileActions = {"TRegisterPatientMenuItem - (disabled)",
                                     "TDeidentifyFileMenuItem Change patient information for series...",
                                     "TWindowsExplorerMenuItem Windows explorer"};
    EXPECT_EQ(listed(serie.get()), fileActions);
    EXPECT_EQ(asked, QStringList({OldFolder + "series.vrl"}));

    // A patient: the entry for the entire folder in place of the one for the file, by default.
    const auto patient = PatientItem();
    const QStringList folderActions = {
        "TRegisterPatientMenuItem - (disabled)", "TWindowsExplorerMenuItem Windows explorer",
        "TRegisterPatientMenuItem - (disabled)",
        "TDeidentifyFileMenuItem Change patient information for Svensson 123456-7890 including entire folder... "
        "(folder)"};
    // No OnGetRenameEntireFolder handler is set yet, so this is the default; a handler that
    // answers true gives the same menu further down.
    EXPECT_EQ(listed(patient.get()), folderActions);
    bool answer = true;
    QString folderAsked;
    // Captures answer by reference, so assigning it later changes what the handler replies.
    Browser->OnGetRenameEntireFolder = [&](TObject *, const QString &FullFileName, bool &Entire) {
        folderAsked = FullFileName;
        Entire = answer;
    };
    EXPECT_EQ(listed(patient.get()), folderActions);
    EXPECT_EQ(folderAsked, Patient());
    answer = false;
    EXPECT_EQ(listed(patient.get()),
              QStringList({"TRegisterPatientMenuItem - (disabled)",
                           "TDeidentifyFileMenuItem Change patient information for Svensson 123456-7890...",
                           "TWindowsExplorerMenuItem Windows explorer"}));

    // Without the handler nothing may be changed, so nothing is offered; an item that is no disc
    // item has no actions.
    Browser->OnGetCanFileBeDeidentified = nullptr;
    EXPECT_EQ(listed(serie.get()),
              QStringList({"TRegisterPatientMenuItem - (disabled)", "TWindowsExplorerMenuItem Windows explorer"}));
    // Set back to true, so that the missing folder entry can only come from the missing
    // OnGetCanFileBeDeidentified handler.
    answer = true;
    EXPECT_EQ(listed(patient.get()),
              QStringList({"TRegisterPatientMenuItem - (disabled)", "TWindowsExplorerMenuItem Windows explorer"}));
    TBrowseItem plain;
    TMenuItemList none;
    EXPECT_FALSE(Browser->GetItemActions(&plain, none));
}

TEST_F(DeidentifyRoadTest, TheFileManagerOpensTheItemsFolder)
{
    QList<QUrl> opened;
    // Takes the place of the desktop's opener, so the test records the address and opens no
    // window.
    const TDocumentOpenerOverride opener([&](const QUrl &Url) {
        opened << Url;
        return true;
    });
    TWindowsExplorerMenuItem entry;
    const auto serie = SeriesItem();
    EXPECT_FALSE(Browser->PerformItemAction(serie.get(), &entry));
    // The folder of the item is opened, not the file itself.
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(OldFolder)}));
    EXPECT_TRUE(UI->Entries.isEmpty());

    // A desktop that cannot show the folder is no longer silent: the user learns which folder
    // and what to install.
    const TDocumentOpenerOverride refusing([](const QUrl &) { return false; });
    // The refusing opener was set last and is the one asked now, although the first still exists.
    Browser->PerformItemAction(serie.get(), &entry);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries.front().Type, mtError);
    EXPECT_TRUE(UI->Texts().front().contains(QDir::toNativeSeparators(OldFolder)));
    EXPECT_TRUE(UI->Texts().front().contains(QStringLiteral("file manager")));
}

TEST_F(DeidentifyRoadTest, TheQuestionIsPrefilledWithTheCurrentIdentity)
{
    const auto before = Snapshot(Root);
    // Gives a full new identity but does not go on, so these answers have to be dropped.
    AnswerWith("654321-0987", "Anon", "Alex", true, false);
    const auto patient = PatientItem();
    Perform(patient.get(), true);
    const auto serie = SeriesItem();
    Perform(serie.get(), false);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].FullFileName, Patient());
    EXPECT_TRUE(Asked[0].EntireFolder);
    EXPECT_FALSE(Asked[0].LastNameOnly);
    EXPECT_EQ(QStringList({Asked[0].PersonalID, Asked[0].LastName, Asked[0].FirstName}),
              QStringList({"123456-7890", "Svensson", "Karin"}));
    // The defaults are no copy, history kept and not going on. A handler that returns without
    // touching its arguments therefore cancels the change.
    EXPECT_FALSE(Asked[0].MakeCopy);
    EXPECT_TRUE(Asked[0].KeepHistory);
    EXPECT_FALSE(Asked[0].Continue);
    // An own file knows the last name and ID only.
    EXPECT_EQ(Asked[1].FullFileName, OldFolder + "series.vrl");
    // With only the last name to change, the handler can leave out the first name; it is empty
    // here.
    EXPECT_TRUE(Asked[1].LastNameOnly);
    EXPECT_EQ(QStringList({Asked[1].PersonalID, Asked[1].LastName, Asked[1].FirstName}),
              QStringList({"19121212-1212", "Tolvansson", ""}));
    // A handler that does not go on changes nothing and hears nothing.
    EXPECT_EQ(Snapshot(Root), before);
    // A cancelled question is not an outcome, so it is not reported as a failure either.
    EXPECT_TRUE(IDsSet.empty());
    EXPECT_EQ(Tree.Count, 0);
}

TEST_F(DeidentifyRoadTest, TheOutcomeIsReportedForEveryRoad)
{
    // No identity in the file: reported found none, and nothing is asked.
    AnswerWith("654321-0987", "Anon", "Alex", false, true);
    auto notes = SeriesItem();
    notes->SetFileName("notes.txt");
    Perform(notes.get(), false);
    EXPECT_TRUE(Asked.empty());
    // A file without identity counts as success with none found: there was nothing to change.
    EXPECT_EQ(IDsSet, (std::vector<TIDsSet>{{false, 0, true}}));

    // Success: the file is changed under the hourglass and the tree refreshed.
    const auto serie = SeriesItem();
    Perform(serie.get(), false);
    EXPECT_EQ(SavedIdentity(OldFolder + "series.vrl"), (TIdentity{"654321-0987", {}, "Anon"}));
    EXPECT_EQ(IDsSet.back(), (TIDsSet{false, 1, true}));
    // One in total, so the run on notes.txt before did not show the hourglass.
    EXPECT_EQ(UI->HourglassCount, 1);
    EXPECT_EQ(UI->HourglassDepth, 0);
    EXPECT_EQ(Tree.Count, 1);

    // Failure: a folder holding a file that cannot be changed.
    Put("12345678.$90/old.vrl", Version11SavedFile());
    const auto patient = PatientItem();
    Perform(patient.get(), true);
    // The identity was found, hence 1, but old.vrl could not be changed, hence false.
    EXPECT_EQ(IDsSet.back(), (TIDsSet{true, 1, false}));
    // Unchanged from the success above: a failure does not refresh the tree.
    EXPECT_EQ(Tree.Count, 1);
    // The answer asked for a move, which deletes the old folder only after everything has
    // succeeded.
    EXPECT_TRUE(QFileInfo::exists(OldFolder + "PATIENT"));

    // An ID that names no folder: the error reaches the caller, after the handler heard of it.
    AnswerWith("../x", "Anon", "Alex", false, true);
    TDeidentifyFileMenuItem entry;
    entry.DeIdentifyEntireFolder = true;
    // PerformItemAction is called directly, as the raised message has to be caught and compared.
    EXPECT_EQ(MessageOf([&] { Browser->PerformItemAction(patient.get(), &entry); }),
              "The patient ID \"../x\" cannot name a folder");
    EXPECT_EQ(IDsSet.back(), (TIDsSet{true, 1, false}));
    // The hourglass has to be taken down even when an exception passes through.
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(DeidentifyRoadTest, OneFileIsChangedAloneAndAHandlerMayTakeItOver)
{
    // The ID may come without its dash: 6543210987 is read back as 654321-0987.
    ASSERT_TRUE(Browser->DeidentifyFile(Patient(), false, false, true, "6543210987", "Anon", "Alex"));
    EXPECT_EQ(AnalyzerIdentity(Patient()), (TIdentity{"654321-0987", "Alex", "Anon"}));
    ASSERT_TRUE(Browser->DeidentifyFile(OldFolder + "plot.vrl", false, false, true, "654321-0987", "Anon", "Alex"));
    EXPECT_EQ(SavedIdentity(OldFolder + "plot.vrl"), (TIdentity{"654321-0987", {}, "Anon"}));
    // The file was read-only before the change and has to be so again afterwards.
    EXPECT_FALSE(QFile::permissions(OldFolder + "plot.vrl").testFlag(QFileDevice::WriteOwner));
    // The other files of the folder are not touched.
    EXPECT_EQ(SavedIdentity(OldFolder + "series.vrl"), (TIdentity{"19121212-1212", {}, "Tolvansson"}));
    // At this point old.vrl does not exist; the same call is repeated below once it does, and
    // fails because of its version.
    EXPECT_FALSE(Browser->DeidentifyFile(OldFolder + "old.vrl", false, false, true, "1", "A", "B"));
    Put("12345678.$90/old.vrl", Version11SavedFile());
    EXPECT_FALSE(Browser->DeidentifyFile(OldFolder + "old.vrl", false, false, true, "1", "A", "B"));
    EXPECT_EQ(ReadFileBytes(OldFolder + "old.vrl"), Version11SavedFile());

    // A handler that takes a file over: it counts as changed and the default change stays away.
    QStringList handled;
    // Called before the default change; setting OverrideDefault keeps the browser from changing
    // that file itself.
    Browser->OnDeidentifyFile = [&](bool CreateCopy, bool KeepHistory, const QString &FullFileName,
                                    const QString &NewID, const QString &NewLastName, const QString &NewFirstName,
                                    bool &OverrideDefault) {
        // One line per call, with the two flags as 1 or 0: "1 0 old.vrl 1 A B" is a copy without
        // history of old.vrl to ID 1.
        handled << QStringList({QString::number(CreateCopy), QString::number(KeepHistory),
                                QFileInfo(FullFileName).fileName(), NewID, NewLastName, NewFirstName})
                       .join(' ');
        OverrideDefault = FullFileName.endsWith("old.vrl");
    };
    EXPECT_TRUE(Browser->DeidentifyFile(OldFolder + "old.vrl", false, true, false, "1", "A", "B"));
    EXPECT_EQ(ReadFileBytes(OldFolder + "old.vrl"), Version11SavedFile());
    // In a copy of the folder every carried file passes the handler, and the one it takes over
    // no longer stops the copy.
    EXPECT_TRUE(Browser->DeidentifyFile(Patient(), true, true, false, "111111-2222", "Anon", "Alex"));
    const QString copy = Root + "11111122.$22/";
    EXPECT_EQ(ReadFileBytes(copy + "old.vrl"), Version11SavedFile());
    // series.vrl held 19121212-1212 and not the ID of the folder's patient; it gets the new
    // identity all the same.
    EXPECT_EQ(SavedIdentity(copy + "series.vrl"), (TIdentity{"111111-2222", {}, "Anon"}));
    // The first line is from the single file, the rest from the folder: PATIENT first, and the
    // file in the sub-folder last. The exports, PatientKey.vrl and Patient.vrl are not carried
    // over, so the handler does not see them.
    EXPECT_EQ(handled, QStringList({"1 0 old.vrl 1 A B", "1 0 PATIENT 111111-2222 Anon Alex",
                                    "1 0 notes.txt 111111-2222 Anon Alex", "1 0 old.vrl 111111-2222 Anon Alex",
                                    "1 0 plot.vrl 111111-2222 Anon Alex", "1 0 series.vrl 111111-2222 Anon Alex",
                                    "1 0 events.vrl 111111-2222 Anon Alex"}));
}
