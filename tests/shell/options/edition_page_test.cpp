/*
 * Tests the edition page by itself: the default interval, the choice between automatic and fixed,
 * and the language list. Show fills the widgets and Choices reads them back. Showing a length must
 * leave the interval buttons alone, while a change to a length afterwards ticks the fixed
 * interval.
 */
#include "shell/options/edition_page.h"

#include "core/controls/qyv_spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(EditionPage, TheDefaultIntervalShowsAsDaysHoursAndMinutesWithinTheEditsLimits)
{
    // The interval is in days. 1 + 6.5 / 24 splits into 1 day, 6 hours and 30 minutes; 30 minutes
    // and 40 seconds round up to 31 minutes. Thirty days are held at 27 days, 23:59, and a
    // negative interval shows as zero.
    const struct
    {
        const char *Name;
        double Interval;
        int Days, Hours, Minutes;
    } cases[] = {{"none", 0, 0, 0, 0},
                 {"a day, six hours and a half", 1 + 6.5 / 24, 1, 6, 30},
                 {"seconds round to the minute", 0.5 / 24 + 40.0 / 86400, 0, 0, 31},
                 {"beyond 27 days", 30, 27, 23, 59},
                 {"below zero", -1, 0, 0, 0}};
    TOptionsEditionPage page;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        page.Show({0, false, true, false, true, false, c.Interval});
        EXPECT_EQ(page.seDays->GetValue(), c.Days);
        EXPECT_EQ(page.seHours->GetValue(), c.Hours);
        EXPECT_EQ(page.seMinutes->GetValue(), c.Minutes);
        EXPECT_TRUE(page.rbtnAutomaticInterval->isChecked()) << "showing the length ticks nothing";
    }
}

TEST(EditionPage, ChangingALengthTicksFixedIntervalAndTheChoicesComeBack)
{
    TOptionsEditionPage page;
    page.Show({0, true, true, true, false, false, 0});
    EXPECT_TRUE(page.rbtnAutomaticInterval->isChecked());
    for (TQyvSpinEdit *edit : {page.seDays, page.seHours, page.seMinutes}) {
        // The automatic button is ticked again for each edit; otherwise the second and third would
        // pass on the tick left by the first.
        page.rbtnAutomaticInterval->setChecked(true);
        edit->SetValue(edit->GetValue() + 1);
        EXPECT_TRUE(page.rbtnFixedInterval->isChecked()) << edit->objectName().toStdString();
    }
    const TEditionChoices choices = page.Choices();
    EXPECT_TRUE(choices.Autostart);
    EXPECT_TRUE(choices.StoreDeletedSeries);
    EXPECT_FALSE(choices.UseInterpolatedValues);
    EXPECT_TRUE(choices.FixedInterval);
    // Each edit went from 0 to 1, which makes one day, one hour and one minute.
    EXPECT_DOUBLE_EQ(choices.DefaultTimeInterval, 1 + 1 / 24.0 + 1 / 1440.0);
    EXPECT_FALSE(page.cboxPatientSupport->isVisibleTo(&page));
    EXPECT_EQ(page.cboxAutostart->text(), "Launch Automatically at Startup.");
}

TEST(EditionPage, TheLanguageShowsOnlyWithATranslationAndAnswersItsLocale)
{
    TOptionsEditionPage page;
    // Until SetLanguages is called there is nothing to choose, and the language answered is 0.
    EXPECT_TRUE(page.cboxLanguage->isHidden());
    EXPECT_EQ(page.Choices().Language, 0u);
    page.SetLanguages({{QStringLiteral("German (Germany)"), 1031}, {QStringLiteral("Swedish (Sweden)"), 1053}});
    EXPECT_FALSE(page.cboxLanguage->isHidden());
    // The item is found by its locale number: 1053 selects Swedish, the second entry.
    page.Show({1053, false, true, false, true, false, 1});
    EXPECT_EQ(page.cboxLanguage->currentText().toStdString(), "Swedish (Sweden)");
    EXPECT_EQ(page.Choices().Language, 1053u);
    EXPECT_EQ(page.cboxLanguage->toolTip().toStdString(), "Select language to use");
}

} // namespace
