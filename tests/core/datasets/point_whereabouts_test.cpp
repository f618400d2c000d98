#include "core/datasets/point_whereabouts.h"

#include "core/points/event_point.h"
#include "data_set_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TMarked
{
    double X;
    double Y;
    // Empty: a plain point.
    const char *Text;
};

std::unique_ptr<TXYPoint> Made(const TMarked &Marked)
{
    if (*Marked.Text == '\0')
        return Point(Marked.X, Marked.Y);
    auto event = std::make_unique<TEventPoint>(Marked.X, Marked.Y);
    event->SetText(QString::fromUtf8(Marked.Text));
    return event;
}

// The data set as a re-read leaves it: new points of the given values, in that order.
void ReadAgain(TQyvDataSet &DataSet, const std::vector<TMarked> &Points)
{
    DataSet.ClearAndDestroyPoints();
    for (const TMarked &marked : Points)
        DataSet.AppendPoint(Made(marked));
}

TEST(PointWhereaboutsTest, APointIsFoundAgainByWhatItWasAfterARead)
{
    const std::vector<TMarked> before = {
        {1, 0, "Awake"}, {2, 0, "Turned"}, {2, 0, "Turned"}, {2, 5, ""}, {3, 0, "Sedated"}};
    struct Case
    {
        const char *Name;
        size_t Pointed;
        std::vector<TMarked> After;
        // Index of the point found in After; -1 for none.
        int Found;
    };
    const std::vector<Case> cases = {
        {"read unchanged", 1, before, 1},
        {"the second of two alike stays the second", 2, before, 2},
        {"a plain point at the same X", 3, before, 3},
        {"an event before it is gone", 4, {{2, 0, "Turned"}, {2, 0, "Turned"}, {3, 0, "Sedated"}}, 2},
        {"its text changed elsewhere", 1, {{1, 0, "Awake"}, {2, 0, "Turned left"}, {3, 0, "Sedated"}}, -1},
        {"one of two alike gone: the second is no more", 2, {{2, 0, "Turned"}, {3, 0, "Sedated"}}, -1},
        {"moved in X", 0, {{1.5, 0, "Awake"}}, -1},
        {"an event is no plain point of the same place", 3, {{2, 5, "Turned"}}, -1},
        {"emptied", 0, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQyvDataSetPtr dataSet(new TQyvDataSet);
        ReadAgain(*dataSet, before);
        const TPointWhereabouts where = TPointWhereabouts::Of(*dataSet, *dataSet->GetPoints()[c.Pointed]);
        ReadAgain(*dataSet, c.After);
        const TXYPoint *found = where.FindIn(*dataSet);
        if (c.Found < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, dataSet->GetPoints()[static_cast<size_t>(c.Found)].get());
    }
}

TEST(PointWhereaboutsTest, AnEventKeepsItsTimeAndTextForTheQuestion)
{
    TQyvDataSetPtr dataSet(new TQyvDataSet);
    ReadAgain(*dataSet, {{46000.25, 1, "Turned"}, {46000.5, 3, ""}});
    const TPointWhereabouts event = TPointWhereabouts::Of(*dataSet, *dataSet->GetPoints()[0]);
    EXPECT_DOUBLE_EQ(event.X(), 46000.25);
    EXPECT_EQ(event.Text(), QStringLiteral("Turned"));
    EXPECT_TRUE(TPointWhereabouts::Of(*dataSet, *dataSet->GetPoints()[1]).Text().isEmpty());
}

} // namespace
