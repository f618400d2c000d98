/*
 * Drives the dialog that creates a patient's folder or activates a patient already there. The
 * tests prepare folders, keys and Reader entries, open a dialog with or without the manager, type
 * an ID or select a row, and press OK. A free ID leads to a new folder with its patient file; a
 * taken one leads to activation, with questions and messages recorded by UI. The list's sort order
 * is shared by the dialogs of a run, so the fixture resets it around each test.
 */
#include "patient_dialogs_fixture.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/dialogs/patient_id_controls.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

namespace {

class NewPatientDialogTest : public PatientDialogsTest
{
protected:
    // The sort state is static and outlives its dialog, so an order chosen by an earlier test
    // would otherwise change the rows seen here.
    void SetUp() override
    {
        PatientDialogsTest::SetUp();
        TfrmNewPatient::SortState() = {};
    }
    // Resets the order once more, so that tests outside this fixture do not inherit it either.
    void TearDown() override
    {
        TfrmNewPatient::SortState() = {};
        PatientDialogsTest::TearDown();
    }

    // A shown dialog over Base, with or without the manager.
    std::unique_ptr<TfrmNewPatient> MakeDialog(bool withManager)
    {
        auto dialog = std::make_unique<TfrmNewPatient>();
        dialog->SetCompatibility(compQYV600);
        dialog->SetBasePath(Base);
        dialog->SetPatientManager(withManager ? &Manager : nullptr);
        dialog->show();
        return dialog;
    }
    // Gives the texts from top to bottom as shown, so it tells the sort order. Each row must have
    // an item in the column, since the item is used without a test for null.
    static QStringList Column(const TfrmNewPatient &dialog, int column)
    {
        QStringList texts;
        const QTableWidget *list = dialog.GetlviewPatients();
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->item(row, column)->text();
        return texts;
    }
    // The patient's folder 12345678.$90 exists, with a key.
    void MakeRegisteredPatient(bool active)
    {
        // The name belongs to ID 1234567890: the first eight characters, then .$ and the last two.
        MakeFolder("12345678.$90");
        TStaticPatient *key = Keys.GetPatientFromDataLocation(Base + "12345678.$90/");
        // On failure this leaves only the helper; the calling test goes on.
        ASSERT_NE(key, nullptr);
        // In these tests -1 marks an active patient and 0 an inactive one.
        key->SetPatientRegistrationNo(active ? -1 : 0);
    }
};

} // namespace

// Ready means that a new folder can be made for the ID, and the indicator follows it. OK is
// enabled when the ID is ready, or when it is taken and a manager is there to activate its
// patient. An empty ID or an impossible date disables OK in either case.
TEST_F(NewPatientDialogTest, TheIndicatorAndOKFollowEveryChangeOfTheID)
{
    MakeFolder("12345678.$90"); // the folder of 1234567890
    MakeFolder("ABCDEFGHIJ");   // the ID text itself, not the folder its ID would give
    // The first six characters are the date. 191301 has month 13, 190012 month 0 and 191232 day
    // 32, so they fail. 010229 fails because 2001 has no 29 February, while 000229 passes, so year
    // 00 counts as a leap year. April ends at 30, which separates 190430 from 190431. 19AB99 is
    // not a number and is not checked as a date.
    const struct
    {
        const char *Typed;
        bool WithManager, Ready, OKEnabled;
    } cases[] = {
        {"", false, false, false},
        {"", true, false, false},
        {"1912127", false, true, true},
        {"1912127", true, true, true},
        {"1234567890", false, false, false},
        {"1234567890", true, false, true},
        {"ABCDEFGHIJ", false, false, false},
        {"ABCDEFGHIJ", true, false, true},
        // The date part YYMMDD: a month of 1 to 12 and a day that month has.
        {"1913011234", true, false, false},
        {"1900121234", true, false, false},
        {"1912321234", true, false, false},
        {"0102291234", true, false, false},
        {"0002291234", true, true, true},
        {"1904301234", false, true, true},
        {"1904311234", false, false, false},
        {"19AB991234", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << (c.WithManager ? " with manager" : " alone"));
        std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(c.WithManager);
        // The edit starts empty, so setting an empty text at once would change nothing and signal
        // nothing. Going through 9 makes each case a real change.
        dialog->GetmeditPatientID()->setText("9");
        dialog->GetmeditPatientID()->setText(c.Typed);
        EXPECT_EQ(dialog->GetReadyToCreate(), c.Ready);
        EXPECT_EQ(dialog->GetshapePatientID()->GetColor(), c.Ready ? QColor(Qt::green) : QColor(Qt::red));
        EXPECT_EQ(dialog->GetbtnOK()->isEnabled(), c.OKEnabled);
    }
}

