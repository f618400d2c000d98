/*
 * Drives the dialog that changes a patient's ID and names, through its own controls. MakeDialog
 * gives it the old values over the fixture's data folder; the tests then type new ones and read
 * the indicator's colour, the visibility of the choices and the wanted values after OK. The
 * indicator advises only: OK stays enabled on red.
 */
#include "patient_dialogs_fixture.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/dialogs/patient_id_controls.h"
#include "support/qstring_print.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

class DepersonalizeDialogTest : public PatientDialogsTest
{
protected:
    // The old ID is given with a dash and one character too many to show that both are removed.
    // The dialog is shown because isVisible is false for the controls of a window that is not.
    std::unique_ptr<TfrmDepersonalize> MakeDialog(bool mustBeFree)
    {
        auto dialog = std::make_unique<TfrmDepersonalize>();
        dialog->SetBasePath(Base);
        dialog->SetIDMustBeFreeFolder(mustBeFree);
        dialog->SetOldPatientID("123456-7890X");
        dialog->SetOldLastName("Smith");
        dialog->SetOldFirstName("Anna");
        dialog->show();
        return dialog;
    }
};

} // namespace

TEST_F(DepersonalizeDialogTest, TheOldValuesStandInParenthesesAndInTheEdits)
{
    std::unique_ptr<TfrmDepersonalize> dialog = MakeDialog(true);
    EXPECT_EQ(dialog->windowTitle(), "Change Patient Information");
    EXPECT_EQ(dialog->GetOldPatientID(), "1234567890");
    EXPECT_EQ(dialog->GetlblOldPatientID()->text(), "(1234567890)");
    // The ID is held as ten plain characters; the dash after the sixth comes from the edit's mask.
    EXPECT_EQ(dialog->GetmeditPatientID()->displayText(), "123456-7890");
    EXPECT_EQ(dialog->GetlblOldLastName()->text(), "(Smith)");
    EXPECT_EQ(dialog->GeteditLastName()->text(), "Smith");
    EXPECT_EQ(dialog->GetlblOldFirstName()->text(), "(Anna)");
    EXPECT_EQ(dialog->GeteditFirstName()->text(), "Anna");
    EXPECT_FALSE(dialog->GetcboxCopy()->isVisible());
    EXPECT_FALSE(dialog->GetcboxKeepHistory()->isVisible());

    // The setters must also work on a dialog already on screen, so they are called after show.
    dialog->SetNoFirstNames(true);
    EXPECT_FALSE(dialog->GeteditFirstName()->isVisible());
    EXPECT_FALSE(dialog->GetlblOldFirstName()->isVisible());
    dialog->SetEnableCopyAndHistoryChoice(true);
    EXPECT_TRUE(dialog->GetcboxCopy()->isVisible());
    EXPECT_TRUE(dialog->GetcboxKeepHistory()->isVisible());
    // The history is kept unless the user clears the box.
    EXPECT_TRUE(dialog->GetcboxKeepHistory()->isChecked());
}

// An ID longer than eight characters has its folder named by the first eight, then .$ and the
// rest: 2202022233 gives 22020222.$33. A folder bearing the plain ID text counts as taken too, as
// 55555 shows. When the ID need not be free, a taken one is green, but an empty one is red in both
// modes.
TEST_F(DepersonalizeDialogTest, TheIndicatorTellsAFreeIDAndNeverBlocksOK)
{
    MakeFolder("12345678.$90"); // the old ID's folder
    MakeFolder("22020222.$33");
    MakeFolder("55555");
    const struct
    {
        const char *Typed;
        bool MustBeFree, Free;
    } cases[] = {
        {"1234567890", true, true},  // the old ID, although its folder exists
        {"2202022233", true, false}, // another patient's folder
        {"55555", true, false},      // BasePath + the ID text
        {"7701017", true, true},     {"", true, false}, {"2202022233", false, true}, {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << (c.MustBeFree ? " must be free" : ""));
        // A new dialog for each case, since the must-be-free flag is set in MakeDialog.
        std::unique_ptr<TfrmDepersonalize> dialog = MakeDialog(c.MustBeFree);
        dialog->GetmeditPatientID()->setText(c.Typed);
        EXPECT_EQ(dialog->GetshapePatientID()->GetColor(), c.Free ? QColor(Qt::green) : QColor(Qt::red));
        EXPECT_TRUE(dialog->GetbtnOK()->isEnabled());
    }
}

// In the first case the blank, the star and the slash are dropped from 19 01*01/78, leaving
// 19010178, and the dash after six characters gives 190101-78. ABC is too short for a dash. In the
// last case both boxes are checked but the choice is not enabled, so both results are false.
TEST_F(DepersonalizeDialogTest, OKGivesTheWantedIDNamesAndChoices)
{
    const struct
    {
        const char *Typed;
        bool Choice, Copy, KeepHistory;
        const char *WantedID;
        bool WantedCopy, WantedKeepHistory;
    } cases[] = {
        // Blanks and the characters a folder name cannot hold go; the date part must name a day.
        {"19 01*01/78", true, true, false, "190101-78", true, false},
        {"ABC", true, false, true, "ABC", false, true},
        {"1234567890", false, true, true, "123456-7890", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        std::unique_ptr<TfrmDepersonalize> dialog = MakeDialog(true);
        dialog->SetEnableCopyAndHistoryChoice(c.Choice);
        dialog->GetmeditPatientID()->setText(c.Typed);
        dialog->GeteditLastName()->setText("Doe");
        dialog->GeteditFirstName()->setText("Jane");
        // The boxes are set even where the choice is disabled, to show that their state is then
        // ignored.
        dialog->GetcboxCopy()->setChecked(c.Copy);
        dialog->GetcboxKeepHistory()->setChecked(c.KeepHistory);
        dialog->GetbtnOK()->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetWantedPatientID(), c.WantedID);
        EXPECT_EQ(dialog->GetWantedLastName(), "Doe");
        EXPECT_EQ(dialog->GetWantedFirstName(), "Jane");
        EXPECT_EQ(dialog->GetCreateCopy(), c.WantedCopy);
        EXPECT_EQ(dialog->GetKeepHistory(), c.WantedKeepHistory);
    }
}
