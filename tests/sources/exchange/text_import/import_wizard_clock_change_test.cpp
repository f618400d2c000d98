/*
 * Drives the import wizard with small comma-separated files, most of them with UTC offsets in
 * their times, and checks the X values, areas and notes that come out. HalfHourly builds a file
 * and HalfHourlyArea its expected area; ToStep3 and ImportToStep4 take a new wizard through the
 * steps, and the tests then read step 4's labels and the resulting series. An import here takes
 * two clicks on Finish: the first stops at step 4 while there is a note to read, the second closes
 * the wizard. X values count days, so time differences are checked as multiples of kClockHour.
 */
#include "day_number.h"
#include "import_wizard_fixture.h"
#include "sources/exchange/text_import/import_wizard_texts.h"

#include <QLabel>
#include <QListWidget>

// Times written with their offsets from UTC, as pandas writes a tz-aware index, across the
// clock changes of Europe/Stockholm: read through the wizard by real clicks and keys.

namespace {

// One hour on the X axis, which counts days: 01:30 lies 1.5 * kClockHour = 0.0625 after midnight.
constexpr double kClockHour = 1 / 24.0;

struct TClockChangeCase
{
    const char *Name;
    QByteArray File;
    double FirstX;          // the first row's clock, at its own offset
    std::vector<double> Ys; // in file order, which is the order of the instants
    const char *Scale;      // what step 4 names
};

// hr at every half hour from the first row, one row per instant.
QByteArray HalfHourly(const std::vector<const char *> &Times, const std::vector<double> &Ys)
{
    // Times and Ys must be equally long, as Ys is indexed by the position in Times.
    // QByteArray::number writes up to six significant digits by default, enough for a value such
    // as 70.7 to be read back as the same double.
    QByteArray text("time,hr\n");
    for (size_t i = 0; i < Times.size(); ++i)
        text += QByteArray(Times[i]) + ',' + QByteArray::number(Ys[i]) + '\n';
    return text;
}

// The trapezoids of points half an hour apart, as a person adds them up: hr x hours.
double HalfHourlyArea(const std::vector<double> &Ys)
{
    // Each pair of neighbours adds half an hour times their mean: the spring values, 60 to 76 in
    // steps of 2, give eight trapezoids that sum to 272. The test i + 1 < size keeps an empty
    // vector at area 0, where an unsigned size - 1 would wrap.
    double area = 0;
    for (size_t i = 0; i + 1 < Ys.size(); ++i)
        area += 0.5 * (Ys[i] + Ys[i + 1]) / 2;
    return area;
}

} // namespace

class ImportWizardClockChangeTest : public ImportWizardTest
{
protected:
    // Comma, then step 3.
    void ToStep3(const QByteArray &File)
    {
        // Clicked only when unchecked, since a click on a checked box would clear it.
        Start(File);
        if (!wizard->GetcbComma()->isChecked())
            ClickWizardButton(*wizard->GetcbComma());
        Refresh();
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetbtnNext());
        Refresh();
        ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
    }
    // The time column's header (its format is guessed from its first time), the value column
    // with ".", and Finish.
    void ImportToStep4(const QByteArray &File)
    {
        ToStep3(File);
        ClickColumnHeader(1);
        // No format button is clicked for this column: it is Time already, and what follows builds
        // on that default.
        ASSERT_TRUE(wizard->GetFormatButton(cdfTime)->isChecked());
        EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), QStringLiteral("yyyy-MM-dd HH:mm:ssZ"));
        EXPECT_EQ(wizard->GetlblTimeFormat()->text(), QStringLiteral("Time Format (Date-Time)"));
        ASSERT_EQ(wizard->Parser().GetParseColumn(1)->GetFormatString(), QStringLiteral("yyyy-MM-dd HH:mm:ssZ"));
        // The separator box acts on the selected column, so column 2 has to be selected before the
        // point is typed.
        ClickColumnHeader(2);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        wizard->UpdateActions();
        ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled()) << wizard->GetlblFinishProblem()->text().toStdString();
        ClickWizardButton(*wizard->GetbtnFinish());
        ASSERT_EQ(wizard->GetCurrentStep(), sStep4) << "the note on the offsets waits to be read";
    }
};

