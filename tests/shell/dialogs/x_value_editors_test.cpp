/*
 * Tests the editors for an X value, which may be a date and time, a number, an ordinal or an
 * elapsed time, alone and inside the three dialogs using them. The dialog tests run one table of
 * formats: the value goes in through a values struct, a script checks the open dialog and clicks
 * OK, and the same struct brings the value back. The other tests drive the editors or a form
 * directly, for limits, negative times, bad input and the explaining text.
 */
#include "shell/dialogs/x_value_editors.h"

#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "scripted_dialogs.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/add_point_dialog.h"
#include "shell/dialogs/select_interval_dialog.h"
#include "support/qstring_print.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TXFormatCase
{
    TSerieAxisCapabilities Format;
    TIncreasingTimeScaleUnit Unit;
    // Value put into the dialog, and below it the value expected after OK. They differ in the
    // ordinal row, where 3.6 comes back as 4 because that editor holds whole numbers.
    double Written;
    double ReadBack;
    const char *Caption;
};

const TXFormatCase XFormatCases[] = {
    {sac1900DateTime, itsuHours, 45000.75, 45000.75, "Date-Time"},
    {sacValue, itsuHours, -2.5, -2.5, "X-Value"},
    {sacOrdinal, itsuHours, 3.6, 4, "Ordinal Number"},
    {sacElapsedTime, itsuHours, 1.25, 1.25, "Elapsed Time"},
    {sacElapsedTime, itsuMinutes, 1.25, 1.25, "Elapsed Time"},
};

// Names the row in a failure message; the unit is needed because two rows share the caption
// Elapsed Time.
std::string Describe(const TXFormatCase &Case)
{
    return std::string(Case.Caption) + " in unit " + std::to_string(Case.Unit);
}

// Only the editors of the case's format show, the relative-time edit in the case's unit.
void ExpectEditorsOf(const TXValueEditors &Editors, const TXFormatCase &Case)
{
    // Call this while the dialog is open, since isVisible is false for a child of a hidden window.
    // Editors of the other formats must be hidden, so no editor may belong to two formats.
    for (const TSerieAxisCapabilities format : {sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime})
        for (const QWidget *editor : Editors.EditorsOf(format))
            EXPECT_EQ(editor->isVisible(), format == Case.Format)
                << Describe(Case) << ": an editor of " << TXValueEditors::FormatCaption(format).toStdString();
    EXPECT_EQ(Editors.GetRelTimeEdit()->GetMajorTimeUnit(), Case.Unit) << Describe(Case);
}

class XValueEditorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // SetUIServices takes ownership, so this plain pointer is good until TearDown removes the
        // services.
        UI = ui.get();
        SetUIServices(std::move(ui));
    }
    void TearDown() override { SetUIServices(nullptr); }

    RecordingUIServices *UI = nullptr;
};

} // namespace

TEST_F(XValueEditorsTest, AddNewEventShowsAndReturnsTheValueInEachFormat)
{
    for (const TXFormatCase &c : XFormatCases) {
        TAddEventValues values;
        values.XValue = c.Written;
        values.XFormat = c.Format;
        values.TimeUnit = c.Unit;
        // The script must exist before ExecuteAddEvent, which does not return until the dialog
        // closes; the click on OK inside the script closes it. The cast to a reference throws if
        // another dialog opens.
        const ScriptedDialogs script([&c](QDialog &Dialog) {
            auto &form = dynamic_cast<TfrmAddEvent &>(Dialog);
            ExpectEditorsOf(*form.GetXEditors(), c);
            EXPECT_EQ(form.GetlblDate()->text(), QString::fromLatin1(c.Caption));
            // The text field has the focus from the start, so the user can type the event at once.
            EXPECT_EQ(form.focusWidget(), form.GeteditEventText());
            form.GeteditEventText()->setText(QStringLiteral("Extubation"));
            form.GetbtnOK()->click();
        });
        EXPECT_EQ(ExecuteAddEvent(values), QDialog::Accepted) << Describe(c);
        EXPECT_EQ(values.XValue, c.ReadBack) << Describe(c);
        EXPECT_EQ(values.EventText, QStringLiteral("Extubation"));
    }
}

TEST_F(XValueEditorsTest, AddingPointShowsAndReturnsTheValueInEachFormat)
{
    for (const TXFormatCase &c : XFormatCases) {
        TAddPointValues values;
        values.XValue = c.Written;
        values.YValue = 7.5;
        values.XFormat = c.Format;
        values.TimeUnit = c.Unit;
        const ScriptedDialogs script([&c](QDialog &Dialog) {
            auto &form = dynamic_cast<TfrmAddPoint &>(Dialog);
            ExpectEditorsOf(*form.GetXEditors(), c);
            EXPECT_EQ(form.GetlblDateTime()->text(), QString::fromLatin1(c.Caption));
            form.GetbtnOK()->click();
        });
        EXPECT_EQ(ExecuteAddPoint(values), QDialog::Accepted) << Describe(c);
        EXPECT_EQ(values.XValue, c.ReadBack) << Describe(c);
        // Y has no format of its own and must come back unchanged whatever the X format is.
        EXPECT_EQ(values.YValue, 7.5);
    }
}

