/*
 * Drives the patient manager through activation, deactivation, lookups and events, and compares
 * three views after the steps: the active list, the numbers on the patient keys and the list
 * stored in the registry. Activate hands a folder and a wanted position to PatientActivation. A
 * position of 1 or more is used as asked, anything lower makes the manager choose a negative
 * number, and 0 on a key means not active. Focus, number and location events fire inside the call,
 * while the active-patients event waits in the Qt event queue until the pending messages are
 * delivered.
 */
#include "patient_manager_fixture.h"
#include "platform/base/exception.h"

TEST_F(PatientManagerTest, ATakenPositionIsFreedBeforeTheNewPatientTakesIt)
{
    Activate("P1", 2);
    EXPECT_EQ(RegistryList(), QStringList{"P1"});
    Activate("P2", 2);
    EXPECT_EQ(Active(), QStringList{"P2@2"});
    // The displaced patient is deactivated, not moved to a negative number, so it also drops out
    // of the stored list checked next.
    EXPECT_EQ(Key("P1")->GetPatientRegistrationNo(), 0);
    EXPECT_EQ(RegistryList(), QStringList{"P2"});
    EXPECT_EQ(Manager->GetFocusedPatient(), Key("P2"));
}

TEST_F(PatientManagerTest, PositionsBelowOneTakeTheNextFreeNegativeNumber)
{
    Activate("P1", 0);
    // The size of a negative request does not matter: -5 yields -2, because -1 is already held by
    // P1.
    Activate("P2", -5);
    EXPECT_EQ(Active(), (QStringList{"P1@-1", "P2@-2"}));
    Manager->PatientActivation(Folder("P1"), false, 0);
    // P1 has released -1, so P3 gets that number and not -3. The active list keeps the order of
    // activation, which is why P2@-2 stands before P3@-1.
    Activate("P3", 0);
    EXPECT_EQ(Active(), (QStringList{"P2@-2", "P3@-1"}));
    EXPECT_EQ(RegistryList(), (QStringList{"P2", "P3"}));
}

TEST_F(PatientManagerTest, ReactivatingWithTheOtherSignMovesTheNumberOnly)
{
    Activate("P1", 1);
    Activate("P2", 0);
    // P1 leaves position 1 for a negative number and gets -2, since P2 holds -1. Its place in the
    // list stays the same.
    Activate("P1", 0);
    EXPECT_EQ(Active(), (QStringList{"P1@-2", "P2@-1"}));
    // The wanted position is held by another patient: nothing changes.
    Activate("P3", 2);
    Activate("P1", 2);
    EXPECT_EQ(Active(), (QStringList{"P1@-2", "P2@-1", "P3@2"}));
    // The same sign keeps the number.
    Activate("P2", -7);
    EXPECT_EQ(Key("P2")->GetPatientRegistrationNo(), -1);
}

TEST_F(PatientManagerTest, FoldersWithoutKeyOnlyApplyTheFocusRule)
{
    Activate("P1", 0);
    Manager->SetFocusedPatient(nullptr);
    // No such directory exists, so the fixture's callback makes no key. After this call and the
    // one with an empty folder the active list is unchanged, but the focus cleared above is back
    // on P1.
    Manager->PatientActivation(Database + "missing/", true, 0);
    Manager->PatientActivation("", true, 0);
    EXPECT_EQ(Active(), QStringList{"P1@-1"});
    EXPECT_EQ(Manager->GetFocusedPatient(), Key("P1"));
}

TEST_F(PatientManagerTest, DeactivatingAlsoFreesTheGivenPosition)
{
    Activate("P1", 1);
    Activate("P2", 2);
    Activate("P3", 0);
    // P3 holds -1, yet position 2 is passed along with it. P2, which holds 2, is therefore
    // deactivated too, and only P1 remains.
    Manager->PatientActivation(Folder("P3"), false, 2);
    EXPECT_EQ(Active(), QStringList{"P1@1"});
    Activate("P2", 2);
    Activate("P3", 3);
    Manager->DeactivateQyv600Patients();
    EXPECT_TRUE(Active().isEmpty());
    EXPECT_EQ(Manager->GetFocusedPatient(), nullptr);
    EXPECT_TRUE(RegistryList().isEmpty());
}