TEST_F(NewPatientDialogTest, ANewDialogStartsRedOnTheCreatePageAndHidesActivateWithoutManager)
{
    // This dialog is neither shown nor configured, so the checks see the state its constructor
    // leaves.
    const TfrmNewPatient fresh;
    EXPECT_EQ(fresh.windowTitle(), "New Patient");
    EXPECT_EQ(fresh.GetshapePatientID()->GetColor(), QColor(Qt::red));
    EXPECT_EQ(fresh.GetmeditPatientID()->text(), "-") << "the mask's fixed dash";
    // The raw text holds the dash even when nothing is typed; PatientIDEditText removes it, so
    // emptiness has to be tested through that function.
    EXPECT_EQ(PatientIDEditText(fresh.GetmeditPatientID()), "");
    // In a dialog not shown, isVisible would be false in any case; isVisibleTo tells whether the
    // label would appear with it.
    EXPECT_FALSE(fresh.GetlblNameProblem()->isVisibleTo(&fresh)) << "empty names can be stored";

    for (const bool withManager : {false, true}) {
        std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(withManager);
        QTabWidget *pages = dialog->GetPageControl();
        EXPECT_EQ(pages->currentWidget(), dialog->GettabCreate());
        // Activating needs the manager, so the page for it is hidden without one.
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(dialog->GettabActivate())), withManager);
    }
}

// The ID 1912121290 gives the folder 19121212.$90. No message may appear on this path.
TEST_F(NewPatientDialogTest, OKWithAFreeIDMakesTheFolderAndItsPatientFile)
{
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
    dialog->GetmeditPatientID()->setText("1912121290");
    dialog->GeteditLastName()->setText("Smith");
    dialog->GeteditFirstName()->setText("Anna");
    dialog->GetbtnOK()->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetNewFolder(), Base + "19121212.$90");
    const QByteArray file = ReadFileBytes(Base + "19121212.$90/Patient");
    // The size is asserted before the parts are read, so a short file stops the test here.
    ASSERT_EQ(file.size(), 271);
    // The texts are stored with a closing zero, at offsets 2, 23 and 44. The explicit lengths
    // count that zero: Smith takes 6 bytes and the ID, stored with its dash, takes 12.
    EXPECT_EQ(file.mid(2, 6), QByteArray("Smith\0", 6));
    EXPECT_EQ(file.mid(23, 5), QByteArray("Anna\0", 5));
    EXPECT_EQ(file.mid(44, 12), QByteArray("191212-1290\0", 12));
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// What OK does with a taken ID depends on the patient's state and the page. An active patient
// gives a message and the dialog stays; an inactive one is accepted at once on the activate page,
// while the create page asks first. No and Cancel both reject.
TEST_F(NewPatientDialogTest, OKWithATakenIDOffersTheRegisteredPatient)
{
    const QString asked = "A patient with ID 123456-7890 is already registered. Would you like to activate this "
                          "patient?";
    const struct
    {
        const char *Name;
        bool Active, OnActivatePage;
        TModalResult Answer;
        int Result; // an open dialog's is 0, as Rejected's
        QStringList Texts;
    } cases[] = {
        {"active: stays open", true, false, mrNone, 0, {"The patient with ID 123456-7890 has already been activated."}},
        {"inactive, activate page", false, true, mrNone, QDialog::Accepted, {}},
        {"inactive, yes", false, false, mrYes, QDialog::Accepted, {asked}},
        {"inactive, no", false, false, mrNo, QDialog::Rejected, {asked}},
        {"inactive, cancel", false, false, mrCancel, QDialog::Rejected, {asked}},
    };
    // The patient is made once; each case then switches the state of the same key.
    MakeRegisteredPatient(false);
    TStaticPatient *key = Keys.GetPatientFromDataLocation(Base + "12345678.$90/");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorded messages last across cases, so they are cleared to compare those of one
        // case alone.
        UI->Entries.clear();
        key->SetPatientRegistrationNo(c.Active ? -1 : 0);
        // mrNone stands for a case without a question. An answer queued there would stay unused
        // and be taken by a later case.
        if (c.Answer != mrNone)
            UI->QueueAnswer(c.Answer);
        std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
        if (c.OnActivatePage)
            dialog->GetPageControl()->setCurrentWidget(dialog->GettabActivate());
        dialog->GetmeditPatientID()->setText("1234567890");
        dialog->GetbtnOK()->click();
        EXPECT_EQ(dialog->result(), c.Result);
        EXPECT_EQ(dialog->isVisible(), c.Active) << "only an active patient keeps the dialog open";
        EXPECT_EQ(UI->Texts(), c.Texts);
        // The folder is set in each of these cases, even after No or Cancel, so the result and not
        // the folder tells whether to go on.
        EXPECT_EQ(dialog->GetNewFolder(), Base + "12345678.$90");
        if (!c.Texts.isEmpty()) {
            EXPECT_EQ(UI->Entries.front().Buttons, c.Active ? TMsgDlgButtons(0) : Buttons({mbYes, mbNo, mbCancel}));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Base + "12345678.$90/Patient")) << "an existing patient is never rewritten";
}

