#include "core/text/text_file_decoding.h"
#include "platform/base/exception.h"
#include "sources/exchange/text_import/table_line_readers.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
        QByteArray("nul\0inside\nline", 16),
    };
    QTemporaryDir dir;
    int index = 0;
    for (const QByteArray &bytes : files) {
        const QString name = dir.filePath(QString("t%1.txt").arg(index++));
        WriteFileBytes(name, bytes);
        const QStringList expected = SplitTextLines(DecodeTextFileBytes(bytes));
        for (qsizetype blockSize : {1, 2, 3, 5, 1 << 16}) {
            TTableFileLineReader reader(name, blockSize);
            EXPECT_EQ(reader.GetTotal(), bytes.size());
            EXPECT_EQ(ReadAll(reader), expected) << "file " << index - 1 << ", blocks of " << blockSize;
        }
    }
}

TEST(TableFileLineReader, AFileThatCannotBeOpenedRaisesItsNameAndTheReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    const QString message = MessageOf<EInOutError>([&] { TTableFileLineReader reader(missing); });
    EXPECT_TRUE(message.startsWith(QString("Cannot open file \"%1\".").arg(missing))) << message.toStdString();
    EXPECT_GT(message.size(), QString("Cannot open file \"%1\". ").arg(missing).size());

    const QString folderMessage = MessageOf<EInOutError>([&] { TTableFileLineReader reader(dir.path()); });
    EXPECT_TRUE(folderMessage.startsWith(QString("Cannot open file \"%1\".").arg(dir.path())));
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
        EXPECT_EQ(reader.GetTotal(), c.Text.size());
        EXPECT_EQ(ReadAll(reader), c.Lines) << c.Text.toStdString();
    }
}
