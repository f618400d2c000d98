/*
 * Browses the active patients tree over real temporary folders and checks what comes out at each
 * level: the enabled groups on top, patients and free locations below them, and data below a
 * patient. Each test first writes patient files and, where it matters, activates a patient through
 * the manager. It then browses, because the items reflect what the folders and the patient keys
 * hold at that moment. Activation also sets the focus, which decides what the Online group shows.
 */
#include "active_patients_fixture.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_saved_files.h"
#include "support/qstring_print.h"

TEST_F(ActivePatientsBrowserTest, TheTopLevelShowsTheEnabledGroupsInOrder)
{
    const std::vector<TBrowseItem *> top = TopItems();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_NE(dynamic_cast<TOnlinePatients *>(top[0]), nullptr);
    EXPECT_NE(dynamic_cast<TQyv600DataBase *>(top[1]), nullptr);
    EXPECT_NE(dynamic_cast<TArchiveDatabase *>(top[2]), nullptr);
    EXPECT_EQ(Captions(top), (QStringList{"Online", "Database", "Archive"}));
    // Online has no folder of its own and carries the database path, so the first two groups share
    // one path and only the third counts as archive.
    const QStringList paths{Database, Database, Archive};
    for (size_t i = 0; i < top.size(); ++i) {
        const auto *group = dynamic_cast<TDiscBrowseItem *>(top[i]);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetPath(), paths[static_cast<qsizetype>(i)]);
        EXPECT_EQ(group->GetIsArchive(), i == 2);
        EXPECT_EQ(group->GetFather(), nullptr);
        EXPECT_EQ(group->GetBrowserID(), "ActivePatientsBrowser");
        EXPECT_EQ(group->GetBrowserType(), "ActivePatientsBrowser");
    }

    // A disabled group drops out at the next browse while the rest keep their order: three groups,
    // then two, then Database alone.
    Browser->SetEnableArchive(false);
    EXPECT_EQ(Captions(TopItems()), (QStringList{"Online", "Database"}));
    Browser->SetEnableOnline(false);
    EXPECT_EQ(Captions(TopItems()), (QStringList{"Database"}));
}

TEST_F(ActivePatientsBrowserTest, TheEnableSettersSwitchTheBrowser)
{
    // A browser of its own shows the defaults, which the fixture's browser no longer has: there
    // the archive is enabled and the start path replaced.
    TActivePatientsBrowser browser;
    EXPECT_TRUE(browser.GetEnableOnline());
    EXPECT_TRUE(browser.GetEnableDatabase());
    EXPECT_FALSE(browser.GetEnableArchive());
    EXPECT_EQ(browser.GetBrowserID(), "ActivePatientsBrowser");
    EXPECT_EQ(browser.GetStartPath(), Sandbox.Home() + "/GOX/DATA/");

    struct Step
    {
        // Pointing to the setter lets one table drive all three switches on the same browser.
        void (TActivePatientsBrowser::*Setter)(bool);
        bool Value;
        bool Enabled;
    };
    // Online off leaves it on while Database is on; the last of Online and Database off turns
    // it off; Archive off keeps it off, Archive on turns it on again; Archive off with the
    // others off turns it off.
    const Step steps[] = {
        {&TActivePatientsBrowser::SetEnableOnline, false, true},
        {&TActivePatientsBrowser::SetEnableDatabase, false, false},
        {&TActivePatientsBrowser::SetEnableArchive, true, true},
        {&TActivePatientsBrowser::SetEnableArchive, false, false},
        {&TActivePatientsBrowser::SetEnableDatabase, true, true},
        {&TActivePatientsBrowser::SetEnableArchive, false, true},
        {&TActivePatientsBrowser::SetEnableDatabase, false, false},
    };
    int n = 0;
    // The order matters, since each step starts from the state the last one left. Online and
    // Database are both off after the second step, so Archive alone decides the third and fourth.
    // Database on in the fifth step then keeps the browser enabled when Archive is switched off in
    // the sixth.
    for (const Step &step : steps) {
        (browser.*step.Setter)(step.Value);
        EXPECT_EQ(browser.GetEnabled(), step.Enabled) << "step " << n++;
    }
}

