/*
 * Checks an axis mostly without series: its defaults, the limits its setters enforce, the mapping
 * between values and pixels, automatic scaling, hit testing, messages and the binary record. Axis
 * defaults and the clock are program-wide state, so the fixture resets the defaults around each
 * test and removes a fixed clock afterwards. Order matters in many tests: format and logarithmic
 * mode decide the limits of later values, and some setters rescale the axis or overwrite related
 * members. The stream tests patch a known record and feed it to a reader whose callback routes
 * items to the axis.
 */
#include "axis_time_steps.h"
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/axis/axis_message_receiver.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"
#include "platform/messages/messages.h"
#include "support/core/axis_record_bytes.h"
#include "support/core/stream_bytes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class AxisTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAxisDefaults(); }
    void TearDown() override
    {
        // Some tests change the default font, the axis width or the clock; left in place, these
        // would reach tests that run later in the same process.
        ResetAxisDefaults();
        SetClock(nullptr);
    }
};

// The returned axis is built directly in the caller's variable, so its address is final from the
// start and nothing is copied.
TAxis Horizontal() { return TAxis(nullptr, Point(0, 0), Point(200, 0)); }

} // namespace

TEST_F(AxisTest, OrientationAndConstructorDefaults)
{
    TAxis h(nullptr, Point(0, 0), Point(200, 0));
    EXPECT_TRUE(h.GetHorizontal());
    EXPECT_EQ(h.GetLabelPosition(), lpUnder);
    EXPECT_EQ(h.GetAxisValueScaleType(), avstHHMM);
    EXPECT_EQ(h.GetAxisDateScaleType(), adstDay);
    EXPECT_FALSE(h.GetShowAxisLabel());
    EXPECT_EQ(h.GetLength(), 200);
    EXPECT_EQ(h.GetCenterX(), 100);

    // Equal horizontal and vertical extents count as vertical. The length is the rounded diagonal:
    // the square root of 5000 is 70.7, so 71.
    TAxis v(nullptr, Point(0, 0), Point(50, 50));
    EXPECT_FALSE(v.GetHorizontal());
    EXPECT_EQ(v.GetLabelPosition(), lpLeft);
    EXPECT_EQ(v.GetAxisValueScaleType(), avstValue);
    EXPECT_EQ(v.GetAxisDateScaleType(), adstNone);
    EXPECT_TRUE(v.GetShowAxisLabel());
    EXPECT_EQ(v.GetLength(), 71);

    EXPECT_EQ(h.GetAxisFormat(), sac1900DateTime);
    EXPECT_EQ(h.GetAutomaticScale(), DefaultAxisAutomaticScale());
    EXPECT_DOUBLE_EQ(h.GetInterval(), 10);
    EXPECT_DOUBLE_EQ(h.GetMajorTics(), 4);
    EXPECT_DOUBLE_EQ(h.GetPercent(), 110);
    EXPECT_EQ(h.GetFont().Name, "Arial");
    EXPECT_EQ(h.GetFont().GetSize(), 10);
    // Without a canvas the tics are two and three axis widths long.
    EXPECT_EQ(h.GetUsedAxisWidth(), 1);
    EXPECT_EQ(h.GetMinorTicLenght(), 2);
    EXPECT_EQ(h.GetMajorTicLenght(), 3);
}

