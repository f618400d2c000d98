/*
 * Checks how a plot window comes by its caption: first the function that finds the words shared by
 * a list of series captions, then a live window. The window test is one sequence, in which each
 * step starts from the caption and the WindowCaptionHasBeenSet flag that the step before left
 * behind. What ChangeWindowCaption gets back is scripted through Dialogs->InputAnswer, so its
 * steps cannot be reordered.
 */
#include "plot_window_fixture.h"

#include "core/datasets/qyv_data_set.h"
#include "shell/plot_window/window_caption.h"

namespace {

// With no word in common the first caption is used whole, as "Glucose A" and "Lactate B" show. A
// caption of 40 characters stays as it is, while one of 45 is cut and ends in three dots.
TEST(WindowCaption, MadeFromTheWordsEverySeriesShares)
{
    struct Case
    {
        QStringList Captions;
        const char *Wanted;
    };
    const Case cases[] = {
        {{}, ""},
        {{QStringLiteral("Glucose")}, "Glucose"},
        {{QStringLiteral("Glucose Patient 12"), QStringLiteral("Lactate Patient 12")}, "Patient 12"},
        {{QStringLiteral("Glucose A"), QStringLiteral("Lactate B")}, "Glucose A"},
        // Words are parted by control characters too, and found case-sensitively inside others.
        {{QStringLiteral(" Glc\tBed3 "), QStringLiteral("Glc (Bed3)"), QStringLiteral("glc Bed3")}, "Bed3"},
        {{QString(45, QLatin1Char('x'))}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {{QString(40, QLatin1Char('y'))}, "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Captions.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(AutomaticWindowCaption(c.Captions).toStdString(), c.Wanted);
    }
}

using PlotWindowCaptionTest = PlotWindowFixture;

TEST_F(PlotWindowCaptionTest, TheWindowFollowsItsSeriesUntilTheUserNamesIt)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("Glucose Patient 12"), 0, 3));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Glucose Patient 12"));
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("Lactate Patient 12"), 0, 3));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Patient 12"));

    // Cancel changes nothing; a caption given stays while series come.
    child->ChangeWindowCaption();
    EXPECT_EQ(Dialogs->InputBoxes, QStringList{QStringLiteral("Change Window Caption|Enter New Caption")});
    EXPECT_EQ(Dialogs->InputDefaults, QStringList{QStringLiteral("Patient 12")});
    EXPECT_FALSE(child->WindowCaptionHasBeenSet);
    Dialogs->InputAnswer = QStringLiteral("Mine");
    child->ChangeWindowCaption();
    EXPECT_TRUE(child->WindowCaptionHasBeenSet);
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("Urea Patient 12"), 0, 3));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Mine"));

    // An empty caption gives the automatic one back.
    Dialogs->InputAnswer = QString();
    child->ChangeWindowCaption();
    EXPECT_FALSE(child->WindowCaptionHasBeenSet);
    // Urea came while the caption was fixed, yet it counts now: "Patient 12" is what the three
    // series share.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Patient 12"));

    // A series renamed renames the window.
    child->Plot->GetSeries().Get(0)->GetDataSet()->SetCaption(QStringLiteral("Glucose Patient 13"));
    // The captions now end in 13, 12 and 12, so "Patient" alone is common. Nothing is called on
    // the window: the change must reach it from the data set.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Patient"));
}

} // namespace
