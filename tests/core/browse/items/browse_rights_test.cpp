/*
 * Checks which of the rights to delete, move, rename and overwrite each kind of browse item
 * grants, and how they follow the state of the file behind it. The fixture creates a real file and
 * puts a simulated file system in front of the disk; a test marks paths there as read-only or
 * missing and asks the same items again. RightsOf gathers the four answers into one value, so a
 * failure shows them together. The last two tests cover the disk-backed file system itself and the
 * end of an override.
 */
#include "browse_test_support.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_system_facade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The four answers as one comparable value. The order of the fields matters, because the tests
// fill them by position.
struct Rights
{
    bool CanBeDeleted;
    bool CanBeMoved;
    bool CanBeRenamed;
    bool MayBeOverwritten;
    friend bool operator==(const Rights &, const Rights &) = default;
};

Rights RightsOf(const TBrowseItem &item)
{
    return {item.GetCanBeDeleted(), item.GetCanBeMoved(), item.GetCanBeRenamed(), item.GetMayBeOverwritten()};
}

// Lets GoogleTest print a readable text when two Rights differ.
std::ostream &operator<<(std::ostream &os, const Rights &r)
{
    return os << "delete " << r.CanBeDeleted << " move " << r.CanBeMoved << " rename " << r.CanBeRenamed
              << " overwrite " << r.MayBeOverwritten;
}

// A temporary folder with one file, seen through a file system whose answers a test may change.
class BrowseItemRights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
        // file.
        ASSERT_TRUE(FTemp.isValid());
        // The trailing slash lets path and file name be joined directly, as FullFileName does.
        FFolder = FTemp.path() + "/";
        QFile file(FullFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Each item points to the one file of the fixture, so marking that file changes the answers of
    // all items made here.
    template <typename T>
    std::unique_ptr<T> ItemOnFile()
    {
        auto item = std::make_unique<T>();
        item->SetPath(FFolder);
        item->SetFileName(kFileName);
        return item;
    }
    QString FullFileName() const { return FFolder + kFileName; }

    static constexpr const char *kFileName = "serie.vrl";
    QTemporaryDir FTemp;
    QString FFolder;
    TSimulatedFileSystem FFileSystem;
    // Has to stay below FFileSystem: members are built in order and destroyed in reverse, so the
    // override ends before the file system it refers to.
    TFileSystemOverride FOverride{FFileSystem};
};

} // namespace

TEST_F(BrowseItemRights, OverwritableFileKinds)
{
    // Built in a lambda called at once, since an initializer list cannot hand over unique_ptr
    // elements and the finished vector is const.
    const std::vector<std::unique_ptr<TSingleFileVariable>> kinds = [this] {
        std::vector<std::unique_ptr<TSingleFileVariable>> v;
        v.push_back(ItemOnFile<TSavedSerie>());
        v.push_back(ItemOnFile<TSingleEventSerie>());
        v.push_back(ItemOnFile<TImageFile>());
        v.push_back(ItemOnFile<TRichTextFile>());
        return v;
    }();
    // The parentheses around Rights keep the commas inside the braces from splitting the macro
    // arguments.
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{true, true, true, true})) << item->ClassName().toStdString();

    // The items exist already, so the rights must be worked out when asked. Only delete and
    // overwrite depend on the file; move and rename stay granted.
    FFileSystem.SetReadOnly(FullFileName());
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{false, true, true, false})) << item->ClassName().toStdString();

    // A missing file gives the same answers as a read-only one: there is nothing to delete or
    // overwrite.
    FFileSystem.SetMissing(FullFileName());
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{false, true, true, false})) << item->ClassName().toStdString();
}

TEST_F(BrowseItemRights, OtherSingleFileKindsAreNeverOverwritten)
{
    const std::vector<std::unique_ptr<TSingleFileVariable>> kinds = [this] {
        std::vector<std::unique_ptr<TSingleFileVariable>> v;
        v.push_back(ItemOnFile<TSingleFileVariable>());
        v.push_back(ItemOnFile<TSavedPlot>());
        v.push_back(ItemOnFile<TDrugDoseVariable>());
        v.push_back(ItemOnFile<TUnknownFile>());
        return v;
    }();
    // Overwriting is refused even though the file exists and is writable, while deleting still
    // follows the file.
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{true, true, true, false})) << item->ClassName().toStdString();
    FFileSystem.SetReadOnly(FullFileName());
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{false, true, true, false})) << item->ClassName().toStdString();
}

