/*
 * Checks what the active patients browser delivers and offers for an item: its data, the new
 * objects that can be made there and the patient actions in its menu. Items below Online are tied
 * to a registration number, so GetData reads the folder of whoever holds that number at the time
 * of the call. Group and activation decide which actions appear and whether they are enabled or
 * checked. Performing an action raises one of the browser's events, which the last test records.
 */
#include "active_patients_fixture.h"

#include "core/series/serie.h"
#include "support/qstring_print.h"

namespace {

// An entry of this browser's own, as "Class:Caption" with "+" when enabled and "*" when checked.
QString Describe(const TMenuItem &Item)
{
    return Item.ClassName() + ":" + Item.Caption + (Item.Enabled ? "+" : "") + (Item.Checked ? "*" : "");
}

// Goes by class, since GetItemActions also fills the list with the disc browser's entries, which
// the tests here leave aside.
bool IsPatientAction(const TMenuItem &Item)
{
    return dynamic_cast<const TRegisterPatientMenuItem *>(&Item) ||
           dynamic_cast<const TArchivePatientMenuItem *>(&Item) ||
           dynamic_cast<const TMovePatientToDatabaseMenuItem *>(&Item);
}

} // namespace

class ActivePatientsMenusTest : public ActivePatientsBrowserTest
{
protected:
    // The patient actions offered for Item, after the disc browser's own.
    QStringList PatientActions(TBrowseItem *Item)
    {
        TMenuItemList entries;
        Browser->GetItemActions(Item, entries);
        QStringList described;
        for (const auto &entry : entries)
            if (IsPatientAction(*entry))
                described << Describe(*entry);
        return described;
    }
    // The first analyte of the focused patient's first catheter, browsed from "Online".
    TBrowseItem *OnlineAnalyte()
    {
        // Needs a focused patient: without one the first son of Online is a bed, which has no
        // catheter to go on to.
        TBrowseItem *patient = Sons(TopGroup<TOnlinePatients>()).at(0);
        TBrowseItem *catheter = Sons(patient).at(0);
        return Sons(catheter).at(0);
    }
};

TEST_F(ActivePatientsMenusTest, DataOfARegisteredPatientItemFollowWhoeverHoldsItsNumber)
{
    const QString p1 = PutPatient(Database, "P1");
    const QString p2 = PutPatient(Database, "P2");
    Activate(p1, -1);
    auto *analyte = dynamic_cast<TDiscBrowseItem *>(OnlineAnalyte());
    ASSERT_NE(analyte, nullptr);
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(Browser->GetData(analyte, data, false, type));
    ASSERT_FALSE(data.empty());
    EXPECT_NE(dynamic_cast<TSerieObject *>(data.front().get()), nullptr);

    // Another patient takes the number: the same item now reads that patient's folder.
    Manager.PatientActivation(p1, false, 0);
    Activate(p2, -1);
    ASSERT_EQ(Key(p2)->GetPatientRegistrationNo(), -1);
    EXPECT_TRUE(Browser->GetData(analyte, data, false, type));
    // GetData has updated the item itself: it was browsed under P1, and its path is now P2's
    // folder.
    EXPECT_EQ(analyte->GetPath(), p2);
    EXPECT_EQ(analyte->GetPatientID(), Key(p2)->GetPatientID());
}

TEST_F(ActivePatientsMenusTest, DataOfARegisteredPatientItemNobodyHoldsOrWithoutFileAreNotDelivered)
{
    const QString p1 = PutPatient(Database, "P1");
    Activate(p1, -1);
    TBrowseItem *analyte = OnlineAnalyte();
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;

    // First the number has a holder but the file is gone.
    QFile::remove(p1 + "PATIENT");
    EXPECT_FALSE(Browser->GetData(analyte, data, false, type));
    EXPECT_TRUE(data.empty());

    // The file is put back, so that the second refusal can only come from nobody holding -1.
    PutPatient(Database, "P1");
    Manager.PatientActivation(p1, false, 0);
    EXPECT_FALSE(Browser->GetData(analyte, data, false, type));
    EXPECT_TRUE(data.empty());
    // Both refusals are silent: the result is false and the list empty, with no message to the
    // user.
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join("; ").toStdString();
}

TEST_F(ActivePatientsMenusTest, DataOfOtherItemsComeFromTheirReader)
{
    const QString p1 = PutPatient(Database, "P1");
    // Browsed under Database with nobody activated, so these data do not depend on a registration
    // number.
    TBrowseItem *patient = PatientIn(TopGroup<TQyv600DataBase>(), p1);
    TBrowseItem *analyte = Sons(Sons(patient).at(0)).at(0);
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    EXPECT_TRUE(Browser->GetData(analyte, data, false, type));
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(Browser->GetInformation(analyte), "");
}

TEST_F(ActivePatientsMenusTest, NewObjectsAreOfferedOnlyWithinTheDatabase)
{
    const QString p1 = PutPatient(Database, "P1");
    PutPatient(Archive, "A1");
    Activate(p1, -1);
    const std::vector<TBrowseItem *> top = TopItems();
    TBrowseItem *inDatabase = PatientIn(top[1], p1);
    TBrowseItem *inArchive = Sons(top[2]).at(0);
    TBrowseItem *online = Sons(top[0]).at(0);
    struct Case
    {
        TBrowseItem *Item;
        bool Offered;
    };
    // P1 is offered new objects as an item of Database but not as the one under Online, so the
    // place in the tree decides, whether or not the patient is active.
    for (const Case &c : {Case{top[1], true}, Case{inDatabase, true}, Case{top[0], false}, Case{online, false},
                          Case{top[2], false}, Case{inArchive, false}})
    {
        TMenuItemList entries;
        EXPECT_EQ(Browser->GetCreatableNewObjects(c.Item, entries), c.Offered) << c.Item->GetCaption().toStdString();
        // A refusal must also leave the list empty, so that a caller may rely on either sign.
        EXPECT_EQ(entries.empty(), !c.Offered);
    }
    TMenuItemList entries;
    Browser->GetCreatableNewObjects(top[1], entries);
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0]->Caption, "Patient");
    EXPECT_TRUE(entries[0]->Enabled);
}