// MakeFolder alone gives no key, so the folder makes the ID taken but there is no patient to
// activate. The user is told why, and the dialog ends as cancelled.
TEST_F(NewPatientDialogTest, OKWithATakenIDWithoutAKeyClosesWithCancel)
{
    MakeFolder("X2345678.$90");
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
    dialog->GetmeditPatientID()->setText("X234567890");
    dialog->GetbtnOK()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(UI->Texts(), QStringList{"The patient with ID X23456-7890 cannot be activated: its folder " + Base +
                                       "X2345678.$90 holds no patient of the analyzer."});
}

// A patient whose folder was made under the other compatibility is found there: it is activated
// in its real folder, and no second folder is made for its ID.
TEST_F(NewPatientDialogTest, AnIDWhoseFolderWasMadeUnderTheOtherCompatibilityIsThatPatient)
{
    // Each mode is paired with the folder name of the other one. Under compQYV600 the ID
    // 1912121290 would give 19121212.$90, so the folder with the plain ID must be found by looking
    // for both forms.
    const struct
    {
        TCompatibility Mode;
        const char *Folder;
    } cases[] = {{compQYV600, "1912121290"}, {compPLEXA, "19121212.$90"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Folder);
        MakeFolder(c.Folder);
        TStaticPatient *key = Keys.GetPatientFromDataLocation(Base + c.Folder + "/");
        ASSERT_NE(key, nullptr);
        // An inactive patient on the create page brings the question, which the queued Yes
        // answers.
        key->SetPatientRegistrationNo(0);
        UI->QueueAnswer(mrYes);
        std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
        // Replaces the mode set by MakeDialog, and does so before the ID is typed so that the
        // check runs under it.
        dialog->SetCompatibility(c.Mode);
        dialog->GetmeditPatientID()->setText("1912121290");
        EXPECT_FALSE(dialog->GetReadyToCreate());
        EXPECT_EQ(dialog->GetshapePatientID()->GetColor(), QColor(Qt::red));
        dialog->GetbtnOK()->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetNewFolder(), Base + c.Folder);
        EXPECT_EQ(QDir(Base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << "no second folder";
        // Removed so that the next case counts its own folder only.
        QDir(Base + c.Folder).removeRecursively();
    }
}

// A plain file stands where a parent folder is needed, so making the folder fails whatever rights
// the user has.
TEST_F(NewPatientDialogTest, AFolderThatCannotBeMadeKeepsTheDialogOpenWithTheError)
{
    WriteFileBytes(Dir.path() + "/plain", "a file, not a folder");
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(false);
    dialog->SetBasePath(Dir.path() + "/plain/DATA/");
    dialog->GetmeditPatientID()->setText("1912127");
    // The ID itself is valid and its folder does not exist, so the dialog is ready; the failure
    // shows only when OK tries to make the folder.
    ASSERT_TRUE(dialog->GetReadyToCreate());
    dialog->GetbtnOK()->click();

    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // A folder that was not made must not be reported, so the name stays empty.
    EXPECT_EQ(dialog->GetNewFolder(), "");
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, "Exception: Could not create directory " + Dir.path() + "/plain/DATA/1912127.$");
    EXPECT_EQ(UI->Entries[0].Type, mtError);
}

