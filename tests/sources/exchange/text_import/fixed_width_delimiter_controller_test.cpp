/*
 * Drives the control in which column breaks for fixed-width text are set by clicking, and checks
 * its layout, clicks, scrolling and painting. The fixture sizes the control from its own measured
 * font, so that expected pixels are computed from character cells and hold for whatever font is in
 * use. Character positions count from 1, while columns are stored as widths, so a break lies at
 * the sum of the widths before it. A handler counts the change notifications, which lets the tests
 * tell a real change from a click without effect.
 */
#include "platform/canvas/qt_canvas.h"
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using Widths = std::vector<uint16_t>;

// Reduces the columns to plain numbers, which gtest can compare and print.
Widths WidthsOf(const TFixedWidthDelimiterController &control)
{
    Widths widths;
    for (const TFixedColumn &column : control.GetFixedColumns())
        widths.push_back(column.WidthInChars);
    return widths;
}

std::vector<TFixedColumn> Columns(const Widths &widths)
{
    std::vector<TFixedColumn> columns;
    for (uint16_t width : widths)
        columns.push_back({width});
    return columns;
}

// A control whose field holds 20 characters by 5 lines of the measured font.
class FixedWidthControlTest : public ::testing::Test
{
protected:
    // The font is measured before the size is set, because the size is derived from it.
    FixedWidthControlTest()
    {
        const TSize extent = control.GetCharExtent();
        cw = extent.cx;
        ch = extent.cy;
        control.SetBounds(0, 0, 10 + 20 * cw + 31, 25 + 5 * ch + 31);
        control.OnColumnsChanged = [this](TFixedWidthDelimiterController *) { ++changes; };
    }

    // X of the boundary before character p of the lines, with the view starting at StartPosX.
    int XOf(int p) const { return control.GetTextField().Left + (p - control.GetStartPosX()) * cw; }

    TFixedWidthDelimiterController control;
    int cw = 0;
    int ch = 0;
    int changes = 0;
};

// Ten characters more than the field can show, so the view can start as far right as position 11,
// where characters 11 to 30 fill it.
const QString Thirty = "123456789012345678901234567890";

} // namespace

TEST_F(FixedWidthControlTest, ItsFieldAndCharactersFollowItsSize)
{
    const TRect field = control.GetTextField();
    EXPECT_EQ(field.Left, 10);
    EXPECT_EQ(field.Top, 25);
    EXPECT_EQ(control.GetNoOfPossibleCharsX(), 20);
    EXPECT_EQ(control.GetNoOfPossibleCharsY(), 5);
    EXPECT_EQ(control.GetHorzScrollBar()->geometry(), QRect(field.Left, field.Bottom, field.Width(), 16));
    EXPECT_EQ(control.GetVertScrollBar()->geometry(), QRect(field.Right, field.Top, 16, field.Height()));
    // Too small for the margins of 10 and 25 pixels plus any text, so the right and bottom edges
    // stop at the left and top ones and the field is empty.
    control.SetBounds(0, 0, 20, 30);
    EXPECT_EQ(control.GetTextField(), (TRect{10, 25, 10, 25})) << "never inside out";
    EXPECT_EQ(control.GetNoOfPossibleCharsX(), 0);
}