TEST_F(PatientManagerTest, LocationAnswersThatAreBusyAreAskedAgainUpToAHundredTimes)
{
    Activate("P1", 0);
    ASSERT_TRUE(Manager->SetLocationForPatient("{P1}", "Bed 1"));
    EXPECT_TRUE(Manager->IsLocationBusy("Bed 1"));
    EXPECT_FALSE(Manager->IsLocationBusy("bed 1"));
    EXPECT_FALSE(Manager->IsLocationBusy(""));
    // P1 itself holds "Bed 1", and even so the request is refused: a busy location is not granted
    // twice, not even to its holder.
    EXPECT_FALSE(Manager->SetLocationForPatient("{P1}", "Bed 1"));
    EXPECT_FALSE(Manager->SetLocationForPatient("{none}", "Bed 9"));

    int asked = 0;
    // This handler keeps answering with the bed P1 holds, so P2 is asked about 100 times and ends
    // up with an empty location.
    Manager->OnGetPatientLocation = [&](TObject *, TStaticPatient *, QString &Location) {
        ++asked;
        Location = "Bed 1";
    };
    Activate("P2", 0);
    EXPECT_EQ(asked, 100);
    EXPECT_EQ(Key("P2")->GetPatientLocation(), "");

    asked = 0;
    Manager->OnGetPatientLocation = [&](TObject *, TStaticPatient *, QString &Location) {
        // Questions 1 and 2 get the busy "Bed 1", the third gets the free "Bed 2", and the asking
        // stops there.
        Location = ++asked < 3 ? "Bed 1" : "Bed 2";
    };
    Activate("P3", 0);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Key("P3")->GetPatientLocation(), "Bed 2");
    // Deactivation clears the location.
    Manager->PatientActivation(Folder("P3"), false, 0);
    EXPECT_EQ(Key("P3")->GetPatientLocation(), "");
}

TEST_F(PatientManagerTest, EventsAndFocusFollowEachChangeInOrder)
{
    // A new manager has a first message waiting that reports the focus as well. Unless it is
    // delivered before the handlers are set, a "focus" entry would turn up in the delivery checked
    // further down.
    DeliverMessages();
    QStringList log;
    const auto name = [](const TStaticPatient *p) { return p ? p->GetPatientID() : QStringLiteral("nil"); };
    Manager->OnFocusedPatientChanged = [&](TObject *) { log << "focus " + name(Manager->GetFocusedPatient()); };
    Manager->OnActivePatientsChanged = [&](TObject *) { log << "active"; };
    Manager->OnPatientRegistrationNoChanged = [&](TObject *, TStaticPatient *p, int32_t old) {
        log << QString("number %1 %2->%3").arg(name(p)).arg(old).arg(p->GetPatientRegistrationNo());
    };
    Manager->OnPatientLocationChanged = [&](TObject *, TStaticPatient *p, const QString &old) {
        log << QString("location %1 '%2'->'%3'").arg(name(p), old, p->GetPatientLocation());
    };
    Manager->OnGetPatientLocation = [](TObject *, TStaticPatient *p, QString &Location) {
        Location = "Bed " + p->GetPatientID();
    };
    Activate("P1", 0);
    Activate("P2", 1);
    // Activation sets the number before the location. P2 adds no focus entry because P1 keeps the
    // focus.
    EXPECT_EQ(log, (QStringList{"focus P1", "number P1 0->-1", "location P1 ''->'Bed P1'", "number P2 0->1",
                                "location P2 ''->'Bed P2'"}));
    log.clear();
    // Two changes, one pending message: one event.
    DeliverMessages();
    EXPECT_EQ(log, QStringList{"active"});
    log.clear();
    Manager->PatientActivation(Folder("P1"), false, 0);
    Manager->PatientActivation(Folder("P2"), false, 0);
    // Deactivation runs the other way round: the location is cleared first, then the number
    // returns to 0, and the focus moves last, to P2 and finally to nobody.
    EXPECT_EQ(log, (QStringList{"location P1 'Bed P1'->''", "number P1 -1->0", "focus P2", "location P2 'Bed P2'->''",
                                "number P2 1->0", "focus nil"}));
    log.clear();
    DeliverMessages();
    EXPECT_EQ(log, QStringList{"active"});
}

