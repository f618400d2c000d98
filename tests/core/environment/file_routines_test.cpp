/*
 * Exercises the folder and file name helpers on real files. Each fixture test builds a small tree
 * in its own temporary folder, calls a helper and reads the result back from disk. Moves are
 * checked for both outcomes: a complete destination with the source gone, or an EInOutError with
 * the source files still readable. Steps within a test often build on files made by earlier ones,
 * so their order matters.
 */
#include "core/environment/file_routines.h"

#include "platform/base/exception.h"
#include "support/file_bytes.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FileRoutines : public ::testing::Test
{
protected:
    // Every test gets a new fixture object, so no files carry over; QTemporaryDir removes the tree
    // when that object is destroyed.
    QString Path(const QString &relative) const { return FDir.filePath(relative); }
    QTemporaryDir FDir;
};

TEST_F(FileRoutines, DirExistsOnlyForFolders)
{
    WriteFileBytes(Path("file"), "x");
    EXPECT_TRUE(DirExists(FDir.path()));
    EXPECT_TRUE(DirExists(FDir.path() + "/"));
    EXPECT_FALSE(DirExists(Path("file")));
    EXPECT_FALSE(DirExists(Path("missing")));
}

TEST_F(FileRoutines, ForceDirectoryCreatesMissingParents)
{
    EXPECT_TRUE(ForceDirectory(Path("a/b/c")));
    EXPECT_TRUE(DirExists(Path("a/b/c")));
    EXPECT_TRUE(ForceDirectory(Path("a/b/c/"))); // already there
    // A parent that is a regular file: the folder cannot be made.
    WriteFileBytes(Path("plain"), "x");
    // The blocking file lies two levels up, so making a parent already fails. That is reported by
    // the return value.
    EXPECT_FALSE(ForceDirectory(Path("plain/sub/deeper")));
    EXPECT_FALSE(DirExists(Path("plain/sub")));
    // A name of blanks raises an exception instead of returning false.
    EXPECT_EQ(MessageOf([&] { ForceDirectory(QStringLiteral("  ")); }), QStringLiteral("Could not create directory"))
        << "no exception";
}

