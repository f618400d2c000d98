/*
 * Checks the dialog that edits the start and interval of an X axis, and the list of quick
 * intervals it offers. The fixture takes the axis from a real plot, and Open() hands both to the
 * dialog before showing it. The dialog fills its editors from the axis, keeps changes to itself
 * and writes them on btnOKClick(). Times and intervals are counted in days, while ordinal and
 * value axes use plain numbers. The fixture also counts the plot's re-arrangements, which a
 * changed date scale causes and a changed time unit does not.
 */
#include "core/axis/axis.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/date_time_format.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/change_x_axis_scale.h"
#include "shell/dialogs/quick_interval_list.h"
#include "support/core/pinned_settings.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace {

using enum TAxisAutomaticScaleTypes;

constexpr double OneHour = 1.0 / 24;
// The date counts whole days and the time adds a fraction: 10:30 is 10.5 / 24 = 0.4375.
const double Start = EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0, 0);

// A plot with one series whose X axis the dialog changes; counts the plot's re-arrangements.
class TimeAxisDialogTest : public DialogTest
{
protected:
    TimeAxisDialogTest()
    {
        // Comes first, because the X axis fetched next belongs to the attached serie.
        Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("a"), 1, 5));
        Axis = Plot.GetXAxis().Get(0);
        Axis->SetFormatSettings(PointSettings());
        Plot.OnArrangeAllAxis = [this](TObject *) { ++Arrangements; };
    }

    // Axis and plot are set before Show(), which fills the dialog from them.
    void Open(TfrmChangeXAxisScale &Dialog)
    {
        Dialog.ModifyingAxis = Axis;
        Dialog.OwnerPlot = &Plot;
        Show(Dialog);
        // Reset after showing, so that the count holds just what the test itself causes.
        Arrangements = 0;
    }

    TQyvObjectPlot Plot;
    // Points into Plot and is valid as long as the plot keeps this axis.
    TAxis *Axis;
    int Arrangements = 0;
};

} // namespace

TEST(QuickIntervalList, ReadsEachEntryFromItsDigitsAndUnit)
{
    // The digits are joined wherever they stand and then scaled by the unit. "15 min" is 15 / 1440
    // of a day, and "1 h 30" gives 130 hours, not 90 minutes. "1 week" has a unit the reader does
    // not know and yields 0.
    const std::pair<const char *, double> cases[] = {
        {"15 min", 15.0 / 1440}, {"30 min", 30.0 / 1440}, {"6 h", 0.25}, {"24 h", 1}, {"72 h", 3}, {"2 day", 2},
        {"1 week", 0},           {"1 h 30", 130.0 / 24}};
    for (const auto &[text, days] : cases)
        EXPECT_DOUBLE_EQ(QuickIntervalDays(QString::fromUtf8(text)), days) << text;

    const QStringList entries = QuickIntervalTexts();
    EXPECT_EQ(entries.size(), 10);
    // The lookup tolerates tiny differences: one day plus half a millisecond (0.5 / 86400000)
    // still finds "24 h". 1.5 / 24, which is 90 minutes, matches no entry and gives a negative
    // index, turned into an empty text below.
    const std::pair<double, const char *> shown[] = {
        {1, "24 h"}, {0.25, "6 h"}, {15.0 / 1440, "15 min"}, {1 + 0.5 / 86400000, "24 h"}, {1.5 / 24, ""}, {3, "72 h"}};
    for (const auto &[days, text] : shown) {
        const int index = QuickIntervalIndexOf(entries, days);
        EXPECT_EQ(index < 0 ? QString() : entries[index], QString::fromUtf8(text)) << days;
    }
}