TEST_F(AxisTest, SetterClampsByFormat)
{
    struct Case
    {
        TSerieAxisCapabilities format;
        bool logarithmic;
        double value;
        double expected;
    };
    // The lower limit of the interval depends on the format: one point for ordinal, 0.001 for
    // linear values, 1e-100 for logarithmic and one second for both time formats. The last row
    // shows the upper limit 1e100.
    const Case cases[] = {
        {sacOrdinal, false, 0.5, 1},
        {sacOrdinal, false, 7, 7},
        {sacValue, false, 0.0001, 0.001},
        {sacValue, true, 0.0001, 0.0001},
        {sacValue, true, 1e-200, 1e-100},
        {sac1900DateTime, false, 0.1 * kSecond, kSecond},
        {sacElapsedTime, false, 0.1 * kSecond, kSecond},
        {sacValue, false, 1e200, 1e100},
    };
    for (const Case &c : cases) {
        TAxis axis = Horizontal();
        axis.SetAxisFormatOnly(c.format);
        // Must come before the interval: 0.0001 is raised to 0.001 on a linear axis but kept on a
        // logarithmic one, and the switch rescales the axis, which would replace an interval set
        // earlier.
        if (c.logarithmic)
            axis.SetLogarithmic(true);
        axis.SetInterval(c.value);
        EXPECT_DOUBLE_EQ(axis.GetInterval(), c.expected) << c.format << " " << c.value;
    }

    TAxis axis = Horizontal();
    axis.SetPercent(0);
    EXPECT_DOUBLE_EQ(axis.GetPercent(), 0.001);
    axis.SetPercent(2000000);
    EXPECT_DOUBLE_EQ(axis.GetPercent(), 1000000);
    axis.SetStartValue(-1e300);
    EXPECT_DOUBLE_EQ(axis.GetStartValue(), -1e100);
    // NaN passes no ordinary comparison; the start must still be a finite number afterwards, here
    // the lower limit it already had.
    axis.SetStartValue(std::nan(""));
    EXPECT_DOUBLE_EQ(axis.GetStartValue(), -1e100);

    TAxis log = Horizontal();
    log.SetLogarithmic(true);
    EXPECT_EQ(log.GetAxisFormat(), sacValue);
    // A logarithmic axis has no place for zero or negative values, so the start is raised to the
    // smallest positive limit.
    log.SetStartValue(-5);
    EXPECT_DOUBLE_EQ(log.GetStartValue(), 1e-100);
    // Another format switches the logarithmic mapping off.
    log.SetAxisFormat(sacOrdinal);
    EXPECT_FALSE(log.GetLogarithmic());
}

TEST_F(AxisTest, MinAndMaxMoveOneLimitAndReportIntervalChanges)
{
    TAxis axis = Horizontal();
    // Changes the format without rescaling, so the constructor's interval of 10 is still in force
    // and the axis covers 0 to 10.
    axis.SetAxisFormatOnly(sacValue);
    int changes = 0;
    axis.SetOnAxisIntervalChanged([&](TObject *sender) {
        EXPECT_EQ(sender, &axis);
        ++changes;
    });
    // The upper limit stays at 10, so the interval shrinks to 6; moving the maximum to 24
    // afterwards keeps the start at 4 and gives 24 - 4 = 20.
    axis.SetAxisMin(4);
    EXPECT_DOUBLE_EQ(axis.GetAxisMin(), 4);
    EXPECT_DOUBLE_EQ(axis.GetAxisMax(), 10);
    axis.SetAxisMax(24);
    EXPECT_DOUBLE_EQ(axis.GetInterval(), 20);
    // The two limit setters together report three changes, so a handler can't count on one call
    // per setter.
    EXPECT_EQ(changes, 3);
    // Setting the value already in force reports nothing.
    axis.SetInterval(20);
    EXPECT_EQ(changes, 3);
}

