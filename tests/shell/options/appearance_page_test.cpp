/*
 * Tests the appearance page by itself, without the options dialog around it. Stored choices go in
 * through Show, the widgets are worked as a user would, and Choices gives back what would be
 * stored. Colour dialogs are answered by recorded dialog services, whose answer has to be set
 * before the button or action that asks for it.
 */
#include "shell/options/appearance_page.h"

#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(AppearancePage, AStoredWidthSelectsItsItemAndComesBackAsTheItemsWidth)
{
    // Widths are in tenths of a millimetre. A stored width without an item of its own moves to a
    // neighbour: 6 goes up to 0.7 mm, while 12 and 14 go down to 1.0 mm. Below zero it becomes
    // Thin, and above 20 it stays at 2.0 mm.
    const struct
    {
        int32_t Stored;
        const char *Shown;
        int32_t Chosen;
    } cases[] = {{-3, "Thin", 0},    {0, "Thin", 0},     {1, "0.1 mm", 1},   {5, "0.5 mm", 5},   {6, "0.7 mm", 7},
                 {8, "0.7 mm", 7},   {9, "0.7 mm", 7},   {10, "1.0 mm", 10}, {12, "1.0 mm", 10}, {14, "1.0 mm", 10},
                 {15, "1.5 mm", 15}, {19, "1.5 mm", 15}, {20, "2.0 mm", 20}, {25, "2.0 mm", 20}};
    TOptionsAppearancePage page;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored);
        TAppearanceChoices shown;
        shown.LineWidth = c.Stored;
        shown.AxisWidth = c.Stored;
        shown.FontSizeText = QStringLiteral("10");
        page.Show(shown);
        EXPECT_EQ(page.cboxLineWidth->currentText().toStdString(), c.Shown);
        EXPECT_EQ(page.cboxAxisWidth->currentText().toStdString(), c.Shown);
        EXPECT_EQ(page.Choices().LineWidth, c.Chosen);
        EXPECT_EQ(page.Choices().AxisWidth, c.Chosen);
    }
    EXPECT_EQ(page.cboxLineWidth->count(), 10);
}

// Tenths of a millimetre become pixels with the fraction dropped and at least one pixel kept. At
// 96 pixels per inch, 10 is 1 mm or 3.78 pixels and gives 3, and 1 is 0.38 and gives 1. At 254
// there are ten pixels to the millimetre, so 20 gives 20.
TEST(AppearancePage, TheSampleLinesPenFollowsTheScreensPixelsPerInch)
{
    EXPECT_EQ(WidthSamplePixels(0, 96), 1);
    EXPECT_EQ(WidthSamplePixels(1, 96), 1);
    EXPECT_EQ(WidthSamplePixels(10, 96), 3);
    EXPECT_EQ(WidthSamplePixels(20, 96), 7);
    EXPECT_EQ(WidthSamplePixels(20, 254), 20);
}

TEST(AppearancePage, TheColourDialogsChangeTheCurveTheChartAndThePlotArea)
{
    TRecordingDialogServices &recorded = InstallRecordingDialogServices();
    TOptionsAppearancePage page;
    TAppearanceChoices shown;
    shown.FontSizeText = QStringLiteral("10");
    page.Show(shown);
    EXPECT_EQ(page.lboxCurveColors->count(), 15);
    EXPECT_EQ(page.lboxCurveColors->item(14)->text().toStdString(), "Curve no 15");
    EXPECT_FALSE(page.actionChangeSerieColor->isEnabled());
    page.lboxCurveColors->setCurrentRow(2);
    EXPECT_TRUE(page.actionChangeSerieColor->isEnabled());
    recorded.ColorAnswer = 0x0000FF;
    page.actionChangeSerieColor->trigger();
    recorded.ColorAnswer = 0x00FF00;
    page.btnChartColor->click();
    // An empty answer stands for a cancelled dialog.
    recorded.ColorAnswer = std::nullopt;
    page.btnPlotArea->click();
    const TAppearanceChoices chosen = page.Choices();
    EXPECT_EQ(chosen.SerieColors[2], 0x0000FFu);
    EXPECT_EQ(chosen.ChartColor, 0x00FF00u);
    EXPECT_EQ(chosen.PlotAreaColor, shown.PlotAreaColor) << "a cancelled dialog changes nothing";
    // The services are global, so they are taken out again before the next test.
    SetDialogServices(nullptr);
}

TEST(AppearancePage, TheUpDownTakesTheStoredSizeOnlyStrictlyInsideItsRange)
{
    // The edit shows the stored text as it is, but the up-down starts from it only between 5 and
    // 20, both excluded. From 19 one step up gives 20. With 20 or 3 stored it starts at its lower
    // end 5, so the step gives 6.
    const struct
    {
        const char *Stored;
        const char *AfterUp;
    } cases[] = {{"10", "11"}, {"19", "20"}, {"20", "6"}, {"5", "6"}, {"3", "6"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored);
        TOptionsAppearancePage page;
        TAppearanceChoices shown;
        shown.FontSizeText = QString::fromLatin1(c.Stored);
        page.Show(shown);
        EXPECT_EQ(page.editFontSize->text().toStdString(), c.Stored);
        page.btnFontSizeUp->click();
        EXPECT_EQ(page.editFontSize->text().toStdString(), c.AfterUp);
    }
}

} // namespace