TEST_F(TimeAxisDialogTest, TheQuickListFollowsTheIntervalAndSetsIt)
{
    Axis->SetAutomaticScale({AutomaticInterval, TimeAutomaticMinLast});
    Axis->SetInterval(1);
    TfrmChangeXAxisScale dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.cboxFastInterval->isVisible());
    EXPECT_EQ(dialog.cboxFastInterval->currentText(), QStringLiteral("24 h"));
    EXPECT_TRUE(dialog.rbtnIntervalAutomatic->isChecked()) << "filling the dialog ticks nothing";

    const std::pair<const char *, double> chosen[] = {{"6 h", 0.25}, {"15 min", 15.0 / 1440}};
    for (const auto &[text, days] : chosen) {
        // Ticked again for each entry; otherwise the second choice would find the set button
        // already ticked by the first and prove nothing.
        dialog.rbtnIntervalAutomatic->setChecked(true);
        // findText() selects nothing, so the text checked at the end of the loop was put there by
        // the dialog following its interval editor.
        dialog.cboxFastIntervalChoose(dialog.cboxFastInterval->findText(QString::fromUtf8(text)));
        EXPECT_DOUBLE_EQ(dialog.relTimeEditInterval->GetDateTimeValue(), days) << text;
        EXPECT_TRUE(dialog.rbtnIntervalSet->isChecked()) << text;
        EXPECT_EQ(dialog.cboxFastInterval->currentText(), QString::fromUtf8(text));
    }
    // 1.5 / 24 = 0.0625 days; index -1 means that the combo box has no selection.
    dialog.relTimeEditInterval->SetDateTimeValue(1.5 * OneHour);
    EXPECT_EQ(dialog.cboxFastInterval->currentIndex(), -1) << "90 minutes is no entry";
}

TEST_F(TimeAxisDialogTest, OkTakesAFixedStartAndTheAbsoluteIntervalOnEveryFormat)
{
    struct Case
    {
        TSerieAxisCapabilities Format;
        // Inside the struct this name hides the constant Start; the table below still means the
        // constant.
        double Start;
        double Interval; // as entered
        double End;
    };
    // The intervals are entered as negative numbers, and the end is the start plus their absolute
    // value: the ordinal case 3 with -2 ends at 3 + 2 = 5, not at 1. The elapsed-time case also
    // shows that a start below zero is accepted.
    const Case cases[] = {{sac1900DateTime, Start, -2 * OneHour, Start + 2 * OneHour},
                          {sacElapsedTime, -0.5, -2 * OneHour, -0.5 + 2 * OneHour},
                          {sacOrdinal, 3, -2, 5},
                          {sacValue, 2.5, -2, 4.5}};
    for (const Case &c : cases) {
        Axis->SetAxisFormat(c.Format);
        // Set anew in each round, since the OK of the round before cleared the flags.
        Axis->SetAutomaticScale({AutomaticInterval, TimeAutomaticMinLast});
        TfrmChangeXAxisScale dialog;
        Open(dialog);
        switch (c.Format) {
        case sac1900DateTime:
            // Written with the same settings the axis was given, so that the dialog can read the
            // text back.
            dialog.editXAxisStart->setText(FormatDateTime(QStringLiteral("ddddd tt"), c.Start, PointSettings()));
            dialog.relTimeEditInterval->SetDateTimeValue(c.Interval);
            break;
        case sacElapsedTime:
            dialog.relTimeEditStart->SetDateTimeValue(c.Start);
            dialog.relTimeEditInterval->SetDateTimeValue(c.Interval);
            break;
        case sacOrdinal:
            dialog.seditOrdinalStart->SetValue(static_cast<int32_t>(c.Start));
            dialog.seditOrdinalInterval->SetValue(static_cast<int32_t>(c.Interval));
            break;
        case sacValue:
            dialog.numeditXValueStart->SetValue(c.Start);
            dialog.numeditXValueInterval->SetValue(c.Interval);
            break;
        }
        // No branch above ticks a button; both must have left their automatic state through the
        // edits alone.
        EXPECT_TRUE(dialog.rbtnAxisStartSet->isChecked()) << int(c.Format) << " typing fixes the start";
        EXPECT_TRUE(dialog.rbtnIntervalSet->isChecked()) << int(c.Format);
        dialog.btnOKClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << int(c.Format);
        // The tolerance of 1e-9 days is below a tenth of a millisecond and absorbs the rounding of
        // the conversions.
        EXPECT_NEAR(Axis->GetAxisMin(), c.Start, 1e-9) << int(c.Format);
        EXPECT_NEAR(Axis->GetAxisMax(), c.End, 1e-9) << int(c.Format);
        EXPECT_TRUE(Axis->GetAutomaticScale() == TAxisAutomaticScale{}) << int(c.Format);
    }
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(TimeAxisDialogTest, BothAutomaticGiveExactlyTheirFlagsAndThePercent)
{
    Axis->SetAutomaticScale({AutomaticInterval, TimeAutomaticMinFirst});
    TfrmChangeXAxisScale dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.rbtnAxisStartSet->isChecked()) << "only the last-value start counts as automatic";
    dialog.rbtnAxisStartAutomatic->setChecked(true);
    dialog.editAxisIntervalPercent->setText(QStringLiteral("130"));
    EXPECT_TRUE(dialog.rbtnIntervalAutomatic->isChecked());
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Compared as a whole set, which also proves that TimeAutomaticMinFirst is gone.
    EXPECT_TRUE(Axis->GetAutomaticScale() == (TAxisAutomaticScale{TimeAutomaticMinLast, AutomaticInterval}));
    EXPECT_DOUBLE_EQ(Axis->GetPercent(), 130);
    // 1 day * 130 / 100 = 1.3.
    EXPECT_NEAR(Axis->GetInterval(), 1.3, 1e-9) << "the span of the day with 130 %";
}