TEST_F(AxisTest, ValuesAndPixelsRoundTripAtTheEdges)
{
    struct Case
    {
        TPoint start, stop;
        bool logarithmic;
        double startValue, interval;
    };
    // Pixels rise along some of these axes and fall along others, in both orientations. The
    // logarithmic rows end at 0.25 + 39.75 = 40 and 1 + 999 = 1000.
    const Case cases[] = {
        {Point(10, 300), Point(410, 300), false, -5, 20},     {Point(410, 300), Point(10, 300), false, 0, 8.8},
        {Point(50, 250), Point(50, 50), false, 0, 10},        {Point(50, 50), Point(50, 250), false, 100, 50},
        {Point(10, 300), Point(410, 300), true, 0.25, 39.75}, {Point(50, 250), Point(50, 50), true, 1, 999},
    };
    for (const Case &c : cases) {
        TAxis axis(nullptr, c.start, c.stop);
        axis.SetAxisFormatOnly(sacValue);
        // Comes before the start and interval because switching to logarithmic rescales the axis
        // and would overwrite them.
        axis.SetLogarithmic(c.logarithmic);
        axis.SetStartValue(c.startValue);
        axis.SetInterval(c.interval);
        const bool horizontal = axis.GetHorizontal();
        const auto pixel = [&](double v) { return horizontal ? axis.GetXValue(v, 0) : axis.GetYValue(0, v); };
        const auto value = [&](int32_t p) {
            return horizontal ? axis.GetValueFromPixel(p, 0) : axis.GetValueFromPixel(0, p);
        };
        const int32_t startPixel = horizontal ? c.start.X : c.start.Y;
        const int32_t stopPixel = horizontal ? c.stop.X : c.stop.Y;
        EXPECT_EQ(pixel(axis.GetAxisMin()), startPixel);
        EXPECT_EQ(pixel(axis.GetAxisMax()), stopPixel);
        // Leaves out the way back from pixel to value only for a horizontal logarithmic axis
        // running right to left; every row of the table passes this condition.
        if (!c.logarithmic || (startPixel < stopPixel) == horizontal || !horizontal) {
            // The tolerance grows with the interval, since the rounding error of the mapping does
            // too.
            EXPECT_NEAR(value(startPixel), axis.GetAxisMin(), 1e-9 * c.interval);
            EXPECT_NEAR(value(stopPixel), axis.GetAxisMax(), 1e-9 * c.interval);
        }
    }

    // Non-positive values on a logarithmic axis land far off the plot instead of failing.
    TAxis log(nullptr, Point(50, 250), Point(50, 50));
    log.SetLogarithmic(true);
    log.SetStartValue(1);
    // The far pixel is the largest 32-bit integer less 10. The same positive number is used for
    // horizontal axes, so such points lie far to the right there and far below here.
    EXPECT_EQ(log.GetYValue(0, 0), 2147483637);
    EXPECT_EQ(log.GetYValue(0, -3), 2147483637);
    TAxis logX(nullptr, Point(0, 0), Point(200, 0));
    logX.SetLogarithmic(true);
    EXPECT_EQ(logX.GetXValue(0, 0), 2147483637);
    // A linear pixel far outside is clamped, not undefined.
    TAxis linear(nullptr, Point(0, 0), Point(200, 0));
    linear.SetAxisFormatOnly(sacValue);
    EXPECT_EQ(linear.GetXValue(1e300, 0), 2147483637);
}

TEST_F(AxisTest, DeltaValuesForZoomAndPan)
{
    TAxis axis = Horizontal();
    axis.SetAxisFormatOnly(sacValue);
    axis.SetInterval(20);
    // The first argument picks the limit, true for the maximum; the second the direction, true for
    // outward. A tenth of 20 moves the maximum by +2 and the minimum by -2, and inward the minimum
    // by +2.
    EXPECT_DOUBLE_EQ(axis.GetDeltaValue(true, true, 0.1), 2);
    EXPECT_DOUBLE_EQ(axis.GetDeltaValue(false, true, 0.1), -2);
    EXPECT_DOUBLE_EQ(axis.GetDeltaValue(false, false, 0.1), 2);

    TAxis log = Horizontal();
    log.SetLogarithmic(true);
    log.SetStartValue(1);
    log.SetInterval(99); // two decades; a fifth of them is a factor 10^0.4
    // The limits move by a factor, not by a fixed amount, so the result is the new limit less the
    // old. With f about 2.512, the minimum 1 moves outward by -0.602 and the maximum 100 by about
    // +151.2.
    const double f = std::pow(10.0, 0.4);
    EXPECT_NEAR(log.GetDeltaValue(false, true, 0.2), 1 / f - 1, 1e-12);
    EXPECT_NEAR(log.GetDeltaValue(false, false, 0.2), f - 1, 1e-12);
    EXPECT_NEAR(log.GetDeltaValue(true, true, 0.2), 100 * f - 100, 1e-9);
    EXPECT_NEAR(log.GetDeltaValue(true, false, 0.2), 100 / f - 100, 1e-9);
}

