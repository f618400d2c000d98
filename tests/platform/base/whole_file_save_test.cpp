/*
 * Checks SaveWholeFile on real files: a save either replaces the whole content or leaves the old
 * bytes, with no temporary file left in the folder. Success is an empty optional and a failure
 * carries the reason as text, while an exception from the writer passes on to the caller. The
 * content comes as bytes or from a writer that is handed the device. Each test works in its own
 * temporary folder or file system and reads the result back from there.
 */
#include "platform/base/whole_file_save.h"

#include "support/file_bytes.h"
#include "support/file_modes.h"
#include "support/full_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Differs in length and letter from the new contents, so a cut or half-written file cannot pass
// for the old one.
const QByteArray OldSavedBytes = QByteArray(3349, 'o');

// The folder's entries but the fillers of a full file system: a failed save leaves no
// temporary file behind.
QStringList SavedEntries(const QString &Folder) { return QDir(Folder).entryList(QDir::Files | QDir::NoDotAndDotDot); }

} // namespace

TEST(WholeFileSave, ReplacesTheFileWithEveryByteWrittenAtOnceOrPieceByPiece)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("saved.bin"));
    WriteFileBytes(name, OldSavedBytes);

    // The given length of 9 counts the null byte in the middle, which must not end the content.
    EXPECT_EQ(SaveWholeFile(name, QByteArray("new\0bytes", 9)), std::nullopt);
    EXPECT_EQ(ReadFileBytes(name), QByteArray("new\0bytes", 9));

    const QByteArray piece(100, 'p');
    EXPECT_EQ(SaveWholeFile(name,
                            [&](QIODevice &Device) {
                                for (int i = 0; i < 400; ++i)
                                    Device.write(piece);
                            }),
              std::nullopt);
    EXPECT_EQ(ReadFileBytes(name), piece.repeated(400));
    EXPECT_EQ(SavedEntries(dir.path()), QStringList{QStringLiteral("saved.bin")});
}

TEST(WholeFileSave, AFailedOpenOrAWriterThatThrowsKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A parent that is a regular file: even root cannot create a file below it.
    WriteFileBytes(dir.filePath(QStringLiteral("plain")), "x");
    const std::optional<QString> refused = SaveWholeFile(dir.filePath(QStringLiteral("plain/saved.bin")), "bytes");
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->isEmpty());

    const QString name = dir.filePath(QStringLiteral("saved.bin"));
    WriteFileBytes(name, OldSavedBytes);
    EXPECT_THROW(SaveWholeFile(name,
                               [](QIODevice &Device) {
                                   // 50000 bytes are handed over before the throw, so the save is
                                   // broken off with data already given to the device.
                                   Device.write(QByteArray(50000, 'n'));
                                   throw std::runtime_error("the writer stops");
                               }),
                 std::runtime_error);
    EXPECT_EQ(ReadFileBytes(name), OldSavedBytes);
    EXPECT_EQ(SavedEntries(dir.path()), QStringList({QStringLiteral("plain"), QStringLiteral("saved.bin")}));
}

TEST(WholeFileSave, GivenPermissionsHoldWhateverTheUmaskForNewAndOldFiles)
{
    QTemporaryDir dir;
    // With nothing masked, 0600 can come only from the given permissions, and the file saved
    // without them shows the bare 0666.
    const UmaskScope permissive(0);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString created = dir.filePath(QStringLiteral("new.reg"));
    ASSERT_EQ(SaveWholeFile(created, "settings", ownerOnly), std::nullopt);
    EXPECT_EQ(ModeBitsOf(created), mode_t(0600));

    const QString shared = dir.filePath(QStringLiteral("old.reg"));
    WriteFileBytes(shared, OldSavedBytes);
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Makes sure the old file starts out readable by others, so that 0600 afterwards is a real
    // change.
    ASSERT_EQ(ModeBitsOf(shared), mode_t(0644));
    ASSERT_EQ(SaveWholeFile(shared, "settings", ownerOnly), std::nullopt);
    EXPECT_EQ(ModeBitsOf(shared), mode_t(0600));

    // Without them a new file is made as any other.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    ASSERT_EQ(SaveWholeFile(plain, "text"), std::nullopt);
    EXPECT_EQ(ModeBitsOf(plain), mode_t(0666));
}

