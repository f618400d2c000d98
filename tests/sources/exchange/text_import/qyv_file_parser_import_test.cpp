/*
 * Tests whole imports: a test sets up the fixture's parser, passes the bytes of a file to Import
 * and compares the series it gets, point by point, with the failed lines in the log. A line can be
 * reported as failed and still give some of its values, so points and failures are checked side by
 * side. Settings made in a test stay in force for its later imports, and the log is cleared in
 * between where only the later failures count. The next import frees the series left in a result,
 * so they have to be read, or moved out, before it.
 */
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "day_number.h"
#include "import_fixture.h"
#include "platform/base/exception.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QDate>

TEST_F(ImportTest, ACaptionRowNamesTheSeriesWithoutBlanksAroundAndAnUnmaskedTimeGivesTheOrdinal)
{
    auto &result = Import("Time;Glucose\r\n10:00;5.5\r\n");
    ASSERT_EQ(result.size(), 1u);
    // Valid only until the second Import below, which frees the series left in the result.
    const TSerieObject &series = *result[0];
    EXPECT_EQ(series.ClassName(), "TSerie");
    EXPECT_EQ(series.GetCaption(), "Glucose") << "no blank before the name";
    EXPECT_EQ(Xs(series), std::vector<double>{1});
    EXPECT_EQ(Ys(series), std::vector<double>{5.5});
    EXPECT_EQ(Ordinals(series), std::vector<int32_t>{1});
    EXPECT_TRUE(series.GetDataSet()->GetOrdinalValuesHasBeenSet());
    EXPECT_EQ(series.GetDataSet()->GetSupportedAxisFormats_X(), TTheSerieAxisCapabilities({sacOrdinal}));
    EXPECT_TRUE(log.Only("failed").isEmpty());
    EXPECT_EQ(parser.GetProgress(), 100);

    // A name written after a blank ("Time; HR") is the name alone.
    auto &spaced = Import("Time; HR\r\n10:00;60\r\n");
    ASSERT_EQ(spaced.size(), 1u);
    EXPECT_EQ(spaced[0]->GetCaption(), "HR");
}

