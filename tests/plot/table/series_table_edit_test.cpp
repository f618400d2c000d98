#include "series_table_test_support.h"

#include "core/series/event_serie.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "support/core/recording_subscriber.h"
#include "support/raised_message.h"

TEST_F(SeriesTableTest, EditingTheXMovesTheRowsPointsWithCopiesBeforeAndAfter)
{
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}});
    TSerie &b = AddSerie("B", {{2, 200}});
    b.GetDataSet()->SetOffSetX(0.5);
    Table.Update();
    // B shows its point at 2.5, a row of its own.
    ASSERT_EQ(RowXs(), (std::vector<double>{1, 2, 2.5}));
    const TXYPoint *moved = a.GetDataSet()->Get(1);
    ASSERT_TRUE(Table.SetCellValue(2, 0, QStringLiteral("5"), 0, nullptr));
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Series, &a);
    EXPECT_EQ(Edits[0].Action, peaEditing);
    EXPECT_DOUBLE_EQ(Edits[0].XBefore, 2);
    EXPECT_DOUBLE_EQ(Edits[0].XAfter, 5);
    EXPECT_DOUBLE_EQ(moved->XValue, 5);
    EXPECT_TRUE(a.GetDataSet()->NeedsToBeRedrawn);
    // Without following the data sets the table rebuilds itself.
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2.5, 5}));

    // The shown X of a series with an offset is stored without it.
    ASSERT_TRUE(Table.SetCellValue(2, 0, QStringLiteral("4"), 0, nullptr));
    EXPECT_DOUBLE_EQ(b.GetDataSet()->Get(0)->XValue, 3.5);
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 4, 5}));
}

TEST_F(SeriesTableTest, EditingAValueChangesThePointAndAnEmptyCellMakesOne)
{
    Table.SetKeepUpdated(true);
    TSerie &a = AddSerie("A", {{Day, 10}, {Day + Hour, 20}}, sac1900DateTime);
    TSerie &b = AddSerie("B", {}, sac1900DateTime);
    b.GetDataSet()->SetOffSetY(1);
    ASSERT_TRUE(Table.SetCellValue(1, 1, QString(), 11, nullptr));
    EXPECT_DOUBLE_EQ(a.GetDataSet()->Get(0)->YValue, 11);
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Action, peaEditing);
    EXPECT_DOUBLE_EQ(Edits[0].YAfter, 11);

    ASSERT_TRUE(Table.SetCellValue(2, 2, QString(), 7.5, nullptr));
    ASSERT_EQ(b.GetDataSet()->Count(), 1);
    const TXYPoint &made = *b.GetDataSet()->Get(0);
    EXPECT_DOUBLE_EQ(made.XValue, Day + Hour);
    // Shown 7.5 with an offset of 1.
    EXPECT_DOUBLE_EQ(made.YValue, 6.5);
    EXPECT_EQ(b.GetDataSet()->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
    ASSERT_EQ(Edits.size(), 2u);
    EXPECT_EQ(Edits[1].Action, peaAdding);
    EXPECT_EQ(Edits[1].Series, &b);
    EXPECT_NE(Table.GetTableRow(2)->FindPoint(&b), nullptr);
}

TEST_F(SeriesTableTest, NewPointsGetTheFormatsOfTheTablesX)
{
    const std::vector<std::pair<TSerieAxisCapabilities, TTheSerieAxisCapabilities>> cases = {
        {sac1900DateTime, {sac1900DateTime, sacOrdinal}},
        {sacValue, {sacValue, sacOrdinal}},
        {sacOrdinal, {sacOrdinal}},
        {sacElapsedTime, {sacOrdinal, sacElapsedTime}},
    };
    for (const auto &[format, formats] : cases) {
        SCOPED_TRACE(format);
        Table.ClearAllSeries();
        Series.clear();
        TSerie &empty = AddSerie("E", {}, format);
        Table.InsertRow(0, 1);
        ASSERT_TRUE(Table.SetCellValue(1, 1, QString(), 3, nullptr));
        EXPECT_EQ(empty.GetDataSet()->GetSupportedAxisFormats_X(), formats);
        EXPECT_EQ(empty.GetDataSet()->Count(), 1);
    }
}

