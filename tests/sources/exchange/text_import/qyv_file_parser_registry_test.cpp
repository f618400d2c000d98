/*
 * Checks how TQyvFileParser stores its settings under one registry key and reads them back. Values
 * get there through SaveSettingsToRegistry, through WriteValues or as a registry file written by
 * hand; they are then examined with a TRegistry or by loading them into a parser. Together the
 * tests fix the stored names and types and the defaults used for missing or unusable values. They
 * also show that loading from an existing key replaces settings, while a missing key leaves them
 * alone.
 */
#include "platform/registry/registry.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"
#include "time_format_key.h"

#include <gtest/gtest.h>

namespace {

class ParserRegistryTest : public ::testing::Test
{
protected:
    ParserRegistryTest() { parser.SetRegistryKey(kTimeFormatKey); }

    std::unique_ptr<TRegistry> OpenForReading()
    {
        // EXPECT is used because an ASSERT macro returns without a value and so does not compile
        // in a function that returns one.
        auto registry = std::make_unique<TRegistry>();
        EXPECT_TRUE(registry->OpenKeyReadOnly(kTimeFormatKey));
        return registry;
    }

    void WriteValues(const std::function<void(TRegistry &)> &write)
    {
        TRegistry registry;
        // The true lets the key be created, which the tests that write before any save depend on.
        // A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(registry.OpenKey(kTimeFormatKey, true));
        write(registry);
    }

    // Declared before the parser, so the sandbox is set up first and torn down last, and the
    // parser's whole life falls within it.
    SettingsSandbox sandbox;
    TQyvFileParser parser{nullptr, FormatSettings()};
};

} // namespace

TEST_F(ParserRegistryTest, SavingWritesEveryValueInOrder)
{
    // The delimiters are set in a mixed order but stored by character code: tab (9), comma (44),
    // semicolon (59).
    parser.Delimiters().set(';');
    parser.Delimiters().set('\t');
    parser.Delimiters().set(',');
    parser.SetUseTextQualifier(true);
    parser.SetTextQualifier(u'"');
    parser.SetTreatConsequtiveDelimitersAsOne(true);
    parser.SetFileLayout(flRecords);
    // The row number is stored even though the limit itself is not switched on here.
    parser.SetLastImportedRow(250);
    parser.FixedColumns() = {{3}, {12}};
    parser.GetParseColumn(1)->SetUsedDecimalSeparator(u',');
    parser.GetParseColumn(2)->SetFormatString("yyyy-MM-dd hh:mm");
    parser.SaveSettingsToRegistry();

    const auto registry = OpenForReading();
    // The names are compared as a list, so their order counts too: general settings, then the
    // widths, then three values for each column. Widths and columns are numbered from 1 in the
    // names.
    EXPECT_EQ(
        registry->GetValueNames(),
        QStringList({"Delimiters", "Text Qualifiers", "ConsequtiveDelimitersAsOne", "FileLayoutRecords", "LastRow",
                     "UseLastRowRestriction", "FixedColumn1", "FixedColumn2", "Col1DecimalSep", "Col1FormatString",
                     "Col1DataFormat", "Col2DecimalSep", "Col2FormatString", "Col2DataFormat"}));
    EXPECT_EQ(registry->ReadString("Delimiters"), "\t,;");
    EXPECT_EQ(registry->ReadString("Text Qualifiers"), "\"");
    EXPECT_EQ(registry->GetDataType("ConsequtiveDelimitersAsOne"), rdInteger);
    EXPECT_TRUE(registry->ReadBool("ConsequtiveDelimitersAsOne"));
    EXPECT_TRUE(registry->ReadBool("FileLayoutRecords"));
    EXPECT_EQ(registry->ReadInteger("LastRow"), 250);
    // True while there is no last-row limit.
    EXPECT_TRUE(registry->ReadBool("UseLastRowRestriction"));
    EXPECT_EQ(registry->ReadInteger("FixedColumn2"), 12);
    EXPECT_EQ(registry->ReadString("Col1DecimalSep"), ",");
    EXPECT_EQ(registry->ReadString("Col2DecimalSep"), ".");
    EXPECT_EQ(registry->ReadString("Col1FormatString"), "");
    EXPECT_EQ(registry->ReadString("Col2FormatString"), "yyyy-MM-dd hh:mm");
    // Neither column was given a data format, so these are the defaults of the record layout:
    // caption first, then time.
    EXPECT_EQ(registry->ReadInteger("Col1DataFormat"), cdfCaption);
    EXPECT_EQ(registry->ReadInteger("Col2DataFormat"), cdfTime);
}

