/*
 * Checks ReplaceQyxLastName, which rewrites the last name in a text export and leaves all other
 * bytes alone. Each test writes a small export to a temporary folder, calls the function and
 * compares the whole file, so a changed line end, encoding or byte-order mark would show.
 */
#include "sources/readers/disc/deidentify_qyx_export.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DeidentifyQyxExport, OnlyTheLastNameLineChangesInTheEncodingOfTheFile)
{
    struct TCase
    {
        const char *What;
        QByteArray Before;
        QByteArray After;
    };
    // In these samples the name follows the "Machine:" line. The new name begins with a non-ASCII
    // letter to show the encoding: one byte, C5, in the Windows-1252 file and two bytes, C3 85, in
    // the others, the plain ASCII one included. The literals are split before "berg" because "b"
    // and "e" would be read as further hex digits of the escape.
    const TCase cases[] = {
        {"formats block, Windows-1252, CR LF",
         "DateFormat=dd.MM.yyyy\r\nDateSeparator=.\r\nShortTimeFormat=HH:mm\r\nLongTimeFormat=HH:mm:ss\r\n"
         "ListSeparator=;\r\nDecimalSeparator=,\r\n\r\nMachine: QYV 600 nr 17\r\n  Svensson  \r\nEvents;\r\n"
         "1;1 25.11.2018 01:00 \xC4ndrad dos\r\n",
         "DateFormat=dd.MM.yyyy\r\nDateSeparator=.\r\nShortTimeFormat=HH:mm\r\nLongTimeFormat=HH:mm:ss\r\n"
         "ListSeparator=;\r\nDecimalSeparator=,\r\n\r\nMachine: QYV 600 nr 17\r\n\xC5"
         "berg\r\nEvents;\r\n"
         "1;1 25.11.2018 01:00 \xC4ndrad dos\r\n"},
        {"UTF-8, LF, no formats", "Machine: QYV 600 nr 18\nBerg\nEvents,\n1,7 11/25/2018 01:00 H\xC3\xA4ndelse\n",
         "Machine: QYV 600 nr 18\n\xC3\x85"
         "berg\nEvents,\n1,7 11/25/2018 01:00 H\xC3\xA4ndelse\n"},
        {"byte-order mark, empty lines, CR", "\xEF\xBB\xBF\r\rMachine: 1\rBerg\r\rA: x\r",
         "\xEF\xBB\xBF\r\rMachine: 1\r\xC3\x85"
         "berg\r\rA: x\r"},
        {"last name as the last line", "Machine: 1\r\nBerg",
         "Machine: 1\r\n\xC3\x85"
         "berg"},
    };
    QTemporaryDir folder;
    const QString file = folder.filePath("PATIENT.QYX");
    for (const TCase &c : cases) {
        WriteFileBytes(file, c.Before);
        EXPECT_TRUE(ReplaceQyxLastName(file, QString::fromUtf8("\xC3\x85"
                                                               "berg")))
            << c.What;
        EXPECT_EQ(ReadFileBytes(file), c.After) << c.What;
    }
}

TEST(DeidentifyQyxExport, AFileWithoutALastNameLineOrUnreadableStaysAsItWas)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("PATIENT.QYX");
    // In the last sample the formats block takes the first six lines, so "Machine: 1" has no line
    // after it that could be the name.
    for (const QByteArray &bytes : {QByteArray("Machine: 1\r\n"), QByteArray(), QByteArray("\n\n\n"),
                                    QByteArray("DateFormat=x\r\na\r\nb\r\nc\r\nd\r\ne\r\nMachine: 1\r\n")})
    {
        WriteFileBytes(file, bytes);
        EXPECT_FALSE(ReplaceQyxLastName(file, "Anon")) << bytes.toStdString();
        EXPECT_EQ(ReadFileBytes(file), bytes);
    }
    // A failed call must not create the file either.
    EXPECT_FALSE(ReplaceQyxLastName(folder.filePath("missing.QYX"), "Anon"));
    EXPECT_FALSE(QFile::exists(folder.filePath("missing.QYX")));
}

TEST(DeidentifyQyxExport, AReadOnlyExportIsChangedAndStaysReadOnly)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("PATIENT.QYX");
    WriteFileBytes(file, "Machine: 1\r\nBerg\r\n");
    // Set after writing, since the test itself could not fill a read-only file.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_TRUE(ReplaceQyxLastName(file, "Anon"));
    EXPECT_EQ(ReadFileBytes(file), "Machine: 1\r\nAnon\r\n");
    // Only the owner's bits are compared: still readable and not writable.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner);
}
