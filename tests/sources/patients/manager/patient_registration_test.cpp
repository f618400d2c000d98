/*
 * Covers how the active patients are restored from the analyzer's ini file and the registry list,
 * and how the list is stored again. LoadActivePatients gives patients from the ini their position
 * there, while folders known only from the registry get negative numbers. Its flag decides whether
 * a patient that has left the ini is dropped or stays active. The stored list follows the outcome,
 * and the last test breaks off a store halfway to show what remains.
 */
#include "patient_manager_fixture.h"
#include "sources/patients/analyzer_registered_folders.h"

namespace {

// Stops StoreActivePatients between writing and deleting when told to.
class InterruptedManager : public TPatientManager
{
public:
    bool Interrupt = false;

protected:
    void ActivePatientValuesWritten() override
    {
        if (Interrupt)
            throw std::runtime_error("interrupted");
    }
};

} // namespace

TEST_F(PatientManagerTest, AnalyzerValuesNameLocalFoldersByTheirLastFolderName)
{
    ASSERT_TRUE(QDir().mkpath(Database + "12345678.$90"));
    const QString expected = Database + "12345678.$90/";
    struct Case
    {
        const char *value;
        QString folder;
    };
    // Drive, parent path and case of the value do not matter. From
    // "D:\ANALYZER\12345678.$90\PATIENT" the last part is cut off, and "12345678.$90" is looked up
    // below Database. A folder that is not there gives an empty result, and so does "..", although
    // it names an existing directory.
    const Case cases[] = {
        {"C:\\GOX\\DATA\\12345678.$90\\PATIENT", expected},
        {"D:\\ANALYZER\\12345678.$90\\PATIENT", expected},
        {"c:\\gox\\data\\12345678.$90\\patient", expected},
        {"C:\\GOX\\DATA\\12345678.$90\\", expected},
        {"C:\\GOX\\DATA\\87654321.$90\\PATIENT", ""},
        {"C:\\GOX\\DATA\\..\\PATIENT", ""},
        {"PATIENT", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnalyzerFolderToLocalFolder(c.value, Database), c.folder) << c.value;
}

TEST_F(PatientManagerTest, TheIniIsReadForItsFirstThreePositionsOnly)
{
    WriteIni("1=C:\\GOX\\DATA\\P1\\PATIENT\r\n2=C:\\GOX\\DATA\\P2\\PATIENT\r\n3=C:\\GOX\\DATA\\P3\\PATIENT\r\n"
             "4=C:\\GOX\\DATA\\P4\\PATIENT\r\n5=C:\\GOX\\DATA\\P5\\PATIENT\r\n");
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), (QStringList{"P1@1", "P2@2", "P3@3"}));
    EXPECT_EQ(RegistryList(), (QStringList{"P1", "P2", "P3"}));
}

TEST_F(PatientManagerTest, ReadingTheIniStopsAtTheFirstMissingKey)
{
    // Key 2 is absent, so reading ends there and P3 at key 3 is not seen.
    WriteIni("1=C:\\GOX\\DATA\\P1\\PATIENT\r\n3=C:\\GOX\\DATA\\P3\\PATIENT\r\n");
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), QStringList{"P1@1"});
}

TEST_F(PatientManagerTest, MissingIniOrUnknownFoldersLeavePositionsFree)
{
    WriteRegistryList({"P4"});
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), QStringList{"P4@-1"});
    // An empty value is not a missing key: positions 1 and 2 yield no patient, but reading goes on
    // to P3 at 3. P4 was restored by the first load and keeps -1.
    WriteIni("1=\r\n2=C:\\GOX\\DATA\\NONE\\PATIENT\r\n3=C:\\GOX\\DATA\\P3\\PATIENT\r\n");
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), (QStringList{"P4@-1", "P3@3"}));
}

TEST_F(PatientManagerTest, AFolderInTheIniAndTheRegistryIsActivatedOnceAtItsPosition)
{
    // P2 stands twice in this list and once in the ini. It is activated once, at ini position 2,
    // and the stored list shrinks from three values to two.
    WriteRegistryList({"P2", "P5", "P2"});
    WriteIni("1=\r\n2=C:\\GOX\\DATA\\P2\\PATIENT\r\n");
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), (QStringList{"P2@2", "P5@-1"}));
    EXPECT_EQ(RegistryList(), (QStringList{"P2", "P5"}));
}

TEST_F(PatientManagerTest, APatientThatLeftTheIniFollowsTheAnalyzerRulesOrStaysActive)
{
    for (const bool rules : {true, false}) {
        SCOPED_TRACE(rules);
        WriteIni("1=C:\\GOX\\DATA\\P1\\PATIENT\r\n");
        Manager = MakeManager();
        Manager->LoadActivePatients(false);
        ASSERT_EQ(Active(), QStringList{"P1@1"});
        ASSERT_EQ(RegistryList(), QStringList{"P1"});

        WriteIni("1=\r\n");
        Manager->LoadActivePatients(rules);
        // With the rules on, P1 is deactivated; with them off, it moves from position 1 to -1 and
        // stays in the list.
        EXPECT_EQ(Active(), rules ? QStringList() : QStringList{"P1@-1"});
        EXPECT_EQ(RegistryList(), rules ? QStringList() : QStringList{"P1"});
        // The key store outlives the manager of this round, so P1 is released here to start the
        // next round inactive and with an empty list.
        Manager->PatientActivation(Folder("P1"), false, 0);
    }
}

TEST_F(PatientManagerTest, RegisteredFoldersThatAreGoneFromTheListAreDeactivated)
{
    Activate("P1", 0);
    Activate("P2", 0);
    WriteRegistryList({"P2"});
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication + "\\Registered Patients", true));
        // The shorter list overwrote only Patient1. Patient2 still names P2 from the two
        // activations and has to be removed by hand.
        registry.DeleteValue("Patient2");
    }
    Manager->LoadActivePatients(false);
    // P1 is dropped, and P2 keeps -2 although -1 is now free: loading does not renumber.
    EXPECT_EQ(Active(), QStringList{"P2@-2"});
}

TEST_F(PatientManagerTest, ValuesOfAnotherTypeAreSkipped)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication + "\\Registered Patients", true));
        // The integer is passed over without ending the count, so Patient2 is still read.
        registry.WriteInteger("Patient1", 7);
        registry.WriteString("Patient2", Folder("P2"));
    }
    Manager->LoadActivePatients(false);
    EXPECT_EQ(Active(), QStringList{"P2@-1"});
}

TEST_F(PatientManagerTest, AnInterruptedStoreLeavesTheListWhole)
{
    InterruptedManager manager;
    Configure(manager);
    for (const char *name : {"P1", "P2", "P3"})
        manager.PatientActivation(Folder(name), true, 0);
    EXPECT_EQ(RegistryList(), (QStringList{"P1", "P2", "P3"}));

    manager.Interrupt = true;
    EXPECT_THROW(manager.PatientActivation(Folder("P1"), false, 0), std::runtime_error);
    // The new list is written over the old one; the surplus value is still there.
    EXPECT_EQ(RegistryList(), (QStringList{"P2", "P3", "P3"}));

    manager.Interrupt = false;
    // P1 had already left the active list before the exception, so storing again writes P2 and P3
    // and this time deletes the surplus Patient3.
    manager.StoreActivePatients();
    EXPECT_EQ(RegistryList(), (QStringList{"P2", "P3"}));
}
