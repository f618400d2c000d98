/*
 * Checks that a time column is imported by its mask, or that step 4 explains why its times were
 * not read. For each case the test writes a small tab-separated file, goes through the steps with
 * mouse clicks and typed text, and compares the resulting X values with day numbers. The cases run
 * one after another in the same test, and settings stored by one import are still there for the
 * next.
 */
#include "day_number.h"
#include "import_wizard_fixture.h"
#include "support/mouse_clicks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// A time column as the tab-separated table gives it, the mask typed for it, and what comes of
// it: the X values of the two rows, or what step 4 says.
struct TTimeColumnCase
{
    const char *Mask;
    const char *Row2;
    const char *Row3;
    double X2;
    // Zero means that row 3 gives no point.
    double X3;
    const char *Unread; // empty: both rows read
};

// Times are counted in days, so an hour is 1/24 and 08:00 adds 8 * kHour, a third of a day.
constexpr double kHour = 1 / 24.0;
constexpr double kSecondOfDay = 1 / 86400.0;
// Has to stay above the table, whose X values are computed from it: objects at this level are
// initialised from top to bottom.
const double Dec16 = DayNumber(2026, 12, 16);

// A 'T' between date and time is read like a space, and missing seconds count as zero. "hh"
// without an AM/PM part still reads 13:00 as 13 hours. Where the mask is missing or invalid, X
// falls back to the ordinals 1 and 2; where a single time does not fit the mask, only that row is
// lost.
const TTimeColumnCase TimeColumnCases[] = {
    {"yyyy-MM-dd HH:mm", "2026-12-16 08:00", "2026-12-16 09:30", Dec16 + 8 * kHour, Dec16 + 9.5 * kHour, ""},
    {"yyyy-MM-dd HH:mm", "2026-12-16T08:00", "2026-12-16T09:30", Dec16 + 8 * kHour, Dec16 + 9.5 * kHour, ""},
    {"yyyy-MM-dd HH:mm:ss", "2026-12-16 08:00:30", "2026-12-16 23:59:59", Dec16 + 8 * kHour + 30 * kSecondOfDay,
     Dec16 + 1 - kSecondOfDay, ""},
    {"yyyy-MM-dd HH:mm:ss", "2026-12-16T08:00:30", "2026-12-16T23:59:59", Dec16 + 8 * kHour + 30 * kSecondOfDay,
     Dec16 + 1 - kSecondOfDay, ""},
    {"yyyy-MM-dd hh:mm:ss", "2026-12-16 08:00", "2026-12-16 13:00", Dec16 + 8 * kHour, Dec16 + 13 * kHour, ""},
    {"yyyy-MM-dd HH:mm", "2026-12-16 08:00", "16.12.2026 09:30", Dec16 + 8 * kHour, 0,
     "Column 1 is set to Time, but its times could not be read with the time format \"yyyy-MM-dd HH:mm\" (first in "
     "row 0003: 16.12.2026 09:30)."},
    {"", "2026-12-16 08:00", "2026-12-16 09:30", 1, 2,
     "Column 1 is set to Time but has no time format, so its times were not read (first in row 0002: 2026-12-16 "
     "08:00). Choose a time format for it in step 3."},
    {"yyyyy-MM-dd", "2026-12-16 08:00", "2026-12-16 09:30", 1, 2,
     "Column 1 is set to Time, but its time format \"yyyyy-MM-dd\" is not valid, so its times were not read (first "
     "in row 0002: 2026-12-16 08:00)."},
};

} // namespace

TEST_F(ImportWizardTest, ATimeColumnIsReadByItsMaskOrStepFourSaysWhyNot)
{
    for (const TTimeColumnCase &c : TimeColumnCases) {
        SCOPED_TRACE(std::string(c.Mask) + " " + c.Row3);
        // Tabs separate the fields, so the spaces, colons and dots inside the times cannot split
        // them.
        Start(QByteArray("Time\tGlucose\r\n") + c.Row2 + "\t5.5\r\n" + c.Row3 + "\t6\r\n");
        // The tab, unless the import before left it stored.
        if (!wizard->GetcbTab()->isChecked())
            ClickLeft(*wizard->GetcbTab(), wizard->GetcbTab()->rect().center());
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetbtnNext());
        Refresh();
        ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
        ClickColumnHeader(1);
        ASSERT_TRUE(wizard->GetFormatButton(cdfTime)->isChecked());
        TypeTimeFormat(*wizard->GetcboxTimeFormat(), QString::fromLatin1(c.Mask));
        // Makes sure the column holds exactly the mask of this case, the empty one included,
        // before the import depends on it.
        ASSERT_EQ(wizard->Parser().GetParseColumn(1)->GetFormatString(), QString::fromLatin1(c.Mask));
        ClickColumnHeader(2);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), ".");
        wizard->UpdateActions();
        ClickWizardButton(*wizard->GetbtnFinish());

        const QString unread = QString::fromLatin1(c.Unread);
        if (unread.isEmpty()) {
            EXPECT_EQ(wizard->result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(wizard->GetCurrentStep(), sStep4) << "the import waits for the user to read why";
            EXPECT_TRUE(wizard->GetlblStep4Notes()->isVisible());
            EXPECT_EQ(wizard->GetlblStep4Notes()->text(), unread);
            ClickWizardButton(*wizard->GetbtnFinish());
            EXPECT_EQ(wizard->result(), QDialog::Accepted) << "what was read can still be taken";
        }
        ASSERT_EQ(wizard->ResultList.size(), 1u);
        const std::vector<double> xs = Xs(*wizard->ResultList[0]);
        // Guards front() and back(), which must not be called on an empty vector.
        ASSERT_FALSE(xs.empty());
        // 1e-9 of a day is under a tenth of a millisecond, so an error of one second (about
        // 1.2e-5) would fail.
        EXPECT_NEAR(xs.front(), c.X2, 1e-9);
        if (c.X3 != 0) {
            ASSERT_EQ(xs.size(), 2u);
            EXPECT_NEAR(xs.back(), c.X3, 1e-9);
        } else {
            EXPECT_EQ(xs.size(), 1u) << "the row whose time was not read gives no point";
        }
    }
}
