// What the patient dialogs tell a person who types, clicks and rests the mouse on them: why a
// dot is red or OK greyed, the date part of a changed ID, and what leaving without a bed means.

#include "patient_dialogs_fixture.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/dialogs/patient_id_controls.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "support/qstring_print.h"
#include "support/shown_tooltip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The tests compare tips whole, so these texts must match the dialogs' wording to the last
// character. Taken also begins the longer tip of a new patient dialog that has a manager.
const QString Empty = QStringLiteral("No patient ID is typed.");
const QString Taken = QStringLiteral("A patient folder with this ID exists already.");
// Date is the six digits just as typed, so NoDay("190230") ends with "190230 names no day."
QString NoDay(const char *Date)
{
    return QStringLiteral("The first six digits of a patient ID are a date, YYMMDD: %1 names no day.").arg(Date);
}

// Types Text over whatever the edit holds, as a person does.
void TypeOver(QLineEdit &Edit, const QString &Text)
{
    // Select all and Delete empty the edit before anything is typed, so an empty Text leaves it
    // empty; the cases that type nothing rely on this.
    QTest::keyClick(&Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Edit, Qt::Key_Delete);
    QTest::keyClicks(&Edit, Text);
}

// Whatever is not pure green counts as "red", so an expected "red" proves only that the dot is not
// green.
QString Colour(const TPatientIDShape &Shape) { return Shape.GetColor() == QColor(Qt::green) ? "green" : "red"; }

class PatientDialogReasonsTest : public PatientDialogsTest
{
protected:
    // The patient of the folder, active; on Bed when one is given.
    TStaticPatient *ActivePatient(const QString &Folder, const QString &Bed)
    {
        // The folder has to exist before the activation, because the fixture's key store makes
        // keys for existing folders only.
        MakeFolder(Folder);
        Manager.PatientActivation(Base + Folder + "/", true, -1);
        TStaticPatient *key = Keys.GetPatientFromDataLocation(Base + Folder + "/");
        // Without a key there is no patient code to place on a bed, and the caller gets null.
        if (key && !Bed.isEmpty()) {
            EXPECT_TRUE(Manager.SetLocationForPatient(key->GetPatientCode(), Bed));
        }
        return key;
    }
};

} // namespace

TEST_F(PatientDialogReasonsTest, NewPatientsDotAndOKSayWhy)
{
    // This is the folder of ID 1234567890: eight digits, ".$", then the last two. It makes that ID
    // a taken one in the cases below.
    MakeFolder("12345678.$90");
    // The date part of 1234567890 (month 34) names no day either, yet the tip expected is Taken:
    // an existing folder is reported ahead of a bad date. With a manager the dot stays red while
    // OK is enabled, so the colour of the dot alone does not decide about OK.
    const struct
    {
        const char *Typed;
        bool WithManager;
        QString Dot, DotTip;
        bool OK;
        // Empty in each case where OK is enabled: only a greyed OK has a reason to give.
        QString OKTip;
    } cases[] = {
        {"", true, "red", Empty, false, Empty},
        {"1902301234", false, "red", NoDay("190230"), false, NoDay("190230")},
        {"1913011234", true, "red", NoDay("191301"), false, NoDay("191301")},
        {"1902281234", false, "green", "The ID is free: OK makes the new patient.", true, ""},
        {"1234567890", true, "red", Taken + " OK offers that patient for activation.", true, ""},
        {"1234567890", false, "red", Taken, false, Taken},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << (c.WithManager ? " with manager" : " alone"));
        TfrmNewPatient dialog;
        dialog.SetCompatibility(compQYV600);
        dialog.SetBasePath(Base);
        // With a manager OK can offer the existing patient for activation; with null the same ID
        // greys OK.
        dialog.SetPatientManager(c.WithManager ? &Manager : nullptr);
        dialog.show();
        TypeOver(*dialog.GetmeditPatientID(), c.Typed);
        EXPECT_EQ(Colour(*dialog.GetshapePatientID()), c.Dot);
        EXPECT_EQ(ShownToolTip(*dialog.GetshapePatientID()), c.DotTip);
        EXPECT_EQ(dialog.GetbtnOK()->isEnabled(), c.OK);
        EXPECT_EQ(ShownToolTip(*dialog.GetbtnOK()), c.OKTip);
    }
}