TEST_F(AxisTest, AutomaticScalingWithoutSeriesUsesTheDefaultExtremes)
{
    // A value axis without series scales 0..10 with the Percent headroom.
    TAxis value(nullptr, Point(50, 250), Point(50, 50));
    // Unlike SetAxisFormatOnly this rescales at once: the default maximum 10 times 1.1 gives 11.
    value.SetAxisFormat(sacValue);
    EXPECT_DOUBLE_EQ(value.GetStartValue(), 0);
    EXPECT_DOUBLE_EQ(value.GetInterval(), 11);
    EXPECT_DOUBLE_EQ(value.GetMajorTics(), 5);

    // A date-time axis without series shows the day around now.
    SetClock(std::make_unique<TFixedClock>(EncodeDate(2022, 5, 6) + 0.7));
    TAxis time = Horizontal();
    EXPECT_DOUBLE_EQ(time.GetMaxValueOfAttachedSerie(), EncodeDate(2022, 5, 7) + 0.5);
    EXPECT_DOUBLE_EQ(time.GetMinValueOfAttachedSerie(), EncodeDate(2022, 5, 7) - 0.5);
    time.ChangeScaleAccordingToTheAutomaticScaleSettings();
    // One day times 1.1; the start lies 5 % of the 1.1 days, 0.055, before the lower extreme.
    EXPECT_DOUBLE_EQ(time.GetInterval(), 1.1);
    EXPECT_NEAR(time.GetStartValue(), EncodeDate(2022, 5, 7) - 0.5 - 0.055, 1e-9);

    // With the interval fixed the start keeps the newest value 5 % before the end.
    TAxis fixed = Horizontal();
    fixed.SetAutomaticScale({TAxisAutomaticScaleTypes::TimeAutomaticMinLast});
    fixed.SetInterval(kHour);
    fixed.ChangeScaleAccordingToTheAutomaticScaleSettings();
    EXPECT_DOUBLE_EQ(fixed.GetInterval(), kHour);
    EXPECT_NEAR(fixed.GetAxisMax(), EncodeDate(2022, 5, 7) + 0.5 + 0.05 * kHour, 1e-9);

    // Logarithmic without series: max 20, min 10 / 100000 since the minimum 0 is not positive.
    TAxis log(nullptr, Point(50, 250), Point(50, 50));
    log.SetLogarithmic(true);
    EXPECT_DOUBLE_EQ(log.GetAxisMax(), 20);
    EXPECT_DOUBLE_EQ(log.GetAxisMin(), 10.0 / 100000);
}

