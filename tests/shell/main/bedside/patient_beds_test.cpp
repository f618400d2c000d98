/*
 * Checks where a patient's identity comes from and how a patient gets a bed, by calling the main
 * window's own event handlers and managers on a patient folder in a temporary directory. The bed
 * dialog is modal and blocks the call that opens it, so the tests start a timer beforehand, which
 * fires inside the dialog's event loop, notes what is offered and answers it. The tests that
 * expect the dialog create the history window first, as bed questions wait for it. Patients are
 * registered and released through the same handlers, and the stored patient is then looked up by
 * its folder.
 */
#include "core/model/connection.h"
#include "core/persist/velt_stream_parser.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/new_patient_file.h"
#include "sources/patients/patient_key_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class PatientBedsTest : public MainWindowTest
{
protected:
    // The trailing slash matters, as file names are appended directly. The path is only composed
    // here; a test creates the folder before it writes into it.
    QString PatientFolder() const { return Temporary.path() + QStringLiteral("/12345678.$90/"); }
    // The name differs from the one the tests put in the patient file, so the last name shows
    // which of the two files was used. ID 1 gives the code K1.
    static void MakePatientKeyFixture(TStaticPatient &Key, const QString &ID)
    {
        Key.SetPatientCode(QStringLiteral("K") + ID);
        Key.SetPatientID(ID);
        Key.SetLastName(QStringLiteral("Key"));
        Key.SetFirstName(QStringLiteral("Kim"));
    }
    // Writes a key file with the first one or two of two prepared patients under the given tag.
    // The folder must exist, and Records must not exceed 2, since resizing further would add null
    // pointers to the list.
    void WritePatientKeyFixture(const QString &Tag, int Records)
    {
        TStaticPatient first;
        TStaticPatient second;
        MakePatientKeyFixture(first, QStringLiteral("1"));
        MakePatientKeyFixture(second, QStringLiteral("2"));
        // The list only points at the local patients, which live until the file is saved.
        std::vector<TObject *> records{&first, &second};
        records.resize(static_cast<size_t>(Records));
        TVeltStreamParser parser;
        parser.TagString = Tag;
        parser.SaveToFile(PatientFolder() + QStringLiteral("PatientKey.vrl"), records);
    }
    // Whether the key store's fill event gives a patient, and which.
    bool FillPatient(TStaticPatient &Patient)
    {
        // Starts as true, so the answer is no only when the handler itself sets it to false.
        bool valid = true;
        Main->Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo(nullptr, PatientFolder(), &Patient, valid);
        return valid;
    }
    // Changes one byte in the middle and keeps the length, so the damage cannot be noticed by
    // size. An exclusive or with a value other than zero always alters the byte: 0x00 becomes
    // 0x5a, for example. The key file has to be written first.
    void DamagePatientKeyFixture()
    {
        const QString name = PatientFolder() + QStringLiteral("PatientKey.vrl");
        QByteArray bytes = ReadFileBytes(name);
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        WriteFileBytes(name, bytes);
    }

    QTemporaryDir Temporary;
};

} // namespace

// The key file counts when it is intact, has the expected tag and holds exactly one record.
// Otherwise the patient file gives the patient, and with neither usable the handler reports none.
// The ID from the patient file comes back with a hyphen: 1234567890 is read as 123456-7890.
TEST_F(PatientBedsTest, TheKeyFileGivesThePatientElseThePatientFile)
{
    const struct
    {
        const char *Name;
        QString Tag; // empty: no key file
        int Records;
        bool Damaged;
        bool WithPatientFile;
        QString ID; // empty: no patient
        QString LastName;
    } cases[] = {
        {"a good key file", "PatientKey", 1, false, true, "1", "Key"},
        {"two records", "PatientKey", 2, false, true, "123456-7890", "Svensson"},
        {"another tag", "Other", 1, false, true, "123456-7890", "Svensson"},
        {"a damaged key file", "PatientKey", 1, true, true, "123456-7890", "Svensson"},
        {"a damaged key file alone", "PatientKey", 1, true, false, {}, {}},
        {"neither", {}, 0, false, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty folder; a key file left by the case before would
        // otherwise answer for this one.
        QDir(PatientFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PatientFolder()));
        if (c.WithPatientFile)
            WriteFileBytes(PatientFolder() + QStringLiteral("PATIENT"),
                           NewPatientFileBytes("Svensson", "Karin", "1234567890"));
        if (!c.Tag.isEmpty())
            WritePatientKeyFixture(c.Tag, c.Records);
        if (c.Damaged)
            DamagePatientKeyFixture();
        TStaticPatient patient;
        // A case without an expected ID expects the handler to refuse. The fields are then not
        // looked at.
        ASSERT_EQ(FillPatient(patient), !c.ID.isEmpty());
        if (c.ID.isEmpty())
            continue;
        EXPECT_EQ(patient.GetPatientID(), c.ID);
        EXPECT_EQ(patient.GetLastName(), c.LastName);
        // The location is the folder itself, whichever of the two files supplied the patient.
        EXPECT_EQ(patient.GetDataLocation(), PatientFolder());
    }
}

