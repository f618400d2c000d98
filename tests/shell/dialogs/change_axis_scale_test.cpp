/*
 * Checks the dialog that edits the limits of a vertical axis. A test prepares a TAxis, hands its
 * address to ModifyingAxis and then shows the dialog, which fills its editors from the axis;
 * btnOKClick() reads them back into it. Input that is no number leaves one message in UI->Entries,
 * the dialog open and the axis untouched. An axis the dialog cannot edit, or none, makes it close
 * as Rejected on showing.
 */
#include "core/axis/axis.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "shell/dialogs/change_axis_scale.h"
#include "support/core/pinned_settings.h"
#include "support/shell/dialog_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using enum TAxisAutomaticScaleTypes;

// A vertical axis of the given format from 2 to 40, both limits fixed.
class YAxisDialogTest : public DialogTest
{
protected:
    // Call it before Show(), which fills the editors from the axis. The empty set clears the
    // automatic flags, so a test that wants an automatic limit has to set it afterwards.
    void MakeAxis(TSerieAxisCapabilities Format)
    {
        Axis.SetFormatSettings(PointSettings());
        Axis.SetAxisFormat(Format);
        Axis.SetAutomaticScale({});
        Axis.SetAxisMin(2);
        Axis.SetAxisMax(40);
        Dialog.ModifyingAxis = &Axis;
    }

    // Declared before Dialog and so destroyed after it, which keeps ModifyingAxis valid for the
    // dialog's whole life.
    TAxis Axis{nullptr, {0, 500}, {0, 0}};
    TfrmChangeAxisScale Dialog;
};

} // namespace

TEST_F(YAxisDialogTest, ShowsTheEditorsOfTheAxisFormatFilledFromTheAxis)
{
    MakeAxis(sacValue);
    Axis.SetPercent(112.345678);
    // Makes the maximum automatic again after MakeAxis fixed it; the percent field is enabled in
    // that state.
    Axis.SetAutomaticScale({AutomaticMax});
    Show(Dialog);
    ASSERT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Y-Axis"));
    EXPECT_TRUE(Dialog.numeditMax->isVisible());
    EXPECT_FALSE(Dialog.seditOrdinalMax->isVisible());
    EXPECT_FALSE(Dialog.relTimeEditMax->isVisible());
    EXPECT_TRUE(Dialog.cboxLogaritmicScale->isVisible()) << "a value axis may be logarithmic";
    EXPECT_EQ(Dialog.numeditMax->text(), QStringLiteral("40"));
    EXPECT_EQ(Dialog.numeditMin->text(), QStringLiteral("2"));
    EXPECT_EQ(Dialog.editAxisMaxPercent->text(), QStringLiteral("112.35")) << "5 significant digits";
    EXPECT_TRUE(Dialog.rbtnMaxAutomatic->isChecked());
    EXPECT_TRUE(Dialog.editAxisMaxPercent->isEnabled());
    EXPECT_TRUE(Dialog.rbtnMinSet->isChecked());
    EXPECT_FALSE(Dialog.cboxLogaritmicScale->isChecked());

    // The percent belongs to an automatic maximum, so fixing the maximum also disables its field.
    Dialog.numeditMax->setText(QStringLiteral("45"));
    EXPECT_TRUE(Dialog.rbtnMaxSet->isChecked()) << "typing into a limit fixes it";
    EXPECT_FALSE(Dialog.editAxisMaxPercent->isEnabled());
}

TEST_F(YAxisDialogTest, OrdinalAndElapsedTimeAxesShowTheirOwnEditors)
{
    MakeAxis(sacOrdinal);
    // The axis holds 2.5, but the ordinal editor takes whole numbers. 2.5 lies midway between 2
    // and 3 and becomes 2; 3.5 would become 4.
    Axis.SetAxisMin(2.5);
    Axis.SetAxisMax(40);
    Show(Dialog);
    EXPECT_TRUE(Dialog.seditOrdinalMin->isVisible());
    EXPECT_FALSE(Dialog.numeditMin->isVisible());
    EXPECT_EQ(Dialog.seditOrdinalMin->GetValue(), 2) << "halves go to the even neighbour";
    EXPECT_FALSE(Dialog.cboxLogaritmicScale->isVisible());

    TAxis elapsed(nullptr, {0, 500}, {0, 0});
    elapsed.SetAxisFormat(sacElapsedTime);
    elapsed.SetIncreasingTimeScaleUnit(itsuMinutes);
    elapsed.SetAutomaticScale({});
    elapsed.SetAxisMin(0);
    // Limits are in days, so 0.5 is 12 hours or 720 minutes. The unit governs how the editor
    // presents the value, and the value read back is still 0.5.
    elapsed.SetAxisMax(0.5);
    TfrmChangeAxisScale second;
    second.ModifyingAxis = &elapsed;
    Show(second);
    EXPECT_TRUE(second.relTimeEditMax->isVisible());
    EXPECT_EQ(second.relTimeEditMax->GetMajorTimeUnit(), itsuMinutes);
    EXPECT_DOUBLE_EQ(second.relTimeEditMax->GetDateTimeValue(), 0.5);
}