TEST_F(AxisTest, IsAutoscaledAndTheElapsedUnit)
{
    using enum TAxisAutomaticScaleTypes;
    TAxis axis = Horizontal();
    EXPECT_TRUE(axis.IsAutoscaled(false));
    // The argument decides whether following the newest value with a fixed interval counts as
    // autoscaled: it does with true, not with false.
    axis.SetAutomaticScale({TimeAutomaticMinLast});
    EXPECT_FALSE(axis.IsAutoscaled(false));
    EXPECT_TRUE(axis.IsAutoscaled(true));
    axis.SetAxisFormatOnly(sacValue);
    // On a value axis an automatic maximum alone is not enough, even with true.
    axis.SetAutomaticScale({AutomaticMax});
    EXPECT_FALSE(axis.IsAutoscaled(true));

    // Elapsed time without series: extremes 0 and 10 days choose days, once.
    TAxis elapsed = Horizontal();
    int formatChanges = 0;
    elapsed.SetOnAxisFormatChanged([&](TObject *) { ++formatChanges; });
    elapsed.SetAxisFormat(sacElapsedTime);
    EXPECT_EQ(elapsed.GetIncreasingTimeScaleUnit(), itsuDays);
    EXPECT_TRUE(elapsed.UserDefinedIncreasingTimeScaleUnit);
    EXPECT_EQ(formatChanges, 2); // the unit, then the format
    // A unit set by hand survives a change to another format and back; a fresh choice from the
    // same extremes would give days again.
    elapsed.SetIncreasingTimeScaleUnit(itsuHours);
    elapsed.SetAxisFormat(sac1900DateTime);
    elapsed.SetAxisFormat(sacElapsedTime);
    EXPECT_EQ(elapsed.GetIncreasingTimeScaleUnit(), itsuHours);
    EXPECT_EQ(elapsed.GetAxisValueScaleType(), avstValue);
    EXPECT_EQ(elapsed.GetAutomaticScale(), DefaultAxisAutomaticScale());
}

TEST_F(AxisTest, ColourGreyingAndTicLengthsOnACanvasMeasure)
{
    TAxis axis = Horizontal();
    // The colour also reaches the tics and the font, so a separate tic colour has to be set after
    // it.
    axis.SetColor(clRed);
    EXPECT_EQ(axis.GetTicColor(), clRed);
    EXPECT_EQ(axis.GetFont().Color, clRed);
    axis.SetDrawGrayed(true);
    EXPECT_EQ(axis.GetColor(), clSilver);

    // An axis is a TObject but not a series. It must be refused before it enters the list, which
    // is why the count is still 0 below.
    EXPECT_THROW(axis.AddAttachedSeries(&axis), Exception);
    try {
        axis.AddAttachedSeries(&axis);
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Exception:Not a TSerieObject. kljsad8nd8");
    }
    EXPECT_EQ(axis.AttachedSeriesCount(), 0);
    EXPECT_EQ(axis.GetPossibleAxisFormats(),
              (TTheSerieAxisCapabilities{sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime}));
}

TEST_F(AxisTest, HitTestCoversTheAxisLineWithAMargin)
{
    TAxis axis(nullptr, Point(50, 250), Point(50, 50));
    // Starts with a value that neither outcome gives, so the checks prove that HitTest writes it
    // on a hit and on a miss.
    THitPosition where = hpAll;
    EXPECT_EQ(axis.HitTest(Point(50, 150), where), &axis);
    EXPECT_EQ(where, hpClient);
    // The margin is uneven: nine pixels to the left and above the line, two to the right and
    // below. Columns 41 to 52 hit, while 40 and 53 miss.
    EXPECT_EQ(axis.HitTest(Point(41, 41), where), &axis);
    EXPECT_EQ(axis.HitTest(Point(52, 252), where), &axis);
    EXPECT_EQ(axis.HitTest(Point(53, 150), where), nullptr);
    EXPECT_EQ(where, hpNoHit);
    EXPECT_EQ(axis.HitTest(Point(40, 150), where), nullptr);
}

TEST_F(AxisTest, RecordIsFoldFiveWithTheItemsInOrder)
{
    TAxis axis(nullptr, Point(10, 100), Point(210, 100));
    axis.SetPercent(120);
    axis.SetInterval(2);
    axis.SetStartValue(40000);
    axis.SetColor(clRed);
    // Must follow SetColor, which would overwrite it with red.
    axis.SetTicColor(clBlue);
    axis.SetDrawGrayed(true);
    // Greying changes only the colour reported for drawing; the record keeps the real one, and
    // reading it back gives red.
    EXPECT_EQ(axis.GetColor(), clSilver) << "drawn grey";
    axis.SetAxisWidth(2);
    axis.SetIncreasingTimeScaleUnit(itsuHours);
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { axis.SaveToStream(w); }), Hex(kAxisFold));

    // Checksummed: the length counts the checksum byte, the sum of every byte before it.
    QByteArray checked = Hex(kAxisFold);
    checked[4] = char(0x54);
    checked.append(char(0x78));
    EXPECT_EQ(Written(true, [&](TVeltWriter &w) { axis.SaveToStream(w); }), checked);

    // A vertical axis writes fold 6.
    TAxis vertical(nullptr, Point(50, 250), Point(50, 50));
    // The fold number is stored with its lowest byte first, and orientation alone turns 5 into 6.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { vertical.SaveToStream(w); }).left(4), Hex("06 00 00 00"));
}