TEST_F(PatientDialogReasonsTest, NewPatientsGreyedOKNamesANameThatDoesNotFit)
{
    TfrmNewPatient dialog;
    dialog.SetBasePath(Base);
    dialog.show();
    // This ID is free and its date exists, so the last name alone can grey OK here.
    TypeOver(*dialog.GetmeditPatientID(), "1902281234");
    // One character more than the 20 that the patient file can store.
    TypeOver(*dialog.GeteditLastName(), QString(21, 'A'));
    EXPECT_FALSE(dialog.GetbtnOK()->isEnabled());
    // Checked before the comparison below, which two empty texts would also pass.
    EXPECT_FALSE(dialog.GetlblNameProblem()->text().isEmpty());
    EXPECT_EQ(ShownToolTip(*dialog.GetbtnOK()), dialog.GetlblNameProblem()->text());
}

TEST_F(PatientDialogReasonsTest, ChangePatientInformationChecksTheDatePartAsNewPatientDoes)
{
    // Makes 2202022233 a taken ID.
    MakeFolder("22020222.$33");
    // A two-digit year may lie in either century, and a day that exists in one of them is enough:
    // 000229 passes because 2000 was a leap year, although 1900 was not. A date part with letters,
    // as in AB99991234, is not held against the ID.
    const struct
    {
        const char *Typed;
        // Decides whether an existing folder matters: 2202022233 is red when this is set and green
        // when it is not.
        bool MustBeFree;
        QString Dot, DotTip;
        // False only where the digits name no day. An empty or a taken ID turns the dot red but
        // leaves OK enabled.
        bool OK;
    } cases[] = {
        {"1902301234", true, "red", NoDay("190230"), false},  // 30 February
        {"1902291234", false, "red", NoDay("190229"), false}, // neither 1919 nor 2019 is a leap year
        {"1904311234", false, "red", NoDay("190431"), false},
        {"1913011234", false, "red", NoDay("191301"), false},
        {"0002291234", true, "green", "The ID can be used.", true},
        // The patient's own ID stays usable, whatever its date part.
        {"1234567890", true, "green", "The patient's own ID.", true},
        // A taken ID is said but, as ever, does not stop OK.
        {"2202022233", true, "red", Taken, true},
        {"2202022233", false, "green", "The ID can be used.", true},
        {"AB99991234", true, "green", "The ID can be used.", true},
        {"", true, "red", Empty, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << (c.MustBeFree ? " must be free" : ""));
        TfrmDepersonalize dialog;
        dialog.SetBasePath(Base);
        dialog.SetIDMustBeFreeFolder(c.MustBeFree);
        // The old ID has a dash and the typed one has not; 1234567890 must still be recognised as
        // the patient's own.
        dialog.SetOldPatientID("123456-7890");
        dialog.SetOldLastName("Smith");
        dialog.SetOldFirstName("Anna");
        dialog.show();
        TypeOver(*dialog.GetmeditPatientID(), c.Typed);
        EXPECT_EQ(Colour(*dialog.GetshapePatientID()), c.Dot);
        EXPECT_EQ(ShownToolTip(*dialog.GetshapePatientID()), c.DotTip);
        EXPECT_EQ(dialog.GetbtnOK()->isEnabled(), c.OK);
        // A greyed OK repeats the tip of the dot, and an enabled one has no tip.
        EXPECT_EQ(ShownToolTip(*dialog.GetbtnOK()), c.OK ? QString() : c.DotTip);
        // The click is sent in the greyed cases too. There the result must stay at its starting
        // value, which is not Accepted.
        QTest::mouseClick(dialog.GetbtnOK(), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.OK) << "a greyed OK takes no click";
    }
}

