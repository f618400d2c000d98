/*
 * Checks the two line readers behind the text import: one reads a file in blocks, the other walks
 * through a string. Both hand out lines through ReadLine until it returns false, and GetLastBreak
 * then tells how the latest line ended. The file reader does its checks in the constructor, so
 * unsuitable input raises before any line is read. The tests use tiny block sizes to put block
 * boundaries at awkward places.
 */
#include "core/text/text_file_decoding.h"
#include "platform/base/exception.h"
#include "sources/exchange/text_import/table_line_readers.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Drains the reader. The return value marks the end, not an empty line, so empty lines are
// collected too.
QStringList ReadAll(TTableLineReader &reader)
{
    QStringList lines;
    QString line;
    while (reader.ReadLine(line))
        lines.append(line);
    return lines;
}

} // namespace

// The file is read in blocks, yet its lines must be those of the whole file decoded at once, for
// every place a block boundary can fall (inside a CR LF, inside a UTF-8 sequence, before the
// first non-ASCII byte).
TEST(TableFileLineReader, GivesTheLinesOfTheWholeDecodedFileForEveryBlockSize)
{
    const QByteArray files[] = {
        QByteArray(),
        QByteArray("12;3\r\n4;5\r\n\r\n6"),
        QByteArray("a\nb\rc\r\n\r\nd\n"),
        QByteArray("a\r"),
        QByteArray("\r\n\r\n"),
        QByteArray("x;1\r\nGlyk\xc3\xa9mi;\xe2\x82\xac\r\n"), // UTF-8
        QByteArray("x;1\r\nGlyk\xe9mi;\x80\r\n"),             // Windows-1252
        QByteArray("\xef\xbb\xbfTid;V\xc3\xa4rde\n"),         // UTF-8 with its mark
        QByteArray("ascii first\n\xc3\xa9 then a bad byte \xff\n"),
    };
    QTemporaryDir dir;
    int index = 0;
    for (const QByteArray &bytes : files) {
        const QString name = dir.filePath(QString("t%1.txt").arg(index++));
        WriteFileBytes(name, bytes);
        const QStringList expected = SplitTextLines(DecodeTextFileBytes(bytes));
        // Blocks of 1 put a boundary after every byte; 1 << 16 holds each of these files in one
        // block.
        for (qsizetype blockSize : {1, 2, 3, 5, 1 << 16}) {
            TTableFileLineReader reader(name, blockSize);
            EXPECT_EQ(reader.GetTotal(), bytes.size());
            EXPECT_EQ(ReadAll(reader), expected) << "file " << index - 1 << ", blocks of " << blockSize;
        }
    }
}

TEST(TableFileLineReader, AFileThatIsNoEightBitTextIsRefused)
{
    QTemporaryDir dir;
    QByteArray lateNul(70000, 'a');
    // Index 69999 lies beyond the first 65536 bytes, the part that is searched for NULs.
    lateNul[69999] = '\0';
    struct Case
    {
        QByteArray Bytes;
        const char *Refusal; // empty: read
    };
    // The sizes are given because a QByteArray made from a plain literal ends at its first NUL.
    // Some literals are split so that a hex escape does not swallow the letter after it, as \x7f
    // would with the E of "ELF".
    const Case cases[] = {
        {QByteArray("nul\0inside\nline", 16), "is not a text file."},
        {QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0",
                    10),
         "is not a text file."},
        {QByteArray("\xff\xfe"
                    "a\0\n\0",
                    6),
         "is a UTF-16 (little-endian) text file"},
        {QByteArray("\xfe\xff\0"
                    "a\0\n",
                    6),
         "is a UTF-16 (big-endian) text file"},
        // Beyond the first 64 KiB a NUL is not looked for; a UTF-8 mark is text.
        {lateNul, ""},
        {QByteArray("\xef\xbb\xbf"
                    "a;1\n"),
         ""},
    };
    int index = 0;
    for (const Case &c : cases) {
        const QString name = dir.filePath(QString("t%1.csv").arg(index++));
        WriteFileBytes(name, c.Bytes);
        // The verdict must not depend on the block size: with blocks of 1 the NUL or the byte
        // order mark is still found by the constructor.
        for (qsizetype blockSize : {1, 1 << 16}) {
            if (*c.Refusal) {
                const QString message = MessageOf<EInOutError>([&] { TTableFileLineReader reader(name, blockSize); });
                EXPECT_TRUE(message.startsWith(QStringLiteral("The file \"%1\" %2").arg(name, c.Refusal)))
                    << message.toStdString();
            } else {
                TTableFileLineReader reader(name, blockSize);
                EXPECT_FALSE(ReadAll(reader).isEmpty());
            }
        }
    }
}