TEST_F(SeriesTableTest, SetCellValueAppendsMissingRowsUpToOneHundredMore)
{
    TSerie &a = AddSerie("A", {{1, 10}});
    Table.Update();
    EXPECT_FALSE(Table.SetCellValue(102, 1, QString(), 5, nullptr));
    EXPECT_FALSE(Table.SetCellValue(1, 2, QString(), 5, nullptr));
    EXPECT_FALSE(Table.SetCellValue(-1, 1, QString(), 5, nullptr));
    ASSERT_TRUE(Table.SetCellValue(4, 1, QString(), 5, nullptr));
    // Rows at 2 and 3 stay empty, the point is at 4.
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(a.GetDataSet()->Last()->XValue, 4);
    ASSERT_TRUE(Table.SetCellValue(0, 1, QStringLiteral("Renamed"), 0, nullptr));
    EXPECT_EQ(a.GetCaption(), "Renamed");
}

TEST_F(SeriesTableTest, ReadOnlyDataSetsRefuseEdits)
{
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}});
    a.GetDataSet()->SetIsReadOnly(true);
    Table.Update();
    EXPECT_FALSE(Table.SetCellValue(1, 1, QString(), 11, nullptr));
    EXPECT_FALSE(Table.DeleteCell(1, 0));
    // An X edit of a read-only set is answered by a rebuild that shows it unchanged.
    EXPECT_TRUE(Table.SetCellValue(1, 0, QStringLiteral("7"), 0, nullptr));
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2}));
    EXPECT_TRUE(Table.DeleteRow(0, 1));
    EXPECT_EQ(a.GetDataSet()->Count(), 2);
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2}));
    // One report per row, without series or points.
    ASSERT_EQ(Edits.size(), 2u);
    EXPECT_EQ(Edits[0].Series, nullptr);
    EXPECT_EQ(Edits[0].Action, peaRemoving);
    EXPECT_DOUBLE_EQ(a.GetDataSet()->Get(0)->YValue, 10);
}

TEST_F(SeriesTableTest, DeleteCellRemovesPointsButNeverARowWithValues)
{
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}});
    Table.Update();
    Table.InsertRow(2, 1);
    ASSERT_EQ(RowXs(), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(Table.DeleteCell(0, 0));
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(a.GetDataSet()->Count(), 2);
    EXPECT_FALSE(Table.DeleteCell(0, 2));
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2}));
    EXPECT_FALSE(Table.DeleteCell(3, 0));
    EXPECT_FALSE(Table.DeleteCell(1, 2));

    ASSERT_TRUE(Table.DeleteCell(1, 0));
    EXPECT_EQ(a.GetDataSet()->Count(), 1);
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Action, peaRemoving);
    EXPECT_DOUBLE_EQ(Edits[0].XBefore, 1);
    EXPECT_EQ(Table.GetTableRow(1)->Count(), 0);
}