TEST_F(PatientDialogReasonsTest, LeavingTheLocationDialogWithoutABedSaysWhatFollows)
{
    // The dialog takes this label text word for word into its question and its notice.
    const QString patient = QStringLiteral("123456-7890 Smith, Anna");
    const QString question = patient + QStringLiteral(" gets no bed: no monitor collects data for this patient until "
                                                      "it has a bed. Keep the patient without a bed?");
    const QString noBed = QStringLiteral("There is no free bed for ") + patient +
                          QStringLiteral(": the patient stays without a bed, and no monitor collects data for this "
                                         "patient. Beds are set up in Monitors > Setup.");
    // ByProgram: the program closes its dialogs at a session's end and must not wait for an answer.
    enum TLeave { ByOK, ByEscape, ByProgram };
    // The list starts on its empty entry, so no press of the down key means no bed and one press
    // means "Bed 1". An Answer of mrNone stands for a case in which no question may come. After
    // Escape the box still shows "Bed 1", even when the person agrees to leave without a bed, so
    // its text does not tell how the dialog was left.
    const struct
    {
        QStringList Beds;
        int Downs; // presses of the down key in the list
        TLeave Leave;
        TModalResult Answer;
        bool Closed;
        QString Chosen;
        QStringList Said;
    } cases[] = {
        {{"", "Bed 1"}, 1, ByOK, mrNone, true, "Bed 1", {}},
        {{"", "Bed 1"}, 0, ByOK, mrNo, false, "", {question}},
        {{"", "Bed 1"}, 0, ByOK, mrYes, true, "", {question}},
        {{"", "Bed 1"}, 1, ByEscape, mrNo, false, "Bed 1", {question}},
        {{"", "Bed 1"}, 1, ByEscape, mrYes, true, "Bed 1", {question}},
        {{""}, 0, ByOK, mrNone, true, "", {noBed}},
        {{"", "Bed 1"}, 1, ByProgram, mrNone, true, "Bed 1", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Beds.join(',').toStdString() << " down " << c.Downs << " leave "
                                        << int(c.Leave));
        // The recorder outlives the dialogs, so texts of the case before would otherwise be
        // counted again.
        UI->Entries.clear();
        if (c.Answer != mrNone)
            UI->QueueAnswer(c.Answer);
        TfrmPatientLocation dialog;
        dialog.GetlblPatient()->setText(patient);
        // The first entry added to an empty combo box becomes the current one, which puts every
        // case on "" to begin with.
        dialog.GetcboxLocation()->addItems(c.Beds);
        dialog.show();
        for (int i = 0; i < c.Downs; ++i)
            QTest::keyClick(dialog.GetcboxLocation(), Qt::Key_Down);
        // QDialog turns Escape into reject(), yet only the key may bring up the question; a direct
        // reject() has to close the dialog silently.
        if (c.Leave == ByOK)
            QTest::mouseClick(dialog.GetbtnOK(), Qt::LeftButton);
        else if (c.Leave == ByEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.reject();
        // Answering No keeps the dialog open with its choice unchanged.
        EXPECT_EQ(!dialog.isVisible(), c.Closed);
        EXPECT_EQ(dialog.GetcboxLocation()->currentText(), c.Chosen);
        EXPECT_EQ(UI->Texts(), c.Said);
    }
}

TEST_F(PatientDialogReasonsTest, ActivatingAnActivePatientWithoutABedOffersABedNotAlreadyActivated)
{
    const QString already = QStringLiteral("The patient with ID 123456-7890 has already been activated.");
    // OK is accepted only when the active patient has no bed and a free one exists. In the last
    // case the ward has "Bed 1" but the other patient holds it, so the outcome is the same as with
    // no beds at all.
    const struct
    {
        const char *Name;
        QString Bed;      // the patient's bed
        QStringList Beds; // the ward's beds
        QString OtherOn;  // a bed another active patient holds
        bool Accepted;
    } cases[] = {
        {"no bed, a free one", "", {"Bed 1"}, "", true},
        {"on a bed", "Bed 1", {"Bed 1"}, "", false},
        {"no bed, none set up", "", {}, "", false},
        {"no bed, the only one taken", "", {"Bed 1"}, "Bed 1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        // The manager is shared by all cases, so the beds of the case before are removed first.
        Manager.PatientLocationsClear();
        for (const QString &bed : c.Beds)
            Manager.SetPatientLocations(-1, bed);
        if (!c.OtherOn.isEmpty())
            ActivePatient("22020222.$33", c.OtherOn);
        // Runs after the beds are set up and after the other patient has taken one, so that the
        // ward is complete when the dialog asks about it.
        ActivePatient("12345678.$90", c.Bed);

        TfrmNewPatient dialog;
        dialog.SetCompatibility(compQYV600);
        dialog.SetBasePath(Base);
        dialog.SetPatientManager(&Manager);
        dialog.show();
        TypeOver(*dialog.GetmeditPatientID(), "1234567890");
        QTest::mouseClick(dialog.GetbtnOK(), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.Accepted);
        EXPECT_EQ(UI->Texts(), c.Accepted ? QStringList() : QStringList{already});
        // Both patients are deactivated so that the next case starts with nobody active and no bed
        // held. The second folder is made only in the last case; before that the call names a
        // folder that does not exist.
        for (const char *folder : {"12345678.$90", "22020222.$33"})
            Manager.PatientActivation(Base + folder + "/", false, 0);
    }
}
