/*
 * Paints axes on a RecordingCanvas and looks for the expected lines and texts among the recorded
 * calls. Each test begins with ResetAxisDefaults, so that no defaults left by another test shape
 * its axis, and clears the calls before painting, so that what is found comes from Paint. Expected
 * positions are worked out from the canvas's own text measurements and therefore do not depend on
 * a particular font.
 */
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"
#include "platform/canvas/recording_canvas.h"
#include "support/core/pinned_settings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

const FormatSettings kPaintSettings = Pinned().ShortDate("yyyy-mm-dd").DateSeparator('-');

// The pointers lead into the canvas's own list of calls, so they must not be used after the canvas
// is cleared or drawn on again.
std::vector<const TCanvasCall *> CallsOf(const RecordingCanvas &canvas, TCanvasCallKind kind)
{
    std::vector<const TCanvasCall *> calls;
    for (const TCanvasCall &c : canvas.Calls())
        if (c.Kind == kind)
            calls.push_back(&c);
    return calls;
}

// Gives the first text drawn with exactly these words, or null. The tests use the null to show
// that a label was left out.
const TCanvasCall *TextCall(const RecordingCanvas &canvas, const QString &text)
{
    for (const TCanvasCall &c : canvas.Calls())
        if (c.Kind == cckTextOut && c.Text == text)
            return &c;
    return nullptr;
}

} // namespace

TEST(AxisPaint, ValueAxisDrawsLineTicsAndRightAlignedLabels)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    TAxis axis(&canvas, Point(50, 250), Point(50, 50));
    axis.SetFormatSettings(kPaintSettings);
    axis.SetAxisFormatOnly(sacValue);
    axis.SetShowAxisLabel(false);
    axis.SetInterval(10);
    axis.SetMajorTics(2);
    axis.SetMinorTics(1);
    // Tic lengths come from the width of "0" in the label font.
    canvas.SetFont(axis.GetFont());
    // The canvas must carry the axis's font at this point, or the width would be that of another
    // font and the tic lengths would not match.
    const int32_t zero = canvas.TextWidth("0");
    EXPECT_EQ(axis.GetMajorTicLenght(), 1 + zero);
    EXPECT_EQ(axis.GetMinorTicLenght(), 1 + zero / 2);
    canvas.ClearCalls();

    axis.Paint();
    const auto lines = CallsOf(canvas, cckLine);
    ASSERT_FALSE(lines.empty());
    // The axis line itself is drawn before any tic, from the start value at the bottom to the end
    // value at the top.
    EXPECT_EQ(lines[0]->Points, (std::vector<TPoint>{Point(50, 250), Point(50, 50)}));

    const int32_t major = axis.GetMajorTicLenght();
    for (int v = 0; v <= 10; v += 2) {
        const QString text = QString::number(v);
        const TCanvasCall *label = TextCall(canvas, text);
        ASSERT_NE(label, nullptr) << v;
        // The 200 pixels for an interval of 10 make 20 per unit. Values grow upward while y grows
        // downward, so 4 stands at 250 - 80 = 170.
        const int32_t y = 250 - 20 * v;
        const TSize size = canvas.TextExtent(text);
        // The right edge of the text meets the outer end of the tic, so labels of different widths
        // line up on the right. Half the text height centres it on the tic.
        EXPECT_EQ(label->Points[0], Point(50 - size.cx - major - 0, y - size.cy / 2)) << v;
        bool ticFound = false;
        for (const TCanvasCall *line : lines)
            ticFound = ticFound || line->Points == std::vector<TPoint>{Point(50 - major, y), Point(50, y)};
        EXPECT_TRUE(ticFound) << v;
    }
    // Minor ticks halfway, shorter and thinner.
    bool minorFound = false;
    // Value 1 lies halfway between the major tics 0 and 2, at 250 - 20 = 230.
    for (const TCanvasCall *line : lines)
        minorFound = minorFound ||
                     (line->Points == std::vector<TPoint>{Point(50 - axis.GetMinorTicLenght(), 230), Point(50, 230)} &&
                      line->Pen.Width == 1);
    EXPECT_TRUE(minorFound);
    // The next major step would be 12, which is past the end of the axis at 10.
    EXPECT_EQ(TextCall(canvas, "12"), nullptr);
}