// X must follow the instants, not the written clocks. In spring the fifth row, 03:00+02:00, is
// 02:00 at the first row's +01:00, so it lies 2 h after midnight; in autumn the fourth row,
// 02:00+01:00, is 03:00 at +02:00. Clocks read without their offsets would leave a gap of 1.5 h in
// spring and step back by half an hour in autumn.
TEST_F(ImportWizardClockChangeTest, TimesWithOffsetsAreTheInstantsTheyNameOnTheFirstRowsClock)
{
    const std::vector<double> spring = {60, 62, 64, 66, 68, 70, 72, 74, 76};
    const std::vector<double> autumn = {70.7, 70.5, 70.1, 68.6, 68.9, 69.2};
    const TClockChangeCase cases[] = {
        // 02:00-02:59 does not exist on 31 March: 01:30+01:00 and 03:00+02:00 are 30 minutes apart.
        {"spring",
         HalfHourly({"2024-03-31 00:00:00+01:00", "2024-03-31 00:30:00+01:00", "2024-03-31 01:00:00+01:00",
                     "2024-03-31 01:30:00+01:00", "2024-03-31 03:00:00+02:00", "2024-03-31 03:30:00+02:00",
                     "2024-03-31 04:00:00+02:00", "2024-03-31 04:30:00+02:00", "2024-03-31 05:00:00+02:00"},
                    spring),
         DayNumber(2024, 3, 31), spring, "UTC+01:00"},
        // 02:00-02:59 comes twice on 27 October, first at +02:00, then at +01:00.
        {"autumn",
         HalfHourly({"2024-10-27 01:30:00+02:00", "2024-10-27 02:00:00+02:00", "2024-10-27 02:30:00+02:00",
                     "2024-10-27 02:00:00+01:00", "2024-10-27 02:30:00+01:00", "2024-10-27 03:00:00+01:00"},
                    autumn),
         DayNumber(2024, 10, 27) + 1.5 * kClockHour, autumn, "UTC+02:00"},
    };
    for (const TClockChangeCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ImportToStep4(c.File);
        const QString note = wizard->GetlblStep4Notes()->text();
        EXPECT_TRUE(wizard->GetlblStep4Notes()->isVisible());
        EXPECT_TRUE(note.contains(QStringLiteral("times are shown at %1, the offset of the first row").arg(c.Scale)))
            << note.toStdString();
        EXPECT_TRUE(wizard->GetlbErrorLines()->isHidden()) << "every row was read";
        ClickWizardButton(*wizard->GetbtnFinish());
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
        ASSERT_EQ(wizard->ResultList.size(), 1U);
        const TSerieObject &hr = *wizard->ResultList[0];
        // One uniform clock: every row half an hour after the one before, in file order.
        const std::vector<double> xs = Xs(hr);
        ASSERT_EQ(xs.size(), c.Ys.size());
        // 1e-9 day is about 0.09 ms: room for the rounding of day fractions, but not for a time
        // that is a second off.
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.FirstX + static_cast<double>(i) * 0.5 * kClockHour, 1e-9) << i;
        EXPECT_EQ(Ys(hr), c.Ys);
        double area = 0;
        // The limits are X values in days, while the area comes out in value times hours, so it
        // compares directly with HalfHourlyArea.
        ASSERT_TRUE(hr.CalcAUCInHours(xs.front(), xs.back(), area));
        EXPECT_NEAR(area, HalfHourlyArea(c.Ys), 1e-6);
        // Nine spring rows span 4 h, six autumn rows 2.5 h.
        EXPECT_NEAR((xs.back() - xs.front()) * 24, 0.5 * static_cast<double>(c.Ys.size() - 1), 1e-9);
    }
}

TEST_F(ImportWizardClockChangeTest, ARowWithoutAnOffsetInAColumnWithOffsetsFailsWithItsReason)
{
    ImportToStep4("time,hr\n2024-03-31 00:00:00+01:00,60\n2024-03-31 00:30:00,61\n2024-03-31 03:00:00+02:00,62\n");
    ASSERT_EQ(wizard->GetlbErrorLines()->count(), 1);
    EXPECT_EQ(wizard->GetlbErrorLines()->item(0)->text(),
              ImportWizardTexts::FailedLineText(3, QStringLiteral("2024-03-31 00:30:00,61"),
                                                QStringLiteral("column 1: \"2024-03-31 00:30:00\" has no offset from "
                                                               "UTC, where the column's first time \"2024-03-31 "
                                                               "00:00:00+01:00\" has one")));
    EXPECT_TRUE(wizard->GetlblStep4Notes()->text().contains(QStringLiteral("UTC+01:00")));
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->ResultList.size(), 1U);
    const std::vector<double> xs = Xs(*wizard->ResultList[0]);
    ASSERT_EQ(xs.size(), 2U);
    EXPECT_NEAR(xs[1] - xs[0], 2 * kClockHour, 1e-9) << "03:00+02:00 is two hours after 00:00+01:00";
}

// The two instants are only 30 minutes apart, so the expected 1.5 h, 03:00 less 01:30 as written,
// proves that the offsets were left out of the times. Both rows are still imported, and step 4
// opens for the note alone.
TEST_F(ImportWizardClockChangeTest, AFormatWithoutZLeavesTheOffsetsUnreadAndSaysSo)
{
    ToStep3("time,hr\n2024-03-31 01:30:00+01:00,60\n2024-03-31 03:00:00+02:00,62\n");
    ClickColumnHeader(1);
    TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ClickColumnHeader(2);
    TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
    wizard->UpdateActions();
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
    const QString note = wizard->GetlblStep4Notes()->text();
    EXPECT_TRUE(note.contains(QStringLiteral("\"+01:00\" is an offset from UTC: Z at the end of the time format "
                                             "reads it (\"yyyy-MM-dd HH:mm:ssZ\").")))
        << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("times are shown at")));
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->ResultList.size(), 1U);
    // Read as before: the clocks as written, an hour and a half apart.
    const std::vector<double> xs = Xs(*wizard->ResultList[0]);
    ASSERT_EQ(xs.size(), 2U);
    EXPECT_NEAR(xs[1] - xs[0], 1.5 * kClockHour, 1e-9);
}

TEST_F(ImportWizardClockChangeTest, TheLegendAndTheListSayWhatTheLettersDo)
{
    Start("time,hr\n2024-03-31 13:00,60\n");
    const QString legend = ImportWizardTexts::Step3Help();
    EXPECT_TRUE(legend.contains(QStringLiteral("h and H both stand for hour: 13:00 reads as 13:00 with either.")));
    EXPECT_TRUE(legend.contains(QStringLiteral("t stands for the AM/PM marker")));
    EXPECT_TRUE(legend.contains(QStringLiteral("Z stands for the offset from UTC")));
    EXPECT_FALSE(legend.contains(QStringLiteral("12 hour clock")));
    QStringList offered;
    for (int i = 0; i < wizard->GetcboxTimeFormat()->count(); ++i)
        offered << wizard->GetcboxTimeFormat()->itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("HH:mm")));
    EXPECT_TRUE(offered.contains(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_TRUE(offered.contains(QStringLiteral("yyyy-MM-dd HH:mm:ssZ")));
    // As hh and HH read the same hour, this entry would only repeat the one with HH.
    EXPECT_FALSE(offered.contains(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}
