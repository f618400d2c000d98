/*
 * Tests the settings a TQyvFileParser holds before it reads a file: its defaults, the formats of
 * columns and rows, and the row limits. Columns come into being when they are asked for and take
 * the default of the current layout; rows are stored only while they differ from theirs, and a
 * change of layout drops both. Each test works on its own parser and reads back through the
 * getters what the setters made of their input.
 */
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the parser's list and does not sort, so that a comparison checks that order
// too.
std::vector<int32_t> SpecialRowNumbers(const TQyvFileParser &parser)
{
    std::vector<int32_t> numbers;
    for (const auto &row : parser.SpecialRows())
        numbers.push_back(row->GetNumber());
    return numbers;
}

} // namespace

TEST(ParserFormats, DefaultsAfterConstruction)
{
    FormatSettings settings;
    // Expected again below as the separator of a new column, which takes it from the settings
    // given to the parser.
    settings.DecimalSeparator = u',';
    TQyvFileParser parser(nullptr, settings);
    EXPECT_EQ(parser.GetFirstImportedRow(), 1);
    EXPECT_EQ(parser.GetLastImportedRow(), 100);
    // True means the restriction is off; the last row may then even lie before the first, as
    // RowLimitSetters shows.
    EXPECT_TRUE(parser.GetSkipLastImportedRowRestriction());
    EXPECT_TRUE(parser.GetUseDelimiters());
    EXPECT_EQ(parser.GetPreviewRowLimit(), 100);
    EXPECT_EQ(parser.GetFileLayout(), flTable);
    EXPECT_TRUE(parser.Delimiters().none());
    EXPECT_FALSE(parser.GetUseTextQualifier());
    EXPECT_FALSE(parser.GetTreatConsequtiveDelimitersAsOne());
    EXPECT_FALSE(parser.GetReadClipboard());
    EXPECT_EQ(parser.Columns().Count(), 0);
    EXPECT_EQ(parser.SpecialRows().Count(), 0);
    EXPECT_TRUE(parser.FixedColumns().empty());
    EXPECT_EQ(parser.GetProgress(), 0);

    // Asking for column 1 creates it, so this has to come after the check that there are no
    // columns.
    const TParseColumn *column = parser.GetParseColumn(1);
    EXPECT_EQ(column->GetUsedDecimalSeparator(), u',');
    EXPECT_EQ(column->GetDecimalTimeType(), dtDays);
    EXPECT_FALSE(column->GetIsSpecialDecimalTimeFormat());
    EXPECT_EQ(column->GetSeries(), nullptr);
}

TEST(ParserFormats, DefaultFormatsOfBothLayoutsAndTheirTexts)
{
    TQyvFileParser parser(nullptr, FormatSettings());
    const std::vector<TCellDataFormat> tableColumns = {cdfTime, cdfYValue, cdfYValue, cdfYValue, cdfYValue};
    const std::vector<TCellDataFormat> recordColumns = {cdfCaption, cdfTime, cdfYValue, cdfSkip, cdfSkip};
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(DefaultColumnFormat(flTable, k), tableColumns[k - 1]) << k;
        EXPECT_EQ(DefaultColumnFormat(flRecords, k), recordColumns[k - 1]) << k;
    }
    EXPECT_EQ(DefaultRowFormat(flTable, 1), cdfCaption);
    EXPECT_EQ(DefaultRowFormat(flTable, 2), cdfImportRow);
    // Records carry the caption in column 1, so their first row is already data, unlike that of a
    // table.
    EXPECT_EQ(DefaultRowFormat(flRecords, 1), cdfImportRow);

    const std::pair<TCellDataFormat, QString> texts[] = {
        {cdfXValue, "X-Value"}, {cdfTime, "Time"},  {cdfYValue, "Series (Y-Value)"}, {cdfCaption, "Caption"},
        {cdfSkip, "Skip"},      {cdfImportRow, ""}, {cdfTextValue, "Event text"},
    };
    for (const auto &[format, text] : texts)
        EXPECT_EQ(parser.GetTextForFormat(format), text);
}

