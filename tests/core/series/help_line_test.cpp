/*
 * Checks the straight line that a series carries as a help line: the fit over the points between
 * start and stop, its description, painting, hit testing, its saved record and copying. A line
 * with an interval must be fitted by Update before it gives a text, is drawn or can be hit; one
 * without an interval is drawn across all points as it stands. On the test axes one X unit is 100
 * pixels, and Y runs upwards from pixel 500 at 5 pixels a unit.
 */
#include "core/format/date_time_format.h"
#include "core/series/help_line.h"
#include "platform/canvas/recording_canvas.h"
#include "support/core/series_fixture.h"
#include "support/core/stream_bytes.h"

#include <gtest/gtest.h>

namespace {

class HelpLine : public ::testing::Test
{
protected:
    HelpLine() { Series.SetUsedPlotFormat(sacValue); }
    // The series owns the line, so the reference holds only while the line stays in it. The line
    // comes back unfitted; the tests call Update themselves.
    THelpLine &NewLine(double Start, double Stop)
    {
        THelpLine &line = Series.AddHelpLine(std::make_unique<THelpLine>(&Series));
        line.start = Start;
        line.stop = Stop;
        return line;
    }

    // Before the series: series leave their axes when they go.
    SeriesAxes Axes;
    TSerie Series{nullptr};
};

} // namespace

// Both ends of the interval count, so (1,3), (2,5) and (3,7) enter and (4,20) does not. x0 and m
// are the means, 2 and 5, and the slope is 2, which gives 5 + 2 x (4 - 2) = 9 at X 4.
TEST_F(HelpLine, RegressionOverThePointsOfTheInterval)
{
    AddPoints(Series, {{1, 3}, {2, 5}, {3, 7}, {4, 20}});
    THelpLine &line = NewLine(1, 3);
    line.Update();
    EXPECT_DOUBLE_EQ(line.x0, 2);
    EXPECT_DOUBLE_EQ(line.k, 2);
    EXPECT_DOUBLE_EQ(line.m, 5);
    EXPECT_DOUBLE_EQ(line.ValueAt(4), 9);

    // Stored Y values: offsets and index 100 of the series do not enter.
    Series.GetDataSet()->SetOffSetY(100);
    // With the offset of 100 the mean would be 105; the second fit must still give 5.
    Series.SetUseIndex100(true);
    THelpLine &same = NewLine(1, 3);
    same.Update();
    EXPECT_DOUBLE_EQ(same.k, 2);
    EXPECT_DOUBLE_EQ(same.m, 5);
}

TEST_F(HelpLine, ItsTextGivesTheSlopeAndTheInterceptAsTheXAxisReadsThem)
{
    FormatSettings settings;
    Series.SetFormatSettings(settings);
    // Y = 1 + 24 X through four points: slope 24, 1 at X 0.
    AddPoints(Series, {{0, 1}, {1, 25}, {2, 49}, {3, 73}});
    // Starting at 0.5 leaves out the point at 0. The fit has its mean at (2, 49), so the intercept
    // at X 0 is 49 - 24 x 2 = 1.
    THelpLine &line = NewLine(0.5, 3);
    EXPECT_EQ(line.CoefficientsText(), QString()) << "not fitted yet";
    line.Update();
    EXPECT_EQ(line.CoefficientsText(), QStringLiteral("Slope: 24, Intercept: 1"));
    // The text is worked out on each call from the plot format in use: it changes below without
    // another Update.
    Series.SetUsedPlotFormat(sacOrdinal);
    EXPECT_EQ(line.CoefficientsText(), QStringLiteral("Slope: 24, Intercept: 1"));

    // Over times: 24 a day is 1 an hour; the intercept at the line's start, 1 + 24 × 0.5.
    for (TSerieAxisCapabilities format : {sac1900DateTime, sacElapsedTime}) {
        Series.SetUsedPlotFormat(format);
        // X counts days, so 0.5 is noon as a time of day and twelve hours as an elapsed time.
        const QString start = format == sac1900DateTime ? FormatDateTime(QStringLiteral("ddddd tt"), 0.5, settings)
                                                        : QStringLiteral("12:00:00");
        EXPECT_EQ(line.CoefficientsText(), QStringLiteral("Slope: 1 per hour, Intercept: 13 at ") + start);
    }
}

