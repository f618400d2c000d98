#include "data_set_fixtures.h"

#include "core/points/infinite_points.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// The extremes a scan from the left finds, the answer the summary must give.
TYExtent Scan(const TPointList &Points, size_t First, size_t Last)
{
    TYExtent extent;
    for (size_t i = First; i <= Last; ++i)
        extent.Widen(Points[i]->YValue);
    return extent;
}

// Random ranges, short and long, of the data set's list: the summary's answer against the scan's.
void ExpectRangesAnswerAsTheScan(const TQyvDataSet &DataSet, std::mt19937 &Random)
{
    const TPointList &points = DataSet.GetPoints();
    const TYSummary &summary = DataSet.GetYSummary();
    ASSERT_TRUE(summary.Serves());
    ASSERT_FALSE(points.empty());
    std::uniform_int_distribution<size_t> index(0, points.size() - 1);
    std::uniform_int_distribution<size_t> shortLength(0, 40);
    for (int i = 0; i < 400; ++i) {
        size_t first = index(Random);
        size_t last = i % 2 ? std::min(points.size() - 1, first + shortLength(Random)) : index(Random);
        if (last < first)
            std::swap(first, last);
        const TYExtent expected = Scan(points, first, last);
        const TYExtent answered = summary.Range(points, first, last);
        ASSERT_EQ(answered.Low, expected.Low) << first << ".." << last;
        ASSERT_EQ(answered.High, expected.High) << first << ".." << last;
    }
    // Runs of points that share a pixel, for pixels of several widths.
    for (const double width : {0.3, 7.3, 61.0, 900.0}) {
        const auto pixel = [width](double X) { return static_cast<int32_t>(std::floor(X / width)); };
        for (int i = 0; i < 200; ++i) {
            const size_t from = index(Random);
            const size_t last = std::min(points.size() - 1, from + index(Random) / (i % 2 ? 1 : 50));
            size_t end = from;
            while (end < last && pixel(points[end + 1]->XValue) == pixel(points[from]->XValue))
                ++end;
            const auto within = [&](double X) { return pixel(X) == pixel(points[from]->XValue); };
            ASSERT_EQ(summary.RunEnd(points, from, last, within), end) << width << ": " << from << ".." << last;
        }
    }
}

double YOf(int i) { return std::sin(i * 0.37) * 100 + (i % 7) * 3; }

struct SummaryStep
{
    const char *Name;
    std::function<void(TQyvDataSet &, std::mt19937 &)> Change;
};

const SummaryStep kSteps[] = {
    {"appends at the end, widened in place",
     [](TQyvDataSet &ds, std::mt19937 &) {
         for (int i = 0; i < 5000; ++i)
             ds.AppendPoint(Point(i, YOf(i)));
     }},
    {"more appends after a question",
     [](TQyvDataSet &ds, std::mt19937 &) {
         for (int i = 5000; i < 9000; ++i)
             ds.AddPoint(Point(i, YOf(i)));
     }},
    {"inserts inside the list",
     [](TQyvDataSet &ds, std::mt19937 &random) {
         std::uniform_real_distribution<double> x(0, 9000);
         for (int i = 0; i < 300; ++i)
             ds.AddPoint(Point(x(random), 500 + i));
     }},
    {"deletes",
     [](TQyvDataSet &ds, std::mt19937 &random) {
         for (int i = 0; i < 300; ++i)
             ds.Delete(std::uniform_int_distribution<int32_t>(0, ds.Count() - 1)(random));
     }},
    {"a hidden point, the highest",
     [](TQyvDataSet &ds, std::mt19937 &) {
         TXYPoint *highest = ds.Get(0);
         for (const auto &p : ds.GetPoints())
             if (p->YValue > highest->YValue)
                 highest = p.get();
         ds.HidePoint(highest);
     }},
    {"a sort after points out of order",
     [](TQyvDataSet &ds, std::mt19937 &) {
         std::vector<std::unique_ptr<TXYPoint>> points;
         for (int i = 0; i < 200; ++i)
             points.push_back(Point(8999.5 - i * 40, -300 - i));
         ds.AddPoints(std::move(points));
     }},
    {"a value edited and announced",
     [](TQyvDataSet &ds, std::mt19937 &) {
         TXYPoint *point = ds.Get(ds.Count() / 2);
         point->YValue = 1e6;
         ds.DoDataSetChanged(&ds, dsnPointEdited, point);
     }},
    {"values converted in place, then the statistics",
     [](TQyvDataSet &ds, std::mt19937 &) {
         for (const auto &p : ds.GetPoints())
             p->YValue = -p->YValue * 2;
         ds.UpdateDataInformation(nullptr, nullptr);
     }},
};

} // namespace