TEST_F(ImportTest, OrdinalsCountTheImportRowsThatDidNotRaise)
{
    // Without an X column, X is the ordinal; a value that does not convert fails its line
    // without raising, so the ordinal goes on.
    parser.SetCurrentFormatForColumn(1, cdfYValue);
    // The caption is row 1, so "x" is in row 3. The rows 10, x and 30 take the ordinals 1, 2 and
    // 3; x gives no point, which leaves X at 1 and 3.
    auto &plain = Import("Values\r\n10\r\nx\r\n30\r\n");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(Xs(*plain[0]), (std::vector<double>{1, 3}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 3 x"}));

    // A number in the X column that does not convert raises: its row takes no ordinal.
    log.Events.clear();
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    parser.SetCurrentFormatForColumn(2, cdfYValue);
    // Ordinals by row: "1;10" takes 1, "bad;20" raises and takes none, "3;30" takes 2, "4;bad"
    // takes 3 but gives no point, and "5;50" takes 4. The points that remain have 1, 2 and 4.
    auto &xValued = Import("X;Y\r\n1;10\r\nbad;20\r\n3;30\r\n4;bad\r\n5;50\r\n");
    ASSERT_EQ(xValued.size(), 1u);
    EXPECT_EQ(Xs(*xValued[0]), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(Ordinals(*xValued[0]), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 3 bad;20", "failed 5 4;bad"}));
    EXPECT_EQ(xValued[0]->GetDataSet()->GetSupportedAxisFormats_X(), TTheSerieAxisCapabilities({sacOrdinal, sacValue}));
}

TEST_F(ImportTest, CellsThatAreNoFiniteNumberGiveNoPointAndTheirLinesAreReportedAsFailed)
{
    // "inf", "nan" and a number beyond the doubles would have no place in a plot: none becomes a
    // point, and each line says so.
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    parser.SetCurrentFormatForColumn(2, cdfYValue);
    // A bad X costs the point just as a bad Y does. With the caption in row 1 and a good line in
    // row 2, the seven bad lines are rows 3 to 9. 1e999 and -1e400 lie beyond the range of a
    // double, which ends near 1.8e308.
    auto &result = Import("X;Y\r\n1;10\r\n2;inf\r\n3;nan\r\n4;-inf\r\ninf;50\r\n5;1e999\r\nNaN;60\r\n"
                          "-1e400;70\r\n6;60\r\n");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Xs(*result[0]), (std::vector<double>{1, 6}));
    EXPECT_EQ(Ys(*result[0]), (std::vector<double>{10, 60}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 3 2;inf", "failed 4 3;nan", "failed 5 4;-inf", "failed 6 inf;50",
                                               "failed 7 5;1e999", "failed 8 NaN;60", "failed 9 -1e400;70"}));
}

TEST_F(ImportTest, ADateAndATimeColumnAddUpAndAnX_WithoutItsDateIsNotRead)
{
    parser.GetParseColumn(1)->SetFormatString("yyyy-MM-dd");
    // Column 1 is a time by the table's default, but column 2 would be a Y column, so its format
    // has to be set as well as its mask.
    parser.SetCurrentFormatForColumn(2, cdfTime);
    parser.GetParseColumn(2)->SetFormatString("hh:mm");
    // In row 2, 12:00 adds 0.5 to the day number. Rows 3 and 5 have a date but no readable time:
    // they count from the start of the day and are not reported. Row 4 has a time but no date, so
    // it gives no point and is the one failed line.
    auto &result = Import("Date;Time;Glucose\r\n"
                          "2024-01-02;12:00;5\r\n"
                          "2024-01-03;xx;6\r\n"
                          ";18:00;7\r\n"
                          "2024-01-04;;8\r\n");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Xs(*result[0]),
              (std::vector<double>{DayNumber(2024, 1, 2) + 0.5, DayNumber(2024, 1, 3), DayNumber(2024, 1, 4)}));
    EXPECT_EQ(Ys(*result[0]), (std::vector<double>{5, 6, 8}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 4 ;18:00;7"}));
    EXPECT_EQ(result[0]->GetDataSet()->GetSupportedAxisFormats_X(),
              TTheSerieAxisCapabilities({sacOrdinal, sac1900DateTime}));
    EXPECT_EQ(parser.Columns().GetXValueColumnIntegerPart(), 1);
    EXPECT_EQ(parser.Columns().GetXValueColumnFractionPart(), 2);

    // A table with a time of day and no date column keeps the time alone.
    log.Events.clear();
    // Column 2 keeps its mask from above, so 06:00 gives 6 / 24 = 0.25. The "x" under Date does no
    // harm, as its column is skipped.
    parser.SetCurrentFormatForColumn(1, cdfSkip);
    auto &timesOnly = Import("Date;Time;Glucose\r\nx;06:00;5\r\n");
    ASSERT_EQ(timesOnly.size(), 1u);
    EXPECT_EQ(Xs(*timesOnly[0]), std::vector<double>{0.25});
}

TEST_F(ImportTest, RecordsNameTheirSeriesInOrderOfFirstAppearance)
{
    // The layout comes first, because changing it drops the columns and the formats set on them.
    parser.SetFileLayout(flRecords);
    parser.SetCurrentFormatForColumn(4, cdfTextValue);
    parser.SetCurrentFormatForColumn(5, cdfCaption);
    // The name of a record is made from columns 1 and 5, so the last row starts a series of its
    // own, "A x", instead of adding to "A". " B " is trimmed to "B".
    auto &result = Import("A;1;10\r\n"
                          " B ;2;20\r\n"
                          "A;3;30\r\n"
                          "E;4;;note\r\n"
                          "A;5;50;;x\r\n");
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0]->GetCaption(), "A");
    EXPECT_EQ(Ys(*result[0]), (std::vector<double>{10, 30}));
    EXPECT_EQ(Xs(*result[0]), (std::vector<double>{1, 3}));
    EXPECT_EQ(result[1]->GetCaption(), "B");
    EXPECT_EQ(Ys(*result[1]), std::vector<double>{20});
    // The row of E has an empty Y cell and a text, so E exists as an event series only; the empty
    // cell gives neither a point nor a failure.
    EXPECT_EQ(result[2]->ClassName(), "TEventSerie");
    EXPECT_EQ(result[2]->GetCaption(), "E");
    ASSERT_EQ(result[2]->GetDataSet()->Count(), 1);
    EXPECT_EQ(dynamic_cast<const TEventPoint &>(*result[2]->GetDataSet()->First()).GetText(), "note");
    // Caption columns join with one blank; the name is trimmed.
    EXPECT_EQ(result[3]->GetCaption(), "A x");
    EXPECT_TRUE(log.Only("failed").isEmpty());
}

TEST_F(ImportTest, EventTextsAndSpecialRows)
{
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    parser.SetCurrentFormatForColumn(3, cdfTextValue);
    parser.SetCurrentFormatForRow(2, cdfCaption);
    parser.SetCurrentFormatForRow(3, cdfSkip);
    // Rows 1 and 2 are both captions and join column by column, "Heart" with "rate". Row 3 is
    // skipped and takes no ordinal, so the two data rows have 1 and 2. The last row ends before
    // the Event column and gives no event.
    auto &result = Import("X;Heart;Event\r\n"
                          ";rate;note\r\n"
                          "skipped;1;2\r\n"
                          "1.5;70;  drip started \r\n"
                          "2;72\r\n");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0]->GetCaption(), "Heart rate");
    EXPECT_EQ(Xs(*result[0]), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(Ordinals(*result[0]), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(result[1]->ClassName(), "TEventSerie");
    EXPECT_EQ(result[1]->GetCaption(), "Event note");
    ASSERT_EQ(result[1]->GetDataSet()->Count(), 1);
    const auto &event = dynamic_cast<const TEventPoint &>(*result[1]->GetDataSet()->First());
    EXPECT_EQ(event.GetText(), "drip started");
    EXPECT_EQ(event.XValue, 1.5);
}

TEST_F(ImportTest, AFailedLineKeepsTheValuesThatCouldBeRead)
{
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    // Row 2 fails for the "x" under A, yet its 3 still becomes a point of B, so B has two points
    // and A one.
    auto &result = Import("X;A;B\r\n1;x;3\r\n2;4;5\r\n");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(Ys(*result[0]), std::vector<double>{4});
    EXPECT_EQ(Ys(*result[1]), (std::vector<double>{3, 5}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 2 1;x;3"}));
}

TEST_F(ImportTest, ColumnsBeyondTheWidestRowAreRemovedAndLaterColumnsFailTheirLine)
{
    // Creates the columns up to 6, of which the two-column table below leaves only 1 and 2.
    parser.SetCurrentFormatForColumn(6, cdfYValue);
    auto &result = Import("T;A\r\n1;2\r\n", false);
    EXPECT_EQ(parser.Columns().Count(), 2);
    ASSERT_EQ(result.size(), 1u);

    // A column that first appears after the import began has no series to take its values.
    log.Events.clear();
    // Row 3 is the first to have a third cell. Its 4 still reaches series A, while the 5 has no
    // series and makes the line fail; the third column itself stays in the list.
    auto &wider = Import("T;A\r\n1;2\r\n3;4;5\r\n", false);
    ASSERT_EQ(wider.size(), 1u);
    EXPECT_EQ(Ys(*wider[0]), (std::vector<double>{2, 4}));
    EXPECT_EQ(log.Only("failed"), QStringList({"failed 3 3;4;5"}));
    EXPECT_EQ(parser.Columns().Count(), 3);
}

TEST_F(ImportTest, TheNextImportFreesTheSeriesLeftInTheResultButNotThoseTakenOut)
{
    auto &first = Import("T;A;B\r\n1;2;3\r\n");
    ASSERT_EQ(first.size(), 2u);
    // The move leaves an empty pointer in the result. Erasing it makes first[0] the series B, the
    // one the next import has to free.
    std::unique_ptr<TSerieObject> taken = std::move(first[0]);
    first.erase(first.begin());
    bool leftFreed = false;
    int marker = 0;
    // Listens for the end of B's data set. The |= keeps leftFreed set whatever events follow, and
    // since the lambda captures by reference, leftFreed has to live until the second import is
    // done.
    first[0]->GetDataSet()->SetEditingDataChangedCallback(
        nullptr, {},
        TQyvDataSetChangedEvent(
            [&](TObject *, TDSNotification event, TObject *) { leftFreed |= event == dsnDestroying; }, &marker));

    auto &second = Import("T;C\r\n1;9\r\n");
    EXPECT_TRUE(leftFreed);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->GetCaption(), "C");
    // Series A belongs to taken since the move, so the second import did not touch it.
    EXPECT_EQ(taken->GetCaption(), "A");
    EXPECT_EQ(Ys(*taken), std::vector<double>{2});
}

TEST_F(ImportTest, AnInputThatCannotBeReadRaises)
{
    parser.SetFullFileName(dir.filePath("missing.txt"));
    const QString message = MessageOf<EInOutError>([&] { parser.ParseFile(); });
    EXPECT_TRUE(message.contains("missing.txt")) << message.toStdString();
    // Progress ends at 100 even when the read raised, so a progress display is not left hanging.
    EXPECT_EQ(parser.GetProgress(), 100);
}

TEST_F(ImportTest, TheRowLimitsBoundTheImport)
{
    QByteArray bytes = "T;V\r\n";
    for (int i = 1; i <= 150; ++i)
        bytes += "t;" + QByteArray::number(i) + "\r\n";
    // Row 1 would be a caption by default; as an import row it is still left out, because the
    // import starts at row 5.
    parser.SetCurrentFormatForRow(1, cdfImportRow);
    parser.SetFirstImportedRow(5);
    parser.SetLastImportedRow(100);
    parser.SetSkipLastImportedRowRestriction(false);
    auto &result = Import(bytes);
    ASSERT_EQ(result.size(), 1u);
    const std::vector<double> ys = Ys(*result[0]);
    // Rows 5 to 100, both included, are 96 rows. "T;V" is row 1, so the value i is in row i + 1:
    // the first is 4 and the last 99.
    ASSERT_EQ(ys.size(), 96u);
    EXPECT_EQ(ys.front(), 4);
    EXPECT_EQ(ys.back(), 99);
}

TEST_F(ImportTest, DamagedTablesAreImportedWithTheirFailedLinesReported)
{
    const QByteArray original = "Time;Glucose;Lactate;Event\r\n"
                                "2024-01-02 10:00;5.5;1.2;start\r\n"
                                "2024-01-02 10:05;6.1;;\r\n"
                                "2024-01-02 10:10;;0.9;stop\r\n"
                                "2024-01-02 10:15;7.0;1.1\r\n";
    int rounds = 0;
    int failed = 0;
    // Each of the 60 damaged copies is imported four times, in both layouts and each with
    // delimiters and with fixed widths. No values are compared: what counts is that every import
    // comes back without raising.
    ForEachSeededDamage(original, 56, 60, [&](const QByteArray &damaged, int) {
        for (TFileLayout layout : {flTable, flRecords}) {
            // A change of layout drops the columns, so the mask and the event text column have to
            // be set again after it.
            parser.SetFileLayout(layout);
            parser.GetParseColumn(1)->SetFormatString("yyyy-MM-dd hh:mm");
            parser.SetCurrentFormatForColumn(layout == flTable ? 4 : 5, cdfTextValue);
            for (bool delimited : {true, false}) {
                parser.SetUseDelimiters(delimited);
                // Widths in characters: "2024-01-02 10:00" takes 16, and the next 1 is the
                // semicolon after it.
                parser.FixedColumns() = {{16}, {1}, {4}};
                // Cleared before each import, so that a failed line is counted once.
                log.Events.clear();
                Import(damaged);
                failed += static_cast<int>(log.Only("failed").size());
            }
        }
        ++rounds;
    });
    EXPECT_EQ(rounds, 60);
    // Without this check the test would pass even if no damaged line was ever reported.
    EXPECT_GT(failed, 0);
}

TEST_F(ImportTest, AnAllBlankFixedWidthCellIsAnEmptyCell)
{
    parser.SetUseDelimiters(false);
    // Two widths make three columns: characters 1 to 4, characters 5 to 10, and the rest of the
    // line.
    parser.FixedColumns() = {{4}, {6}};
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    // The row of 2 has only blanks under A, and the row of 3 ends before B. Both count as empty
    // cells, so A has points at X 1 and 3, B at 1 and 2, and no line fails.
    auto &result = Import("X   A     B\r\n"
                          "1   5.5   7\r\n"
                          "2         8\r\n"
                          "3   6.5\r\n");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(Xs(*result[0]), (std::vector<double>{1, 3}));
    EXPECT_EQ(Xs(*result[1]), (std::vector<double>{1, 2}));
    EXPECT_TRUE(log.Only("failed").isEmpty()) << log.Events.join(" | ").toStdString();
}