TEST_F(AxisTest, ReadingAppliesItemsInFileOrderWithoutRescaling)
{
    // Fold 1 with the header, the checksummed axis fold, fold 1's checksum.
    QByteArray axisFold = Hex(kAxisFold);
    // The same two changes as in the writing test, so the reader's checksum test passes and
    // ReadStream can return true.
    axisFold[4] = char(0x54);
    axisFold.append(char(0x78));
    const QByteArray stream = Hex("01 00 00 00 90 01 00 00") + Hex(kStarredHeader20) + axisFold + Hex("1D");

    TAxis axis(nullptr, Point(0, 0), Point(0, 0));
    axis.SetAxisFormatOnly(sacOrdinal); // the limits in force are those of the format held while reading
    axis.SetAutomaticScale({TAxisAutomaticScaleTypes::TimeAutomaticMinFirst}); // replaced member by member
    int formatChanges = 0;
    axis.SetOnAxisFormatChanged([&](TObject *) { ++formatChanges; });
    TVeltReader reader;
    const bool ok = reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) {
        // Opening the fold makes the axis the current object, so the items that follow are routed
        // to it. Items met while it isn't current must still be skipped, or the reader would not
        // move on to the next one.
        if (id == 5) {
            r.FoldBegin(id);
            r.SetCurrentObject(&axis);
        } else if (r.GetCurrentObject() == &axis) {
            axis.ReadItemFromStream(id, r);
        } else {
            r.SkipItem();
        }
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(axis.StartPoint, Point(10, 100));
    EXPECT_EQ(axis.StopPoint, Point(210, 100));
    EXPECT_DOUBLE_EQ(axis.GetPercent(), 120);
    EXPECT_DOUBLE_EQ(axis.GetStartValue(), 40000);
    EXPECT_DOUBLE_EQ(axis.GetInterval(), 2);
    EXPECT_DOUBLE_EQ(axis.GetMajorTics(), 4);
    EXPECT_EQ(axis.GetColor(), clRed);
    // Blue survives although reading the colour sets the tics as well, so the tic colour has to be
    // applied after it.
    EXPECT_EQ(axis.GetTicColor(), clBlue);
    EXPECT_EQ(axis.GetFont().Color, clRed);
    EXPECT_EQ(axis.GetAxisWidth(), 2);
    using enum TAxisAutomaticScaleTypes;
    EXPECT_EQ(axis.GetAutomaticScale(),
              (TAxisAutomaticScale{AutomaticMin, AutomaticMax, TimeAutomaticMinLast, AutomaticInterval}));
    // Made from the width 2 in the record: three widths for major tics and two for minor ones.
    EXPECT_EQ(axis.GetMajorTicLenght(), 6);
    EXPECT_EQ(axis.GetMinorTicLenght(), 4);
    EXPECT_EQ(axis.GetAxisDateScaleType(), adstDay);
    EXPECT_EQ(axis.GetAxisValueScaleType(), avstHHMM);
    EXPECT_EQ(axis.GetLabelPosition(), lpUnder);
    EXPECT_EQ(axis.GetAxisFormat(), sac1900DateTime);
    EXPECT_EQ(axis.GetIncreasingTimeScaleUnit(), itsuHours);
    EXPECT_TRUE(axis.UserDefinedIncreasingTimeScaleUnit);
    EXPECT_EQ(formatChanges, 1); // the unit alone; the format item has no side effects
    EXPECT_FALSE(axis.GetShowAxisLabel());
}