TEST(AxisPaint, DaysAlternateInRedAndBlackWithDateTexts)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    TAxis axis(&canvas, Point(0, 300), Point(400, 300));
    axis.SetFormatSettings(kPaintSettings);
    const double day = EncodeDate(2021, 3, 4);
    // Starting at noon puts a midnight inside the axis on both sides of one full day.
    axis.SetStartValue(day + 0.5);
    axis.SetInterval(2);
    axis.SetMajorTics(0.5);
    axis.SetMinorTics(0);
    canvas.ClearCalls();
    axis.Paint();

    const auto lines = CallsOf(canvas, cckLine);
    ASSERT_GE(lines.size(), 3u);
    // Two days over 400 pixels make 200 a day, so from noon the midnights fall at 100 and 300. The
    // line is cut there and each piece takes the colour of its day, the pieces coming before the
    // tics in the list.
    EXPECT_EQ(lines[0]->Points, (std::vector<TPoint>{Point(0, 300), Point(100, 300)}));
    EXPECT_EQ(lines[0]->Pen.Color, clRed);
    EXPECT_EQ(lines[1]->Points, (std::vector<TPoint>{Point(100, 300), Point(300, 300)}));
    EXPECT_EQ(lines[1]->Pen.Color, clBlack);
    EXPECT_EQ(lines[2]->Points, (std::vector<TPoint>{Point(300, 300), Point(400, 300)}));
    EXPECT_EQ(lines[2]->Pen.Color, clRed);

    // The full day in the middle gets its date centred in its piece, below the labels.
    const TCanvasCall *date = TextCall(canvas, "2021-03-05");
    ASSERT_NE(date, nullptr);
    const TSize size = canvas.TextExtent("2021-03-05");
    EXPECT_EQ(date->Points[0].X, 200 - size.cx / 2);
    // The date row begins one tic length and one line of text below the axis, which leaves the row
    // between for the labels.
    EXPECT_EQ(date->Points[0].Y, 300 + canvas.TextHeight("Test") + axis.GetMajorTicLenght());
    // Major labels under the ticks: 12:00 at the start, 00:00 at the first midnight.
    ASSERT_NE(TextCall(canvas, "00:00"), nullptr);
    EXPECT_EQ(TextCall(canvas, "00:00")->Points[0].Y, 300 + axis.GetMajorTicLenght());
}

