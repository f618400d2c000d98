/*
 * Checks how the point kinds behave in memory: what construction derives from X and Y, how Assign
 * copies between points of the same or of different kinds, and how the virtual Create makes a
 * fresh point. Points are built directly, changed through fields or setters and compared exactly,
 * with no stream or series involved. The size checks guard the memory a long recording takes, so
 * adding a field to a point can fail them.
 */
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/multivalue_point.h"
#include "core/points/point_pool.h"
#include "core/points/std_dev_point.h"
#include "core/points/video_frame.h"
#include "core/points/xy_point.h"
#include "core/points/yy_point.h"
#include "platform/base/exception.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PointModel, CreateTakesXAndYAndRoundsTheOrdinal)
{
    struct TCase
    {
        double x, y;
        int32_t ordinal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The clamp
    // stops at 2147483637, ten short of the largest int32_t, and NaN becomes 0.
    const TCase cases[] = {
        {2.5, 0, 2},
        {3.5, 1, 4},
        {-2.5, 1, -2},
        {0, 7, 0},
        {0, 0, 0},
        {44197.49, 1, 44197},
        // Beyond the Integer range the ordinal is clamped instead of overflowing.
        {1e12, 1, 2147483637},
        {-1e12, 1, -2147483637},
        {std::numeric_limits<double>::infinity(), 1, 2147483637},
        {nan, 1, 0},
    };
    for (const TCase &c : cases) {
        const TXYPoint p(c.x, c.y);
        EXPECT_EQ(p.OrdinalNo, c.ordinal) << c.x;
        // Only the ordinal and Y are compared in this loop: the last case has a NaN for X, which
        // is unequal even to itself.
        EXPECT_EQ(p.YValue, c.y) << c.x;
    }
    const TXYPoint zero(0, 7);
    EXPECT_EQ(zero.XValue, 0);
}

// With 8-byte pointers the sum is 16 + 8 + 8 + 4 = 36 bytes, which alignment pads to 40, so one
// more 8-byte field would break the limit.
TEST(PointModel, PlainPointStaysSmall)
{
    // Two table pointers and the three fields: 40 bytes, 48 with the allocator's header.
    EXPECT_LE(sizeof(TXYPoint), 40u);
}

TEST(PointModel, CopiesKeepKindAndEveryField)
{
    TQyv600DataPoint sample(44197, 3.25);
    // Construction derives 44197 from X, so reading 12 from the copy shows that Assign takes the
    // stored ordinal and does not round X again.
    sample.OrdinalNo = 12;
    sample.OriginalTimeStamp = 44196.5;
    sample.SetUserVialNo(QStringLiteral("AB12"));
    sample.SetID(QStringLiteral("XYZ99"));
    sample.AnalyseResult = arAboveReportableRange;
    // Create hands back a base pointer, so the cast below is what proves the kind. Its zeros are
    // then replaced by Assign.
    std::unique_ptr<TXYPoint> copy = sample.Create(0, 0);
    copy->Assign(sample);
    auto *q = dynamic_cast<TQyv600DataPoint *>(copy.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->XValue, 44197);
    EXPECT_EQ(q->YValue, 3.25);
    EXPECT_EQ(q->OrdinalNo, 12);
    EXPECT_EQ(q->OriginalTimeStamp, 44196.5);
    EXPECT_EQ(q->GetUserVialNo(), "AB12");
    EXPECT_EQ(q->GetID(), "XYZ99");
    EXPECT_EQ(q->AnalyseResult, arAboveReportableRange);

    TEventPoint event(3, 0);
    // SetText trims the blanks at both ends, so the copy is expected to hold "Bolus".
    event.SetText(QStringLiteral(" Bolus  "));
    event.Target = QStringLiteral("Lactate");
    TEventPoint eventCopy;
    eventCopy.Assign(event);
    EXPECT_EQ(eventCopy.GetText(), "Bolus");
    EXPECT_EQ(eventCopy.Target, "Lactate");

    TMultivaluePoint multi(1, 2);
    multi.Value = {4, 5, 6};
    TMultivaluePoint multiCopy;
    multiCopy.Assign(multi);
    EXPECT_EQ(multiCopy.Value, multi.Value);

    TStdDevPoint sd(1, 2);
    sd.n = 5;
    sd.OfWhichInterploated = 1;
    sd.StandardDev = 0.5;
    sd.StandardErrorOfTheMean = 0.25;
    TStdDevPoint sdCopy;
    sdCopy.Assign(sd);
    EXPECT_EQ(sdCopy.n, 5);
    EXPECT_EQ(sdCopy.OfWhichInterploated, 1);
    EXPECT_EQ(sdCopy.StandardDev, 0.5);
    EXPECT_EQ(sdCopy.StandardErrorOfTheMean, 0.25);

    TPlexaDataPoint plexa(1, 2);
    plexa.VialID = QStringLiteral("V7");
    plexa.Hidden = true;
    plexa.AttemptNo = 3;
    plexa.AnalyseResult = arBelowReportableRange;
    TPlexaDataPoint plexaCopy;
    plexaCopy.Assign(plexa);
    EXPECT_EQ(plexaCopy.VialID, "V7");
    EXPECT_TRUE(plexaCopy.Hidden);
    EXPECT_EQ(plexaCopy.AttemptNo, 3);
    EXPECT_EQ(plexaCopy.AnalyseResult, arBelowReportableRange);

    TYYPoint yy(1, 2);
    yy.DateTime = 44000.5;
    TVideoFrame frame(1, 2);
    frame.AVIFileNumber = 4;
    TYYPoint yyCopy;
    yyCopy.Assign(yy);
    TVideoFrame frameCopy;
    frameCopy.Assign(frame);
    EXPECT_EQ(yyCopy.DateTime, 44000.5);
    EXPECT_EQ(frameCopy.AVIFileNumber, 4);
}

TEST(PointModel, AssigningAcrossKindsCopiesWhatBothHave)
{
    TStdDevPoint sd(2, 3);
    sd.n = 9;
    TXYPoint plain;
    plain.Assign(sd);
    EXPECT_EQ(plain.XValue, 2);
    EXPECT_EQ(plain.YValue, 3);
    // The ordinal comes from the source, whose constructor rounded X 2 to 2.
    EXPECT_EQ(plain.OrdinalNo, 2);

    TStdDevPoint target;
    target.n = 4;
    // A plain point has no n, so the target keeps its own 4 while X and Y are replaced.
    target.Assign(TXYPoint(5, 6));
    EXPECT_EQ(target.XValue, 5);
    EXPECT_EQ(target.n, 4);
}

TEST(PointModel, AssigningToSomethingElseRaisesTheConversionError)
{
    // It has no way of its own to take a point, so Assign must fail. The error names the source's
    // class first and the target's second.
    class TOther : public TPersistent
    {
    public:
        QString ClassName() const override { return QStringLiteral("TOther"); }
    } other;
    const TInfinitePoint point(1, 2);
    EXPECT_EQ(MessageOf<EConvertError>([&] { other.Assign(point); }), "Cannot assign a TInfinitePoint to a TOther.")
        << "no error";
}

TEST(PointModel, VialIdentitiesKeepFiveCharacters)
{
    TQyv600DataPoint p;
    // Longer text is cut to its first five characters without an error.
    p.SetID(QStringLiteral("ABCDEFG"));
    p.SetUserVialNo(QStringLiteral("1234567"));
    EXPECT_EQ(p.GetID(), "ABCDE");
    EXPECT_EQ(p.GetUserVialNo(), "12345");
    // A letter outside ASCII must come back unchanged, and a null string reads back as empty.
    p.SetID(QStringLiteral("Å1"));
    EXPECT_EQ(p.GetID(), QStringLiteral("Å1"));
    p.SetID(QString());
    EXPECT_EQ(p.GetID(), "");
}

TEST(PointModel, VirtualCreateMakesTheSameKind)
{
    const std::unique_ptr<TXYPoint> kinds[] = {
        std::make_unique<TXYPoint>(),         std::make_unique<TSpecialPoint>(),
        std::make_unique<TInfinitePoint>(),   std::make_unique<TUnderDetectionLimitPoint>(),
        std::make_unique<TYYPoint>(),         std::make_unique<TStdDevPoint>(),
        std::make_unique<TVideoFrame>(),      std::make_unique<TTargetedPoint>(),
        std::make_unique<TEventPoint>(),      std::make_unique<TQyv600DataPoint>(),
        std::make_unique<TControlPoint>(),    std::make_unique<TRecordDelimiterPoint>(),
        std::make_unique<TMultivaluePoint>(), std::make_unique<TPlexaDataPoint>(),
    };
    for (const auto &kind : kinds) {
        const std::unique_ptr<TXYPoint> made = kind->Create(2.5, 1);
        // A kind that did not override Create would return its base class and show the wrong name
        // here. X 2.5 also checks that the ordinal is rounded for each kind, to 2.
        EXPECT_EQ(made->ClassName(), kind->ClassName());
        EXPECT_EQ(made->OrdinalNo, 2);
    }
}

TEST(PointModel, UsedXValueAndUnitConversion)
{
    TXYPoint p(44197.75, 2);
    // The ordinal is set apart from X so that the two answers of UsedXValue can be told from each
    // other.
    p.OrdinalNo = 3;
    EXPECT_EQ(p.UsedXValue(true), 3);
    EXPECT_EQ(p.UsedXValue(false), 44197.75);
    // The factor is applied before the offset: 5 x 18 + 0.5 = 90.5, where adding first would give
    // 99.
    EXPECT_DOUBLE_EQ(TXYPoint::ConvertUnit(5, 18.0, 0.5), 90.5);
}

TEST(PointModel, AnalyzerPointsComeFromThePointPool)
{
    // Larger kinds would take the global allocator, one call per point of a long recording.
    EXPECT_LE(sizeof(TPlexaDataPoint), TPointPool::MaxBlockSize);
    EXPECT_LE(sizeof(TQyv600DataPoint), TPointPool::MaxBlockSize);
}
