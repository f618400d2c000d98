/*
 * Runs the preview of TQyvFileParser on clipboard text and on files in a temporary directory, and
 * checks the reported size, the cells and the exact order of events. A test puts its input in
 * place with File or PutOnClipboard and calls Preview, which fills lastColumn and lastRow; a
 * ParserEventLog attached beforehand collects what the parser reports. Clipboard text has to be
 * there before SetReadClipboard(true), because that call takes the snapshot. UI services and
 * clipboard are set through free functions outside the parser, so the fixture resets them after
 * each test.
 */
#include "parser_event_log.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ParserPreviewTest : public ::testing::Test
{
protected:
    ParserPreviewTest()
    {
        auto services = std::make_unique<RecordingUIServices>();
        // The raw pointer must be taken before the move, which leaves services empty; from then on
        // the object is owned elsewhere and ui only observes it.
        ui = services.get();
        SetUIServices(std::move(services));
        parser.Delimiters().set(';');
    }
    ~ParserPreviewTest() override
    {
        SetUIServices(nullptr);
        SetClipboard(nullptr);
    }

    QString File(const QByteArray &bytes, const QString &name = "table.txt")
    {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        parser.SetFullFileName(path);
        return path;
    }

    void PutOnClipboard(const QString &text)
    {
        auto clipboard = std::make_unique<TMemoryClipboard>();
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        clipboard->SetMimeData(std::move(data));
        SetClipboard(std::move(clipboard));
    }

    void Preview() { parser.UpdateTable(lastColumn, lastRow); }

    QTemporaryDir dir;
    RecordingUIServices *ui = nullptr;
    TQyvFileParser parser{nullptr, FormatSettings()};
    // Both start at -1, so an expected 0 proves that the preview wrote the value.
    int32_t lastColumn = -1;
    int32_t lastRow = -1;
};

// Line n starts with the field n, so a cell's text tells which input line it came from: a count of
// 2 gives "1;x" and "2;x".
QByteArray NumberedLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + ";x\r\n";
    return bytes;
}

} // namespace

TEST_F(ParserPreviewTest, ClipboardTextIsReadFromItsSnapshotWithoutBlankLines)
{
    PutOnClipboard("12;3\r\n4;5\r\n\r\n6");
    parser.SetReadClipboard(true);
    // Replaces the clipboard after the snapshot was taken; the preview must still show the earlier
    // text.
    PutOnClipboard("changed");
    ParserEventLog log(parser);
    Preview();
    // The blank line yields no row, so "6" becomes row 3. It has a single cell, while lastColumn
    // stays 2 from the wider lines.
    EXPECT_EQ(lastRow, 3);
    EXPECT_EQ(lastColumn, 2);
    EXPECT_EQ(log.Only("cell"), QStringList({"cell 1 1 12", "cell 1 2 3", "cell 2 1 4", "cell 2 2 5", "cell 3 1 6"}));

    // Every preview starts on a fresh copy of the same snapshot.
    log.Events.clear();
    Preview();
    EXPECT_EQ(lastRow, 3);
    EXPECT_EQ(log.Only("cell").size(), 5);

    // Each time it is set, a new snapshot is taken.
    parser.SetReadClipboard(true);
    Preview();
    EXPECT_EQ(lastRow, 1);
    EXPECT_EQ(lastColumn, 1);
    parser.SetReadClipboard(false);
    parser.SetReadClipboard(true);
    // The snapshot now holds "changed"; emptying the clipboard afterwards must not take that one
    // row away.
    SetClipboard(std::make_unique<TMemoryClipboard>());
    Preview();
    EXPECT_EQ(lastRow, 1);
}

TEST_F(ParserPreviewTest, EventsComeInOrderWithFileLineNumbersAndEveryColumnUpToTheWidestLine)
{
    File("a;b\r\nc;d;e\r\n");
    ParserEventLog log(parser);
    Preview();
    // Progress counts the characters of the lines without their breaks against the 12 bytes of the
    // file: 3 of 12 is 25, and 3 + 5 = 8 of 12 is 66 after cutting the fraction. Column events
    // follow the last row, because the widest line is not known earlier.
    EXPECT_EQ(log.Events,
              QStringList({"clear", "progress 25", "cell 1 1 a", "cell 1 2 b", "row 1 1 Caption", "progress 66",
                           "cell 2 1 c", "cell 2 2 d", "cell 2 3 e", "row 2 2 ", "column 1 Time",
                           "column 2 Series (Y-Value)", "column 3 Series (Y-Value)", "updated", "progress 100"}));
    EXPECT_EQ(lastColumn, 3);
    EXPECT_EQ(lastRow, 2);
    EXPECT_EQ(parser.Columns().Count(), 3);
    EXPECT_EQ(ui->HourglassCount, 1);
    EXPECT_EQ(ui->HourglassDepth, 0);

    // Fixed widths: the raw line comes before its cells; rows count from FirstImportedRow.
    parser.SetUseDelimiters(false);
    // One fixed column of 1 splits "c;d;e" into "c" and the rest, ";d;e". That makes two columns,
    // so the third one of the delimited preview is no longer reported.
    parser.FixedColumns() = {{1}};
    parser.SetFirstImportedRow(2);
    log.Events.clear();
    Preview();
    EXPECT_EQ(log.Events, QStringList({"clear", "progress 0", "progress 25", "progress 66", "line c;d;e", "cell 1 1 c",
                                       "cell 1 2 ;d;e", "row 1 2 Caption", "column 1 Time", "column 2 Series (Y-Value)",
                                       "updated", "progress 100"}));
}

