/*
 * Checks that the analyzer page shows the choices it is given and hands them back. Show fills the
 * controls from one set of values and Choices reads the controls again, so a round trip through
 * both exposes a value that is lost or mixed up. The time lag is the exception to an exact return:
 * it is rounded to seconds and held within one day.
 */
#include "shell/options/zivazazaravaz_page.h"

#include "core/controls/qyv_spin_edit.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Delays are fractions of a day, so 3723 of these make 1:02:03.
constexpr double AnalyzerSecondInDays = 1.0 / 86400;

TEST(ZivazazaravazPage, TheTimeLagShowsAsHoursMinutesAndSecondsWithinTheEditsLimits)
{
    const struct
    {
        const char *Name;
        double Delay;
        int Hours, Minutes, Seconds;
    } cases[] = {
        {"none", 0, 0, 0, 0},
        {"1:02:03", 3723 * AnalyzerSecondInDays, 1, 2, 3},
        {"a fraction of a second rounds", 59.6 * AnalyzerSecondInDays, 0, 1, 0},
        {"the last second of a day", 86399 * AnalyzerSecondInDays, 23, 59, 59},
        {"more than a day", 1.25, 23, 59, 59},
        {"below zero", -0.1, 0, 0, 0},
    };
    TOptionsZivazazaravazPage page;
    // One page serves all the cases, so Show must replace whatever the case before left in the
    // edits.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        page.Show({uvInclude, c.Delay, compPLEXA, false});
        EXPECT_EQ(page.seHours->GetValue(), c.Hours);
        EXPECT_EQ(page.seMinutes->GetValue(), c.Minutes);
        EXPECT_EQ(page.seSeconds->GetValue(), c.Seconds);
        // Compared with the edits, not with the delay put in: 59.6 s comes back as 60 s, and 1.25
        // days as 86399 s.
        EXPECT_DOUBLE_EQ(page.Choices().AnalysisDelay,
                         (c.Hours * 3600 + c.Minutes * 60 + c.Seconds) * AnalyzerSecondInDays);
    }
}

TEST(ZivazazaravazPage, EachChoiceComesBackAsShown)
{
    TOptionsZivazazaravazPage page;
    EXPECT_EQ(page.seHours->GetMaxValue(), 23);
    EXPECT_EQ(page.seMinutes->GetMaxValue(), 59);
    EXPECT_EQ(page.seSeconds->GetMaxValue(), 59);
    for (TUndetectableValues value : {uvInclude, uvSetToZero, uvSkip})
        for (TCompatibility compatibility : {compPLEXA, compQYV600})
            for (bool deidentify : {false, true}) {
                page.Show({value, 0, compatibility, deidentify});
                const TZivazazaravazChoices choices = page.Choices();
                EXPECT_EQ(choices.UndetectableValues, value);
                EXPECT_EQ(choices.Compatibility, compatibility);
                EXPECT_EQ(choices.Deidentify, deidentify);
            }
    // uvSkip is the choice behind the button captioned "Ignore".
    page.Show({uvSkip, 0, compPLEXA, false});
    EXPECT_TRUE(page.rbtnIgnore->isChecked());
    EXPECT_EQ(page.rbtnIgnore->text(), "Ignore");
    EXPECT_EQ(page.rbtnSetToZero->text(), "Set to Zero");
}

} // namespace