TEST_F(ActivePatientsBrowserTest, OnlineWithoutFocusedPatientShowsTheFreeLocations)
{
    // The patient lies in the folder but is never activated, so nobody has the focus and no bed is
    // taken.
    PutPatient(Database, "P1");
    TBrowseItem *online = TopGroup<TOnlinePatients>();
    const std::vector<TBrowseItem *> sons = Sons(online);
    EXPECT_EQ(Captions(sons), (QStringList{"Bed 1", "Bed 2", "Bed 3"}));
    for (TBrowseItem *son : sons) {
        const auto *location = dynamic_cast<TPatientLocation *>(son);
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetPatientLocation(), son->GetCaption());
        EXPECT_EQ(son->GetFather(), online);
        EXPECT_EQ(son->GetBrowserID(), "ActivePatientsBrowser");
    }
}

TEST_F(ActivePatientsBrowserTest, OnlineShowsTheFocusedPatientAndOnlyTheFreeLocations)
{
    // Its file named in another case is found all the same.
    const QString p1 = PutPatient(Database, "P1", "Patient");
    // Must be set before the activation, because registering under -1 makes the manager ask for a
    // location at once.
    Answer = "Bed 2";
    Activate(p1, -1);
    // Activation has given the patient the focus; without it Online would list locations only.
    ASSERT_EQ(Manager.GetFocusedPatient(), Key(p1));

    TBrowseItem *online = TopGroup<TOnlinePatients>();
    const std::vector<TBrowseItem *> sons = Sons(online);
    ASSERT_EQ(sons.size(), 3u);
    auto *patient = dynamic_cast<TPatient *>(sons[0]);
    ASSERT_NE(patient, nullptr);
    // Bed 2 is taken, so the three sons are the patient, always first, and the two beds left.
    EXPECT_EQ(Captions({sons[1], sons[2]}), (QStringList{"Bed 1", "Bed 3"}));

    EXPECT_EQ(patient->GetFather(), online);
    EXPECT_EQ(patient->GetPath(), p1);
    EXPECT_EQ(patient->GetFromRegisteredPatientNo(), -1);
    // The number -1 adds pssExternalCollect; the next test registers under 2 and gets
    // pssRegistered alone.
    EXPECT_EQ(patient->GetPatientShowState(), (TPatientShowStates{pssRegistered, pssExternalCollect}));
    EXPECT_EQ(patient->GetPatientLocation(), "Bed 2");
    EXPECT_TRUE(patient->GetActAsFolderAsWell());
    const TUniquePatientInformation &identity = patient->GetUniquePatientInformation();
    EXPECT_TRUE(identity.GetFromRegisteredPatient());
    EXPECT_EQ(identity.GetFromRegisteredPatientNumber(), -1);
    EXPECT_EQ(identity.GetPatientID(), Key(p1)->GetPatientID());
    // The location in brackets and three spaces go before the caption that the reader gives.
    EXPECT_EQ(patient->GetCaption(), "[Bed 2]   Svensson 123456-7890");
    EXPECT_EQ(patient->GetBrowserType(), "ActivePatientsBrowser");
}

TEST_F(ActivePatientsBrowserTest, AFocusedPatientWithoutLocationKeepsTheReadersCaption)
{
    const QString p1 = PutPatient(Database, "P1");
    Activate(p1, 2);
    const std::vector<TBrowseItem *> sons = Sons(TopGroup<TOnlinePatients>());
    // Answer is empty here, so the patient occupies no bed and all three stay listed after it:
    // four sons.
    ASSERT_EQ(sons.size(), 4u);
    auto *patient = dynamic_cast<TPatient *>(sons[0]);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->GetFromRegisteredPatientNo(), 2);
    EXPECT_EQ(patient->GetPatientShowState(), TPatientShowStates{pssRegistered});
    EXPECT_EQ(patient->GetCaption(), "Svensson 123456-7890");
}

TEST_F(ActivePatientsBrowserTest, AFocusedPatientWhoseFileCannotBeReadIsNotShown)
{
    const QString p1 = PutPatient(Database, "P1");
    // The activation needs a readable file to make the key, so the damage can only come
    // afterwards.
    Activate(p1, -1);
    // Damaged after the key was made.
    WriteFileBytes(p1 + "PATIENT", "not a patient file");
    EXPECT_EQ(Captions(Sons(TopGroup<TOnlinePatients>())), (QStringList{"Bed 1", "Bed 2", "Bed 3"}));
    // A missing file ends like a damaged one: the patient is left out, and the beds, none of which
    // it took, are listed in full.
    QFile::remove(p1 + "PATIENT");
    EXPECT_EQ(Captions(Sons(TopGroup<TOnlinePatients>())), (QStringList{"Bed 1", "Bed 2", "Bed 3"}));
}