TEST(AxisPaint, ADaysDateStandsOnlyInAPieceOfTheDayThatHoldsIt)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    {
        // This axis serves just to lend its font for measuring. The canvas keeps the font after
        // the axis is gone.
        TAxis measure(&canvas, Point(0, 0), Point(100, 0));
        canvas.SetFont(measure.GetFont());
    }
    // The widest of the three dates sets the scale, so that the cases fit or fail to fit in the
    // same way with any font.
    int32_t w = 0;
    for (const char *text : {"2024-02-29", "2024-03-01", "2024-03-02"})
        w = std::max(w, canvas.TextWidth(text));
    const double leapDay = EncodeDate(2024, 2, 29);
    const double march1 = leapDay + 1;
    // A day of one axis length: wide gives four text widths, narrow one and a half.
    struct TCase
    {
        const char *Name;
        double Start;
        int32_t Length;
        // The dates drawn, each centred between the two values given (its visible piece).
        std::vector<std::tuple<QString, double, double>> Expected;
    };
    // A date needs a visible piece at least as wide as its text. From 23:50 the first day has 10
    // of 1440 minutes, about 1/36 of a text width even on the wide axis, and gets no date. From
    // 12:00 each half day is 2 widths on the wide axis, enough for both dates, but 0.75 on the
    // narrow one, enough for neither.
    const TCase cases[] = {
        {"23:50, wide",
         leapDay + 23.0 / 24 + 50.0 / 1440,
         4 * w,
         {{"2024-03-01", march1, leapDay + 1 + 23.0 / 24 + 50.0 / 1440}}},
        {"23:50, narrow",
         leapDay + 23.0 / 24 + 50.0 / 1440,
         3 * w / 2,
         {{"2024-03-01", march1, leapDay + 1 + 23.0 / 24 + 50.0 / 1440}}},
        {"00:00, wide", march1, 4 * w, {{"2024-03-01", march1, march1 + 1}}},
        {"00:00, narrow", march1, 3 * w / 2, {{"2024-03-01", march1, march1 + 1}}},
        {"12:00, wide",
         march1 + 0.5,
         4 * w,
         {{"2024-03-01", march1 + 0.5, march1 + 1}, {"2024-03-02", march1 + 1, march1 + 1.5}}},
        // Half a day is narrower than its text on either side of midnight: no date at all,
        // rather than one under the other day's ticks.
        {"12:00, narrow", march1 + 0.5, 3 * w / 2, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TAxis axis(&canvas, Point(0, 300), Point(c.Length, 300));
        axis.SetFormatSettings(kPaintSettings);
        axis.SetStartValue(c.Start);
        axis.SetInterval(1);
        axis.SetMajorTics(0.25);
        axis.SetMinorTics(0);
        canvas.ClearCalls();
        axis.Paint();

        std::vector<std::pair<QString, TPoint>> drawn;
        for (const TCanvasCall &call : canvas.Calls())
            if (call.Kind == cckTextOut && call.Text.startsWith(QStringLiteral("2024-")))
                drawn.emplace_back(call.Text, call.Points[0]);
        std::vector<std::pair<QString, TPoint>> expected;
        const int32_t top = 300 + canvas.TextHeight("Test") + axis.GetMajorTicLenght();
        for (const auto &[text, from, to] : c.Expected) {
            // Both ends go through the axis's own conversion to whole pixels, so the centre is
            // rounded in the same way as the drawn piece.
            const int32_t centre = (axis.GetXValue(from, 0) + axis.GetXValue(to, 0)) / 2;
            expected.emplace_back(text, Point(centre - canvas.TextWidth(text) / 2, top));
        }
        // Comparing the whole lists also catches a date that should not be there and dates in the
        // wrong order.
        EXPECT_EQ(drawn, expected);
        // Hour labels are drawn whatever happens to the dates.
        EXPECT_NE(TextCall(canvas, "00:00"), nullptr);
    }
}

TEST(AxisPaint, LongDateRangesBecomeACalendarAxis)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    TAxis axis(&canvas, Point(0, 300), Point(500, 300));
    axis.SetFormatSettings(kPaintSettings);
    axis.SetStartValue(EncodeDate(2021, 1, 15));
    // The axis runs to 9 July, so two quarter starts fall on it, 1 April and 1 July. The January
    // quarter began before the axis does and gets no label.
    axis.SetInterval(175); // quarters
    canvas.ClearCalls();
    axis.Paint();
    EXPECT_NE(TextCall(canvas, "2021-04-01"), nullptr);
    EXPECT_NE(TextCall(canvas, "2021-07-01"), nullptr);
    EXPECT_EQ(TextCall(canvas, "2021-01-01"), nullptr);
    EXPECT_EQ(TextCall(canvas, "2021-03-01"), nullptr);

    // Quarters would label only April: every second month labels two.
    axis.SetInterval(150);
    canvas.ClearCalls();
    axis.Paint();
    // The axis now ends on 14 June and holds one quarter start, so the step drops to two months
    // and labels 1 March and 1 May.
    EXPECT_NE(TextCall(canvas, "2021-03-01"), nullptr);
    EXPECT_NE(TextCall(canvas, "2021-05-01"), nullptr);
    EXPECT_EQ(TextCall(canvas, "2021-04-01"), nullptr);

    // The range ends on 5 May. Steps of two months are counted from January and not from the first
    // month on the axis, so March and May are labelled and February and April are not.
    axis.SetInterval(110); // every second month from January
    canvas.ClearCalls();
    axis.Paint();
    EXPECT_NE(TextCall(canvas, "2021-03-01"), nullptr);
    EXPECT_NE(TextCall(canvas, "2021-05-01"), nullptr);
    EXPECT_EQ(TextCall(canvas, "2021-02-01"), nullptr);
    EXPECT_EQ(TextCall(canvas, "2021-04-01"), nullptr);

    // The range ends on 6 March, which leaves 1 February and 1 March as the month starts to label.
    axis.SetInterval(50); // months
    canvas.ClearCalls();
    axis.Paint();
    EXPECT_NE(TextCall(canvas, "2021-02-01"), nullptr);
    EXPECT_NE(TextCall(canvas, "2021-03-01"), nullptr);
    // The line is drawn piece by piece to the end.
    const auto lines = CallsOf(canvas, cckLine);
    // No single line need span the whole axis, so it is enough that one of the pieces ends at its
    // last point.
    bool reachesEnd = false;
    for (const TCanvasCall *line : lines)
        reachesEnd = reachesEnd || line->Points[1] == Point(500, 300);
    EXPECT_TRUE(reachesEnd);
}