TEST_F(ParserRegistryTest, SavingFewerColumnsAndWidthsDeletesTheValuesBeyond)
{
    parser.GetParseColumn(4);
    parser.FixedColumns() = {{1}, {2}, {3}};
    parser.SaveSettingsToRegistry();
    // A value in the same key that is not one of the parser's settings. It must survive the next
    // save, so the save may not simply empty the key.
    WriteValues([](TRegistry &registry) { registry.WriteString("Item1", "hh:mm"); });

    parser.SetFileLayout(flRecords);
    // After the layout change the parser is expected to hold two columns here, not the four from
    // before, so columns 3 and 4 have to vanish from the key.
    parser.GetParseColumn(2);
    parser.FixedColumns() = {{1}};
    parser.SaveSettingsToRegistry();

    const QStringList names = OpenForReading()->GetValueNames();
    for (const char *gone : {"Col3DecimalSep", "Col3FormatString", "Col3DataFormat", "Col4DecimalSep",
                             "Col4FormatString", "Col4DataFormat", "FixedColumn2", "FixedColumn3"})
        EXPECT_FALSE(names.contains(gone)) << gone;
    for (const char *kept : {"Col2DataFormat", "FixedColumn1", "Item1"})
        EXPECT_TRUE(names.contains(kept)) << kept;
}

TEST_F(ParserRegistryTest, AHandWrittenRegistryFileIsLoadedAsWritten)
{
    // The dword values are hexadecimal: 1e is row 30 and 0a is a width of 10. FixedColumn3 and all
    // Col3 values are left out on purpose of the checks below, which expect reading to stop at
    // such a gap.
    WriteFileBytes(sandbox.UserRegistryFile(),
                   "Windows Registry Editor Version 5.00\r\n"
                   "\r\n"
                   "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General\\TimeFormat]\r\n"
                   "\"Item1\"=\"yyyy-MM-dd\"\r\n"
                   "\"Delimiters\"=\" ;\"\r\n"
                   "\"Text Qualifiers\"=\"'\"\r\n"
                   "\"ConsequtiveDelimitersAsOne\"=dword:00000001\r\n"
                   "\"FileLayoutRecords\"=dword:00000000\r\n"
                   "\"LastRow\"=dword:0000001e\r\n"
                   "\"UseLastRowRestriction\"=dword:00000000\r\n"
                   "\"FixedColumn1\"=dword:00000004\r\n"
                   "\"FixedColumn2\"=dword:0000000a\r\n"
                   "\"FixedColumn4\"=dword:00000009\r\n"
                   "\"Col1DecimalSep\"=\",\"\r\n"
                   "\"Col1FormatString\"=\"yyyy-MM-dd\"\r\n"
                   "\"Col1DataFormat\"=dword:00000001\r\n"
                   "\"Col2DecimalSep\"=\"\"\r\n"
                   "\"Col2FormatString\"=\"\"\r\n"
                   "\"Col2DataFormat\"=dword:00000006\r\n"
                   "\"Col4DecimalSep\"=\".\"\r\n"
                   "\r\n");
    // The first row is not among the stored values, so loading must leave this 3 as it is.
    parser.SetFirstImportedRow(3);
    parser.LoadSettingsFromRegistry();

    TDelimiterSet expected;
    expected.set(' ');
    expected.set(';');
    EXPECT_EQ(parser.Delimiters(), expected);
    EXPECT_TRUE(parser.GetUseTextQualifier());
    EXPECT_EQ(parser.GetTextQualifier(), u'\'');
    EXPECT_TRUE(parser.GetTreatConsequtiveDelimitersAsOne());
    EXPECT_EQ(parser.GetFileLayout(), flTable);
    EXPECT_EQ(parser.GetLastImportedRow(), 30);
    // Stored as 0, which means that the limit of 30 rows applies.
    EXPECT_FALSE(parser.GetSkipLastImportedRowRestriction());
    EXPECT_EQ(parser.GetFirstImportedRow(), 3);
    // The widths are read while they go on without a gap.
    EXPECT_EQ(parser.FixedColumns(), (std::vector<TFixedColumn>{{4}, {10}}));
    // Columns stop at the first gap just as the widths do: there is no Col3 value, so
    // Col4DecimalSep adds no column.
    ASSERT_EQ(parser.Columns().Count(), 2);
    const TParseColumn &first = *parser.Columns().Items(0);
    EXPECT_EQ(first.GetUsedDecimalSeparator(), u',');
    EXPECT_EQ(first.GetFormatString(), "yyyy-MM-dd");
    // Loading the format string also sets up the column's date parser; a mask without a time part
    // makes it a pure date format.
    EXPECT_EQ(first.QyvStrToDateTime().GetFormatMaskType(), fmtDate);
    EXPECT_EQ(first.GetDataFormat(), cdfTime);
    const TParseColumn &second = *parser.Columns().Items(1);
    EXPECT_EQ(second.GetNumber(), 2);
    EXPECT_EQ(second.GetUsedDecimalSeparator(), u'.');
    EXPECT_EQ(second.GetDataFormat(), cdfTextValue);
}

