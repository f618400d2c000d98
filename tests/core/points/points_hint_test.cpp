/*
 * Compares the hint texts of the point classes with exact strings. A point builds its hint from
 * its own values, from the format settings and from an optional owner, which is asked through
 * interfaces for its caption, its X format and further details. The fake series below answer those
 * questions with fixed values, so a test can vary one answer at a time. An owner that is null or
 * lacks an interface is a case of its own.
 */
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/multivalue_point.h"
#include "core/points/point_hint_owner.h"
#include "core/points/std_dev_point.h"
#include "core/points/video_frame.h"
#include "core/points/xy_point.h"
#include "core/points/yy_point.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>

namespace {

// English defaults of the original platform: "M/d/yyyy" and "h:mm:ss AMPM".
const FormatSettings kEnglish;

// The slashes in the short date stand for the date separator, so 44197.5 comes out as 2021-01-01
// and not with slashes.
const FormatSettings kSwedish =
    Pinned().Decimal(',').Thousands(' ').DateSeparator('-').ShortDate("yyyy/mm/dd").LongTime("hh:nn:ss");

// A series as far as hints ask: its caption, the X format in use and an X offset.
class TFakeSerie : public TObject, public IPointHintOwner
{
public:
    TFakeSerie(QString caption, TSerieAxisCapabilities format, double offset = 0)
        : FCaption(std::move(caption)), FFormat(format), FOffset(offset)
    {
    }
    QString GetCaption() const override { return FCaption; }
    TSerieAxisCapabilities GetUsedPlotFormat() const override { return FFormat; }
    // The offset makes the shown X differ from the stored one, which proves that a hint asks its
    // owner for the value.
    double FilterXValueToPresentView(const TXYPoint &Point) const override { return Point.XValue + FOffset; }

private:
    QString FCaption;
    TSerieAxisCapabilities FFormat;
    double FOffset;
};

class TFakeMeanSerie : public TFakeSerie, public IStdSEMPointHintOwner
{
public:
    TFakeMeanSerie(bool showSEM, bool showSD) : TFakeSerie(QStringLiteral("Mean"), sacValue), FSEM(showSEM), FSD(showSD)
    {
    }
    bool GetShowSEM() const override { return FSEM; }
    bool GetShowSD() const override { return FSD; }

private:
    bool FSEM, FSD;
};

class TFakeYYSerie : public TFakeSerie, public IYYPointHintOwner
{
public:
    TFakeYYSerie(QStringList ancestors, TSerieAxisCapabilities format)
        : TFakeSerie(QStringLiteral("YY"), format), FAncestors(std::move(ancestors))
    {
    }
    QStringList GetAncestorCaptions() const override { return FAncestors; }

private:
    QStringList FAncestors;
};

// The X value is noon on 1 January 2021. The ordinal number 7 is far from it, so a hint shows
// clearly which of the two it used.
TXYPoint PlainPoint()
{
    TXYPoint p(44197.5, 1.5);
    p.OrdinalNo = 7;
    return p;
}

} // namespace