TEST_F(PatientManagerTest, TheFirstMessageReportsFocusThenActivePatients)
{
    QStringList log;
    auto manager = std::make_unique<TPatientManager>();
    manager->OnFocusedPatientChanged = [&](TObject *) { log << "focus"; };
    manager->OnActivePatientsChanged = [&](TObject *) { log << "active"; };
    EXPECT_TRUE(log.isEmpty());
    // Passing the manager as receiver delivers only the events posted to it. The handlers are set
    // after construction and still get the first report, since it waits in the queue.
    QCoreApplication::sendPostedEvents(manager.get());
    EXPECT_EQ(log, (QStringList{"focus", "active"}));
}

TEST_F(PatientManagerTest, LookupsLocationsAndConnections)
{
    Activate("P1", 3);
    EXPECT_EQ(Manager->GetPatientFromCode("{P1}"), Key("P1"));
    EXPECT_EQ(Manager->GetPatientFromCode("{p1}"), nullptr);
    EXPECT_EQ(Manager->GetPatientFromRegistrationNo(3), Key("P1"));
    EXPECT_EQ(Manager->GetPatientFromRegistrationNo(1), nullptr);
    EXPECT_FALSE(Manager->SetLocationNoForPatient("{P2}", 3));
    EXPECT_FALSE(Manager->SetLocationNoForPatient("{none}", 1));

    Manager->SetPatientLocations(-1, "Bed 1");
    // Index 7 lies past the end, yet "Bed 2" ends up at index 1 with no gap before it. After the
    // write to index 0, "Bed 0" comes first and "Bed 1" is gone.
    Manager->SetPatientLocations(7, "Bed 2");
    Manager->SetPatientLocations(0, "Bed 0");
    EXPECT_EQ(Manager->GetPatientLocationsCount(), 2);
    EXPECT_EQ(Manager->GetPatientLocations(0), "Bed 0");
    EXPECT_EQ(Manager->GetPatientLocations(1), "Bed 2");
    EXPECT_EQ(Manager->GetPatientLocations(5), "");
    Manager->PatientLocationsClear();
    EXPECT_EQ(Manager->GetPatientLocationsCount(), 0);

    Manager->GetMonitorConnections().push_back(std::make_unique<TConnection>());
    EXPECT_EQ(Manager->GetMonitorConnections().size(), 1u);
    int videos = 0;
    Manager->OnShowVideo = [&](TObject *) { ++videos; };
    Manager->VideoSelected();
    EXPECT_EQ(videos, 1);
}

TEST_F(PatientManagerTest, KeysThatGoAwayWithTheStoreAreForgotten)
{
    auto keys = std::make_unique<TInternalPatientKeyDB>();
    keys->OnFillStaticPatientWithInfo = Keys.OnFillStaticPatientWithInfo;
    Manager->SetInternalPatientKeyDB(keys.get());
    Activate("P1", 1);
    ASSERT_EQ(Manager->GetActivePatients().size(), 1u);
    // The store goes while the manager still refers to it and to its keys. The manager has to drop
    // the active patients, the focus and the store pointer, or they would dangle.
    keys.reset();
    EXPECT_TRUE(Manager->GetActivePatients().empty());
    EXPECT_EQ(Manager->GetFocusedPatient(), nullptr);
    EXPECT_EQ(Manager->GetInternalPatientKeyDB(), nullptr);
}