TEST_F(ActivePatientsMenusTest, PatientActionsDependOnGroupAndActivation)
{
    const QString inactive = PutPatient(Database, "P1");
    const QString active = PutPatient(Database, "P2");
    const QString analyzer = PutPatient(Database, "P3");
    PutPatient(Archive, "A1");
    Activate(active, -1);
    Activate(analyzer, 2);
    // P3 was activated last and may have taken the focus. It is put back on P2, which the Online
    // row of the table expects.
    Manager.SetFocusedPatient(Key(active));
    const std::vector<TBrowseItem *> top = TopItems();

    // The dividing line is itself a TRegisterPatientMenuItem with the caption "-", neither enabled
    // nor checked, so PatientActions picks it up as well.
    const QString separator = "TRegisterPatientMenuItem:-";
    struct Case
    {
        TBrowseItem *Item;
        QStringList Actions;
    };
    // Activate is checked for an active patient and disabled for P3, which holds analyzer position
    // 2. Archive is enabled only for the inactive P1 and is absent under Online. An archived
    // patient gets the move to the database instead, and a group gets no patient actions.
    const Case cases[] = {
        {PatientIn(top[1], inactive),
         {separator, "TRegisterPatientMenuItem:Activate+", "TArchivePatientMenuItem:Archive+"}},
        {PatientIn(top[1], active),
         {separator, "TRegisterPatientMenuItem:Activate+*", "TArchivePatientMenuItem:Archive"}},
        {PatientIn(top[1], analyzer),
         {separator, "TRegisterPatientMenuItem:Activate*", "TArchivePatientMenuItem:Archive"}},
        {Sons(top[0]).at(0), {separator, "TRegisterPatientMenuItem:Activate+*"}},
        {Sons(top[2]).at(0), {separator, "TMovePatientToDatabaseMenuItem:Move patient to Database+"}},
        {top[1], {}},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.Item, nullptr);
        EXPECT_EQ(PatientActions(c.Item), c.Actions) << c.Item->GetCaption().toStdString();
    }

    // Without the manager or the key store nothing of a patient is offered.
    TBrowseItem *patient = PatientIn(top[1], inactive);
    Browser->SetPatientManager(nullptr);
    EXPECT_TRUE(PatientActions(patient).isEmpty());
    // The manager is put back first, so the second check shows the effect of the missing key store
    // alone.
    Browser->SetPatientManager(&Manager);
    Browser->SetInternalPatientKeyDB(nullptr);
    EXPECT_TRUE(PatientActions(patient).isEmpty());
}

TEST_F(ActivePatientsMenusTest, PatientActionsRaiseTheirEventsWithTheOppositeOfTheirCheck)
{
    const QString inactive = PutPatient(Database, "P1");
    const QString active = PutPatient(Database, "P2");
    PutPatient(Archive, "A1");
    Activate(active, -1);
    QStringList raised;
    // Name is captured by value because the inner function outlives the call that made it, while
    // raised is shared by reference so that all three events write to one list in the order they
    // come.
    const auto recorder = [&raised](const char *Name) {
        return [&raised, Name](const QString &FullPath, TBrowseItem *Patient, bool Value) {
            raised << QString::fromLatin1(Name) + " " + FullPath + " " + Patient->GetCaption() + " " +
                          (Value ? "true" : "false");
        };
    };
    Browser->OnRegisterPatient = recorder("register");
    Browser->OnArchivePatient = recorder("archive");
    Browser->OnMovePatientToDatabase = recorder("move");
    const std::vector<TBrowseItem *> top = TopItems();

    const std::vector<TBrowseItem *> patients{PatientIn(top[1], inactive), PatientIn(top[1], active),
                                              Sons(top[2]).at(0)};
    for (TBrowseItem *patient : patients) {
        TMenuItemList entries;
        Browser->GetItemActions(patient, entries);
        for (const auto &entry : entries) {
            // The shell performs what is enabled.
            if (!IsPatientAction(*entry) || !entry->Enabled)
                continue;
            // The result is false although the event has been raised, so it does not tell whether
            // anything was done.
            EXPECT_FALSE(Browser->PerformItemAction(patient, static_cast<TItemActionMenuItem *>(entry.get())));
        }
    }
    const QString caption = "Svensson 123456-7890";
    // An unchecked entry sends true and a checked one false, hence false for the active P2. Its
    // Archive entry is disabled and the dividing lines are too, which leaves four events. The path
    // handed over is that of the patient file, not of the folder.
    EXPECT_EQ(raised, (QStringList{"register " + inactive + "PATIENT " + caption + " true",
                                   "archive " + inactive + "PATIENT " + caption + " true",
                                   "register " + active + "PATIENT " + caption + " false",
                                   "move " + Archive + "A1/PATIENT " + caption + " true"}));
}