TEST(AxisPaint, LogarithmicAxisGetsDecadeTicsAndHiddenAxisNothing)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    TAxis axis(&canvas, Point(50, 650), Point(50, 50));
    axis.SetFormatSettings(kPaintSettings);
    axis.SetShowAxisLabel(false);
    axis.SetLogarithmic(true);
    axis.SetStartValue(1);
    // Start plus interval is 1000, so the axis covers exactly three decades in 600 pixels.
    axis.SetInterval(999);
    canvas.ClearCalls();
    axis.Paint();
    for (const char *text : {"1", "10", "100", "1000"})
        EXPECT_NE(TextCall(canvas, text), nullptr) << text;
    // 200 px per decade leaves room for the 2..9 ticks.
    EXPECT_NE(TextCall(canvas, "2"), nullptr);
    EXPECT_EQ(TextCall(canvas, "10000"), nullptr);
    // One decade above the start is 650 - 200 = 450, and the label is centred on that height.
    EXPECT_EQ(TextCall(canvas, "10")->Points[0].Y, 450 - canvas.TextHeight("10") / 2);

    // Hiding the axis must suppress each call, the line and tics as well as the texts.
    axis.SetVisible(false);
    canvas.ClearCalls();
    axis.Paint();
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(AxisPaint, ATitleBesideAVerticalAxisKeepsWithinTheWidthItWasGiven)
{
    ResetAxisDefaults();
    RecordingCanvas canvas;
    TAxis axis(&canvas, Point(100, 250), Point(100, 50));
    axis.SetFormatSettings(kPaintSettings);
    axis.SetAxisFormatOnly(sacValue);
    TSerie serie(nullptr);
    serie.GetDataSet()->SetUnitInUseY(QStringLiteral("1/min"));
    // The axis takes its title from the unit of the serie that uses it, so this link has to be
    // made before the title can be checked.
    serie.SetUseYAxis(&axis);
    ASSERT_EQ(axis.GetAxisTitleText(), QStringLiteral("1/min"));
    // Where the title stands when nothing narrows it: clear of four-digit labels and the tics.
    canvas.SetFont(axis.GetFont());
    const TSize digits = canvas.TextExtent(QStringLiteral("1234"));
    // One line height, the width of a four-digit label and the tic together make the least offset
    // at which a title stays clear of the labels.
    const int32_t labels = digits.cy + digits.cx + axis.GetMajorTicLenght();
    canvas.ClearCalls();
    axis.Paint();
    const TCanvasCall *free = TextCall(canvas, QStringLiteral("1/min"));
    ASSERT_NE(free, nullptr);
    // Offsets are counted to the left from the axis at x = 100.
    const int32_t freeOffset = 100 - free->Points[0].X;
    // The unrestricted title must stand further out than the least offset, or there would be
    // nothing for the tight case to pull in.
    ASSERT_GT(freeOffset, labels);

    const struct
    {
        const char *Name;
        int32_t Width;
        int32_t Offset; // left of the axis; -1: no title
    } cases[] = {
        {"ample", freeOffset + 20, freeOffset},
        {"tight: at the edge", labels + 1, labels + 1},
        {"no room beside the labels", labels - 1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        axis.SetWidthConstraint(c.Width);
        canvas.ClearCalls();
        axis.Paint();
        const TCanvasCall *title = TextCall(canvas, QStringLiteral("1/min"));
        if (c.Offset < 0) {
            EXPECT_EQ(title, nullptr);
            continue;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(100 - title->Points[0].X, c.Offset);
    }
    // The link is undone while both objects are still alive; the serie was declared last and is
    // destroyed first.
    serie.SetUseYAxis(nullptr);
}