TEST_F(TimeAxisDialogTest, AnElapsedTimeAxisTakesTheChosenUnit)
{
    Axis->SetAxisFormat(sacElapsedTime);
    Axis->SetIncreasingTimeScaleUnit(itsuHours);
    TfrmChangeXAxisScale dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.rbtnHours->isChecked());
    EXPECT_TRUE(dialog.relTimeEditStart->isVisible());
    EXPECT_FALSE(dialog.cboxShowDate->isVisible()) << "dates show on date-time axes only";
    EXPECT_TRUE(dialog.panelSettings->isVisible());
    // Remembered before the click. The new unit also reaches the start editor, where an edit would
    // tick the set button, so the change must not pass for typing.
    const bool startWasFixed = dialog.rbtnAxisStartSet->isChecked();
    dialog.rbtnMinutes->click();
    // The chosen unit waits in the dialog; the axis is compared after OK.
    EXPECT_EQ(dialog.WantedIncreasingTimeScaleUnit, itsuMinutes);
    EXPECT_EQ(dialog.relTimeEditStart->GetMajorTimeUnit(), itsuMinutes);
    EXPECT_EQ(dialog.relTimeEditInterval->GetMajorTimeUnit(), itsuMinutes);
    EXPECT_EQ(dialog.rbtnAxisStartSet->isChecked(), startWasFixed) << "a unit change ticks no radio button";
    dialog.btnOKClick();
    EXPECT_EQ(Axis->GetIncreasingTimeScaleUnit(), itsuMinutes);
    EXPECT_EQ(Arrangements, 0);
}