TEST_F(ParserRegistryTest, ADamagedColumnFormatLoadsThatColumnsDefault)
{
    WriteValues([](TRegistry &registry) {
        // The layout matters for the result, since the default data formats depend on it: with
        // records they are caption, time, Y value and skip for columns 1 to 4.
        registry.WriteBool("FileLayoutRecords", true);
        registry.WriteString("Delimiters", ";");
        for (int n = 1; n <= 4; ++n)
            registry.WriteString(QString("Col%1DecimalSep").arg(n), ",");
        registry.WriteString("Col1DataFormat", "2"); // a string
        registry.WriteInteger("Col3DataFormat", 9);  // out of range
        registry.WriteInteger("Col4DataFormat", -1); // out of range
        // Col2DataFormat is missing.
        registry.WriteInteger("LastRow", 7);
    });
    parser.LoadSettingsFromRegistry();
    ASSERT_EQ(parser.Columns().Count(), 4);
    EXPECT_EQ(parser.Columns().Items(0)->GetDataFormat(), cdfCaption);
    EXPECT_EQ(parser.Columns().Items(1)->GetDataFormat(), cdfTime);
    EXPECT_EQ(parser.Columns().Items(2)->GetDataFormat(), cdfYValue);
    EXPECT_EQ(parser.Columns().Items(3)->GetDataFormat(), cdfSkip);
    // The other settings load as usual.
    EXPECT_EQ(parser.GetFileLayout(), flRecords);
    EXPECT_TRUE(parser.Delimiters().test(';'));
    EXPECT_EQ(parser.GetLastImportedRow(), 7);
    // UseLastRowRestriction was not written, so the limit stays off although LastRow was loaded as
    // 7.
    EXPECT_TRUE(parser.GetSkipLastImportedRowRestriction());
}

TEST_F(ParserRegistryTest, ValuesOfTheWrongTypeCountAsMissing)
{
    WriteValues([](TRegistry &registry) {
        // 59 is the character code of a semicolon. As the value is an integer and not a string, it
        // must not be converted into a delimiter.
        registry.WriteInteger("Delimiters", 59);
        registry.WriteString("UseLastRowRestriction", "0");
        registry.WriteString("LastRow", "12");
        registry.WriteString("FixedColumn1", "3");
    });
    // The key exists, so loading replaces these two settings instead of keeping them: the comma
    // and the width 5 are gone afterwards, and LastRow falls back to 100.
    parser.Delimiters().set(',');
    parser.FixedColumns() = {{5}};
    parser.LoadSettingsFromRegistry();
    EXPECT_TRUE(parser.Delimiters().none());
    EXPECT_TRUE(parser.GetSkipLastImportedRowRestriction());
    EXPECT_EQ(parser.GetLastImportedRow(), 100);
    EXPECT_TRUE(parser.FixedColumns().empty());
}

TEST_F(ParserRegistryTest, AMissingKeyLeavesTheSettingsAndASaveLoadsBackAsItWas)
{
    parser.Delimiters().set(';');
    parser.GetParseColumn(3);
    // With no key to read, loading changes nothing, and it must not create the key either.
    parser.LoadSettingsFromRegistry();
    EXPECT_TRUE(parser.Delimiters().test(';'));
    EXPECT_EQ(parser.Columns().Count(), 3);
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(kTimeFormatKey));

    parser.Delimiters().set(0); // a zero cannot be stored; the others must survive it
    // A code above 127 checks that characters outside ASCII survive being stored as text.
    parser.Delimiters().set(200);
    parser.SetSkipLastImportedRowRestriction(false);
    parser.SetLastImportedRow(40);
    parser.FixedColumns() = {{2}, {65535}};
    parser.GetParseColumn(3)->SetUsedDecimalSeparator(u',');
    // Columns are numbered from 1 here but Items counts from 0, so this is Items(1) in the checks
    // below.
    parser.SetCurrentFormatForColumn(2, cdfTextValue);
    parser.SaveSettingsToRegistry();

    // A second parser starts without the settings of the first, so what it shows after loading
    // must have come from the registry.
    TQyvFileParser loaded(nullptr, FormatSettings());
    loaded.SetRegistryKey(kTimeFormatKey);
    loaded.LoadSettingsFromRegistry();
    // The zero is missing from the expected set, so the sets of the two parsers differ in that one
    // delimiter.
    TDelimiterSet expected;
    expected.set(';');
    expected.set(200);
    EXPECT_EQ(loaded.Delimiters(), expected);
    EXPECT_FALSE(loaded.GetUseTextQualifier());
    EXPECT_FALSE(loaded.GetSkipLastImportedRowRestriction());
    EXPECT_EQ(loaded.GetLastImportedRow(), 40);
    EXPECT_EQ(loaded.FixedColumns(), parser.FixedColumns());
    ASSERT_EQ(loaded.Columns().Count(), 3);
    EXPECT_EQ(loaded.Columns().Items(1)->GetDataFormat(), cdfTextValue);
    EXPECT_EQ(loaded.Columns().Items(2)->GetUsedDecimalSeparator(), u',');

    parser.ClearAllSettings();
    EXPECT_EQ(parser.Columns().Count(), 0);
    EXPECT_EQ(parser.SpecialRows().Count(), 0);
}