TEST(YSummary, EveryRangeAnswersAsAScanAfterEachChange)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    std::mt19937 random(117);
    for (const SummaryStep &step : kSteps) {
        SCOPED_TRACE(step.Name);
        step.Change(*ds, random);
        ExpectRangesAnswerAsTheScan(*ds, random);
    }
    EXPECT_LE(ds->GetYSummary().Bytes() * 16, ds->GetPoints().size() * (sizeof(TXYPoint) + sizeof(void *)))
        << "the summary costs at most a sixteenth of the points' own memory";
}

TEST(YSummary, ServesOnlyListsAScanNeedsNothingElseFor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *Name;
        std::function<void(TQyvDataSet &)> Fill;
        bool Serves;
    };
    const auto plain = [](TQyvDataSet &ds) {
        for (int i = 0; i < 50; ++i)
            ds.AppendPoint(Point(i, YOf(i)));
    };
    const Case cases[] = {
        {"plain points in order", plain, true},
        {"a NaN value",
         [&](TQyvDataSet &ds) {
             plain(ds);
             ds.AppendPoint(Point(50, nan));
         },
         false},
        {"an infinite point",
         [&](TQyvDataSet &ds) {
             plain(ds);
             ds.AppendPoint(std::make_unique<TInfinitePoint>(60.0, 0.0));
         },
         false},
        {"a NaN X",
         [&](TQyvDataSet &ds) {
             plain(ds);
             ds.AppendPoint(Point(nan, 1));
         },
         false},
        {"X out of order, sort inhibited",
         [&](TQyvDataSet &ds) {
             ds.SetInhibitSort(true);
             plain(ds);
             ds.AddPoint(Point(3, 1));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQyvDataSetPtr ds(new TQyvDataSet);
        c.Fill(*ds);
        EXPECT_EQ(ds->GetYSummary().Serves(), c.Serves);
    }
}

TEST(YSummary, StaysBuiltWhileOnlyHowThePointsAreShownChanges)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    for (int i = 0; i < 5000; ++i)
        ds->AppendPoint(Point(i, YOf(i)));
    ASSERT_TRUE(ds->GetYSummary().Serves());

    const std::pair<const char *, std::function<void()>> unchanged[] = {
        {"a caption", [&] { ds->SetCaption(QStringLiteral("Heart rate")); }},
        {"index 100", [&] { ds->SetIndex100(250); }},
        {"read-only", [&] { ds->SetIsReadOnly(true); }},
    };
    std::mt19937 random(5);
    for (const auto &[name, change] : unchanged) {
        SCOPED_TRACE(name);
        change();
        EXPECT_TRUE(ds->GetYSummaryServesAsBuilt()) << "no pass over every point for the next paint";
        ExpectRangesAnswerAsTheScan(*ds, random);
    }

    TXYPoint *point = ds->Get(100);
    point->YValue = 1e6;
    ds->DoDataSetChanged(ds.get(), dsnPointEdited, point);
    EXPECT_FALSE(ds->GetYSummaryServesAsBuilt()) << "an edited point builds the summary again";
    ExpectRangesAnswerAsTheScan(*ds, random);
}
