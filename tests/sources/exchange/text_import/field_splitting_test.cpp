/*
 * Checks how a line of imported text is cut into fields, either at delimiter characters or at
 * fixed column widths. Two small builders prepare the delimiter options, and tables of cases pair
 * a line and its options with the fields expected. The splitters write into a list passed in by
 * the caller, and each test uses one list again and again, so a splitter that left old fields
 * behind would fail the next case. Both kinds of splitting stop at 256 fields.
 */
#include "sources/exchange/text_import/field_splitting.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// The qualifier settings keep their defaults, which leave qualifiers off: the quotes in "1;5";2
// stay in the fields and the semicolon between them still splits.
TDelimitedSplitting Semicolons(bool consecutiveAsOne = false)
{
    TDelimitedSplitting splitting;
    splitting.Delimiters.set(';');
    splitting.TreatConsequtiveDelimitersAsOne = consecutiveAsOne;
    return splitting;
}

TDelimitedSplitting QuotedSemicolons()
{
    TDelimitedSplitting splitting = Semicolons();
    splitting.UseTextQualifier = true;
    splitting.TextQualifier = u'"';
    return splitting;
}

} // namespace

TEST(FieldSplitting, DelimitedLines)
{
    TDelimitedSplitting tabAndComma;
    tabAndComma.Delimiters.set('\t');
    tabAndComma.Delimiters.set(',');
    TDelimitedSplitting highCode;
    highCode.Delimiters.set(0xAC); // the low byte of the euro sign, which is no delimiter
    struct Case
    {
        const char *Name;
        QString Line;
        TDelimitedSplitting Splitting;
        QStringList Fields;
    } cases[] = {
        {"empty field kept, no last field", "a;;b;", Semicolons(), {"a", "", "b"}},
        {"consecutive as one", "a;;b;", Semicolons(true), {"a", "b"}},
        {"leading delimiters as one", ";;a", Semicolons(true), {"a"}},
        {"leading empty field", ";a", Semicolons(), {"", "a"}},
        {"empty line", "", Semicolons(), {}},
        {"only delimiters", ";;", Semicolons(), {"", ""}},
        {"qualified stretch loses its pair", "\"1;5\";2", QuotedSemicolons(), {"1;5", "2"}},
        {"doubled qualifiers undoubled", "\"say \"\"hi\"\"\";\"\"\"\"", QuotedSemicolons(), {"say \"hi\"", "\""}},
        {"empty qualified field", "\"\";x", QuotedSemicolons(), {"", "x"}},
        {"blanks outside the pair", " \"a;b\" ;c", QuotedSemicolons(), {"a;b", "c"}},
        {"blanks inside the pair kept", "\" a \";c", QuotedSemicolons(), {" a ", "c"}},
        {"qualified time", "\"2023-03-17 08:00:00\";5", QuotedSemicolons(), {"2023-03-17 08:00:00", "5"}},
        {"qualifier inside a field", "a\"b;c\"d;e", QuotedSemicolons(), {"a\"b;c\"d", "e"}},
        {"lone qualifiers inside the pair", "\"a\"b\"c\";d", QuotedSemicolons(), {"\"a\"b\"c\"", "d"}},
        // The input ended inside the field: it runs to the end and loses its opening qualifier.
        {"unclosed qualifier", "\"a;b", QuotedSemicolons(), {"a;b"}},
        {"a lone qualifier", "\";a", QuotedSemicolons(), {";a"}},
        {"unclosed, doubled inside", "x;\"a\"\"b ", QuotedSemicolons(), {"x", "a\"b "}},
        {"a line break inside the pair", "\"two\r\nlines\";x", QuotedSemicolons(), {"two\r\nlines", "x"}},
        {"qualifier off", "\"1;5\";2", Semicolons(), {"\"1", "5\"", "2"}},
        {"several delimiters", "1\t2,3;4", tabAndComma, {"1", "2", "3;4"}},
        {"codes above 255", QString("a") + QChar(0x20AC) + "b", highCode, {QString("a") + QChar(0x20AC) + "b"}},
        {"no delimiters", "a;b", TDelimitedSplitting(), {"a;b"}},
    };
    QStringList fields;
    for (const Case &c : cases) {
        SplitDelimitedLine(c.Line, c.Splitting, fields);
        EXPECT_EQ(fields, c.Fields) << c.Name;
    }
}

TEST(FieldSplitting, AtMost256FieldsAndDroppedEmptyFieldsDoNotCount)
{
    QStringList fields;
    // Without the limit this gives 301 fields: an empty one before the first semicolon, then 300
    // times x. The first 256 are kept, so field 0 is empty and field 255 is an x.
    SplitDelimitedLine(QString(";x").repeated(300), Semicolons(), fields);
    ASSERT_EQ(fields.size(), 256);
    EXPECT_EQ(fields[0], "");
    EXPECT_EQ(fields[255], "x");

    // Two semicolons in a row count as one delimiter and the pair at the start yields no field,
    // which leaves 300 fields of x. If dropped empty fields used up places, fewer than 256 x would
    // come back.
    SplitDelimitedLine(QString(";;x").repeated(300), Semicolons(true), fields);
    ASSERT_EQ(fields.size(), 256);
    EXPECT_EQ(fields.count("x"), 256);
}

TEST(FieldSplitting, FixedWidthLines)
{
    // Text beyond the last width becomes one more field: 3 and 2 cut abcdefg into abc, de and fg.
    // A line that ends exactly with a column, such as abcde, gets no empty field after it.
    const std::vector<TFixedColumn> widths = {{3}, {2}};
    struct Case
    {
        QString Line;
        std::vector<TFixedColumn> Widths;
        QStringList Fields;
    } cases[] = {
        {"abcdefg", widths, {"abc", "de", "fg"}},
        {"abcdef", widths, {"abc", "de", "f"}},
        {"ab", widths, {"ab"}},
        {"abcde", widths, {"abc", "de"}},
        {"", widths, {}},
        {"abc", {}, {"abc"}},
        {"abc", {{0}, {1}}, {"", "a", "bc"}},
    };
    QStringList fields;
    for (const Case &c : cases) {
        SplitFixedWidthLine(c.Line, c.Widths, fields);
        EXPECT_EQ(fields, c.Fields) << c.Line.toStdString();
    }

    SplitFixedWidthLine(QString("x").repeated(300), std::vector<TFixedColumn>(300, {1}), fields);
    EXPECT_EQ(fields.size(), 256);
}