TEST_F(ActivePatientsBrowserTest, DatabaseAndArchiveListTheirManagersPatients)
{
    const QString p1 = PutPatient(Database, "P1");
    const QString p2 = PutPatient(Database, "P2");
    // Neither a folder without a patient file nor one with a damaged file may be listed, so P1 and
    // P2 are all that Database shows.
    ASSERT_TRUE(QDir().mkpath(Database + "plain"));
    WriteFileBytes(Database + "P3/PATIENT", "damaged");
    const QString a1 = PutPatient(Archive, "A1");

    struct Case
    {
        TBrowseItem *Group;
        QStringList Folders;
    };
    const std::vector<TBrowseItem *> top = TopItems();
    for (const Case &c : {Case{top[1], {p1, p2}}, Case{top[2], {a1}}}) {
        QStringList folders;
        for (TBrowseItem *son : Sons(c.Group)) {
            ASSERT_NE(dynamic_cast<TPatient *>(son), nullptr);
            EXPECT_EQ(son->GetFather(), c.Group);
            EXPECT_EQ(son->GetBrowserID(), "ActivePatientsBrowser");
            folders << dynamic_cast<TPatient *>(son)->GetPath();
        }
        // Comparing the whole list checks the order and rules out extra patients as well as
        // missing ones.
        EXPECT_EQ(folders, c.Folders);
    }
}

TEST_F(ActivePatientsBrowserTest, BelowARegisteredPatientOnlyItsDataShowWithItsIdentity)
{
    const QString p1 = PutPatient(Database, "P1");
    // The folder and the file of unknown type are there to be left out under Online; without them
    // the two lists below could not differ.
    ASSERT_TRUE(QDir().mkpath(p1 + "pictures"));
    WriteFileBytes(p1 + "notes.zzz", "x");
    Activate(p1, 3);

    // In the database the patient shows its folder and file beside its data.
    const std::vector<TBrowseItem *> inDatabase = Sons(PatientIn(TopGroup<TQyv600DataBase>(), p1));
    const auto isFolderOrUnknown = [](const TBrowseItem *item) {
        return dynamic_cast<const TFolder *>(item) || dynamic_cast<const TUnknownFile *>(item);
    };
    // The pictures folder gives the TFolder and notes.zzz the TUnknownFile, which makes two.
    EXPECT_EQ(std::count_if(inDatabase.begin(), inDatabase.end(), isFolderOrUnknown), 2);

    TBrowseItem *online = Sons(TopGroup<TOnlinePatients>())[0];
    const std::vector<TBrowseItem *> sons = Sons(online);
    // Two fewer than under Database; the loop below shows that it is the folder and the file that
    // are gone.
    ASSERT_EQ(sons.size(), inDatabase.size() - 2);
    // The father keeps the same number of sons as the list handed back, so the filter applies to
    // both.
    EXPECT_EQ(online->GetSons().size(), sons.size());
    for (TBrowseItem *son : sons) {
        EXPECT_FALSE(isFolderOrUnknown(son)) << son->GetCaption().toStdString();
        const TUniquePatientInformation &identity = son->GetUniquePatientInformation();
        // Each son carries the registration number of its patient, here 3, by which its data can
        // later be found.
        EXPECT_TRUE(identity.GetFromRegisteredPatient());
        EXPECT_EQ(identity.GetFromRegisteredPatientNumber(), 3);
    }
    // The catheters pass it on to their analytes.
    auto *catheter = dynamic_cast<TCatheter *>(sons[0]);
    ASSERT_NE(catheter, nullptr);
    const std::vector<TBrowseItem *> analytes = Sons(catheter);
    ASSERT_FALSE(analytes.empty());
    EXPECT_EQ(analytes[0]->GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 3);
}

TEST_F(ActivePatientsBrowserTest, ScanningAFolderKeepsOnlyPatients)
{
    const QString p1 = PutPatient(Database, "P1");
    ASSERT_TRUE(QDir().mkpath(Database + "plain"));
    struct Case
    {
        QString Path;
        int Patients;
    };
    // The patient file and its folder both lead to one patient. A folder without a patient file
    // and an empty path give an empty list.
    for (const Case &c : {Case{p1 + "PATIENT", 1}, Case{p1, 1}, Case{Database + "plain/", 0}, Case{QString(), 0}}) {
        TBrowseItemList found;
        Browser->ScanFolderForPatients(c.Path, found);
        ASSERT_EQ(found.Count(), c.Patients) << c.Path.toStdString();
        if (c.Patients) {
            // Even when the scan starts from the file, the item's path is the folder with its
            // closing slash.
            EXPECT_EQ(dynamic_cast<TPatient &>(*found[0]).GetPath(), p1);
        }
    }
}