TEST_F(XValueEditorsTest, SelectIntervalShowsAndReturnsBothLimitsInEachFormat)
{
    for (const TXFormatCase &c : XFormatCases) {
        TSelectIntervalValues values;
        values.XAxisFormat = c.Format;
        values.TimeUnit = c.Unit;
        values.Start = c.Written;
        // In the X-Value row this puts Stop at -5, below Start at -2.5. The dialog still accepts,
        // and the limits come back in the order given.
        values.Stop = c.Written * 2;
        const ScriptedDialogs script([&c](QDialog &Dialog) {
            auto &form = dynamic_cast<TfrmSelectInterval &>(Dialog);
            ExpectEditorsOf(*form.GetStartEditors(), c);
            ExpectEditorsOf(*form.GetStopEditors(), c);
            form.GetbtnOK()->click();
        });
        EXPECT_EQ(ExecuteSelectInterval(values), QDialog::Accepted) << Describe(c);
        EXPECT_EQ(values.Start, c.ReadBack) << Describe(c);
        // Each ordinal limit is rounded on its own: 3.6 * 2 = 7.2 comes back as 7, not as twice
        // the rounded Start, which would be 8.
        const double stop = c.Format == sacOrdinal ? static_cast<double>(Round(c.Written * 2)) : c.Written * 2;
        EXPECT_EQ(values.Stop, stop) << Describe(c);
    }
}

TEST_F(XValueEditorsTest, ValuesBeyondAnEditorTakeItsNearestLimit)
{
    TXValueEditors editors;
    editors.SetXFormat(sacOrdinal);
    // The ordinal editor is limited to the int32_t range, so 1e12 stops at 2147483647. Converting
    // without the limit would overflow.
    editors.SetValue(1e12);
    EXPECT_EQ(editors.GetValue(), std::numeric_limits<int32_t>::max());
    editors.SetValue(-1e12);
    EXPECT_EQ(editors.GetValue(), std::numeric_limits<int32_t>::min());

    editors.SetXFormat(sac1900DateTime);
    const QDate firstDay = editors.GetDatePicker()->minimumDate();
    const double first = QDateToDateTime(firstDay);
    editors.SetValue(-1e300);
    EXPECT_EQ(editors.GetDatePicker()->date(), firstDay);
    // Equal to the bare date, so the time is midnight too and no remainder of the huge value is
    // left in the time editor.
    EXPECT_EQ(editors.GetValue(), first);
    editors.SetValue(1e300);
    EXPECT_EQ(editors.GetDatePicker()->date(), editors.GetDatePicker()->maximumDate());
    // NaN has no nearest limit, as it compares false with everything. It gives 0, not the last
    // date set just above.
    editors.SetValue(std::nan(""));
    EXPECT_EQ(editors.GetValue(), 0);
}

TEST_F(XValueEditorsTest, DaysBeforeTheEpochKeepTheirTimeOfDay)
{
    TXValueEditors editors;
    // 1899-12-29 06:00: the fraction counts forward from that day's midnight.
    editors.SetValue(-1.25);
    EXPECT_EQ(editors.GetDatePicker()->date(), QDate(1899, 12, 29));
    EXPECT_EQ(editors.GetTimePicker()->time(), QTime(6, 0));
    EXPECT_EQ(editors.GetValue(), -1.25);
}

TEST_F(XValueEditorsTest, ElapsedTimesBeforeTheSyncPointComeBackNegative)
{
    TXValueEditors editors;
    editors.SetXFormat(sacElapsedTime);
    // Half a day, 12 hours, before the sync point; the sign must survive the way through the
    // editor's text.
    editors.SetValue(-0.5);
    EXPECT_EQ(editors.GetValue(), -0.5);
}

TEST_F(XValueEditorsTest, AnXValueThatIsNoNumberKeepsTheDialogOpenAndNamesTheField)
{
    TfrmAddEvent form;
    form.SetXFormat(sacValue);
    // Shown with show and not run with exec, so the test goes on while the form is open.
    form.show();
    // A lone minus is the start of a number but not yet one, a state a user can leave in the
    // field.
    form.GetXEditors()->GetNumberEdit()->setText(QStringLiteral("-"));
    form.GetbtnOK()->click();
    EXPECT_TRUE(form.isVisible());
    // A QDialog has this result from the start, so it just shows that OK was not accepted; the
    // visibility check above rules out that the form was closed.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_TRUE(UI->Entries.front().Text.startsWith(QStringLiteral("X-Value: ")))
        << UI->Entries.front().Text.toStdString();
}

TEST_F(XValueEditorsTest, AddNewEventExplainsWhatItWillDo)
{
    TfrmAddEvent form;
    form.UseToCreateANewEvent = true;
    form.show();
    EXPECT_TRUE(form.GetlblText()->text().endsWith(
        QStringLiteral(" will add a new event. A new event series will be created if no event series is currently "
                       "selected.")));
    // The text is set when the form is shown, and show does nothing on a visible form. Hiding it
    // first makes the changed flag take effect.
    form.hide();
    form.UseToCreateANewEvent = false;
    form.show();
    EXPECT_EQ(form.GetlblText()->text(), QStringLiteral("The current event text is as follows:"));
}