// A click on the column already sorted reverses it, while a click on another column starts
// ascending. The order is kept for the next dialog.
TEST_F(NewPatientDialogTest, TheExistingPatientsAreListedInTheSharedOrder)
{
    for (const char *name : {"P1", "P2", "P3"})
        MakeFolder(name);
    // Each entry ties a folder to the ID, last name and first name read from it. The names mix
    // upper and lower case, and the ID order differs from the folder order, so neither sort can
    // pass by chance.
    Reader->Patients = {{"P1", {"222222-0001", "berg", "Cid"}},
                        {"P2", {"111111-0002", "Alm", "bo"}},
                        {"P3", {"333333-0003", "Cox", "Ann"}}};
    {
        // The inner block destroys this dialog before the second is made, so the order can survive
        // only in the shared state.
        std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
        EXPECT_EQ(Column(*dialog, 0), (QStringList{"111111-0002", "222222-0001", "333333-0003"}));
        const QHeaderView *header = dialog->GetlviewPatients()->horizontalHeader();
        EXPECT_EQ(header->sortIndicatorSection(), 0);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

        dialog->lviewPatientsColumnClick(0);
        EXPECT_EQ(Column(*dialog, 0), (QStringList{"333333-0003", "222222-0001", "111111-0002"}));
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        dialog->lviewPatientsColumnClick(1);
        // Comparing character codes would put berg after Cox, since small letters follow capitals
        // there.
        EXPECT_EQ(Column(*dialog, 1), (QStringList{"Alm", "berg", "Cox"})) << "without regard to case";
        EXPECT_EQ(header->sortIndicatorSection(), 1);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The first click sorts the first names ascending and the second reverses them, leaving
        // column 2 with direction -1 for the next dialog.
        dialog->lviewPatientsColumnClick(2);
        dialog->lviewPatientsColumnClick(2);
    }
    // A second dialog of the run keeps the order: first names, descending.
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
    EXPECT_EQ(Column(*dialog, 2), (QStringList{"Cid", "bo", "Ann"}));
    EXPECT_EQ(TfrmNewPatient::SortState().Column, 2);
    EXPECT_EQ(TfrmNewPatient::SortState().Direction, -1);
    EXPECT_EQ(dialog->GetlviewPatients()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Selecting a row has the same effect as typing its ID: the check runs, finds the folder taken and
// turns the indicator red.
TEST_F(NewPatientDialogTest, SelectingAPatientFillsTheEditsAndChecksItsID)
{
    MakeRegisteredPatient(false);
    Reader->Patients = {{"12345678.$90", {"123456-7890", "Smith", "Anna"}}};
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
    ASSERT_EQ(dialog->GetlviewPatients()->rowCount(), 1);
    dialog->GetlviewPatients()->selectRow(0);

    EXPECT_EQ(dialog->GeteditLastName()->text(), "Smith");
    EXPECT_EQ(dialog->GeteditFirstName()->text(), "Anna");
    // The stored ID has a dash, but the edit's mask supplies its own, so the plain ten characters
    // come back.
    EXPECT_EQ(PatientIDEditText(dialog->GetmeditPatientID()), "1234567890");
    EXPECT_FALSE(dialog->GetReadyToCreate());
    EXPECT_EQ(dialog->GetshapePatientID()->GetColor(), QColor(Qt::red));

    // On the activate page OK takes the inactive patient without asking, so no answer is queued.
    dialog->GetPageControl()->setCurrentWidget(dialog->GettabActivate());
    dialog->GetbtnOK()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Goes through the header's own signal and so checks that it is connected to the sorting, which
// the direct calls in the other test would not show.
TEST_F(NewPatientDialogTest, ClickingTheHeaderSortsTheList)
{
    for (const char *name : {"P1", "P2"})
        MakeFolder(name);
    std::unique_ptr<TfrmNewPatient> dialog = MakeDialog(true);
    QHeaderView *header = dialog->GetlviewPatients()->horizontalHeader();
    // A new dialog is already sorted ascending by column 0, so this first click reverses it.
    // Reader has no entries here, and the folder names stand in the ID column.
    emit header->sectionClicked(0);
    EXPECT_EQ(Column(*dialog, 0), (QStringList{"P2", "P1"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}