// With registration number 2 the location stays as it was and no dialog appears. With number 0,
// asked through the archive's manager, the dialog comes up once, and rejecting it empties the
// location.
TEST_F(PatientBedsTest, ARegisteredPatientKeepsItsLocationWithoutAQuestion)
{
    auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    int dialogs = 0;
    QTimer closer;
    // The timer repeats, so a dialog that appears unexpectedly is counted and closed and cannot
    // hang the test.
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        if (auto *dialog = dynamic_cast<TfrmPatientLocation *>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    closer.start(20);
    TStaticPatient patient;
    patient.SetPatientLocation(QStringLiteral("Bed 2"));
    patient.SetPatientRegistrationNo(2);
    QString location = QStringLiteral("Bed 2");
    Main->Bedside().PatientManager1().OnGetPatientLocation(nullptr, &patient, location);
    EXPECT_EQ(location, QStringLiteral("Bed 2"));
    // The count is final as soon as the call returns, because a modal dialog would have held the
    // call until the timer closed it.
    EXPECT_EQ(dialogs, 0);

    patient.SetPatientRegistrationNo(0);
    Main->Bedside().PatientManagerArchive().OnGetPatientLocation(nullptr, &patient, location);
    EXPECT_EQ(location, QString());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PatientBedsTest, TheLocationChoiceOffersTheFreeBedsAndTheOwn)
{
    auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    for (const char *bed : {"Bed 1", "Bed 2", "Bed 3"})
        Main->Bedside().PatientManager1().SetPatientLocations(-1, QString::fromLatin1(bed));
    TStaticPatient patient;
    patient.SetPatientID(QStringLiteral("1234567890"));
    patient.SetLastName(QStringLiteral("Svensson"));
    patient.SetFirstName(QStringLiteral("Karin"));
    patient.SetPatientLocation(QStringLiteral("Bed 3"));
    QStringList offered;
    QString preselected;
    QString label;
    // Queued before the call, since ChoosePatientLocation returns only after the dialog has
    // closed. The zero timer fires once the dialog runs its event loop.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = dynamic_cast<TfrmPatientLocation *>(QApplication::activeModalWidget())) {
            QComboBox &box = *dialog->GetcboxLocation();
            for (int index = 0; index < box.count(); ++index)
                offered << box.itemText(index);
            // Read before the index is changed below, so it is the dialog's own proposal and not
            // the test's choice.
            preselected = box.currentText();
            label = dialog->GetlblPatient()->text();
            box.setCurrentIndex(box.findText(QStringLiteral("Bed 2")));
            dialog->accept();
        }
    });
    QString location;
    EXPECT_TRUE(Main->Bedside().ChoosePatientLocation(&patient, location));
    EXPECT_EQ(location, QStringLiteral("Bed 2"));
    // The empty entry in front stands for no bed. Bed 3 is on the list although it is the
    // patient's own.
    EXPECT_EQ(offered, (QStringList{QString(), "Bed 1", "Bed 2", "Bed 3"}));
    EXPECT_EQ(preselected, QStringLiteral("Bed 3"));
    EXPECT_EQ(label, patient.GetSuitableName());
}

TEST_F(PatientBedsTest, ARegisteredPatientsBedIsNotOfferedToAnother)
{
    auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    for (const char *bed : {"Bed 1", "Bed 2"})
        Main->Bedside().PatientManager1().SetPatientLocations(-1, QString::fromLatin1(bed));
    ASSERT_TRUE(QDir().mkpath(PatientFolder()));
    WriteFileBytes(PatientFolder() + QStringLiteral("PATIENT"), NewPatientFileBytes("Svensson", "Karin", "1234567890"));
    QStringList offered;
    QTimer chooser;
    // Serves two dialogs in turn: the one at registration, where Bed 1 is free, and the one for
    // the other patient.
    QObject::connect(&chooser, &QTimer::timeout, [&offered] {
        auto *dialog = dynamic_cast<TfrmPatientLocation *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QComboBox &box = *dialog->GetcboxLocation();
        // Emptied for each dialog, so the final check sees the last list alone.
        offered.clear();
        for (int index = 0; index < box.count(); ++index)
            offered << box.itemText(index);
        // In the second dialog Bed 1 is missing, findText gives -1 and the box is left without a
        // choice. Accepting still counts as an answer, so ChoosePatientLocation returns true there
        // too.
        box.setCurrentIndex(box.findText(QStringLiteral("Bed 1")));
        dialog->accept();
    });
    chooser.start(20);

    // The last argument registers the patient when true and releases it when false. The patient
    // file's path is passed, while the lookup below goes by its folder.
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(PatientFolder() + QStringLiteral("PATIENT"),
                                                                      nullptr, true);
    TStaticPatient *registered = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(PatientFolder());
    ASSERT_NE(registered, nullptr);
    EXPECT_TRUE(registered->GetActive());
    EXPECT_EQ(registered->GetPatientLocation(), QStringLiteral("Bed 1"));

    TStaticPatient other;
    QString location;
    EXPECT_TRUE(Main->Bedside().ChoosePatientLocation(&other, location));
    EXPECT_EQ(offered, (QStringList{QString(), "Bed 2"}));
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(PatientFolder() + QStringLiteral("PATIENT"),
                                                                      nullptr, false);
    // The patient stays in the key store after its release and is merely no longer active.
    EXPECT_FALSE(registered->GetActive());
}