TEST_F(FileRoutines, MoveDirectoryMovesTheWholeTree)
{
    ASSERT_TRUE(QDir().mkpath(Path("src/sub/inner")));
    ASSERT_TRUE(QDir().mkpath(Path("src/empty")));
    WriteFileBytes(Path("src/top.txt"), "top");
    // The explicit length keeps the leading zero byte; built from the bare literal, the array
    // would end there and be empty.
    WriteFileBytes(Path("src/sub/mid.bin"), QByteArray("\x00\x01\x02", 3));
    WriteFileBytes(Path("src/sub/inner/deep.txt"), QByteArray(200000, 'd'));
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1700000000);
    {
        // The time is set after the content, since a later write would replace it. ReadWrite keeps
        // the content, where WriteOnly alone would truncate it.
        QFile f(Path("src/top.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    // Withholds the rights of group and others, so the last check can tell copied permissions from
    // the usual defaults of a new folder.
    QFile::setPermissions(Path("src/sub"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An existing destination file of the same name is overwritten.
    ASSERT_TRUE(QDir().mkpath(Path("dst")));
    WriteFileBytes(Path("dst/top.txt"), "old");
    // Has no counterpart in the source: its survival shows that the move merges into an existing
    // folder rather than replacing it.
    WriteFileBytes(Path("dst/other.txt"), "stays");

    MoveDirectory(Path("src"), Path("dst"));

    EXPECT_FALSE(QFileInfo::exists(Path("src")));
    EXPECT_EQ(ReadFileBytes(Path("dst/top.txt")), QByteArray("top"));
    EXPECT_EQ(ReadFileBytes(Path("dst/other.txt")), QByteArray("stays"));
    EXPECT_EQ(ReadFileBytes(Path("dst/sub/mid.bin")), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(ReadFileBytes(Path("dst/sub/inner/deep.txt")), QByteArray(200000, 'd'));
    EXPECT_TRUE(DirExists(Path("dst/empty")));
    EXPECT_EQ(QFileInfo(Path("dst/top.txt")).lastModified(), stamp);
    EXPECT_EQ(QFileInfo(Path("dst/sub")).permissions() & QFile::ReadOther, QFileDevice::Permissions());
}

TEST_F(FileRoutines, FailedMoveLeavesTheSourceComplete)
{
    ASSERT_TRUE(QDir().mkpath(Path("src/sub")));
    WriteFileBytes(Path("src/a.txt"), "a");
    WriteFileBytes(Path("src/sub/b.txt"), "b");
    WriteFileBytes(Path("src/z.txt"), "z");
    // The destination holds a folder where the file z.txt has to go: that copy fails.
    ASSERT_TRUE(QDir().mkpath(Path("dst/z.txt")));
    // Whichever entries were copied before the failure, their sources must still be there, so each
    // file is read back.
    EXPECT_THROW(MoveDirectory(Path("src"), Path("dst")), EInOutError);
    EXPECT_EQ(ReadFileBytes(Path("src/a.txt")), QByteArray("a"));
    EXPECT_EQ(ReadFileBytes(Path("src/sub/b.txt")), QByteArray("b"));
    EXPECT_EQ(ReadFileBytes(Path("src/z.txt")), QByteArray("z"));
}

TEST_F(FileRoutines, MoveDirectoryRefusesMissingSourcesAndItsOwnInside)
{
    EXPECT_THROW(MoveDirectory(Path("missing"), Path("dst")), EInOutError);
    ASSERT_TRUE(QDir().mkpath(Path("src")));
    WriteFileBytes(Path("src/a.txt"), "a");
    // A copy into its own inside would meet its own output, and a move onto itself would end by
    // deleting the sole copy.
    EXPECT_THROW(MoveDirectory(Path("src"), Path("src/inner")), EInOutError);
    EXPECT_THROW(MoveDirectory(Path("src"), Path("src")), EInOutError);
    EXPECT_EQ(ReadFileBytes(Path("src/a.txt")), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(Path("src/inner")));
}

TEST(AdjustDataFolderPath, AddsOrRemovesTheLastDataFolder)
{
    struct Case
    {
        const char *Path;
        bool WithData;
        bool WithTrailing;
        const char *Expected;
    };
    // The comparison ignores letter case and keeps the spelling found: "/x/y/Data/" stays as it
    // is, while "/x/y" gains "/DATA/". An empty or blank path gives an empty one, even when a
    // trailing slash is wanted.
    const Case cases[] = {
        {"/x/y/data/", false, false, "/x/y"},
        {"/x/y/data", false, true, "/x/y/"},
        {"/x/y/Data/", true, true, "/x/y/Data/"},
        {"/x/y", true, true, "/x/y/DATA/"},
        {"/x/y/", true, false, "/x/y/DATA"},
        {"/x/y", false, false, "/x/y"},
        {"/x/mydata", false, true, "/x/mydata/"}, // only a whole folder named DATA counts
        {"", true, true, ""},
        {"   ", true, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdjustDataFolderPath(QString::fromUtf8(c.Path), c.WithData, c.WithTrailing),
                  QString::fromUtf8(c.Expected))
            << c.Path << " " << c.WithData << c.WithTrailing;
}

TEST(CleanFileName, DropsTheEightForbiddenCharacters)
{
    // Blanks at both ends are dropped too; the quotation marks in the next case are kept.
    EXPECT_EQ(CleanFileName(QStringLiteral("  a*b/c:d<e>f?g\\h|i  ")), QStringLiteral("abcdefghi"));
    EXPECT_EQ(CleanFileName(QStringLiteral("say \"hi\".txt")), QStringLiteral("say \"hi\".txt"));
    EXPECT_EQ(CleanFileName(QStringLiteral("::")), QString());
}

TEST_F(FileRoutines, GetUniqueFileNameCountsUpUntilTheNameIsFree)
{
    const QString folder = FDir.path() + "/";
    // The test occupies each returned name, so the next call has to count one further: ab.txt,
    // ab(1).txt, ab(2).txt.
    EXPECT_EQ(GetUniqueFileName(folder, "a:b", ".txt"), QStringLiteral("ab.txt"));
    WriteFileBytes(Path("ab.txt"), "x");
    EXPECT_EQ(GetUniqueFileName(folder, "a:b", ".txt"), QStringLiteral("ab(1).txt"));
    WriteFileBytes(Path("AB(1).TXT"), "x"); // letter case does not make a name free
    EXPECT_EQ(GetUniqueFileName(folder, "a:b", ".txt"), QStringLiteral("ab(2).txt"));
    // Nothing is left of "?", so the name falls back to File and the empty extension to .x.
    EXPECT_EQ(GetUniqueFileName(folder, "?", ""), QStringLiteral("File.x"));
    WriteFileBytes(Path("File.x"), "x");
    // The folder comes without its trailing slash here, and File.x is still found in it.
    EXPECT_EQ(GetUniqueFileName(FDir.path(), "?", ""), QStringLiteral("File(1).x"));
}

TEST_F(FileRoutines, FilesWithoutVersionResourceGiveThePlaceholder)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and E is one.
    WriteFileBytes(Path("program"), "\x7f"
                                    "ELF");
    EXPECT_EQ(GetFileVersionText(Path("program")), QStringLiteral("???????"));
    EXPECT_EQ(GetFileVersionText(Path("missing")), QStringLiteral("???????"));
}

} // namespace
