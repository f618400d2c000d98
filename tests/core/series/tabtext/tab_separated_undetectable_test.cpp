/*
 * Checks what the tab separated conversion does with cells such as "<2.5", which state a value
 * below a detection limit. PointsOf converts one fixed table with or without a TUndetectableValues
 * mode and flattens the points, and ExpectPoints compares them with a table of cases. A last test
 * covers how such a cell decides the kind of series when it comes first in its column.
 */
#include "core/series/tab_separated_text.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using TSeriesList = std::vector<std::unique_ptr<TSerieObject>>;

struct TCellPoint
{
    double X;
    double Y;
    int32_t Ordinal;
    // Read from the class of the point, TUnderDetectionLimitPoint, since the value alone cannot
    // tell 2.5 from "<2.5".
    bool UnderLimit;
};

// Values of column 1 of "X<TAB>cell" lines 1 to 4: 10, the cell, 30, "<" alone.
const QString Table = "X\tGlucose\r\n1\t10\r\n2\t<2.5\r\n3\t>30\r\n4\t<\r\n";

// An empty mode selects the overload that takes no mode at all, so both entry points are tested on
// the same table.
std::vector<TCellPoint> PointsOf(std::optional<TUndetectableValues> mode)
{
    TSeriesList list;
    if (mode)
        ConvertTabSeparatedTextToSeries(Table, list, *mode, "(Pasted Series)", 0, Pinned());
    else
        ConvertTabSeparatedTextToSeries(Table, list, "(Pasted Series)", Pinned());
    // GoogleTest allows ASSERT macros only in functions returning void, so this check goes on
    // after a failure and the list has to be tested for emptiness before list[0] is used.
    EXPECT_EQ(list.size(), 1u);
    std::vector<TCellPoint> points;
    if (list.empty())
        return points;
    EXPECT_NE(dynamic_cast<TSerie *>(list[0].get()), nullptr);
    EXPECT_EQ(list[0]->GetCaption(), "Glucose");
    const TQyvDataSet &data = *list[0]->GetDataSet();
    for (int i = 0; i < data.Count(); ++i) {
        const TXYPoint *p = data.Get(i);
        // Copies the fields, because the list and the points it owns are gone once this function
        // returns.
        points.push_back(
            {p->XValue, p->YValue, p->OrdinalNo, dynamic_cast<const TUnderDetectionLimitPoint *>(p) != nullptr});
    }
    return points;
}

// Compares exactly: the expected numbers, such as 2.5 and 10, have exact double forms. The size is
// asserted first because the loop indexes both vectors.
void ExpectPoints(const std::vector<TCellPoint> &got, const std::vector<TCellPoint> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].X, want[i].X) << i;
        EXPECT_EQ(got[i].Y, want[i].Y) << i;
        EXPECT_EQ(got[i].Ordinal, want[i].Ordinal) << i;
        EXPECT_EQ(got[i].UnderLimit, want[i].UnderLimit) << i;
    }
}

} // namespace

TEST(TabSeparatedUndetectable, UnderLimitCellsFollowTheModeWhenOneIsGiven)
{
    struct Case
    {
        const char *Name;
        std::optional<TUndetectableValues> Mode;
        std::vector<TCellPoint> Expected;
    };
    const Case cases[] = {
        // ">30" and a bare "<" are no numbers in any form: a value column drops them.
        {"no mode: \"<x\" is no number", std::nullopt, {{1, 10, 1, false}}},
        {"uvInclude keeps x", uvInclude, {{1, 10, 1, false}, {2, 2.5, 2, true}}},
        {"uvSetToZero gives 0", uvSetToZero, {{1, 10, 1, false}, {2, 0, 2, true}}},
        {"uvSkip gives no point", uvSkip, {{1, 10, 1, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectPoints(PointsOf(c.Mode), c.Expected);
    }
}

TEST(TabSeparatedUndetectable, AnUnderLimitCellFirstInItsColumnMakesAValueSeries)
{
    TSeriesList list;
    // The decimal comma makes "<1,5" a limit of 1.5, so the first value column holds two points.
    // There is no header, hence the fallback caption "P".
    ConvertTabSeparatedTextToSeries("1\t<1,5\t<a\r\n2\t3\tb\r\n", list, uvInclude, "P", 0, Pinned().Decimal(','));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NE(dynamic_cast<TSerie *>(list[0].get()), nullptr);
    EXPECT_EQ(list[0]->GetDataSet()->Count(), 2);
    EXPECT_EQ(list[0]->GetDataSet()->Get(0)->YValue, 1.5);
    // "<a" is text: the column is an event series and keeps the cell as its text.
    auto *events = dynamic_cast<TEventSerie *>(list[1].get());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(dynamic_cast<TEventPoint *>(events->GetDataSet()->Get(0))->GetText(), "<a");
    EXPECT_EQ(list[1]->GetCaption(), "P");
}
