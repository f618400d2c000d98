#include "core/persist/saved_file_bytes.h"
#include "platform/base/exception.h"
#include "support/core/checksummed_streams.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file of these bytes read as a saved file.
TSavedFileBytes ReadSavedFileBytesOf(const QByteArray &File)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.vrl"));
    WriteFileBytes(path, File);
    return ReadSavedFileBytes(path);
}

} // namespace

// A saved file is read to the end of its outermost record when it is read with checksums, and
// whole when its records run on to its end; what lies behind the record is counted, not read.
TEST(SavedFileBytesTest, AFileIsReadAsFarAsItsRecordsReach)
{
    // Fold 1: the header item (51 bytes), an integer item (12) and the checksum byte.
    const QByteArray checksummed = Hex("01 00 00 00 40 00 00 00 09 00 00 00 2B 00 00 00 01 00 00 00") +
                                   QByteArray("*Qyv Zivazazaravaz Save File Header 2.0") +
                                   Hex("02 00 00 00 04 00 00 00 05 00 00 00") + Hex("00");
    // The checksum byte is not judged here, only where the record ends: 8 + 0x40 bytes.
    ASSERT_EQ(checksummed.size(), 8 + 0x40);
    const QByteArray plain = Hex("01 00 00 00 32 00 00 00 09 00 00 00 2A 00 00 00 01 00 00 00") +
                             QByteArray("Qyv Zivazazaravaz Save File Header 2.0") + Hex("DC 00 00 00 12 00 00 00") +
                             QByteArray(18, '\x01');
    const QByteArray oldLayout = Hex("01 00 00 00 26 00 00 00 01 00 00 00") +
                                 QByteArray("Qyv Zivazazaravaz Save File Header 1.4") + Hex("03 00 00 00 00 00 00 00");
    const struct
    {
        const char *Name;
        QByteArray File;
        QByteArray Read;
        int64_t Behind;
    } cases[] = {
        {"checksummed, whole", checksummed, checksummed, 0},
        {"checksummed, bytes behind", checksummed + "trailing", checksummed, 8},
        // The integer item would end past the file's end: the read stops where that item begins.
        {"checksummed, cut short", checksummed.chopped(5), checksummed.left(59), 8},
        {"without checksums", plain, plain, 0},
        {"old layout", oldLayout, oldLayout, 0},
        {"no stream", QByteArray(100, '\0'), QByteArray(100, '\0'), 0},
        {"empty", QByteArray(), QByteArray(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSavedFileBytes read = ReadSavedFileBytesOf(c.File);
        EXPECT_EQ(read.Bytes, c.Read);
        EXPECT_EQ(read.BytesBehind, c.Behind);
    }
}

TEST(SavedFileBytesTest, WhatCannotBeReadRaisesWithTheReason)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.vrl"));
    EXPECT_THROW(ReadSavedFileBytes(missing), EInOutError);
    EXPECT_THROW(ReadSavedFileBytes(folder.path()), EInOutError);
    // A stream without checksums one byte longer than the bound, never read.
    const QString large = folder.filePath(QStringLiteral("large.vrl"));
    WriteFileBytes(large, Hex("01 00 00 00 00 00 00 00"));
    ASSERT_TRUE(QFile::resize(large, kLargestSavedFileBytes + 1));
    try {
        ReadSavedFileBytes(large);
        ADD_FAILURE() << "read";
    } catch (const EInOutError &refused) {
        EXPECT_EQ(refused.Message(), QStringLiteral("The file \"%1\" is too large to be a saved file: 1025 MB, where a "
                                                    "saved file holds at most 1024 MB.")
                                         .arg(large));
    }
}

// A stream read with checksums is checked record by record as it is read: what follows the last
// record that can be one is not read, and the read says so; zeros inside a record are its values.
TEST(SavedFileBytesTest, TheReadStopsAtTheFirstBytesThatAreNoRecord)
{
    const QByteArray head =
        Hex("09 00 00 00 2B 00 00 00 01 00 00 00") + QByteArray("*Qyv Zivazazaravaz Save File Header 2.0");
    const QByteArray zeroItem = Hex("02 00 00 00 04 00 00 00 00 00 00 00");
    const QByteArray zeroFold = Hex("03 00 00 00 0D 00 00 00") + zeroItem + Hex("00");
    const auto file = [&](int32_t Claim, const QByteArray &Records) {
        return Hex("01 00 00 00") + Le32(Claim) + head + Records;
    };
    const struct
    {
        const char *Name;
        QByteArray File;
        qsizetype Read; // the bytes given
        bool Damaged;
    } cases[] = {
        {"zero values in an item and a fold", file(51 + 12 + 21 + 1, zeroItem + zeroFold + Hex("00")), 8 + 85, false},
        {"zeros after the records", file(51 + 12 + 16 + 1, zeroItem + QByteArray(17, '\0')), 8 + 51 + 12, true},
        {"a record of identifier 0 in a fold",
         file(51 + 21 + 1, Hex("03 00 00 00 0D 00 00 00") + QByteArray(13, '\0') + Hex("00")), 8 + 51 + 8, true},
        // Everything there is read, and no more is looked for.
        {"folds claiming past the file's end", file(1000, Hex("03 00 00 00 64 00 00 00") + zeroItem), 8 + 51 + 8 + 12,
         true},
        {"a fold claiming past its own fold's end",
         file(51 + 21 + 1, Hex("03 00 00 00 16 00 00 00") + zeroItem + QByteArray(10, '\0')), 8 + 51, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSavedFileBytes read = ReadSavedFileBytesOf(c.File);
        EXPECT_EQ(read.Bytes, c.File.left(c.Read));
        EXPECT_EQ(read.Damaged, c.Damaged);
        EXPECT_EQ(read.BytesBehind, c.File.size() - c.Read);
    }
}
