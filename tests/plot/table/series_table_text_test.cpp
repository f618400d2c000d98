/*
 * Checks the text the table gives to other programs: captions, delimiters, decimal signs, the
 * largest numbers, empty cells, quoted fields and the Windows-1252 file. Most tests add series,
 * call Update and compare the whole MakeString result, so a wrong delimiter or line end fails as
 * well as a wrong value. The largest numbers are also read back through
 * ConvertTabSeparatedTextToSeries.
 */
#include "series_table_test_support.h"

#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/tab_separated_text.h"
#include "platform/base/exception.h"
#include "support/file_bytes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <limits>

TEST_F(SeriesTableTest, MakeStringStartsWithQuotedCaptionsAndEndsLinesWithCrLf)
{
    // 15 * 3600 + 4 * 60 + 5 seconds after midnight is 15:04:05, written as 3:04:05 PM with the
    // English settings. The unit follows the caption in brackets.
    AddSerie("Glucose", {{Day + (15 * 3600 + 4 * 60 + 5) * Second, 5.5}}, sac1900DateTime, QStringLiteral("mM"));
    Table.SetDelimiter(u'\t');
    Table.Update();
    QString text;
    Table.MakeString(text);
    EXPECT_EQ(text, "\"Date-Time\"\t\"Glucose(mM)\"\r\n"
                    "1/2/2026 3:04:05 PM\t5.5\r\n");
}

TEST_F(SeriesTableTest, DelimitedTextsUseTheirDelimiters)
{
    // The series share only X = 3. The row at 1.5 has no cell for B, so its line ends with a bare
    // delimiter.
    AddSerie("A", {{1.5, 2.25}, {3, -0.5}});
    AddSerie("B", {{3, 1e-5}});
    Table.Update();
    struct Case
    {
        QChar Delimiter;
        QChar Decimal;
        const char *Text;
    };
    // A decimal comma needs another column delimiter: with commas for both, 1,5 would read as two
    // columns.
    const std::vector<Case> cases = {
        {u',', u'.', "\"Value\",\"A\",\"B\"\r\n1.5,2.25,\r\n3,-0.5,1E-5\r\n"},
        {u';', u',', "\"Value\";\"A\";\"B\"\r\n1,5;2,25;\r\n3;-0,5;1E-5\r\n"},
    };
    for (const Case &c : cases) {
        Table.SetDelimiter(c.Delimiter);
        // The last case leaves a comma here, so the "1.5" read from the cell after the loop shows
        // that the setting does not reach the cells.
        Table.SetDecimalDelimiter(c.Decimal);
        QString text;
        Table.MakeString(text);
        EXPECT_EQ(text, c.Text);
    }
    // The cells outside the texts keep the table's own separator.
    EXPECT_EQ(*static_cast<const QString *>(Table.GetCellValue(1, 0)), "1.5");
}

// The largest doubles are written in range, as the XML writer writes them: rounded to 15 digits,
// DBL_MAX would read as infinity elsewhere (R reads "1.79769313486232E308" as Inf). Python's
// float() reads every number of the text as a finite value, and the program's own paste reads
// the text back, the earlier copies' text too.
TEST_F(SeriesTableTest, TheLargestDoublesAreWrittenSoThatOtherProgramsReadThemFinite)
{
    const double largest = std::numeric_limits<double>::max();
    // For a double, min() is the smallest positive normal number and not the most negative one;
    // -largest covers that end.
    const double smallest = std::numeric_limits<double>::min();
    AddSerie("A", {{1, largest}, {2, -largest}, {3, smallest}, {4, 1.5}});
    Table.SetDelimiter(u'\t');
    Table.Update();
    QString text;
    Table.MakeString(text);
    // The largest double is about 1.7976931348623157E308. Rounded to 15 digits it would end in 232
    // and lie out of range, so the last digit is expected to be cut down to 1 instead. The
    // smallest has a zero as its 15th digit, which is dropped.
    EXPECT_EQ(text, "\"Value\"\t\"A\"\r\n1\t1.79769313486231E308\r\n2\t-1.79769313486231E308\r\n"
                    "3\t2.2250738585072E-308\r\n4\t1.5\r\n");

    // Python is optional: where it is not found, the test goes straight on to the pastes.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        QProcess finite;
        finite.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import math, sys\n"
                                             "rows = sys.stdin.read().split('\\r\\n')[1:-1]\n"
                                             "print(all(math.isfinite(float(r.split('\\t')[1])) for r in rows))")});
        finite.write(text.toUtf8());
        // The script reads until its input ends. With the channel left open it would wait, and
        // waitForFinished would run into its 30 seconds.
        finite.closeWriteChannel();
        ASSERT_TRUE(finite.waitForFinished(30000));
        EXPECT_EQ(finite.readAllStandardOutput().trimmed(), "True") << finite.readAllStandardError().toStdString();
    }

    struct TCase
    {
        const char *Name;
        QString Text;
        double Largest;
    };
    // The text made above comes back as the cut value, a little below the largest double. The
    // earlier text ends in 232, which is past the range, and has to come back as the largest
    // double itself and not as infinity.
    const TCase pastes[] = {
        {"this text", text, 1.79769313486231e308},
        {"an earlier copy's text", "\"Value\"\t\"A\"\r\n1\t1.79769313486232E308\r\n2\t-1.79769313486232E308\r\n",
         largest},
    };
    for (const TCase &paste : pastes) {
        SCOPED_TRACE(paste.Name);
        std::vector<std::unique_ptr<TSerieObject>> pasted;
        ConvertTabSeparatedTextToSeries(paste.Text, pasted, QStringLiteral("Pasted"), FormatSettings());
        ASSERT_EQ(pasted.size(), 1u);
        const TQyvDataSet &values = *pasted[0]->GetDataSet();
        // At least two, as the first text has four rows and the second has two; the reads below
        // need both points.
        ASSERT_GE(values.Count(), 2);
        EXPECT_EQ(values.Get(0)->YValue, paste.Largest);
        EXPECT_EQ(values.Get(1)->YValue, -paste.Largest);
    }
}