TEST_F(SeriesTableTest, DeleteRowReportsMoreToComeForAllButEachRowsFirstCell)
{
    Table.SetKeepUpdated(true);
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}, {3, 30}});
    TSerie &b = AddSerie("B", {{1, 100}, {2, 200}});
    ASSERT_TRUE(Table.DeleteRow(0, 1));
    ASSERT_EQ(Edits.size(), 4u);
    // Rows from the last, cells from the last.
    const std::vector<std::tuple<const TSerieObject *, double, bool>> expected = {
        {&b, 2, true}, {&a, 2, false}, {&b, 1, true}, {&a, 1, false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Edits[i].Series, std::get<0>(expected[i])) << i;
        EXPECT_DOUBLE_EQ(Edits[i].XBefore, std::get<1>(expected[i])) << i;
        EXPECT_EQ(Edits[i].MoreToCome, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(a.GetDataSet()->Count(), 1);
    EXPECT_EQ(b.GetDataSet()->Count(), 0);
    EXPECT_EQ(RowXs(), (std::vector<double>{3}));
    EXPECT_EQ(Table.GetNoOfRows(), 2);
    EXPECT_TRUE(Table.DeleteRow(1, 0));
}

TEST_F(SeriesTableTest, DeleteRowTakesEachDataSetsPointsAndTheEmptiedRowsAtOnce)
{
    // Not kept updated: the rows left are the deletion's own, no rebuild's.
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}, {4, 40}, {5, 50}});
    TSerie &b = AddSerie("B", {{2, 200}, {5, 500}});
    TSerie &locked = AddSerie("L", {{4, 4000}});
    locked.GetDataSet()->SetIsReadOnly(true);
    Table.Update();
    Table.InsertRow(2, 1); // an empty row between 2 and 4
    Table.InsertRow(0, 1); // and one before the first
    ASSERT_EQ(RowXs(), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    std::vector<const TSerieObject *> changed;
    Table.OnSerieHasChanged = [&changed](TObject *, TSerieObject *Series) { changed.push_back(Series); };
    TRecordingSubscriber subscriberA;
    subscriberA.Subscribe(*a.GetDataSet());

    // Rows 2 to 4 and past the end: the empty row inside goes, the locked point keeps its row.
    ASSERT_TRUE(Table.DeleteRow(2, 99));
    Table.OnSerieHasChanged = nullptr;
    EXPECT_EQ(RowXs(), (std::vector<double>{0, 1, 4}));
    EXPECT_EQ(Table.GetNoOfRows(), 4);
    EXPECT_EQ(Table.GetTableRow(3)->Count(), 1);
    ASSERT_EQ(a.GetDataSet()->Count(), 1);
    EXPECT_DOUBLE_EQ(a.GetDataSet()->Get(0)->XValue, 1);
    EXPECT_EQ(b.GetDataSet()->Count(), 0);
    EXPECT_EQ(locked.GetDataSet()->Count(), 1);
    EXPECT_EQ(subscriberA.Events, QStringList{QStringLiteral("ManyPointsRemoved")});
    EXPECT_EQ(changed, (std::vector<const TSerieObject *>{&b, &a}));
    // Every cell was reported while its point still lived, from the last row back.
    const std::vector<std::pair<const TSerieObject *, double>> expected = {{&b, 5}, {&a, 5}, {&a, 4}, {&b, 2}, {&a, 2}};
    ASSERT_EQ(Edits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Edits[i].Series, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(Edits[i].XBefore, expected[i].second) << i;
    }
    a.GetDataSet()->SetEditingDataChangedCallback(
        &subscriberA, TQyvDataSetChangedEvent(&subscriberA, &TRecordingSubscriber::Changed), {});
}