TEST_F(TimeAxisDialogTest, ShowDateChangesTheDateScaleAndReArrangesThePlotOnce)
{
    Axis->SetAxisFormat(sac1900DateTime);
    // The rest makes sense only if dates are shown at first, hence a fatal check.
    ASSERT_EQ(Axis->GetAxisDateScaleType(), adstDay);
    TfrmChangeXAxisScale dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.cboxShowDate->isChecked());
    EXPECT_TRUE(dialog.editXAxisStart->isVisible());
    EXPECT_FALSE(dialog.rbtnDays->isVisible());
    dialog.cboxShowDate->setChecked(false);
    dialog.btnOKClick();
    EXPECT_EQ(Axis->GetAxisDateScaleType(), adstNone);
    EXPECT_EQ(Arrangements, 1);

    // The second dialog opens on an axis already without dates, so OK finds no difference to
    // apply.
    TfrmChangeXAxisScale again;
    Open(again);
    again.btnOKClick();
    EXPECT_EQ(Arrangements, 0) << "nothing changed, nothing re-arranged";
    EXPECT_EQ(Axis->GetAxisDateScaleType(), adstNone);
}

TEST_F(TimeAxisDialogTest, BadInputKeepsTheDialogOpenAndTheAxisAsItWas)
{
    struct Case
    {
        const char *Name;
        std::function<void(TfrmChangeXAxisScale &)> Enter;
        const char *Message;
    };
    // The percent field applies to an automatic interval, which the flags set below provide. The
    // date is written day first with dots, a form the pinned settings do not accept.
    const Case cases[] = {
        {"percent", [](TfrmChangeXAxisScale &d) { d.editAxisIntervalPercent->setText(QStringLiteral("abc")); },
         "\"% of Series\" is not a valid number."},
        {"start", [](TfrmChangeXAxisScale &d) { d.editXAxisStart->setText(QStringLiteral("15.3.2024 10:30")); },
         "\"Axis Start\" is not a valid date and time."},
    };
    Axis->SetAutomaticScale({AutomaticInterval, TimeAutomaticMinLast});
    // Read once for both cases: a refused OK must leave these values alone, so nothing is restored
    // in between.
    const double min = Axis->GetAxisMin();
    const double max = Axis->GetAxisMax();
    const double percent = Axis->GetPercent();
    for (const Case &c : cases) {
        UI->Entries.clear();
        TfrmChangeXAxisScale dialog;
        Open(dialog);
        c.Enter(dialog);
        dialog.btnOKClick();
        EXPECT_TRUE(StaysOpen(dialog)) << c.Name;
        ASSERT_EQ(UI->Entries.size(), 1) << c.Name;
        EXPECT_EQ(UI->Entries[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(Axis->GetAxisMin(), min) << c.Name;
        EXPECT_EQ(Axis->GetAxisMax(), max) << c.Name;
        EXPECT_EQ(Axis->GetPercent(), percent) << c.Name;
        EXPECT_TRUE(Axis->GetAutomaticScale() == (TAxisAutomaticScale{AutomaticInterval, TimeAutomaticMinLast}));
    }
}

TEST_F(TimeAxisDialogTest, AnIntervalOfZeroLeavesADrawableAxis)
{
    const TSerieAxisCapabilities formats[] = {sac1900DateTime, sacElapsedTime, sacOrdinal, sacValue};
    for (const TSerieAxisCapabilities format : formats) {
        Axis->SetAxisFormat(format);
        TfrmChangeXAxisScale dialog;
        Open(dialog);
        // Zero goes into the three interval editors alike, whichever of them the format uses, so
        // no switch over the formats is needed.
        dialog.relTimeEditInterval->SetDateTimeValue(0);
        dialog.seditOrdinalInterval->SetValue(0);
        dialog.numeditXValueInterval->SetValue(0);
        // Ticked by hand, so the result does not depend on an editor reporting a change to zero.
        dialog.rbtnIntervalSet->setChecked(true);
        dialog.btnOKClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << int(format);
        // Both halves are needed, because infinity is also greater than zero.
        EXPECT_TRUE(std::isfinite(Axis->GetInterval()) && Axis->GetInterval() > 0) << int(format);
    }
}

TEST_F(TimeAxisDialogTest, NoAxisClosesWithCancel)
{
    // Shown without Open(), which would supply an axis and a plot.
    TfrmChangeXAxisScale dialog;
    Show(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