TEST_F(HelpLine, IntervalsWithoutTwoPointsOrWithoutSpreadInXLeaveOrZeroTheLine)
{
    // Two points share X 2, so the interval 1.5 to 2.5 holds two points but no spread in X to take
    // a slope from.
    AddPoints(Series, {{1, 0}, {2, 1}, {2, 3}, {3, 0}});
    struct Case
    {
        double Start, Stop;
        double K, M; // expected after starting from 7 and 7
    };
    // The first three intervals hold no point and leave the 7s untouched. The last one sets the
    // slope and m to 0.
    for (const Case &c : {Case{1.2, 1.8, 7, 7}, Case{5, 6, 7, 7}, Case{-3, -1, 7, 7}, Case{1.5, 2.5, 0, 0}}) {
        THelpLine &line = NewLine(c.Start, c.Stop);
        line.k = 7;
        line.m = 7;
        line.Update();
        EXPECT_EQ(line.k, c.K) << c.Start << ".." << c.Stop;
        EXPECT_EQ(line.m, c.M) << c.Start << ".." << c.Stop;
    }
}

TEST_F(HelpLine, LineWithoutIntervalIsDrawnAcrossAllPoints)
{
    Axes.Attach(Series);
    AddPoints(Series, {{1, 0}, {4, 0}});
    // Start and stop both 0 mean no interval. The line then runs from the first point's X to the
    // last one's, 1 to 4, at Y 20, which is pixel 500 - 20 x 5 = 400.
    THelpLine &line = NewLine(0, 0);
    line.m = 20;
    RecordingCanvas canvas(1100, 600);
    line.PaintOnCanvas(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Points[0], (TPoint{100, 400}));
    EXPECT_EQ(canvas.Calls()[0].Points[1], (TPoint{400, 400}));

    // A single point spans no width, so there is nothing to draw.
    TSerie single(nullptr);
    Axes.Attach(single);
    AddPoints(single, {{1, 0}});
    THelpLine lone(&single);
    canvas.ClearCalls();
    lone.PaintOnCanvas(canvas);
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(HelpLine, LineOverAnIntervalWithoutPointsDrawsAndHitsNothingUntilFitted)
{
    Axes.Attach(Series);
    AddPoints(Series, {{1, 10}, {2, 20}, {6, 60}, {7, 70}});
    THelpLine &line = NewLine(3, 5);
    // No point lies between 3 and 5, so the line stays unfitted.
    line.Update();
    EXPECT_FALSE(line.IsFitted());
    RecordingCanvas canvas(1100, 600);
    line.PaintOnCanvas(canvas);
    EXPECT_TRUE(canvas.Calls().empty()) << "no line at 0 across the interval";
    THitPosition position = hpClient;
    // This pixel is X 4 at Y 0, just where an all-zero equation would put the line.
    EXPECT_EQ(line.HitTest({400, 500}, position), nullptr);
    // A copy (a copied series, or the line saved and read back: its equation is all zero) stays so.
    THelpLine copy(&Series);
    copy.Assign(line);
    copy.PaintOnCanvas(canvas);
    EXPECT_TRUE(canvas.Calls().empty());

    // Fitted through the points of its interval, it draws and is hit.
    line.start = 1;
    line.stop = 2;
    line.Update();
    line.PaintOnCanvas(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Points[0], (TPoint{100, 450}));
    EXPECT_EQ(canvas.Calls()[0].Points[1], (TPoint{200, 400}));
    // The pixel stands for X 1.5 and Y 15, halfway along the line from (1,10) to (2,20).
    EXPECT_EQ(line.HitTest({150, 425}, position), &line);

    // A fit that comes out as the all-zero equation (x0 0, k 0, m 0) is still a fit.
    TSerie flat(nullptr);
    flat.SetUsedPlotFormat(sacValue);
    Axes.Attach(flat);
    AddPoints(flat, {{-1, 0}, {1, 0}});
    THelpLine level(&flat);
    level.start = -1;
    level.stop = 1;
    level.Update();
    canvas.ClearCalls();
    level.PaintOnCanvas(canvas);
    EXPECT_EQ(canvas.Calls().size(), 1u);
}

TEST_F(HelpLine, WithoutBothAxesNothingIsHit)
{
    // The axes are not attached to the series in this test, so pixels cannot be turned into
    // values.
    THelpLine &line = NewLine(1, 2);
    THitPosition position = hpClient;
    EXPECT_EQ(line.HitTest({10, 10}, position), nullptr);
}

TEST_F(HelpLine, RecordIsFold159WithTheFiveNumbersAndReadsBack)
{
    THelpLine &line = NewLine(1, 3);
    line.k = 2;
    line.m = 5;
    line.x0 = 2;
    // The fold's length 51 is 81 in decimal: five items of 8 + 8 bytes and the checksum byte.
    const QByteArray expected = Hex("9F 00 00 00 51 00 00 00 "
                                    "A0 00 00 00 08 00 00 00 00 00 00 00 00 00 00 40 " // k 2
                                    "A1 00 00 00 08 00 00 00 00 00 00 00 00 00 14 40 " // m 5
                                    "A2 00 00 00 08 00 00 00 00 00 00 00 00 00 00 40 " // x0 2
                                    "A3 00 00 00 08 00 00 00 00 00 00 00 00 00 F0 3F " // start 1
                                    "A4 00 00 00 08 00 00 00 00 00 00 00 00 00 08 40 " // stop 3
                                    "8D");                                             // checksum
    EXPECT_EQ(Written(true, [&](TVeltWriter &w) { line.SaveToStream(w); }), expected);

    // Read back from an unchecksummed stream: fold 1 with the header, then the line's fold.
    const QByteArray stream = Hex("01 00 00 00 32 00 00 00 09 00 00 00 2A 00 00 00 01 00 00 00") +
                              QByteArray("Qyv Zivazazaravaz Save File Header 2.0") + Hex("9F 00 00 00 50 00 00 00") +
                              expected.mid(8, 80);
    THelpLine copy(&Series);
    TVeltReader reader;
    EXPECT_TRUE(reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) {
        // Opening the fold makes the reader hand over the items inside it one by one, and those go
        // to the copy.
        if (id == 159)
            r.FoldBegin(159);
        else
            copy.ReadItemFromStream(id, r);
    }));
    EXPECT_EQ(copy.k, 2);
    EXPECT_EQ(copy.m, 5);
    EXPECT_EQ(copy.x0, 2);
    EXPECT_EQ(copy.start, 1);
    EXPECT_EQ(copy.stop, 3);
}

TEST_F(HelpLine, AssignmentCopiesTheLineOnlyAndSeriesCopiesOwnTheirLines)
{
    THelpLine &line = NewLine(1, 3);
    line.k = 4;
    // The colour is set so that the check below can show that it stays behind when the line is
    // copied.
    line.SetColor(clRed);
    TSerie copy(nullptr);
    copy.Assign(Series);
    ASSERT_EQ(copy.GetHelpLines().size(), 1u);
    const THelpLine &copied = *copy.GetHelpLines()[0];
    // The copied line must belong to the new series, or it would go on reading the points of the
    // old one.
    EXPECT_EQ(copied.GetOwner(), &copy);
    EXPECT_EQ(copied.k, 4);
    EXPECT_EQ(copied.stop, 3);
    EXPECT_NE(copied.GetColor(), clRed);

    // The reference is not used after this call, since the series has given up the line. The
    // original series keeps its own.
    copy.RemoveHelpLine(&copied);
    EXPECT_TRUE(copy.GetHelpLines().empty());
    EXPECT_EQ(Series.GetHelpLines().size(), 1u);
}