TEST_F(SeriesTableTest, BadElapsedTimeIsRefused)
{
    AddSerie("A", {{0.25, 10}}, sacElapsedTime);
    Table.Update();
    for (const char *text : {"abc", "", "-", "12:xx:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Table.CheckCellValue(1, 0, QString::fromUtf8(text)));
        EXPECT_EQ(MessageOf([&] { Table.SetCellValue(1, 0, QString::fromUtf8(text), 0, nullptr); }),
                  "Exception: Bad elapsed time");
    }
    EXPECT_TRUE(Table.CheckCellValue(1, 0, QStringLiteral("06:00:00")));
    // Only column 0 of a data row is checked.
    EXPECT_TRUE(Table.CheckCellValue(0, 0, QStringLiteral("abc")));
    EXPECT_TRUE(Table.CheckCellValue(1, 1, QStringLiteral("abc")));
}

TEST_F(SeriesTableTest, XTextsParseBackByTheTablesFormat)
{
    struct Case
    {
        TSerieAxisCapabilities Format;
        const char *Text;
        double X;
    };
    const std::vector<Case> cases = {
        {sac1900DateTime, "1/2/2026 3:04:05 PM", Day + (15 * 3600 + 4 * 60 + 5) * Second},
        {sac1900DateTime, "1/2/2026 12:30:00 AM", Day + 30 * 60 * Second},
        {sacValue, "2.5", 2.5},
        {sacOrdinal, "7", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        Table.ClearAllSeries();
        Series.clear();
        TSerie &a = AddSerie("A", {{0.5, 1}}, c.Format);
        Table.Update();
        ASSERT_TRUE(Table.CheckCellValue(1, 0, QString::fromUtf8(c.Text)));
        ASSERT_TRUE(Table.SetCellValue(1, 0, QString::fromUtf8(c.Text), 0, nullptr));
        const TXYPoint &point = *a.GetDataSet()->Get(0);
        EXPECT_NEAR(c.Format == sacOrdinal ? point.OrdinalNo : point.XValue, c.X, 1e-9);
    }
    EXPECT_FALSE(Table.CheckCellValue(1, 0, QStringLiteral("seven")));
    EXPECT_THROW(Table.SetCellValue(1, 0, QStringLiteral("seven"), 0, nullptr), EConvertError);
}

TEST_F(SeriesTableTest, ElapsedTimeTextsParseBackForEveryUnit)
{
    TSerie &a = AddSerie("A", {{0.001, 10}}, sacElapsedTime);
    Table.Update();
    const std::vector<double> values = {0, 90 * Second, -90 * Second, 3661 * Second, 1.5, -1.5, 2.25};
    for (const TIncreasingTimeScaleUnit unit : {itsuSeconds, itsuMinutes, itsuHours, itsuDays}) {
        Table.SetRelTimeUnitMajor(unit);
        for (const double value : values) {
            const QString text = ElapsedTimeToText(value, unit, false, PointSettings()).Text;
            SCOPED_TRACE(text.toStdString());
            ASSERT_TRUE(Table.CheckCellValue(1, 0, text));
            ASSERT_TRUE(Table.SetCellValue(1, 0, text, 0, nullptr));
            EXPECT_NEAR(a.GetDataSet()->Get(0)->XValue, value, 1e-9);
            EXPECT_EQ(*static_cast<const QString *>(Table.GetCellValue(1, 0)), text);
        }
    }
    Table.SetRelTimeUnitMajor(itsuDays);
    ASSERT_TRUE(Table.SetCellValue(1, 0, QStringLiteral("-1  12:00:00"), 0, nullptr));
    EXPECT_NEAR(a.GetDataSet()->Get(0)->XValue, -1.5, 1e-9);
}

namespace {

// A series whose cells cannot be read.
class TFailingSerie : public TSerie
{
public:
    TFailingSerie() : TSerie(nullptr) {}

protected:
    TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &, int32_t, QString &, double &) const override
    {
        throw Exception(QStringLiteral("unreadable"));
    }
};

} // namespace

TEST_F(SeriesTableTest, CellsOfASeriesThatFailsAreEmptyWithABeep)
{
    auto *ui = new RecordingUIServices;
    SetUIServices(std::unique_ptr<IUIServices>(ui));
    TFailingSerie failing;
    failing.SetUsedPlotFormat(sacValue);
    failing.GetDataSet()->AddPoint(std::make_unique<TXYPoint>(1, 1));
    Table.AddSeriesToStructure(&failing);
    Table.Update();
    EXPECT_EQ(Table.GetCellValue(1, 1), nullptr);
    EXPECT_EQ(ui->BeepCount, 1);
    Table.RemoveSeriesFromStructure(&failing);
    SetUIServices(nullptr);
}

TEST_F(SeriesTableTest, CellsAndTheirTypes)
{
    auto events = std::make_unique<TEventSerie>(nullptr);
    events->SetUsedPlotFormat(sacValue);
    Table.AddSeriesToStructure(events.get());
    AddSerie("A", {{1, 10}, {3, 30}}, sacValue, QStringLiteral("mM"));
    Table.Update();
    struct Case
    {
        int32_t Row;
        int32_t Column;
        TPointerDataType Type;
    };
    // Columns: X, the events, A.
    const std::vector<Case> cases = {{0, 0, pdtString}, {0, 2, pdtString}, {1, 0, pdtString},
                                     {1, 1, pdtString}, {1, 2, pdtDouble}, {1, 3, pdtNoData}};
    for (const Case &c : cases)
        EXPECT_EQ(Table.GetCellValueType(c.Row, c.Column), c.Type) << c.Row << "," << c.Column;
    EXPECT_EQ(*static_cast<const QString *>(Table.GetCellValue(0, 0)), "Value");
    EXPECT_EQ(*static_cast<const QString *>(Table.GetCellValue(0, 2)), "A(mM)");
    EXPECT_EQ(*static_cast<const QString *>(Table.GetCellValue(1, 0)), "1");
    EXPECT_EQ(*static_cast<const double *>(Table.GetCellValue(2, 2)), 30);
    EXPECT_EQ(Table.GetCellValue(3, 2), nullptr);
    EXPECT_EQ(Table.GetCellValue(1, 3), nullptr);
    Table.InsertRow(1, 1);
    EXPECT_EQ(Table.GetCellValue(2, 2), nullptr);
    Table.SetInterpolate(true);
    ASSERT_NE(Table.GetCellValue(2, 2), nullptr);
    EXPECT_DOUBLE_EQ(Table.GetCurrentDouble(), 20);
    // Only the plain series is interpolated.
    EXPECT_EQ(Table.GetCellValue(2, 1), nullptr);
    Table.ClearAllSeries();
}
