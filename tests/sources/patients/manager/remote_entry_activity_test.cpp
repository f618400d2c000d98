// A value entered by the ID of an active patient is taken, however the patient became active.

#include "patient_manager_fixture.h"

#include <functional>

namespace {

constexpr double ValueTime = 46000.5;

class RemoteEntryActivityTest : public PatientManagerTest
{
protected:
    // Only the patient ID varies between calls; channel, name, time and value stay fixed, so the
    // answer depends on whether that ID is active.
    bool Accepted(const QString &PatientID)
    {
        return Manager->AcceptRemoteValue(QStringLiteral(":1.7"), PatientID, QStringLiteral("HR"), ValueTime, 70.0);
    }
};

} // namespace

TEST_F(RemoteEntryActivityTest, AnActivePatientsValuesAreTakenHoweverItBecameActive)
{
    const struct
    {
        const char *How;
        // The steps are stored as a function and run later, once the loop below has reset the
        // state.
        std::function<void()> Road;
        bool P1Accepted;
    } cases[] = {
        {"restored at start from the list",
         [this] {
             WriteRegistryList({"P1"});
             Manager->LoadActivePatients(false);
         },
         true},
        {"restored at start at an analyzer position",
         [this] {
             // The value is a local path with forward slashes; its last folder name, P1, is what
             // ties it to the database.
             WriteIni("1=" + Folder("P1").toUtf8() + "Patient\r\n");
             Manager->LoadActivePatients(false);
         },
         true},
        {"activated", [this] { Activate("P1", -1); }, true},
        {"restored, then a second patient activated",
         [this] {
             WriteRegistryList({"P1"});
             Manager->LoadActivePatients(false);
             Activate("P2", -1);
         },
         true},
        {"activated after a second one",
         [this] {
             Activate("P2", -1);
             Activate("P1", -1);
         },
         true},
        {"restored, the second patient deactivated again",
         [this] {
             WriteRegistryList({"P1", "P2"});
             Manager->LoadActivePatients(false);
             // P2 leaves by its folder, and P1 from the same restored list must not lose its
             // standing.
             Manager->PatientActivation(Folder("P2"), false, -1);
         },
         true},
        {"restored, the list read again (options applied)",
         [this] {
             WriteRegistryList({"P1"});
             Manager->LoadActivePatients(false);
             Manager->LoadActivePatients(false);
         },
         true},
        {"restored, the archive's manager reading the same list",
         [this] {
             WriteRegistryList({"P1"});
             Manager->LoadActivePatients(false);
             // The second manager shares the key store, loads the same list and is destroyed when
             // this step ends. None of that may end P1's activity in the first manager.
             const std::unique_ptr<TPatientManager> archive = MakeManager();
             archive->LoadActivePatients(false);
         },
         true},
        {"restored, the key store set again",
         [this] {
             WriteRegistryList({"P1"});
             Manager->LoadActivePatients(false);
             // Setting the store that is already in use must not forget the active patients,
             // unlike destroying it.
             Manager->SetInternalPatientKeyDB(&Keys);
         },
         true},
        {"activated, then deactivated",
         [this] {
             Activate("P1", -1);
             Manager->PatientActivation(Folder("P1"), false, -1);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.How);
        Manager = MakeManager();
        // Registration numbers live on the keys, which outlast the manager, so replacing the
        // manager alone would carry the numbers of the last case over.
        for (const char *name : {"P1", "P2"})
            if (TStaticPatient *key = Key(name))
                key->SetPatientRegistrationNo(0);
        // An empty list writes no values, so the old ones are still there and are deleted one by
        // one below.
        WriteRegistryList({});
        TRegistry registry;
        if (registry.OpenKey(RegPathApplication + "\\Registered Patients", false))
            for (const QString &name : registry.GetValueNames())
                registry.DeleteValue(name);
        // Without this, the ini written by the analyzer position case would place P1 in the cases
        // after it.
        QFile::remove(IniFile());

        c.Road();
        DeliverMessages();
        EXPECT_EQ(Accepted(QStringLiteral("P1")), c.P1Accepted) << Active().join(',').toStdString();
        // The counter-check: P9 has no folder and must be refused in each case, so a manager that
        // took every value would fail here.
        EXPECT_FALSE(Accepted(QStringLiteral("P9"))) << "no such patient";
    }
}