TEST_F(FixedWidthControlTest, ClicksToggleBreaks)
{
    struct Case
    {
        const char *Name;
        QStringList Lines;
        Widths Before;
        int StartPosX;
        int Position; // the character boundary clicked
        Widths After;
    };
    // Position 4 has 3 characters before it, so clicking there splits a width of 10 into 3 and 7,
    // and clicking again joins them. Position 8 behind a single column of 5 adds one of 7 - 5 = 2.
    // With a longest line of 6 characters, position 5 still takes a break and position 6 does not.
    const Case cases[] = {
        {"the very left inserts an empty first column", {Thirty}, {5}, 1, 1, {0, 5}},
        {"and a second click there removes it", {Thirty}, {0, 5}, 1, 1, {5}},
        {"a split inside a column", {Thirty}, {10}, 1, 4, {3, 7}},
        {"a removed break gives its width to the next column", {Thirty}, {3, 7}, 1, 4, {10}},
        {"the last break removed", {Thirty}, {5}, 1, 6, {}},
        {"a last column after the others", {Thirty}, {5}, 1, 8, {5, 2}},
        {"a first column", {Thirty}, {}, 1, 8, {7}},
        {"with the view scrolled", {Thirty}, {}, 11, 13, {12}},
        {"at the end of the longest line nothing", {"abcdef", "abc"}, {2}, 1, 6, {2}},
        {"beyond it nothing", {"abcdef"}, {2}, 1, 9, {2}},
        {"just before it", {"abcdef"}, {2}, 1, 5, {2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        control.SetLines(c.Lines);
        control.SetFixedColumns(Columns(c.Before));
        // Must precede the click, since XOf reads the start position back: with the view at 11,
        // position 13 is two characters into the field but yields a width of 12.
        control.SetStartPosX(c.StartPosX);
        // The count carries over from the case before, so it is cleared to see this click alone.
        changes = 0;
        // Anywhere within half a character of the boundary, and from the top of the control.
        control.ToggleBreak(XOf(c.Position) + cw / 2 - 1, 0);
        EXPECT_EQ(WidthsOf(control), c.After);
        EXPECT_EQ(changes, c.After == c.Before ? 0 : 1);
    }
}

TEST_F(FixedWidthControlTest, ClicksOutsideTheFieldOrWhileLockedChangeNothing)
{
    control.SetLines({Thirty});
    control.SetFixedColumns(Columns({5}));
    const TRect field = control.GetTextField();
    // The right and bottom edges are exclusive, so a click exactly on them is already outside.
    // Upwards the limit is the top of the control, not of the field: y = 0 works in the test
    // above, y = -1 does not.
    control.ToggleBreak(field.Left - 1, field.Top + 2);
    control.ToggleBreak(field.Right, field.Top + 2);
    control.ToggleBreak(XOf(3), field.Bottom);
    control.ToggleBreak(XOf(3), -1);
    // Unlocked, the same click would split the 5 into 2 and 3.
    control.SetEnableChangeDelimiters(false);
    control.ToggleBreak(XOf(3), field.Top + 2);
    EXPECT_EQ(WidthsOf(control), Widths{5});
    EXPECT_EQ(changes, 0);
    // No lines at all: every position lies beyond them.
    control.SetEnableChangeDelimiters(true);
    control.ClearLines();
    control.ToggleBreak(XOf(3), field.Top + 2);
    EXPECT_EQ(WidthsOf(control), Widths{5});
}

TEST_F(FixedWidthControlTest, ExtraColumnsAreThoseReachingTheLongestLine)
{
    control.SetLines({"0123456789", "01"});
    // The columns end after 3, 7 and 12 characters; the longest line has 10, so just the third
    // goes.
    control.SetFixedColumns(Columns({3, 4, 5}));
    control.RemoveExtraFixedColumns();
    EXPECT_EQ(WidthsOf(control), (Widths{3, 4}));
    EXPECT_EQ(changes, 1);
    control.RemoveExtraFixedColumns();
    EXPECT_EQ(changes, 1) << "nothing removed, nothing told";
    // Ending exactly at the longest line's end, 3 + 7 = 10, is enough for a column to be removed.
    control.SetFixedColumns(Columns({3, 7}));
    control.RemoveExtraFixedColumns();
    EXPECT_EQ(WidthsOf(control), Widths{3});
}

TEST_F(FixedWidthControlTest, UpdateLinesMeasuresAndShowsScrollBarsOnlyWhenNeeded)
{
    control.SetUpdateImmediatelyAfterLineChanged(false);
    control.SetLines({"short", Thirty.left(15), ""});
    EXPECT_EQ(control.GetMaxLengthOfRows(), 0) << "not measured yet";
    control.UpdateLines();
    EXPECT_EQ(control.GetMaxLengthOfRows(), 15);
    // The control is never shown here, so isVisible() would be false either way; isHidden() tells
    // whether the bar itself was hidden.
    EXPECT_TRUE(control.GetHorzScrollBar()->isHidden());
    EXPECT_TRUE(control.GetVertScrollBar()->isHidden());

    control.SetUpdateImmediatelyAfterLineChanged(true);
    control.SetLines({Thirty + "12345", "1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(control.GetMaxLengthOfRows(), 35);
    const QScrollBar *horizontal = control.GetHorzScrollBar();
    EXPECT_FALSE(horizontal->isHidden());
    EXPECT_EQ(horizontal->minimum(), 1);
    EXPECT_EQ(horizontal->pageStep(), 20);
    EXPECT_EQ(horizontal->maximum(), 35 - 20 + 1);
    const QScrollBar *vertical = control.GetVertScrollBar();
    EXPECT_FALSE(vertical->isHidden());
    EXPECT_EQ(vertical->maximum(), 8 - 5 + 1);
    control.GetHorzScrollBar()->setValue(7);
    EXPECT_EQ(control.GetStartPosX(), 7);
    control.GetVertScrollBar()->setValue(3);
    EXPECT_EQ(control.GetStartPosY(), 3);
}

TEST_F(FixedWidthControlTest, PaintsTheFieldTheRulerAndTheBreaks)
{
    control.SetLines({"ab"});
    control.SetFixedColumns(Columns({4, 3}));
    QImage image(control.size(), QImage::Format_RGB32);
    // A grey that is neither the black nor the white being painted, so pixels left untouched can
    // be recognised.
    const QColor background(128, 128, 128);
    image.fill(background);
    {
        TQtCanvas canvas(image);
        control.Paint(canvas);
    }
    const TRect field = control.GetTextField();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    const QColor black(Qt::black);
    const QColor white(Qt::white);

    EXPECT_EQ(at(field.Left, field.Top + 2 * ch), black) << "frame, left";
    EXPECT_EQ(at(field.Right - 1, field.Top + 2 * ch), black) << "frame, right";
    EXPECT_EQ(at(field.Left + 15 * cw + 1, field.Bottom - 3), white) << "the field";
    EXPECT_EQ(at(field.Left + cw / 2, field.Top - 4), white);
    EXPECT_EQ(at(field.Left + cw / 2, field.Top - 5), black);
    EXPECT_EQ(at(field.Left + cw / 2, field.Top - 6), background);

    // A tick at every boundary, 5 to 8 pixels above the field.
    const int tick = field.Left + 13 * cw;
    EXPECT_EQ(at(tick, field.Top - 8), black);
    EXPECT_EQ(at(tick, field.Top - 9), background);
    // A longer one after character 10, numbered above it.
    const int tenth = field.Left + 10 * cw;
    EXPECT_EQ(at(tenth, field.Top - 10), black);
    EXPECT_EQ(at(tenth, field.Top - 11), background);
    // The shape of the digits depends on the font, so any painted pixel above the long tick counts
    // as the number.
    bool numbered = false;
    for (int x = tenth - 2 * cw; x < tenth + 2 * cw; ++x)
        for (int y = 0; y < field.Top - 10; ++y)
            numbered = numbered || at(x, y) != background;
    EXPECT_TRUE(numbered);

    // The breaks after 4 and 7 characters run from above the field to its bottom.
    for (int position : {5, 8}) {
        // Widths 4 and 3 put the breaks at 4 and 4 + 3 = 7 characters from the left edge.
        const int x = field.Left + (position - 1) * cw;
        EXPECT_EQ(at(x, field.Top - 5), black) << position;
        EXPECT_EQ(at(x, field.Bottom - 2), black) << position;
    }
    EXPECT_EQ(at(field.Left + 6 * cw, field.Bottom - 2), white) << "no break after 6";
}