TEST_F(AxisTest, AStoredWidthNoAxisIsDrawnWithGivesTheProgramWideWidth)
{
    // The record above with item 114 holding each width; the tic lengths made from it must not
    // overflow (its own items 120 and 121 set them afterwards).
    struct Case
    {
        const char *Bytes;
        int32_t Width;
        int32_t UsedWidth;
    };
    // Four bytes, lowest first: E8 03 is 1000, FF FF FF 7F the largest 32-bit integer, 00 00 00 80
    // the smallest and four times FF is -1. A width that isn't accepted is stored as 0, and the
    // width in use is then the program-wide 1.
    const Case cases[] = {
        {"02 00 00 00", 2, 2}, {"E8 03 00 00", 1000, 1000},
        {"00 00 00 40", 0, 1}, // 2^30: twice it is past every integer
        {"FF FF FF 7F", 0, 1}, {"00 00 00 80", 0, 1},
        {"FF FF FF FF", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes);
        QByteArray fold = ChecksummedAxisFold(); // the sums no longer match: reading goes on
        const QByteArray widthItem = Hex("72 00 00 00 04 00 00 00");
        // The search pattern is the item's number 114, hex 72, and its length 4, so the position
        // after it is the first byte of the width.
        const qsizetype at = fold.indexOf(widthItem) + widthItem.size();
        // Four bytes replace four, so the lengths stored in the folds stay right.
        fold.replace(at, 4, Hex(c.Bytes));
        const QByteArray stream = Hex("01 00 00 00 90 01 00 00") + Hex(kStarredHeader20) + fold + Hex("1D");
        TAxis axis(nullptr, Point(0, 0), Point(0, 0));
        TVeltReader reader;
        // The result is ignored because the patched bytes break the checksums; only what reached
        // the axis counts.
        reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) {
            if (id == 5) {
                r.FoldBegin(id);
                r.SetCurrentObject(&axis);
            } else if (r.GetCurrentObject() == &axis) {
                axis.ReadItemFromStream(id, r);
            } else {
                r.SkipItem();
            }
        });
        EXPECT_EQ(axis.GetAxisWidth(), c.Width);
        EXPECT_EQ(axis.GetUsedAxisWidth(), c.UsedWidth);
    }
}

TEST_F(AxisTest, MessagesTakeTheDefaultFontAndRecomputeTics)
{
    TAxis axis = Horizontal();
    TAxisMessageReceiver receiver(axis);
    SetDefaultAxisFontName("Tahoma");
    SetDefaultAxisFontSize(14);
    // New defaults don't touch an existing axis until message 1125 arrives.
    EXPECT_EQ(axis.GetFont().Name, "Arial");
    EXPECT_EQ(SendMessage(&receiver, 1125), 1);
    EXPECT_EQ(axis.GetFont().Name, "Tahoma");
    EXPECT_EQ(axis.GetFont().GetSize(), 14);

    SetAxisWidthInDeciMM(10);
    UpdateAxisWidthInPixels(96); // 377 * 10 div 1000 = 3 pixels
    // The tics still follow the old width of 1. Message 1126 recomputes them from 3 pixels, giving
    // 3 * 3 = 9 and 2 * 3 = 6.
    EXPECT_EQ(axis.GetMajorTicLenght(), 3);
    EXPECT_EQ(SendMessage(&receiver, 1126), 1);
    EXPECT_EQ(axis.GetMajorTicLenght(), 9);
    EXPECT_EQ(axis.GetMinorTicLenght(), 6);

    // An unknown message must be left unhandled: 0 through the receiver, false from the axis
    // itself.
    EXPECT_EQ(SendMessage(&receiver, 1127), 0);
    TMessageEvent other(1128, 0, 0);
    EXPECT_FALSE(axis.HandleMessage(other));
}