TEST_F(SeriesTableTest, EmptyCellsAreLeftEmptyOrIndicated)
{
    // The two series have no X in common, so each row has one empty cell.
    AddSerie("A", {{1, 10}});
    AddSerie("B", {{2, 20}});
    Table.Update();
    QString text;
    Table.MakeString(text);
    EXPECT_EQ(text, "\"Value\",\"A\",\"B\"\r\n1,10,\r\n2,,20\r\n");
    // With the indicator switched on but not set, an empty cell is written as 0, which looks the
    // same as a measured zero.
    Table.SetIndicateEmptyCells(true);
    Table.MakeString(text);
    EXPECT_EQ(text, "\"Value\",\"A\",\"B\"\r\n1,10,0\r\n2,0,20\r\n");
    Table.SetEmptyCellsIndicator(QStringLiteral("NA"));
    Table.MakeString(text);
    EXPECT_EQ(text, "\"Value\",\"A\",\"B\"\r\n1,10,NA\r\n2,NA,20\r\n");
}

TEST_F(SeriesTableTest, TextFieldsThatWouldBreakTheColumnsAreQuoted)
{
    auto events = std::make_unique<TEventSerie>(nullptr);
    events->SetUsedPlotFormat(sacValue);
    events->GetDataSet()->SetSilentCaption(QStringLiteral("Notes \"ICU\""));
    const std::vector<QString> texts = {QStringLiteral("plain"), QStringLiteral("a,b \"c\""),
                                        QStringLiteral("two\r\nlines")};
    // The points get X = 1, 2 and 3, so each text has a row of its own.
    for (size_t i = 0; i < texts.size(); ++i) {
        auto point = std::make_unique<TEventPoint>(static_cast<double>(i + 1), 0);
        point->SetText(texts[i]);
        events->GetDataSet()->AddPoint(std::move(point));
    }
    Table.AddSeriesToStructure(events.get());
    Table.Update();
    QString text;
    Table.MakeString(text);
    // A cell is quoted when it holds the delimiter, a quote or a line break, and quotes inside it
    // are doubled: a,b "c" becomes "a,b ""c""". The word plain stays bare, while captions are
    // quoted in any case. The line break stays inside its quoted field.
    EXPECT_EQ(text, "\"Value\",\"Notes \"\"ICU\"\"\"\r\n"
                    "1,plain\r\n"
                    "2,\"a,b \"\"c\"\"\"\r\n"
                    "3,\"two\r\nlines\"\r\n");
    // events belongs to this test body and is destroyed before the fixture, so the table has to
    // drop its pointer here.
    Table.ClearAllSeries();
}

TEST_F(SeriesTableTest, MakeASCIIFileWritesWindows1252)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    Table.MakeASCIIFile(path, true);
    EXPECT_FALSE(QFile::exists(path)) << "no series, no file";

    // The three characters take different ways into Windows-1252: é keeps its code E9, the euro
    // sign U+20AC becomes 80, and the omega has no place there and becomes a question mark.
    AddSerie(QStringLiteral("Blodsocker \u00e9\u20ac\u03a9"), {{1, 2.5}});
    Table.SetDelimiter(u'\t');
    Table.Update();
    Table.MakeASCIIFile(path, true);
    // "Value" TAB "Blodsocker é€?" CR LF, 1 TAB 2.5 CR LF.
    const QByteArray expected("\x22Value\x22\x09\x22"
                              "Blodsocker \xE9\x80?\x22\x0D\x0A"
                              "1\x09"
                              "2.5\x0D\x0A",
                              33);
    // The expected literal is split before "Blodsocker" and before "2.5" because a hex escape
    // takes every hex digit after it: \x22 followed by B would be read as \x22B. Keep the splits
    // when changing the text.
    EXPECT_EQ(ReadFileBytes(path), expected);
    // The second argument decides whether the caption line is written; without it the file starts
    // with the values.
    Table.MakeASCIIFile(path, false);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("1\t2.5\r\n"));

    // A folder where the file should be: the write fails and says so.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // The folder is given something inside, so it is not empty when the table tries to write a
    // file at its path.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_THROW(Table.MakeASCIIFile(blocked, true), EInOutError);
}
