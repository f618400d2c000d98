/*
 * Checks how a TFileInterprenter chooses among the file type readers of its owner. ExpandFile
 * turns a path into items by asking the readers in priority order whether they support it, then
 * offering it until one claims it. ExpandItem and GetData take an existing item and go to the
 * readers whose identifier equals the one stored in the item. The test readers write each browse,
 * offer, support question and data request to one shared log, so a single list comparison proves
 * both the order of the readers and where the search ended. Errors are handled differently on the
 * two paths: ExpandFile answers no, while the item requests let the exception through.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/file_type_reader.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

namespace {

// A reader that supports one extension (or every folder), records what it is offered and asked
// in a log shared with the other readers, and claims when told to.
class TTestReader : public TFileTypeReader
{
public:
    // The reader starts with its name as identifier, so an item is directed to it by that name
    // unless a test sets another one.
    TTestReader(QObject *Owner, QString Name, uint8_t Level, QStringList *Log)
        : TFileTypeReader(Owner), Name(std::move(Name)), Log(Log)
    {
        SetPriorityLevel(Level);
        // The plain name means the parameter here, which has already been moved from; the member
        // has to be reached through this.
        Identifier = this->Name;
    }

    QString Name;
    // Not owned; the list must live as long as the reader is asked anything.
    QStringList *Log;
    QString Identifier;
    QString Extension; // upper case, with the dot
    bool Folders = false;
    bool Claims = true;
    bool Browses = true;
    bool Delivers = true;
    bool Fails = false;

protected:
    // Logs before it fails or declines, so the log also shows the attempts that gave nothing.
    // Fails is checked before Browses and wins when both apply.
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override
    {
        *Log << Name + " browse";
        if (Fails)
            throw EInOutError("broken");
        if (!Browses)
            return false;
        ResultList.Create<TFolder>(BrowseItem)->SetCaption(Name);
        return true;
    }
    // Offers are logged with the file name as it is on disk, while support questions are logged in
    // upper case, so the two are easy to tell apart in a log.
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        *Log << Name + " offered " + QFileInfo(FullFileName).fileName();
        if (!Claims)
            return false;
        auto *item = ResultList.Create<TDiscBrowseItem>(FatherItem);
        // Thrown only after the item is in the list, so a test can see what becomes of a half-made
        // result.
        if (Fails)
            throw EInOutError("broken");
        // The path ends with a slash and the name is stored apart from it: "/data/a.txt" becomes
        // "/data/" and "a.txt".
        item->SetPath(QFileInfo(FullFileName).path() + "/");
        item->SetFileName(QFileInfo(FullFileName).fileName());
        item->SetCaption(Name);
        item->SetFileTypeIdentifier(Identifier);
        return true;
    }
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override
    {
        *Log << Name + " supports? " + UpperCaseFullFileName.section('/', -1);
        // Each string ends with an empty one, so without this check a reader with no extension
        // would support every file.
        return !Extension.isEmpty() && UpperCaseFullFileName.endsWith(Extension);
    }
    bool DoWantsFolders() override { return Folders; }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &ResultList, TGetDataResultType &ResultType) override
    {
        *Log << Name + " data";
        if (Fails)
            throw EInOutError("broken");
        if (!Delivers)
            return false;
        ResultList.push_back(std::make_unique<TFolder>());
        // Differs from the gdrtSeries the tests pass in, which shows that the type set by the
        // reader gets back to the caller.
        ResultType = gdrtComment;
        return true;
    }
    QString DoFileTypeReaderIdentifier() override { return Identifier; }
};

struct InterpreterFixture : ::testing::Test
{
    // Makes Smith before the files, because opening a file for writing doesn't create its folder.
    // The files stay empty; the readers here look only at names.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("Smith")));
        for (const char *name : {"a.txt", "b.VRL", "Smith/c.txt"}) {
            QFile file(Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString Path(const QString &name) const { return Dir.path() + "/" + name; }
    // The reader is made under Owner, which is where an interpreter with the same owner finds it.
    // Lower levels are asked first. The returned pointer lets a test change the reader's fields
    // before the request.
    TTestReader *Reader(const QString &name, uint8_t level, const QString &extension = {})
    {
        auto *reader = new TTestReader(&Owner, name, level, &Log);
        reader->Extension = extension;
        return reader;
    }
    // The cast is unchecked and relies on each reader under Owner being a TTestReader.
    QStringList Names(const std::vector<TFileTypeReader *> &readers) const
    {
        QStringList names;
        for (TFileTypeReader *reader : readers)
            names << static_cast<TTestReader *>(reader)->Name;
        return names;
    }

    QTemporaryDir Dir;
    QObject Owner;
    QStringList Log;
};

} // namespace

// Two readers exist before the interpreter and three join later, and both kinds must be found. By
// level the order is E (0), then B and D (1), then A and C (5); within a level the earlier one
// stays in front, so the sort has to be stable.
TEST_F(InterpreterFixture, ReadersComeInPriorityOrderAndWithinALevelInTheOrderTheyJoined)
{
    Reader("A", 5);
    Reader("B", 1);
    auto *interpreter = new TFileInterprenter(&Owner);
    Reader("C", 5);
    Reader("D", 1);
    Reader("E", 0);
    interpreter->SortFileReaders();
    EXPECT_EQ(Names(interpreter->GetFileReaders()), QStringList({"E", "B", "D", "A", "C"}));
    EXPECT_TRUE(interpreter->GetReadersHaveBeenSorted());
    for (TFileTypeReader *reader : interpreter->GetFileReaders())
        EXPECT_EQ(reader->GetFileInterprenter(), interpreter);
}

TEST_F(InterpreterFixture, AReaderAddedAtRunTimeIsSortedIntoPlaceBeforeTheNextRequest)
{
    Reader("Late text", 200, ".TXT")->Claims = true;
    auto *interpreter = new TFileInterprenter(&Owner);
    TBrowseItemList list;
    ASSERT_TRUE(interpreter->ExpandFile(nullptr, Path("a.txt"), list));
    EXPECT_EQ(list[0]->GetCaption(), "Late text");

    // Level 10 goes ahead of level 200 although this reader joined last. The test doesn't call
    // SortFileReaders; the next ExpandFile must notice the newcomer itself.
    Reader("Early text", 10, ".TXT");
    TBrowseItemList second;
    ASSERT_TRUE(interpreter->ExpandFile(nullptr, Path("a.txt"), second));
    EXPECT_EQ(second[0]->GetCaption(), "Early text");
    EXPECT_EQ(Names(interpreter->GetFileReaders()), QStringList({"Early text", "Late text"}));
}

// A reader can leave by being deleted or by getting another parent. In both cases the interpreter
// must drop its pointer, or the next request would reach a reader that is gone or belongs
// elsewhere.
TEST_F(InterpreterFixture, AReaderThatLeavesTheOwnerLeavesTheList)
{
    TTestReader *gone = Reader("Gone", 1, ".TXT");
    TTestReader *moved = Reader("Moved", 2, ".TXT");
    TTestReader *stays = Reader("Stays", 3, ".TXT");
    auto *interpreter = new TFileInterprenter(&Owner);
    delete gone;
    QObject elsewhere;
    moved->setParent(&elsewhere);
    EXPECT_EQ(moved->GetFileInterprenter(), nullptr);
    EXPECT_EQ(Names(interpreter->GetFileReaders()), QStringList({"Stays"}));
    TBrowseItemList list;
    ASSERT_TRUE(interpreter->ExpandFile(nullptr, Path("a.txt"), list));
    EXPECT_EQ(list[0]->GetCaption(), "Stays");

    // The link is cleared from the other side too: the reader outlives the interpreter and must
    // not keep a pointer to it.
    delete interpreter;
    EXPECT_EQ(stays->GetFileInterprenter(), nullptr);
}

TEST_F(InterpreterFixture, AFileGoesToTheFirstReaderThatSupportsAndClaimsIt)
{
    Reader("Saved files", 1, ".VRL");
    Reader("Declines", 2, ".TXT")->Claims = false;
    Reader("Text", 3, ".TXT");
    Reader("Also text", 4, ".TXT");
    TFileInterprenter interpreter(&Owner);
    TFolder father;
    TBrowseItemList list;
    ASSERT_TRUE(interpreter.ExpandFile(&father, Path("a.txt"), list));
    // The log shows three outcomes: not supported and so not offered, offered but declined, and
    // claimed. "Also text" is missing because the search ends at the claim.
    EXPECT_EQ(Log, QStringList({"Saved files supports? A.TXT", "Declines supports? A.TXT", "Declines offered a.txt",
                                "Text supports? A.TXT", "Text offered a.txt"}));
    ASSERT_EQ(list.Count(), 1);
    auto *item = dynamic_cast<TDiscBrowseItem *>(list[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFather(), &father);
    EXPECT_EQ(item->GetFileName(), "a.txt");
    EXPECT_EQ(item->GetFileTypeIdentifier(), "Text");
    // The item is listed in the result and is also a son of the father it was made under.
    EXPECT_EQ(father.GetSons().size(), 1u);
}

TEST_F(InterpreterFixture, MissingHiddenAndUnsupportedFilesGiveNoItems)
{
    Reader("Text", 1, ".TXT");
    TFileInterprenter interpreter(&Owner);
    TSimulatedFileSystem fileSystem;
    // The reader supports this extension, so the hidden attribute alone keeps the file from it.
    // The file itself is an ordinary one on disk.
    fileSystem.SetAttributes(Path("Smith/c.txt"), {false, false, true});
    TFileSystemOverride useIt(fileSystem);
    TBrowseItemList list;
    EXPECT_FALSE(interpreter.ExpandFile(nullptr, Path("Smith/c.txt"), list)) << "hidden";
    EXPECT_FALSE(interpreter.ExpandFile(nullptr, Path("gone.txt"), list)) << "missing";
    EXPECT_FALSE(interpreter.ExpandFile(nullptr, Path("b.VRL"), list)) << "unsupported";
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(Log.contains("Text offered c.txt"));
}

// Two readers share the work. The first wants folders but declines this one, so the interpreter
// makes a plain folder item itself. The second is not offered the folder, yet it expands the item
// later because their identifiers match.
TEST_F(InterpreterFixture, AnUnclaimedFolderBecomesAFolderItemThatTheEmptyIdentifierReaderExpands)
{
    TTestReader *folders = Reader("Patient folders", 1);
    folders->Folders = true;
    folders->Claims = false;
    TTestReader *plain = Reader("Plain folders", 9);
    plain->Identifier = "";
    TFileInterprenter interpreter(&Owner);
    TBrowseItemList list;
    ASSERT_TRUE(interpreter.ExpandFile(nullptr, Path("Smith"), list));
    EXPECT_TRUE(Log.contains("Patient folders offered Smith"));
    EXPECT_FALSE(Log.contains("Plain folders offered Smith")) << "offered only to readers wanting folders";
    ASSERT_EQ(list.Count(), 1);
    auto *folder = dynamic_cast<TFolder *>(list[0]);
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(list.Owns(folder)) << "made without father";
    EXPECT_EQ(folder->GetPath(), Path("Smith") + "/");
    EXPECT_EQ(folder->GetCaption(), "Smith");
    EXPECT_EQ(folder->GetFileTypeIdentifier(), "");

    TBrowseItemList sons;
    // Drops the entries of ExpandFile, so the comparison below covers ExpandItem alone.
    Log.clear();
    ASSERT_TRUE(interpreter.ExpandItem(folder, sons));
    EXPECT_EQ(Log, QStringList({"Plain folders browse"}));
    EXPECT_EQ(sons[0]->GetFather(), folder);
}

// The reader's own item replaces the plain folder item: the caption is the reader's name, not
// "Smith".
TEST_F(InterpreterFixture, AFolderAReaderWantsIsItsToClaim)
{
    TTestReader *folders = Reader("Patient folders", 1);
    folders->Folders = true;
    TFileInterprenter interpreter(&Owner);
    TBrowseItemList list;
    ASSERT_TRUE(interpreter.ExpandFile(nullptr, Path("Smith"), list));
    EXPECT_EQ(list[0]->GetCaption(), "Patient folders");
}

// The exception is caught inside ExpandFile and ends the search, so the second reader isn't tried.
// The item made before the throw stays in the list: a caller can get a no together with a list
// that isn't empty.
TEST_F(InterpreterFixture, AReaderErrorWhileExpandingAFileAnswersNoAndKeepsWhatWasMade)
{
    Reader("Broken", 1, ".TXT")->Fails = true;
    Reader("Text", 2, ".TXT");
    TFileInterprenter interpreter(&Owner);
    TBrowseItemList list;
    EXPECT_FALSE(interpreter.ExpandFile(nullptr, Path("a.txt"), list));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(Log.contains("Text offered a.txt"));
}

TEST_F(InterpreterFixture, RequestsForAnItemGoToTheReadersWithItsIdentifierInOrder)
{
    TTestReader *first = Reader("First", 1);
    first->Identifier = "Qyv";
    first->Browses = false;
    first->Delivers = false;
    TTestReader *second = Reader("Second", 2);
    second->Identifier = "Qyv";
    // Level 0 would put this reader first, but its identifier differs in case. Its absence from
    // the log shows that identifiers are compared case-sensitively.
    Reader("Other", 0)->Identifier = "qyv";
    TFileInterprenter interpreter(&Owner);
    TDiscBrowseItem item;
    item.SetPath(Dir.path() + "/");
    item.SetFileName("a.txt");
    item.SetFileTypeIdentifier("Qyv");

    TBrowseItemList sons;
    ASSERT_TRUE(interpreter.ExpandItem(&item, sons));
    // The first reader declines and the request moves on to the next one with the same identifier,
    // instead of ending there.
    EXPECT_EQ(Log, QStringList({"First browse", "Second browse"}));
    EXPECT_EQ(sons[0]->GetCaption(), "Second");

    Log.clear();
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(interpreter.GetData(&item, data, type));
    EXPECT_EQ(Log, QStringList({"First data", "Second data"}));
    EXPECT_EQ(type, gdrtComment);
    EXPECT_EQ(data.size(), 1u);

    item.SetFileTypeIdentifier("None");
    EXPECT_FALSE(interpreter.ExpandItem(&item, sons));
    EXPECT_FALSE(interpreter.GetData(&item, data, type));
}

// The identifier matches the reader, so only the missing file can stop the request. The empty log
// shows that it is stopped before a reader is asked.
TEST_F(InterpreterFixture, AnItemWhoseFileIsGoneIsNotBrowsed)
{
    Reader("Text", 1);
    TFileInterprenter interpreter(&Owner);
    TDiscBrowseItem item;
    item.SetPath(Dir.path() + "/");
    item.SetFileName("gone.txt");
    item.SetFileTypeIdentifier("Text");
    TBrowseItemList sons;
    EXPECT_FALSE(interpreter.ExpandItem(&item, sons));
    EXPECT_TRUE(Log.isEmpty());
}

// Unlike ExpandFile, the two requests for an item don't turn a reader's exception into a no, so
// their callers must be ready to catch it.
TEST_F(InterpreterFixture, ReaderErrorsForAnItemArePassedOn)
{
    Reader("Text", 1)->Fails = true;
    TFileInterprenter interpreter(&Owner);
    TDiscBrowseItem item;
    item.SetPath(Dir.path() + "/");
    item.SetFileName("a.txt");
    item.SetFileTypeIdentifier("Text");
    TBrowseItemList sons;
    EXPECT_THROW(interpreter.ExpandItem(&item, sons), EInOutError);
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    EXPECT_THROW(interpreter.GetData(&item, data, type), EInOutError);
}

// Uses a reader without owner or interpreter. The caller passes a path in mixed case, and
// SupportsExtension changes it to upper case before the slot sees it, which is why the slot can
// compare with ".TXT" directly.
TEST(FileTypeReader, OffersTheNameInUpperCaseAndStartsWithItsDefaults)
{
    QStringList log;
    TTestReader reader(nullptr, "Text", 0, &log);
    reader.Extension = ".TXT";
    EXPECT_TRUE(reader.SupportsExtension("/data/Smith/notes.txt"));
    EXPECT_EQ(log, QStringList({"Text supports? NOTES.TXT"}));
    EXPECT_FALSE(reader.WantsFolders());
    EXPECT_EQ(reader.GetUndetectableValues(), uvInclude);
    EXPECT_EQ(reader.GetFileInterprenter(), nullptr);
}
