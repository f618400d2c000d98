/*
 * Checks which X values inserted rows get: an even split between two rows, the neighbouring step
 * carried on at either end, and a start taken from the axis format when the table is empty. A test
 * calls InsertRow and compares the whole X column through ExpectXs. The cases in the empty table
 * pin the clock, as the date-time start depends on it.
 */
#include "series_table_test_support.h"

#include "platform/base/tdatetime.h"

#include <cmath>

namespace {

void ExpectXs(const std::vector<double> &Actual, const std::vector<double> &Expected)
{
    // On a size mismatch ASSERT leaves only this helper, which keeps the loop from indexing past
    // Expected; the calling test goes on.
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t i = 0; i < Actual.size(); ++i)
        EXPECT_NEAR(Actual[i], Expected[i], 1e-9) << "row " << i;
}

// Pins the clock for its scope. The destructor sets null and not the former clock, so two of these
// must not be nested.
class FixedClock
{
public:
    explicit FixedClock(TDateTime Now) { SetClock(std::make_unique<TFixedClock>(Now)); }
    ~FixedClock() { SetClock(nullptr); }
};

} // namespace

TEST_F(SeriesTableTest, InsertRowSplitsTheGapBetweenTwoRows)
{
    struct Case
    {
        int32_t Before;
        int32_t Rows;
        std::vector<double> Xs;
    };
    // Three new rows between 10 and 12 make four gaps of (12 - 10) / 4 = 0.5.
    const std::vector<Case> cases = {
        {1, 1, {10, 11, 12}},
        {1, 3, {10, 10.5, 11, 11.5, 12}},
        // Before the first row: the step of rows 0 and 1, ending one step before the first row.
        {0, 2, {6, 8, 10, 12}},
        // Appending: the step of the last two rows, after the last row.
        {2, 2, {10, 12, 14, 16}},
        {7, 1, {10, 12, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Before << " " << c.Rows);
        // The table was given raw pointers, so it has to let go of the series before Series
        // destroys them.
        Table.ClearAllSeries();
        Series.clear();
        Table.ClearTable(false);
        AddSerie("A", {{10, 1}, {12, 2}});
        Table.Update();
        Table.InsertRow(c.Before, c.Rows);
        ExpectXs(RowXs(), c.Xs);
        // GetNoOfRows is one more than the number of value rows.
        EXPECT_EQ(Table.GetNoOfRows(), static_cast<int32_t>(c.Xs.size()) + 1);
    }
}

TEST_F(SeriesTableTest, InsertRowStepRulesWithFewRows)
{
    // One value row: steps of 1.
    AddSerie("A", {{10, 1}});
    Table.Update();
    Table.InsertRow(1, 2);
    ExpectXs(RowXs(), {10, 11, 12});
    Table.InsertRow(0, 1);
    // Before the first row with rows 0 and 1 one apart.
    ExpectXs(RowXs(), {9, 10, 11, 12});
}

TEST_F(SeriesTableTest, InsertRowInAnEmptyTable)
{
    struct Case
    {
        TSerieAxisCapabilities Format;
        double Now;
        std::vector<double> Xs;
    };
    const double day = Day;
    // The date-time start is the nearest hour: 14:37 gives 15:00 and 14:20 gives 14:00.
    const std::vector<Case> cases = {
        {sac1900DateTime, day + (14 * 60 + 37) / 1440.0, {day + 15 * Hour, day + 16 * Hour}},
        {sac1900DateTime, day + (14 * 60 + 20) / 1440.0, {day + 14 * Hour, day + 15 * Hour}},
        {sacElapsedTime, day, {Hour, 2 * Hour}},
        {sacValue, day, {1, 2}},
        {sacOrdinal, day, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Format);
        FixedClock clock(c.Now);
        Table.SetXFormat(c.Format);
        Table.ClearTable(false);
        Table.InsertRow(0, 2);
        ExpectXs(RowXs(), c.Xs);
    }
}