TEST(TableFileLineReader, TellsTheLineBreakThatEndedEachLine)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("breaks.txt");
    WriteFileBytes(name, "a\r\nb\nc\rd");
    // Blocks of 2 separate the first CR from its LF ("a\r", "\nb"), yet the pair must be reported
    // as one break.
    TTableFileLineReader reader(name, 2);
    TTableTextLineReader text(QStringLiteral("a\r\n\r\nb\nc"));
    QString line;
    QStringList breaks;
    while (reader.ReadLine(line))
        breaks << reader.GetLastBreak();
    EXPECT_EQ(breaks, QStringList({"\r\n", "\n", "\r", ""}));
    breaks.clear();
    while (text.ReadLine(line))
        breaks << text.GetLastBreak();
    // The string reader treats a run of breaks as one, so it reports "\r\n\r\n" after "a". A last
    // line without a break gives an empty string.
    EXPECT_EQ(breaks, QStringList({"\r\n\r\n", "\n", ""}));
}

TEST(TableFileLineReader, AFileThatCannotBeOpenedRaisesItsNameAndTheReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    const QString message = MessageOf<EInOutError>([&] { TTableFileLineReader reader(missing); });
    EXPECT_TRUE(message.startsWith(QString("Cannot open file \"%1\".").arg(missing))) << message.toStdString();
    // The reason comes from the system and may vary, so the check is merely that some text follows
    // the fixed part.
    EXPECT_GT(message.size(), QString("Cannot open file \"%1\". ").arg(missing).size());

    const QString folderMessage = MessageOf<EInOutError>([&] { TTableFileLineReader reader(dir.path()); });
    EXPECT_EQ(folderMessage, QString("Cannot open \"%1\": it is not a file.").arg(dir.path()));
}

// A named pipe would block the open until a writer came, a device would never end: both are
// refused at once, by name.
TEST(TableFileLineReader, RefusesWhatIsNoRegularFileWithoutReadingIt)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.txt");
    // The pipe has no writer, so a reader that simply opened it would hang this test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &name : {pipe, QStringLiteral("/dev/zero")})
        EXPECT_EQ(MessageOf<EInOutError>([&] { TTableFileLineReader reader(name); }),
                  QString("Cannot open \"%1\": it is not a file.").arg(name));
}

// A file that grows while it is read (a log still written) is read as it was when opened.
TEST(TableFileLineReader, ReadsNoMoreThanTheSizeTheFileHadWhenOpened)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("growing.txt");
    WriteFileBytes(name, "1;2\n3;4\n");
    // The second addition brings in non-ASCII bytes, so the choice of encoding must not look past
    // the old end either.
    for (const QByteArray &later : {QByteArray("5;6\n"), QByteArray("Glyk\xc3\xa9mi\n")})
        for (qsizetype blockSize : {3, 1 << 16}) {
            // Written anew in each round, because the round before has appended to the file.
            WriteFileBytes(name, "1;2\n3;4\n");
            TTableFileLineReader reader(name, blockSize);
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(later);
            // Closing flushes the addition to the file before the reader goes on, so the longer
            // file is really there to be read.
            file.close();
            EXPECT_EQ(ReadAll(reader), (QStringList{"1;2", "3;4"})) << later.constData() << " " << blockSize;
        }
}

TEST(TableTextLineReader, SkipsEveryRunOfLineBreaksAndReturnsTheLastLineAsItIs)
{
    struct Case
    {
        QString Text;
        QStringList Lines;
    } cases[] = {
        {"12;3\r\n4;5\r\n\r\n6", {"12;3", "4;5", "6"}},
        {"a\n\n\r\rb\r\n", {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"only", {"only"}},
    };
    for (const Case &c : cases) {
        TTableTextLineReader reader(c.Text);
        // The total is counted in characters of the string here, while the file reader gives
        // bytes.
        EXPECT_EQ(reader.GetTotal(), c.Text.size());
        EXPECT_EQ(ReadAll(reader), c.Lines) << c.Text.toStdString();
    }
}