TEST(ParserFormats, AskingForAColumnAppendsTheMissingOnesWithTheirNumbersAndDefaults)
{
    TQyvFileParser parser(nullptr, FormatSettings());
    parser.SetFileLayout(flRecords);
    EXPECT_EQ(parser.GetCurrentFormatForColumn(4), cdfSkip);
    ASSERT_EQ(parser.Columns().Count(), 4);
    for (int32_t k = 1; k <= 4; ++k) {
        // Items counts from 0, column numbers from 1.
        EXPECT_EQ(parser.Columns().Items(k - 1)->GetNumber(), k);
        EXPECT_EQ(parser.Columns().Items(k - 1)->GetDataFormat(), DefaultColumnFormat(flRecords, k));
    }
    EXPECT_EQ(parser.SetCurrentFormatForColumn(6, cdfTextValue), cdfTextValue);
    EXPECT_EQ(parser.Columns().Count(), 6);
    // Setting column 6 filled the gap as well: column 5 came in with the default of records.
    EXPECT_EQ(parser.GetCurrentFormatForColumn(5), cdfSkip);
    EXPECT_EQ(parser.GetCurrentFormatForColumn(6), cdfTextValue);

    // The converter of a column follows its mask.
    TParseColumn *column = parser.GetParseColumn(2);
    column->SetFormatString("yyyy-MM-dd");
    EXPECT_EQ(column->QyvStrToDateTime().GetFormatMaskType(), fmtDate);
    EXPECT_EQ(column->QyvStrToDateTime().GetFormatString(), "yyyy-MM-dd");

    // Another layout frees columns and special rows; the same layout keeps them.
    parser.SetCurrentFormatForRow(3, cdfSkip);
    parser.SetFileLayout(flRecords);
    EXPECT_EQ(parser.Columns().Count(), 6);
    parser.SetFileLayout(flTable);
    EXPECT_EQ(parser.Columns().Count(), 0);
    EXPECT_EQ(parser.SpecialRows().Count(), 0);
    // Column 1 is created anew and takes the default of the table layout; under records it was
    // cdfCaption.
    EXPECT_EQ(parser.GetCurrentFormatForColumn(1), cdfTime);
}

TEST(ParserFormats, SpecialRowsAreKeptSortedAndOnlyWhileTheyDifferFromTheDefault)
{
    TQyvFileParser parser(nullptr, FormatSettings());
    EXPECT_EQ(parser.SetCurrentFormatForRow(7, cdfSkip), cdfSkip);
    EXPECT_EQ(parser.SetCurrentFormatForRow(2, cdfCaption), cdfCaption);
    EXPECT_EQ(parser.SetCurrentFormatForRow(1, cdfSkip), cdfSkip);
    EXPECT_EQ(parser.SetCurrentFormatForRow(4, cdfImportRow), cdfImportRow); // the default: nothing kept
    EXPECT_EQ(SpecialRowNumbers(parser), (std::vector<int32_t>{1, 2, 7}));
    EXPECT_EQ(parser.GetCurrentFormatForRow(2), cdfCaption);
    // A row at its default has no entry, so GetParseRow answers nullptr for it, while
    // GetCurrentFormatForRow still gives a format.
    EXPECT_EQ(parser.GetParseRow(4), nullptr);

    parser.SetCurrentFormatForRow(7, cdfCaption);
    EXPECT_EQ(parser.GetCurrentFormatForRow(7), cdfCaption);
    // In a table row 2 is imported by default and row 1 is the caption. Setting just these formats
    // removes both entries; row 7 stays, as a caption is not its default.
    parser.SetCurrentFormatForRow(2, cdfImportRow);
    parser.SetCurrentFormatForRow(1, cdfCaption);
    EXPECT_EQ(SpecialRowNumbers(parser), (std::vector<int32_t>{7}));
    EXPECT_EQ(parser.GetCurrentFormatForRow(1), cdfCaption);
    EXPECT_EQ(parser.GetCurrentFormatForRow(2), cdfImportRow);
}

TEST(ParserFormats, RowLimitSetters)
{
    TQyvFileParser parser(nullptr, FormatSettings());
    // Without the restriction the rows are free, only the first stays at least 1.
    parser.SetFirstImportedRow(500);
    EXPECT_EQ(parser.GetFirstImportedRow(), 500);
    parser.SetFirstImportedRow(-3);
    EXPECT_EQ(parser.GetFirstImportedRow(), 1);
    parser.SetFirstImportedRow(50);
    // Accepted although the first row is 50, because the restriction is still off.
    parser.SetLastImportedRow(20);
    EXPECT_EQ(parser.GetLastImportedRow(), 20);

    // Switching the restriction on moves the last row up to the first.
    parser.SetSkipLastImportedRowRestriction(false);
    EXPECT_EQ(parser.GetLastImportedRow(), 50);

    // With the restriction on, the last row cannot go below the first: asked for 10, it stays at
    // 50.
    parser.SetLastImportedRow(10);
    EXPECT_EQ(parser.GetLastImportedRow(), 50);
    parser.SetLastImportedRow(80);
    // The first row is held back in turn: 90 lies beyond the last row, 80, and becomes 80.
    parser.SetFirstImportedRow(90);
    EXPECT_EQ(parser.GetFirstImportedRow(), 80);
    parser.SetFirstImportedRow(0);
    EXPECT_EQ(parser.GetFirstImportedRow(), 1);
}