// Without a series as owner the caption stays empty and X is the ordinal number, #7. With one, the
// X value passes through the offset and is shown in the owner's format: the elapsed case leaves 1
// day, 2 hours, 3 minutes and 4 seconds. A caption of 40 characters is kept whole, while one of 41
// is cut to 37 and three dots. The ordinal format rounds 44197.5 to 44198.
TEST(PointHints, PlainPointByOwnerAndFormat)
{
    const TXYPoint p = PlainPoint();
    const TFakeSerie byDate(QStringLiteral("Glucose"), sac1900DateTime);
    const TFakeSerie byValue(QStringLiteral("Glucose"), sacValue, 0.25);
    const TFakeSerie byOrdinal(QStringLiteral("Glucose"), sacOrdinal, -0.25);
    const TFakeSerie elapsed(QStringLiteral("Glucose"), sacElapsedTime, -44196.5 + 2.0 / 24 + 3.0 / 1440 + 4.0 / 86400);
    const TFakeSerie longCaption(QStringLiteral("12345678901234567890123456789012345678901"), sacOrdinal);
    const TFakeSerie fortyCaption(QStringLiteral("1234567890123456789012345678901234567890"), sacOrdinal);
    const TObject notASerie;
    struct TCase
    {
        const TObject *owner;
        const FormatSettings *settings;
        const char *hint;
    };
    const TCase cases[] = {
        {nullptr, &kEnglish, "\r\nY = 1.5\r\nX = #7"},
        {&notASerie, &kEnglish, "\r\nY = 1.5\r\nX = #7"},
        {nullptr, &kSwedish, "\r\nY = 1,5\r\nX = #7"},
        {&byDate, &kEnglish, "Glucose\r\nY = 1.5\r\nX = 1/1/2021 12:00:00 PM"},
        {&byDate, &kSwedish, "Glucose\r\nY = 1,5\r\nX = 2021-01-01 12:00:00"},
        {&byValue, &kEnglish, "Glucose\r\nY = 1.5\r\nX = 44197.75"},
        {&byValue, &kSwedish, "Glucose\r\nY = 1,5\r\nX = 44197,75"},
        {&byOrdinal, &kEnglish, "Glucose\r\nY = 1.5\r\nX = #44197"}, // 44197.25 rounded
        {&elapsed, &kEnglish, "Glucose\r\nY = 1.5\r\nX = 1 days 02 h 03 min 04 s"},
        {&longCaption, &kEnglish, "1234567890123456789012345678901234567...\r\nY = 1.5\r\nX = #44198"},
        {&fortyCaption, &kEnglish, "1234567890123456789012345678901234567890\r\nY = 1.5\r\nX = #44198"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(p.GetHintText(c.owner, *c.settings), QString::fromUtf8(c.hint)) << c.hint;
}

// Each kind changes the plain hint in its own way: no Y for the infinite point, a star after X
// under the detection limit, the text on a line of its own for an event. A video frame shows its Y
// value rounded and counted from one, so 0 gives 1 and 41.6 gives 43. The extra values of a
// multivalue point follow one to a line, with the decimal sign of the settings.
TEST(PointHints, SpecialKinds)
{
    TInfinitePoint infinite(3, 0);
    TUnderDetectionLimitPoint underLimit(1, 0.5);
    TRecordDelimiterPoint delimiter(5, 2);
    TVideoFrame firstFrame(0.125, 0);
    firstFrame.OrdinalNo = 9;
    TVideoFrame laterFrame(0.125, 41.6);
    TEventPoint event(100, 0);
    event.SetText(QStringLiteral("Bolus 5 ml"));
    TMultivaluePoint multi(1, 2);
    multi.Value = {0.5, 1.5, -3};
    const TFakeSerie series(QStringLiteral("Flow"), sacValue);
    struct TCase
    {
        const TXYPoint *point;
        const TObject *owner;
        const char *hint;
    };
    const TCase cases[] = {
        {&infinite, nullptr, "\r\nInfinite at X = #3"},    {&infinite, &series, "Flow\r\nInfinite at X = 3"},
        {&underLimit, nullptr, "\r\nY = 0.5\r\nX = #1*"},  {&delimiter, nullptr, "\r\nY = 2\r\nX = #5"},
        {&firstFrame, nullptr, "\r\n# 1\r\nX = #9"},       {&laterFrame, &series, "Flow\r\n# 43\r\nX = 0.125"},
        {&event, nullptr, "\r\nX = #100: \r\nBolus 5 ml"}, {&multi, nullptr, "\r\nY = 2\r\nX = #1\r\n0.5\r\n1.5\r\n-3"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(c.point->GetHintText(c.owner, kEnglish), QString::fromUtf8(c.hint)) << c.hint;
    EXPECT_EQ(multi.GetHintText(nullptr, kSwedish), "\r\nY = 2\r\nX = #1\r\n0,5\r\n1,5\r\n-3");
}

// The count 5 with 2 interpolated is printed as 3 + (2), and as plain 5 when none is. The spread
// appears only if the owner asks for it and the value is not zero, so noSpread shows none even
// under an owner that wants both. A series without the mean interface counts as one that wants
// neither, and without an owner the plain hint is used.
TEST(PointHints, StandardDeviationPoint)
{
    TStdDevPoint p(10, 5.5);
    p.StandardDev = 1.5;
    p.StandardErrorOfTheMean = 0.75;
    p.n = 5;
    p.OfWhichInterploated = 2;
    // Copied after the fields of p are set, so that each variant differs from it only in what is
    // changed next.
    TStdDevPoint measuredOnly = p;
    measuredOnly.OfWhichInterploated = 0;
    TStdDevPoint noSpread = p;
    noSpread.StandardDev = 0;
    noSpread.StandardErrorOfTheMean = 0;
    const TFakeMeanSerie both(true, true), sdOnly(false, true), neither(false, false);
    const TFakeSerie plain(QStringLiteral("Mean"), sacValue);
    struct TCase
    {
        const TStdDevPoint *point;
        const TObject *owner;
        const char *hint;
    };
    const TCase cases[] = {
        {&p, nullptr, "\r\nY = 5.5\r\nX = #10"},
        // "%0:4.4g" pads to four characters.
        {&p, &both, "Mean\r\nY =  5.5 +- 0.75 (SEM)+-  1.5 (SD)\r\nn = 3 + (2)\r\nX = 10"},
        {&p, &sdOnly, "Mean\r\nY =  5.5 +-  1.5 (SD)\r\nn = 3 + (2)\r\nX = 10"},
        {&p, &neither, "Mean\r\nY =  5.5 \r\nn = 3 + (2)\r\nX = 10"},
        {&p, &plain, "Mean\r\nY =  5.5 \r\nn = 3 + (2)\r\nX = 10"},
        {&measuredOnly, &both, "Mean\r\nY =  5.5 +- 0.75 (SEM)+-  1.5 (SD)\r\nn = 5\r\nX = 10"},
        {&noSpread, &both, "Mean\r\nY =  5.5 \r\nn = 3 + (2)\r\nX = 10"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(c.point->GetHintText(c.owner, kEnglish), QString::fromUtf8(c.hint)) << c.hint;
    EXPECT_EQ(p.GetHintText(&both, kSwedish), "Mean\r\nY =  5,5 +- 0,75 (SEM)+-  1,5 (SD)\r\nn = 3 + (2)\r\nX = 10");
}

// The first ancestor caption labels the Y value and the second the X value, so the point (3, 4)
// reads Hb = 4 and Lactate = 3. With fewer than two captions the labels fall back to Y and X. The
// last line is DateTime in the owner's format, where 0.5 is twelve hours. An owner without the YY
// interface, or none, gives an empty text.
TEST(PointHints, YVersusYPoint)
{
    TYYPoint p(3, 4);
    p.DateTime = 44197.25;
    const TFakeYYSerie named({QStringLiteral("Hb"), QStringLiteral("Lactate")}, sac1900DateTime);
    const TFakeYYSerie oneAncestor({QStringLiteral("Hb")}, sacValue);
    const TFakeYYSerie elapsed({}, sacElapsedTime);
    const TFakeSerie notYY(QStringLiteral("Hb"), sacValue);
    EXPECT_EQ(p.GetHintText(&named, kEnglish), "Hb = 4\r\nLactate = 3\r\n1/1/2021 6:00:00 AM");
    EXPECT_EQ(p.GetHintText(&oneAncestor, kEnglish), "Y = 4\r\nX = 3\r\n44197.25");
    p.DateTime = 0.5;
    EXPECT_EQ(p.GetHintText(&elapsed, kEnglish), "Y = 4\r\nX = 3\r\n0 days 12 h 00 min 00 s");
    EXPECT_EQ(p.GetHintText(&notYY, kEnglish), "");
    EXPECT_EQ(p.GetHintText(nullptr, kEnglish), "");
}

// Y is rounded to four significant digits, so 3.14159 becomes 3.142. The original time stands in
// parentheses because it differs from what X shows, and so does the second vial number, XYZ99
// against AB12.
TEST(PointHints, AnalyzerSample)
{
    TQyv600DataPoint p(44197.5, 3.14159);
    p.OrdinalNo = 12;
    p.OriginalTimeStamp = 44196.5;
    p.SetUserVialNo(QStringLiteral("AB12"));
    p.SetID(QStringLiteral("XYZ99"));
    p.AnalyseResult = arOverLinearityInterval;
    EXPECT_EQ(p.GetHintText(nullptr, kEnglish),
              "\r\n\r\nABOVE LINEARITY INTERVAL\r\n\r\nY = 3.142\r\nX = #12\r\n ( 12/31/2020 12:00:00 PM)\r\n"
              "Vial id = AB12 (XYZ99)");

    // The time shown equals the original one and the vial numbers agree: neither is repeated.
    p.AnalyseResult = arNormal;
    p.OriginalTimeStamp = 44197.5;
    p.SetID(QStringLiteral("AB12"));
    const TFakeSerie byDate(QStringLiteral("pH"), sac1900DateTime);
    EXPECT_EQ(p.GetHintText(&byDate, kEnglish), "pH\r\nY = 3.142\r\nX = 1/1/2021 12:00:00 PM\r\nVial id = AB12");

    // The texts stand in the order of the enumerator values 1 to 5, so renumbering TAnalyseResult
    // means reordering them. Only the start of each hint is compared, up to the Y value.
    const char *const states[] = {"UNDER DETECTION LIMIT", "ABOVE LINEARITY INTERVAL", "BELOW REPORTABLE RANGE",
                                  "ABOVE REPORTABLE RANGE", "OUTSIDE REPORTABLE RANGE"};
    for (int state = 1; state <= 5; ++state) {
        p.AnalyseResult = static_cast<TAnalyseResult>(state);
        EXPECT_TRUE(p.GetHintText(&byDate, kEnglish)
                        .startsWith(QStringLiteral("pH\r\n\r\n%1\r\n\r\nY = ").arg(states[state - 1])))
            << state;
    }
}

// Lines with nothing to tell are left out: the vial while its number is empty, the attempt as long
// as it is not above 1. The last case turns all of them on. There 12345.6 has more digits before
// the decimal sign than the four that are kept, so it is written with an exponent as 1,235E4.
TEST(PointHints, BedsideSample)
{
    TPlexaDataPoint p(2, 7.25);
    EXPECT_EQ(p.GetHintText(nullptr, kEnglish), "\r\nY = 7.25\r\nX = #2\r\n");
    p.AttemptNo = 1;
    EXPECT_EQ(p.GetHintText(nullptr, kEnglish), "\r\nY = 7.25\r\nX = #2\r\n");
    p.VialID = QStringLiteral("V1");
    p.AttemptNo = 2;
    p.Hidden = true;
    p.AnalyseResult = arOutsideReportableRange;
    p.YValue = 12345.6;
    EXPECT_EQ(p.GetHintText(nullptr, kSwedish),
              "\r\n\r\nOUTSIDE REPORTABLE RANGE\r\n\r\nY = 1,235E4\r\nX = #2\r\nVial ID: V1\r\nAttempt no: 2\r\n"
              "Point was hidden in machine.\r\n");
}