TEST(WholeFileSave, OnAFullFileSystemEverySaveFailsWithTheSystemsReasonAndKeepsTheOldBytes)
{
    struct SaveCase
    {
        const char *What;
        qint64 Size;
        qint64 PieceSize; // 0: one write of the whole
        qint64 FreeBytes;
    };
    // 500 bytes stay in the write buffer until the last flush; 20 kB go past it in one write;
    // pieces fill the buffer again and again; 40 kB with 12 kB free are written only in part.
    const SaveCase cases[] = {
        {"500 bytes", 500, 0, 0},
        {"20 kB", 20000, 0, 0},
        {"20 kB in pieces", 20000, 100, 0},
        {"40 kB with 12 kB free", 40000, 0, 12288},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.What);
        FullFileSystem disk;
        // Without its own small file system there is no full disk to test on, so the test is
        // skipped with the reason.
        if (!disk.RefusedReason().isEmpty())
            GTEST_SKIP() << qPrintable(disk.RefusedReason());
        const QString name = disk.Path() + QStringLiteral("/saved.bin");
        // The old file goes in first, while there is still room for it; Fill then leaves only
        // FreeBytes.
        WriteFileBytes(name, OldSavedBytes);
        disk.Fill(c.FreeBytes);

        const QByteArray bytes(c.Size, 'n');
        const std::optional<QString> failure = SaveWholeFile(name, [&](QIODevice &Device) {
            const qint64 piece = c.PieceSize > 0 ? c.PieceSize : c.Size;
            // The writer ignores what write returns, so SaveWholeFile itself has to notice the
            // failure. 20000 bytes in pieces of 100 make 200 writes; a PieceSize of 0 makes a
            // single one.
            for (qint64 at = 0; at < c.Size; at += piece)
                Device.write(bytes.mid(at, piece));
        });

        ASSERT_TRUE(failure.has_value());
        // The reason must hold the system's own text for a full disk, in whatever language that
        // is.
        EXPECT_TRUE(failure->contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << qPrintable(*failure);
        EXPECT_EQ(ReadFileBytes(name), OldSavedBytes);
        EXPECT_EQ(SavedEntries(disk.Path()), QStringList{QStringLiteral("saved.bin")});
    }
}

// A save the program makes by itself does not write through a link that leads out of the
// folder it writes in; a link within the folder, and a save the user asked for, go through.
TEST(WholeFileSave, ASaveThatStaysInItsFolderRefusesALinkLeadingOutOfIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ward"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QDir().mkpath(elsewhere);
    const QString outsideTarget = elsewhere + QStringLiteral("/letter.txt");
    const QString insideTarget = folder + QStringLiteral("/sub/kept.reg");
    const struct
    {
        const char *Name;
        QString Target;
        bool Refused;
    } cases[] = {
        {"a link out of the folder", outsideTarget, true},
        {"a relative link out of the folder", QStringLiteral("../elsewhere/letter.txt"), true},
        {"a link to a missing file elsewhere", elsewhere + QStringLiteral("/new.txt"), true},
        {"a link within the folder", insideTarget, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(outsideTarget, OldSavedBytes);
        WriteFileBytes(insideTarget, OldSavedBytes);
        const QString link = folder + QStringLiteral("/settings.reg");
        // This takes away the link of the case before, not its target; QFile::link does not
        // replace a name that exists.
        QFile::remove(link);
        // A relative target counts from the link's own folder, so "../elsewhere" leads out of
        // "ward".
        ASSERT_TRUE(QFile::link(c.Target, link));
        const QString written = SaveTargetOf(link);
        EXPECT_EQ(IsLinkOutOfItsFolder(link), c.Refused);
        // No permissions are given; lrStayInFolder alone brings in the refusal, as the save
        // without it further down shows.
        const std::optional<QString> failure = SaveWholeFile(link, QByteArray("new"), std::nullopt, lrStayInFolder);
        if (c.Refused) {
            ASSERT_NE(failure, std::nullopt);
            EXPECT_EQ(*failure, QStringLiteral("\"%1\" is a link to \"%2\", outside its folder; it was not written "
                                               "through.")
                                    .arg(link, written));
            EXPECT_EQ(ReadFileBytes(outsideTarget), OldSavedBytes);
        } else {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(ReadFileBytes(written), QByteArray("new"));
        }
        // In both outcomes the link itself stays: a save through it writes the target and does not
        // put a plain file in the link's place.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    // Asked for by the user, the save writes the file the link leads to.
    const QString link = folder + QStringLiteral("/plot.vrl");
    ASSERT_TRUE(QFile::link(outsideTarget, link));
    EXPECT_EQ(SaveWholeFile(link, QByteArray("asked for")), std::nullopt);
    EXPECT_EQ(ReadFileBytes(outsideTarget), QByteArray("asked for"));
}