TEST_F(BrowseItemRights, FolderMayBeDeletedWhileItExistsAndIsNotReadOnly)
{
    TFolder folder;
    folder.SetPath(FFolder);
    EXPECT_EQ(RightsOf(folder), (Rights{true, true, true, false}));
    FFileSystem.SetReadOnly(FFolder);
    EXPECT_EQ(RightsOf(folder), (Rights{false, true, true, false}));
    // This path was never marked in the simulated file system; the folder is simply not on the
    // disk, and that alone withdraws the right to delete.
    folder.SetPath(FFolder + "missing/");
    EXPECT_EQ(RightsOf(folder), (Rights{false, true, true, false}));
}

TEST_F(BrowseItemRights, KindsWithoutRights)
{
    std::vector<std::unique_ptr<TDiscBrowseItem>> kinds;
    kinds.push_back(ItemOnFile<TDiscBrowseItem>());
    kinds.push_back(ItemOnFile<TVariable>());
    kinds.push_back(ItemOnFile<TPartOfFileVariable>());
    kinds.push_back(ItemOnFile<TSavedSeriesInPlot>());
    kinds.push_back(ItemOnFile<TMultipleFileVariable>());
    kinds.push_back(ItemOnFile<TGroup>());
    kinds.push_back(ItemOnFile<TTopFolder>());
    kinds.push_back(ItemOnFile<TPatient>());
    // The file exists and is writable, so the refusals come from the kind and not from the file.
    for (const auto &item : kinds)
        EXPECT_EQ(RightsOf(*item), (Rights{false, false, false, false})) << item->ClassName().toStdString();
    // Index 1 is the TVariable, so this line depends on the order of the push_back calls above.
    EXPECT_EQ(kinds[1]->GetImageNumber(), 8);
}

TEST(DiskFileSystem, ReadsAttributesFromTheDisk)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.path() + "/locked.txt";
    const QString hidden = temp.path() + "/.hidden";
    // Empty files are enough, as only attributes are read. Each one is closed at the end of its
    // pass, before the permissions change.
    for (const QString &name : {file, hidden}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The owner's write permission stands for the read-only attribute (readable even as root).
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    const TDiskFileSystem disk;
    const auto locked = disk.GetFileAttributes(file);
    ASSERT_TRUE(locked.has_value());
    EXPECT_TRUE(locked->ReadOnly);
    EXPECT_FALSE(locked->Directory);
    EXPECT_FALSE(locked->Hidden);
    EXPECT_FALSE(disk.ExistsAndIsNotReadOnly(file));
    EXPECT_TRUE(disk.FileExists(file));

    const auto dotFile = disk.GetFileAttributes(hidden);
    ASSERT_TRUE(dotFile.has_value());
    EXPECT_TRUE(dotFile->Hidden);
    // Hidden does not count as read-only: the dot file remains writable.
    EXPECT_TRUE(disk.ExistsAndIsNotReadOnly(hidden));

    EXPECT_TRUE(disk.DirectoryExists(temp.path() + "/"));
    // A directory exists but is not a file, so the two questions must not be mixed up.
    EXPECT_FALSE(disk.FileExists(temp.path()));
    EXPECT_FALSE(disk.GetFileAttributes(temp.path() + "/missing").has_value());
    EXPECT_FALSE(disk.GetFileAttributes("").has_value());
    // Gives the owner write access back before QTemporaryDir removes the folder.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(DiskFileSystem, OverrideIsUndoneWhenItEnds)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        TSimulatedFileSystem simulated;
        simulated.SetMissing(temp.path());
        // Declared after the simulated file system and therefore destroyed before it. From the
        // closing brace on, FileSystem() has to answer from the disk again.
        TFileSystemOverride override(simulated);
        EXPECT_FALSE(FileSystem().DirectoryExists(temp.path() + "/"));
    }
    EXPECT_TRUE(FileSystem().DirectoryExists(temp.path()));
}