TEST_F(YAxisDialogTest, OkGivesTheAxisTheFixedLimitsOrTheAutomaticPercent)
{
    MakeAxis(sacValue);
    Show(Dialog);
    Dialog.numeditMin->setText(QStringLiteral("5"));
    Dialog.numeditMax->setText(QStringLiteral("75.5"));
    Dialog.cboxLogaritmicScale->setChecked(true);
    Dialog.btnOKClick();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Axis.GetAxisMin(), 5);
    EXPECT_DOUBLE_EQ(Axis.GetAxisMax(), 75.5);
    EXPECT_TRUE(Axis.GetAutomaticScale() == TAxisAutomaticScale{});
    EXPECT_TRUE(Axis.GetLogarithmic());

    // Opens on the same axis, which now has the fixed limits 5 and 75.5, so this half proves the
    // way back from fixed to automatic.
    TfrmChangeAxisScale automatic;
    automatic.ModifyingAxis = &Axis;
    Show(automatic);
    automatic.rbtnMaxAutomatic->setChecked(true);
    automatic.rbtnMinAutomatic->setChecked(true);
    automatic.editAxisMaxPercent->setText(QStringLiteral("125"));
    automatic.btnOKClick();
    EXPECT_EQ(automatic.result(), QDialog::Accepted);
    // The inner parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the comma.
    EXPECT_TRUE(Axis.GetAutomaticScale() == (TAxisAutomaticScale{AutomaticMin, AutomaticMax}));
    EXPECT_DOUBLE_EQ(Axis.GetPercent(), 125);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(YAxisDialogTest, TextsThatAreNoNumberKeepTheDialogOpenAndTheAxisAsItWas)
{
    struct Case
    {
        // Enter puts the bad text into a fresh dialog, and Field names the widget that should have
        // the focus after OK was refused. Both take the dialog as a parameter because it is
        // created inside the loop.
        const char *Name;
        std::function<void(TfrmChangeAxisScale &)> Enter;
        const char *Message;
        std::function<QWidget *(TfrmChangeAxisScale &)> Field;
    };
    const Case cases[] = {
        {"percent",
         [](TfrmChangeAxisScale &d) {
             // The percent field is enabled while the maximum is automatic, so the button is
             // ticked before the text is entered.
             d.rbtnMaxAutomatic->setChecked(true);
             d.editAxisMaxPercent->setText(QStringLiteral("abc"));
         },
         "\"% of Max\" is not a valid number.", [](TfrmChangeAxisScale &d) { return d.editAxisMaxPercent; }},
        {"maximum", [](TfrmChangeAxisScale &d) { d.numeditMax->setText(QStringLiteral("-")); },
         "\"Axis Max\" is not a valid number.", [](TfrmChangeAxisScale &d) { return d.numeditMax; }},
        {"minimum", [](TfrmChangeAxisScale &d) { d.numeditMin->clear(); }, "\"Axis Min\" is not a valid number.",
         [](TfrmChangeAxisScale &d) { return d.numeditMin; }},
    };
    MakeAxis(sacValue);
    for (const Case &c : cases) {
        // The recorder is shared by the cases; without clearing it the second case would find two
        // messages.
        UI->Entries.clear();
        TfrmChangeAxisScale dialog;
        dialog.ModifyingAxis = &Axis;
        Show(dialog);
        dialog.activateWindow();
        c.Enter(dialog);
        dialog.btnOKClick();
        EXPECT_TRUE(StaysOpen(dialog)) << c.Name;
        ASSERT_EQ(UI->Entries.size(), 1) << c.Name;
        EXPECT_EQ(UI->Entries[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(dialog.focusWidget(), c.Field(dialog)) << c.Name;
        EXPECT_DOUBLE_EQ(Axis.GetAxisMin(), 2) << c.Name;
        EXPECT_DOUBLE_EQ(Axis.GetAxisMax(), 40) << c.Name;
        // In the percent case the automatic button was ticked, so empty flags here show that a
        // refused OK does not write part of the input.
        EXPECT_TRUE(Axis.GetAutomaticScale() == TAxisAutomaticScale{}) << c.Name;
    }
}

TEST_F(YAxisDialogTest, ADateTimeAxisOrNoAxisClosesAtOnceWithCancel)
{
    MakeAxis(sac1900DateTime);
    // Read back from the axis, so the comparison does not presume that this format keeps 2 and 40
    // exactly.
    const double min = Axis.GetAxisMin();
    const double max = Axis.GetAxisMax();
    Show(Dialog);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Axis.GetAxisMin(), min);
    EXPECT_EQ(Axis.GetAxisMax(), max);

    // ModifyingAxis is left unset here.
    TfrmChangeAxisScale without;
    Show(without);
    EXPECT_FALSE(without.isVisible());
    EXPECT_EQ(without.result(), QDialog::Rejected);
}

TEST_F(YAxisDialogTest, AMaximumBelowTheMinimumLeavesADrawableAxis)
{
    MakeAxis(sacValue);
    Show(Dialog);
    Dialog.numeditMin->setText(QStringLiteral("50"));
    Dialog.numeditMax->setText(QStringLiteral("10"));
    Dialog.btnOKClick();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Axis.GetAxisMin(), 50);
    // The entered limits differ by 10 - 50 = -40. The test asks for the entered minimum and a
    // positive interval, and leaves open which maximum the axis ends with.
    EXPECT_GT(Axis.GetInterval(), 0);
}
