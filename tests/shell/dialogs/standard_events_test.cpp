/*
 * Tests reading the standard-events file of a folder. A test writes raw bytes into a temporary
 * folder, calls ReadStandardEvents on it and compares the whole list. A file that can be read
 * gives at least the empty entry, even with no text in it, while one that is missing or cannot be
 * opened gives an empty list.
 */
#include "shell/dialogs/standard_events.h"

#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct TStandardEventsCase
{
    const char *Name;
    QString FileName;
    QByteArray Bytes;
    QStringList Expected;
};

// ReadStandardEvents gets its folder with the slash already at the end.
QString Folder(const QTemporaryDir &Dir) { return Dir.path() + QLatin1Char('/'); }

} // namespace

TEST(StandardEvents, AreTheFilesTrimmedLinesSortedWithAnEmptyEntryFirst)
{
    const QString name = QStringLiteral("StdEvents.txt");
    // The first row expects round before Visit, an order that ignores case; by character code V
    // would come first. It also takes a lone carriage return as a line end. The binary row passes
    // its length, 13, because the constructor would otherwise stop at the first zero byte.
    const TStandardEventsCase cases[] = {
        {"lines trimmed, blank ones skipped",
         name,
         QByteArray("  Visit \r\n\r\n \t \nBath\rround\n"),
         {QString(), QStringLiteral("Bath"), QStringLiteral("round"), QStringLiteral("Visit")}},
        {"lines differing only in case give one entry",
         name,
         QByteArray("Visit\nvisit\nVISIT\n"),
         {QString(), QStringLiteral("Visit")}},
        {"Windows-1252",
         name,
         QByteArray("Caf\xe9\r\nBain\r\n"),
         {QString(), QStringLiteral("Bain"), QStringLiteral("Caf\u00e9")}},
        {"UTF-8 with a byte-order mark",
         name,
         QByteArray("\xEF\xBB\xBF"
                    "Caf\xC3\xA9\nBain\n"),
         {QString(), QStringLiteral("Bain"), QStringLiteral("Caf\u00e9")}},
        {"binary bytes around a line",
         name,
         QByteArray("\x01\x02Visit\x00\x03\n\x00\x00\n", 13),
         {QString(), QStringLiteral("Visit")}},
        {"the name in another letter case",
         QStringLiteral("stdevents.TXT"),
         QByteArray("Visit\n"),
         {QString(), QStringLiteral("Visit")}},
        {"an empty file", name, QByteArray(), {QString()}},
    };
    for (const TStandardEventsCase &c : cases) {
        QTemporaryDir dir;
        WriteFileBytes(dir.filePath(c.FileName), c.Bytes);
        EXPECT_EQ(ReadStandardEvents(Folder(dir)), c.Expected) << c.Name;
    }
}

TEST(StandardEvents, StopWhenTheListHoldsAThousandEntries)
{
    QStringList lines;
    QByteArray bytes;
    // Distinct lines in no order: 1500 is prime to 7919.
    for (int i = 0; i < 1500; ++i) {
        // The step is 419 modulo 1500, so the file starts 0000, 0419, 0838, 1257, 0176. Padding to
        // four digits makes text order equal number order.
        lines << QStringLiteral("Event %1").arg(i * 7919 % 1500, 4, 10, QLatin1Char('0'));
        bytes += lines.back().toLatin1() + "\r\n";
    }
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("StdEvents.txt")), bytes);
    // The limit applies in file order, before sorting: the first MaxStandardEvents - 1 lines stay,
    // and the empty entry fills the last place.
    QStringList expected = lines.mid(0, MaxStandardEvents - 1);
    std::sort(expected.begin(), expected.end());
    expected.prepend(QString());

    const QStringList events = ReadStandardEvents(Folder(dir));
    EXPECT_EQ(events.size(), MaxStandardEvents);
    EXPECT_EQ(events, expected);
}

TEST(StandardEvents, AreEmptyWithoutAReadableFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadStandardEvents(Folder(dir)), QStringList()) << "no file";
    EXPECT_EQ(ReadStandardEvents(dir.filePath(QStringLiteral("missing/"))), QStringList()) << "no folder";
    // The name now exists but is a folder, so a check for existence alone would not be enough.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("StdEvents.txt")));
    EXPECT_EQ(ReadStandardEvents(Folder(dir)), QStringList()) << "a folder of that name";
}

TEST(StandardEvents, AreEmptyForAFileThatCannotBeRead)
{
    QTemporaryDir locked;
    const QString path = locked.filePath(QStringLiteral("StdEvents.txt"));
    WriteFileBytes(path, QByteArray("Visit\n"));
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Some accounts, such as root, can open a file without any permission bits; the test would
    // then prove nothing.
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(ReadStandardEvents(Folder(locked)), QStringList()) << "an unreadable file";
}