// The beds of the monitor connections are offered beside the list's, and a patient activated
// again finds the bed it had last, kept with its registration (also over a restart: the
// registry holds it).
TEST_F(PatientBedsTest, TheLocationChoiceOffersTheMonitorsBedsAndPreselectsThePatientsLastBed)
{
    auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    Main->Bedside().PatientManager1().SetPatientLocations(-1, QStringLiteral("Bed 1"));
    // The monitors' beds include one that is already on the list and one without a name. Neither
    // may add an entry: the expected offer has Bed 1 once and a single empty entry.
    for (const char *bed : {"ICU 4", "Bed 1", ""}) {
        auto connection = std::make_unique<TConnection>();
        connection->SetMonitorLocation(QString::fromLatin1(bed));
        Main->Bedside().PatientManager1().GetMonitorConnections().push_back(std::move(connection));
    }
    ASSERT_TRUE(QDir().mkpath(PatientFolder()));
    WriteFileBytes(PatientFolder() + QStringLiteral("PATIENT"), NewPatientFileBytes("Svensson", "Karin", "1234567890"));
    QList<QStringList> asked;
    QStringList preselected;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *dialog = dynamic_cast<TfrmPatientLocation *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QComboBox &box = *dialog->GetcboxLocation();
        QStringList offered;
        for (int index = 0; index < box.count(); ++index)
            offered << box.itemText(index);
        // Added before the size is tested below, so a size of 1 means the first dialog.
        asked << offered;
        preselected << box.currentText();
        // The first time the person picks the monitor's bed; then OK takes what is shown.
        if (asked.size() == 1)
            box.setCurrentIndex(box.findText(QStringLiteral("ICU 4")));
        dialog->accept();
    });
    chooser.start(20);
    const QString patientFile = PatientFolder() + QStringLiteral("PATIENT");
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(patientFile, nullptr, true);
    TStaticPatient *registered = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(PatientFolder());
    ASSERT_NE(registered, nullptr);
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(patientFile, nullptr, false);
    // As a restart leaves it: the key knows no bed, the registration does.
    registered->SetPatientLocation(QString());
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(patientFile, nullptr, true);
    EXPECT_EQ(registered->GetPatientLocation(), QStringLiteral("ICU 4"));
    // Two registrations, two questions: the remembered bed is proposed, not taken over silently.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.front(), (QStringList{QString(), "Bed 1", "ICU 4"}));
    // Nothing is proposed the first time. The second time it is ICU 4, although the patient's own
    // location was cleared in between, so the bed must come from the registration.
    EXPECT_EQ(preselected, (QStringList{QString(), "ICU 4"}));
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(patientFile, nullptr, false);
}

TEST_F(PatientBedsTest, PatientsActivatedBeforeTheHistoryChooseTheirBedsOnceItExists)
{
    for (const char *bed : {"Bed 1", "Bed 2"})
        Main->Bedside().PatientManager1().SetPatientLocations(-1, QString::fromLatin1(bed));
    ASSERT_TRUE(QDir().mkpath(PatientFolder()));
    WriteFileBytes(PatientFolder() + QStringLiteral("PATIENT"), NewPatientFileBytes("Svensson", "Karin", "1234567890"));
    QStringList asked;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&asked] {
        auto *dialog = dynamic_cast<TfrmPatientLocation *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        asked << dialog->GetlblPatient()->text();
        dialog->GetcboxLocation()->setCurrentIndex(dialog->GetcboxLocation()->findText(QStringLiteral("Bed 2")));
        dialog->accept();
    });
    chooser.start(20);
    // As at a start: the last run's patient comes back before the history window.
    Main->Bedside().PatientManager1().PatientActivation(PatientFolder(), true, -1);
    TStaticPatient *patient = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(PatientFolder());
    ASSERT_NE(patient, nullptr);
    ASSERT_TRUE(patient->GetActive());
    EXPECT_EQ(patient->GetPatientLocation(), QString());
    // Without a history window the call asks nothing and must keep the patient waiting, or the
    // call after the window is created would find nobody to ask.
    Main->Bedside().ChooseAwaitedPatientLocations();
    EXPECT_TRUE(asked.isEmpty()) << "the dialog waits for the history window";

    auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    Main->Bedside().ChooseAwaitedPatientLocations();
    EXPECT_EQ(asked, QStringList{patient->GetSuitableName()});
    EXPECT_EQ(patient->GetPatientLocation(), QStringLiteral("Bed 2"));
    // Asked once: a second call has nobody waiting.
    Main->Bedside().ChooseAwaitedPatientLocations();
    EXPECT_EQ(asked.size(), 1);
    Main->Bedside().PatientManager1().PatientActivation(PatientFolder(), false, -1);
}
