/*
 * Checks how the table follows its series' data sets once SetKeepUpdated is on: when a new point
 * is added to the rows it has, when it rebuilds, and how often it fires OnTableNeedsUpdate. The
 * fixture silently changes a point the table has already read. A cell that still holds 10 was
 * therefore kept, and one that holds 99 was read again.
 */
#include "series_table_test_support.h"

// A rebuild reads every cell again; an append leaves the cells it has. Changing a point behind
// the table's back tells the two apart.
static void ChangeSilently(TSerie &Serie, int32_t Index, double Y) { Serie.GetDataSet()->Get(Index)->YValue = Y; }

// Each test starts with rows at 0.5, 1 and 2: B has the first, A the other two.
class SeriesTableNotificationTest : public SeriesTableTest
{
protected:
    void SetUp() override
    {
        Table.SetKeepUpdated(true);
        A = &AddSerie("A", {{1, 10}, {2, 20}});
        B = &AddSerie("B", {{0.5, 5}});
        // Adding the series may have raised the count; from here on it shows the test's own
        // changes.
        NeedsUpdate = 0;
        // This has to follow AddSerie, or the table would read 99 the first time and the two
        // outcomes would look alike.
        ChangeSilently(*A, 0, 99);
    }
    // Row 1 is B's 0.5, so A's first point is in row 2. This holds only while no point comes in
    // before X = 1.
    double FirstCellY() const { return Table.GetTableRow(2)->FindPoint(A)->YValue; }

    TSerie *A = nullptr;
    TSerie *B = nullptr;
};

TEST_F(SeriesTableNotificationTest, AppendedPointAtTheEndGivesOneNewLastRow)
{
    A->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(3, 30));
    EXPECT_EQ(RowXs(), (std::vector<double>{0.5, 1, 2, 3}));
    EXPECT_EQ(Table.GetNoOfRows(), 5);
    // PointNo counts from zero, so the third point of A is 2.
    EXPECT_EQ(Table.GetTableRow(4)->FindPoint(A)->PointNo, 2);
    EXPECT_EQ(NeedsUpdate, 1);
    EXPECT_EQ(FirstCellY(), 10) << "rebuilt";
}

TEST_F(SeriesTableNotificationTest, AppendedPointAtTheLastXJoinsTheLastRow)
{
    B->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(2, 7));
    EXPECT_EQ(RowXs(), (std::vector<double>{0.5, 1, 2}));
    EXPECT_NE(Table.GetTableRow(3)->FindPoint(B), nullptr);
    EXPECT_EQ(FirstCellY(), 10) << "rebuilt";
    // A second cell of A at that X rebuilds.
    A->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(2, 21));
    EXPECT_EQ(FirstCellY(), 99);
}

TEST_F(SeriesTableNotificationTest, AppendedPointBeforeTheLastRowRebuilds)
{
    B->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(1.5, 7));
    EXPECT_EQ(RowXs(), (std::vector<double>{0.5, 1, 1.5, 2}));
    // The new row at 1.5 comes after X = 1, so A's first point is still in row 2.
    EXPECT_EQ(Table.GetTableRow(2)->FindPoint(A)->YValue, 99);
}

TEST_F(SeriesTableNotificationTest, WhileBusyNotificationsOnlyMarkARebuild)
{
    Table.SetBusy(true);
    A->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(3, 30));
    B->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(0.25, 1));
    EXPECT_EQ(RowXs(), (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(NeedsUpdate, 0);
    Table.SetBusy(false);
    EXPECT_EQ(RowXs(), (std::vector<double>{0.25, 0.5, 1, 2, 3}));
    // Two changes were held back, yet they end in one notification.
    EXPECT_EQ(NeedsUpdate, 1);
    // The new row at 0.25 has moved A's first point from row 2 to row 3, so FirstCellY would look
    // in the wrong row here.
    EXPECT_EQ(Table.GetTableRow(3)->FindPoint(A)->YValue, 99);
}

TEST_F(SeriesTableNotificationTest, CaptionChangeAsksForARepaintAndUnsubscribedSeriesAreNotHeard)
{
    A->SetCaption(QStringLiteral("A2"));
    EXPECT_EQ(NeedsUpdate, 1);
    EXPECT_EQ(FirstCellY(), 10);
    Table.RemoveSeriesFromStructure(A);
    // Counted after the removal, which may itself ask for a repaint.
    const int before = NeedsUpdate;
    A->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(3, 30));
    EXPECT_EQ(NeedsUpdate, before);
    EXPECT_FALSE(A->GetDataSet()->GetIsEditing());
}

TEST_F(SeriesTableNotificationTest, DetailsChangeRebuildsOnce)
{
    int seriesChanged = 0;
    Table.OnNoOfSeriesChanged = [&](TObject *) { ++seriesChanged; };
    Table.SetDetails(false);
    EXPECT_EQ(NeedsUpdate, 1);
    EXPECT_EQ(seriesChanged, 4);
    EXPECT_EQ(Table.GetSeries(), (std::vector<TSerieObject *>{A, B}));
    EXPECT_EQ(RowXs(), (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(FirstCellY(), 99);
}
