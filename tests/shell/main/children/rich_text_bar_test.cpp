// The rich-text tool bar built alone, on a bar of its own: what a person's clicks and typing on
// its controls report, and what the bar shows of an editor's selection.

#include "platform/shell/image_list.h"
#include "shell/main/children/rich_text_bar.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_bar_controls.h"

#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <vector>

namespace {

// Fills one bar per test on a plain window, with no main window behind it. Both callbacks turn the
// widget they are given back into an enum value through the bar's own lookup and append it, so a
// test can check how many reports came and in what order.
class RichTextBarAloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bar.Fill(
            ToolBar, Images, Window, [this](QObject *Button) { Clicked.push_back(Bar.ButtonOf(Button)); },
            [this](QObject *Field) { Changed.push_back(Bar.FieldOf(Field)); });
        Window.show();
    }

    TRichTextBarControls Controls() const { return TRichTextBarControls(Window); }

    // What the bar reports outlives the widgets, whose last signals may still come.
    std::vector<TRichTextBar::TButton> Clicked;
    std::vector<TRichTextBar::TField> Changed;
    TImageList Images;
    TRichTextBar Bar;
    QWidget Window;
    // Declared after its parent Window, so it is destroyed first and takes itself off the parent,
    // which then has no child left to delete a second time.
    QToolBar ToolBar{&Window};
};

} // namespace

TEST_F(RichTextBarAloneTest, EachButtonClickedSaysWhatItStandsFor)
{
    // The three alignment buttons share one value, so a report of rbAlign alone does not say which
    // of them was clicked.
    const struct
    {
        const char *Name;
        TRichTextBar::TButton Stands;
    } cases[] = {
        {"btnRTFSave", TRichTextBar::rbSave},           {"btnRTFPrint", TRichTextBar::rbPrint},
        {"btnRTFUndo", TRichTextBar::rbUndo},           {"btnRTFCut", TRichTextBar::rbCut},
        {"btnRTFBold", TRichTextBar::rbBold},           {"btnRTFItalic", TRichTextBar::rbItalic},
        {"btnRTFUnderline", TRichTextBar::rbUnderline}, {"btnRTFLeftAlign", TRichTextBar::rbAlign},
        {"btnRTFCenterAlign", TRichTextBar::rbAlign},   {"btnRTFRightAlign", TRichTextBar::rbAlign},
        {"btnRTFBullets", TRichTextBar::rbBullets},
    };
    for (const auto &c : cases) {
        // Emptied for each button, so the comparison below demands exactly one report from the
        // click.
        Clicked.clear();
        auto *button = Window.findChild<QToolButton *>(QString::fromLatin1(c.Name));
        ASSERT_TRUE(button) << c.Name;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Clicked, std::vector<TRichTextBar::TButton>{c.Stands}) << c.Name;
    }
    EXPECT_TRUE(Changed.empty());
    // The tool bar is a live object but not one of the buttons, and the lookup answers rbNone for
    // it.
    EXPECT_EQ(Bar.ButtonOf(&ToolBar), TRichTextBar::rbNone);
}

TEST_F(RichTextBarAloneTest, TheSizeTypedStepsTheArrowsAndTheArrowsWriteTheSize)
{
    const TRichTextBarControls controls = Controls();
    // Emptying the field may itself report a change, so the reports are dropped after it, not
    // before.
    controls.editRTFFontSize->clear();
    Changed.clear();
    QTest::keyClicks(controls.editRTFFontSize, QStringLiteral("14"));
    EXPECT_EQ(controls.updownRTFUpFontSize->value(), 14);
    EXPECT_EQ(Changed, std::vector<TRichTextBar::TField>(2, TRichTextBar::rfFontSize)) << "one report a key";
    EXPECT_EQ(Bar.State().FontSize, QStringLiteral("14"));

    Changed.clear();
    // One step up takes 14 to 15. The arrows write the text in turn, yet the whole step must count
    // as a single size change and not echo back and forth.
    QTest::keyClick(controls.updownRTFUpFontSize, Qt::Key_Up);
    EXPECT_EQ(controls.editRTFFontSize->text(), QStringLiteral("15"));
    EXPECT_EQ(Changed, std::vector<TRichTextBar::TField>{TRichTextBar::rfFontSize});
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(RichTextBarAloneTest, ShowsAStateAndReadsItBack)
{
    const struct
    {
        Qt::Alignment Alignment;
        const char *Down;
    } cases[] = {{Qt::AlignLeft, "btnRTFLeftAlign"},
                 {Qt::AlignHCenter, "btnRTFCenterAlign"},
                 {Qt::AlignRight, "btnRTFRightAlign"}};
    for (const auto &c : cases) {
        TRichTextBarState shown;
        // Italic is left at its default, which shows that the flags are read one by one.
        shown.Bold = true;
        shown.Underline = true;
        shown.Bullets = true;
        // Giving back the family already shown keeps the case independent of the fonts installed
        // on the machine.
        shown.FontFamily = Bar.State().FontFamily;
        shown.FontSize = QStringLiteral("21");
        shown.FontColor = clRed;
        shown.Alignment = c.Alignment;
        Bar.Show(shown);

        const TRichTextBarState read = Bar.State();
        EXPECT_TRUE(read.Bold);
        EXPECT_FALSE(read.Italic);
        EXPECT_TRUE(read.Underline);
        EXPECT_TRUE(read.Bullets);
        EXPECT_EQ(read.FontSize, QStringLiteral("21"));
        EXPECT_EQ(read.FontColor, clRed);
        EXPECT_EQ(read.Alignment, c.Alignment) << c.Down;
        EXPECT_TRUE(Window.findChild<QToolButton *>(QString::fromLatin1(c.Down))->isChecked()) << c.Down;
    }
    EXPECT_TRUE(Clicked.empty()) << "showing clicks nothing";
}

TEST(RichTextBarUnfilledTest, ShowsNothingAndReadsTheDefaults)
{
    // Fill is not called, so there are no widgets to hold a state: Bold is dropped, the enable
    // calls must simply return, and null is looked up as no button and no field.
    TRichTextBar bar;
    TRichTextBarState shown;
    shown.Bold = true;
    bar.Show(shown);
    bar.EnableUndo(false);
    bar.EnableCut(false);
    EXPECT_FALSE(bar.State().Bold);
    EXPECT_EQ(bar.ButtonOf(nullptr), TRichTextBar::rbNone);
    EXPECT_EQ(bar.FieldOf(nullptr), TRichTextBar::rfNone);
}
