/*
 * Checks two behaviours of a data set through its return values, its points and the events a
 * recording subscriber receives. The first is the reduction to a time limit while points are
 * added: a point older than the limit is gone before the call returns, which therefore yields
 * null. The second is setting the index-100 reference from a span of X values.
 */
#include "data_set_fixtures.h"

#include "platform/base/tdatetime.h"

#include <gtest/gtest.h>

namespace {

class ReducedDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The time limit is counted from this clock: 100 − 7 = 93, so 50 is trimmed while 95 to 97
        // stay.
        SetClock(std::make_unique<TFixedClock>(100.0));
        ds->SetReduced(true); // the last 7 days before day 100
        subscriber.Subscribe(*ds);
    }
    // The clock is set outside the fixture's own members, so it must be reset or the fixed day
    // would reach later tests.
    void TearDown() override { SetClock(nullptr); }

    TQyvDataSetPtr ds{new TQyvDataSet};
    TRecordingSubscriber subscriber;
};

// A point older than the time limit is trimmed by the very reduction its addition runs: it is
// announced as removed while it still exists and never as added once freed.
TEST_F(ReducedDataSet, AnOldPointAddedToAnEmptySetIsTrimmedAndNotAnnouncedAsAdded)
{
    EXPECT_EQ(ds->AddPoint(Point(50)), nullptr);
    EXPECT_EQ(ds->Count(), 0);
    EXPECT_EQ(subscriber.Events, QStringList{"PointRemoved@50"});
}

TEST_F(ReducedDataSet, AnOldPointAppendedIsTrimmedAndNotAnnouncedAsAppended)
{
    EXPECT_EQ(ds->AppendPoint(Point(50)), nullptr);
    EXPECT_EQ(subscriber.Events, QStringList{"PointRemoved@50"});
}

TEST_F(ReducedDataSet, AnOldPointAddedBeforeRecentOnesIsTrimmedWithoutASortAnnounced)
{
    ds->AddPoint(Point(95));
    ds->AddPoint(Point(96));
    subscriber.Events.clear();
    EXPECT_EQ(ds->AddPoint(Point(50)), nullptr);
    EXPECT_EQ(XsOf(*ds), (QList<double>{95, 96}));
    EXPECT_EQ(subscriber.Events, QStringList{"PointRemoved@50"});
}

TEST_F(ReducedDataSet, ARecentPointAddedOutOfOrderStays)
{
    ds->AddPoint(Point(95));
    ds->AddPoint(Point(97));
    subscriber.Events.clear();
    TXYPoint *added = ds->AddPoint(Point(96));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->XValue, 96);
    EXPECT_EQ(XsOf(*ds), (QList<double>{95, 96, 97}));
    EXPECT_EQ(subscriber.Events, (QStringList{"PointAdded@96", "Sorted"}));
}

// The index-100 reference is the mean of the points in a marked span.
TEST(DataSetIndex100, TheMeanOfThePointsInsideTheSpanBecomesTheReference)
{
    TQyvDataSetPtr ds = DataSetWith({1, 2, 3, 4}); // Y 10, 20, 30, 40
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*ds);
    // Points 2 and 3 lie in the span, whose end is included: (20 + 30) / 2 = 25.
    EXPECT_TRUE(ds->SetIndex100FromSpan(1.5, 3));
    EXPECT_EQ(ds->GetIndex100(), 25);
    EXPECT_EQ(ds->GetListWithIndexPoints(), (std::vector<TXYPoint *>{ds->Get(1), ds->Get(2)}));
    EXPECT_EQ(subscriber.Events, QStringList{"Index100Changed"});
}

TEST(DataSetIndex100, ASpanWithoutPointsLeavesTheReferenceUnchanged)
{
    TQyvDataSetPtr ds = DataSetWith({1, 2, 3});
    // A span of zero width still catches the point at exactly 2, giving the reference 20.
    ASSERT_TRUE(ds->SetIndex100FromSpan(2, 2));
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*ds);
    EXPECT_FALSE(ds->SetIndex100FromSpan(2.2, 2.8));
    EXPECT_EQ(ds->GetIndex100(), 20);
    EXPECT_EQ(ds->GetListWithIndexPoints().size(), 1u);
    EXPECT_TRUE(subscriber.Events.isEmpty());
}

TEST(DataSetIndex100, AnEmptyDataSetGets100)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // Starting from 40 shows that the failing call itself sets 100, unlike a span that misses
    // existing points.
    ds->SetIndex100(40);
    EXPECT_FALSE(ds->SetIndex100FromSpan(0, 10));
    EXPECT_EQ(ds->GetIndex100(), 100);
}

} // namespace