TEST_F(ParserPreviewTest, RowLimits)
{
    File(NumberedLines(2000));
    parser.SetPreviewRowLimit(1000);
    ParserEventLog log(parser);
    Preview();
    // A limit of 1000 gives 999 rows, one less than the number set.
    EXPECT_EQ(lastRow, 999);

    parser.SetFirstImportedRow(5);
    parser.SetLastImportedRow(100);
    parser.SetSkipLastImportedRowRestriction(false);
    log.Events.clear();
    Preview();
    EXPECT_EQ(lastRow, 96);
    const QStringList rows = log.Only("row ");
    ASSERT_EQ(rows.size(), 96);
    EXPECT_EQ(rows.first(), "row 1 5 Caption");
    EXPECT_EQ(rows.last(), "row 96 100 ");
    EXPECT_EQ(log.Only("cell 96 1"), QStringList({"cell 96 1 100"}));

    // Beyond the end of the input no row is left.
    parser.SetSkipLastImportedRowRestriction(true);
    parser.SetFirstImportedRow(2001);
    Preview();
    EXPECT_EQ(lastRow, 0);
    EXPECT_EQ(lastColumn, 0);
}

TEST_F(ParserPreviewTest, AFileThatCannotBeReadRaisesAfterRestoringTheHourglassAndTheProgress)
{
    parser.SetFullFileName(dir.filePath("missing.txt"));
    ParserEventLog log(parser);
    const QString message = MessageOf<EInOutError>([&] { Preview(); });
    EXPECT_TRUE(message.contains(dir.filePath("missing.txt"))) << message.toStdString();
    // "clear" is sent before the file turns out to be missing. No "updated" follows, yet progress
    // still ends at 100 so that a listener is not left waiting.
    EXPECT_EQ(log.Events, QStringList({"clear", "progress 100"}));
    EXPECT_EQ(parser.GetProgress(), 100);
    EXPECT_EQ(ui->HourglassDepth, 0);
    EXPECT_EQ(ui->HourglassCount, 1);
}

TEST_F(ParserPreviewTest, AnEmptyInputEndsAtProgress100)
{
    File("");
    ParserEventLog log(parser);
    Preview();
    EXPECT_EQ(lastRow, 0);
    // Without rows there are no row or column events, but "updated" is still sent.
    EXPECT_EQ(log.Events, QStringList({"clear", "updated", "progress 100"}));
}

TEST_F(ParserPreviewTest, UTF8AndWindows1252FilesGiveTheSameFields)
{
    ParserEventLog log(parser);
    File("Tid;Glyk\xc3\xa9mi \xe2\x82\xac\r\n1;\xc3\xa5\r\n", "utf8.txt");
    Preview();
    const QStringList utf8 = log.Only("cell");
    log.Events.clear();
    // The byte e9 followed by "m" is not valid UTF-8, so this file has to be decoded as
    // Windows-1252, where e9 is é and 80 is the euro sign.
    File("Tid;Glyk\xe9mi \x80\r\n1;\xe5\r\n", "cp1252.txt");
    Preview();
    EXPECT_EQ(log.Only("cell"), utf8);
    EXPECT_EQ(utf8, QStringList({"cell 1 1 Tid", QString("cell 1 2 Glyk\u00e9mi \u20ac"), "cell 2 1 1",
                                 QString("cell 2 2 \u00e5")}));
}

TEST_F(ParserPreviewTest, DamagedFilesNeverStopThePreview)
{
    const QByteArray original = "Time;Glucose;Lactate\r\n"
                                "2024-01-02 10:00;5,5;1.2\r\n"
                                "\"2024-01-02 10:05\";6,1;\r\n"
                                "2024-01-02 10:10;;0.9\r\n";
    parser.SetUseTextQualifier(true);
    parser.SetTextQualifier(u'"');
    int round = 0;
    ForEachSeededDamage(original, 55, 60, [&](const QByteArray &damaged, int r) {
        round = r;
        File(damaged);
        for (bool delimited : {true, false}) {
            parser.SetUseDelimiters(delimited);
            // Used in the pass without delimiters. The zero in the middle makes that pass meet an
            // empty width as well.
            parser.FixedColumns() = {{4}, {0}, {7}};
            Preview();
            EXPECT_LE(lastRow, 7) << "round " << r;
            EXPECT_EQ(parser.GetProgress(), 100);
        }
    });
    // Rounds count from 0, so 59 shows that the callback ran through to the last of the 60 rounds.
    EXPECT_EQ(round, 59);
}
