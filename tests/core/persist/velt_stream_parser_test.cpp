/*
 * Saves objects through TVeltStreamParser and loads them back, mostly in memory and once through
 * real files. On saving, an object writes its items and children between the begin and end of a
 * fold. On loading, the fold's record type is looked up among registered sample objects, the match
 * creates an empty object, and that object receives its items, its children and a completion call.
 * The registry is static and so shared by the tests, which is why the fixture empties it before
 * and after each one.
 */
#include "core/persist/velt_stream_parser.h"
#include "support/core/point_streams.h"
#include "support/core/stream_bytes.h"
#include "support/raised_message.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// A stored object with one integer item and children of its own kind.
class TTestRecord : public TPersistIt
{
public:
    explicit TTestRecord(int32_t value = 0) : Value(value) {}
    QString ClassName() const override { return QStringLiteral("TTestRecord"); }
    int32_t RecordType() const override { return -50; }
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TTestRecord>(); }
    // Other identifiers go to the base class. The tests with a fold of type 1000 and with a
    // dropped child count on it to consume such content whole, so that reading goes on at the
    // right place.
    void ReadItemFromStream(int32_t id, TVeltReader &r) override
    {
        if (id == 2001)
            Value = r.ReadInteger();
        else
            TPersistIt::ReadItemFromStream(id, r);
    }
    void SaveToStream(TVeltWriter &w) override
    {
        w.FoldBegin(RecordType());
        w.WriteInteger(2001, Value);
        for (const auto &child : Children)
            child->SaveToStream(w);
        w.FoldEnd();
    }
    // Ownership moves only after the cast has succeeded. A child of another class stays with the
    // parameter and is destroyed on return.
    void AttachObject(std::unique_ptr<TObject> child) override
    {
        if (auto *record = dynamic_cast<TTestRecord *>(child.get())) {
            child.release();
            Children.emplace_back(record);
        }
    }
    void CompleteObjectLoading() override { Completed = true; }

    int32_t Value;
    bool Completed = false;
    std::vector<std::unique_ptr<TTestRecord>> Children;
};

// A second class with the same record type: the first registered one wins.
class TLaterRecord : public TTestRecord
{
public:
    QString ClassName() const override { return QStringLiteral("TLaterRecord"); }
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TLaterRecord>(); }
};

class TNoRecordType : public TPersistIt
{
public:
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TNoRecordType>(); }
};

// Raises after its fold has been opened, so that the save breaks off in the middle.
class TFailingRecord : public TTestRecord
{
public:
    void SaveToStream(TVeltWriter &w) override
    {
        w.FoldBegin(-50);
        throw Exception("disk gone");
    }
};

class StreamParser : public ::testing::Test
{
protected:
    // The first two classes both answer -50, so the order of registration decides that a lookup
    // yields TTestRecord. Swapping them would break the tests that expect that class name.
    void SetUp() override
    {
        TVeltStreamParser::ClearRegistry();
        TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TTestRecord>());
        TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TLaterRecord>());
        TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TTestRecord>()); // ignored
    }
    void TearDown() override { TVeltStreamParser::ClearRegistry(); }

    static QByteArray Save(TVeltStreamParser &parser, const std::vector<TObject *> &objects)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        parser.SaveToStream(&buffer, objects);
        return bytes;
    }
    // Buffer and bytes are gone when this returns, so whatever a test looks at afterwards must
    // have been loaded in full by OpenStream.
    static void Open(TVeltStreamParser &parser, QByteArray bytes, bool scan = false)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        parser.OpenStream(&buffer, scan);
    }
};

// fold -1 { string 2019 "PatientKey" } as the parser writes the tag.
const char *kPatientKeyTag = "FF FF FF FF 21 00 00 00 E3 07 00 00 18 00 00 00 02 00 00 00 "
                             "50 00 61 00 74 00 69 00 65 00 6E 00 74 00 4B 00 65 00 79 00 ";

} // namespace

// The tag fold's length, 21 hex, is 33: 8 bytes of item identifier and length, 24 bytes of string
// payload and 1 checksum byte. The payload is a four-byte prefix and ten characters of two bytes
// each.
TEST_F(StreamParser, TagAndOneRecordAreWrittenAndReadBack)
{
    TVeltStreamParser parser;
    parser.TagString = "PatientKey";
    TTestRecord record(7);
    const QByteArray bytes = Save(parser, {&record});
    const QByteArray tagFold = Hex(kPatientKeyTag);
    // Only the low eight bits of the sum are kept. Bytes from 80 hex upwards may count as negative
    // chars, but that shifts the sum by multiples of 256 and leaves the low byte unchanged.
    const QByteArray withChecksum = tagFold + char(uint8_t(std::accumulate(tagFold.begin(), tagFold.end(), 0u)));
    // The tag follows the outer fold's 8 bytes of identifier and length and the 51 bytes of the
    // header item.
    EXPECT_EQ(bytes.mid(8 + 51, withChecksum.size()), withChecksum);

    TVeltStreamParser reader;
    Open(reader, bytes);
    EXPECT_EQ(reader.TagString, "PatientKey");
    ASSERT_EQ(reader.GetResultList().size(), 1u);
    auto *read = dynamic_cast<TTestRecord *>(reader.GetResultList()[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ClassName(), "TTestRecord"); // the first registered class of type -50
    EXPECT_EQ(read->Value, 7);
    EXPECT_TRUE(read->Completed);
}

// The expected bytes come from the writer alone, with the record as the only content, so neither
// the empty tag nor the plain TObject may add a byte.
TEST_F(StreamParser, EmptyTagWritesNoTagRecordAndObjectsWithoutTheInterfaceAreLeftOut)
{
    TVeltStreamParser parser;
    TTestRecord record(1);
    TObject plain;
    const QByteArray bytes = Save(parser, {&plain, &record});
    EXPECT_EQ(bytes, Written(true, [&](TVeltWriter &w) {
                  w.StartWriteSequence();
                  record.SaveToStream(w);
                  w.StopWriteSequence();
              }));
    Open(parser, bytes);
    EXPECT_TRUE(parser.TagString.isEmpty());
    EXPECT_EQ(parser.GetResultList().size(), 1u);
}

// The values 1, 2 and 3 show that a child goes to its direct parent and not to the root. Completed
// is checked at the deepest level, where completing only top-level objects would fail.
TEST_F(StreamParser, NestedObjectsAreAttachedToTheirParent)
{
    TTestRecord root(1);
    root.Children.push_back(std::make_unique<TTestRecord>(2));
    root.Children[0]->Children.push_back(std::make_unique<TTestRecord>(3));
    TVeltStreamParser parser;
    Open(parser, Save(parser, {&root}));
    ASSERT_EQ(parser.GetResultList().size(), 1u);
    auto *read = dynamic_cast<TTestRecord *>(parser.GetResultList()[0].get());
    ASSERT_EQ(read->Children.size(), 1u);
    EXPECT_EQ(read->Children[0]->Value, 2);
    ASSERT_EQ(read->Children[0]->Children.size(), 1u);
    EXPECT_EQ(read->Children[0]->Children[0]->Value, 3);
    EXPECT_TRUE(read->Children[0]->Children[0]->Completed);
}

// One result with the value 9 proves two things. Loading the fold inside the unknown one would
// give a second object, and letting the items of fold 1000 reach the record would make its value
// 99.
TEST_F(StreamParser, UnregisteredFoldsAreSkippedWholeAndLoadingGoesOn)
{
    const QByteArray bytes = Written(true, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.FoldBegin(-77); // no class registered
        w.WriteInteger(2001, 5);
        w.FoldBegin(-50); // inside the unknown fold: skipped with it
        w.FoldEnd();
        w.FoldEnd();
        w.FoldBegin(-50);
        w.WriteInteger(2001, 9);
        w.FoldBegin(1000); // a positive type is read (here skipped) by the enclosing object
        w.WriteInteger(2001, 99);
        w.FoldEnd();
        w.FoldEnd();
        w.StopWriteSequence();
    });
    TVeltStreamParser parser;
    Open(parser, bytes);
    ASSERT_EQ(parser.GetResultList().size(), 1u);
    EXPECT_EQ(dynamic_cast<TTestRecord &>(*parser.GetResultList()[0]).Value, 9);
}

TEST_F(StreamParser, OnObjectCreatedMayDropOrReplaceObjects)
{
    TTestRecord root(1);
    root.Children.push_back(std::make_unique<TTestRecord>(2));
    TVeltStreamParser parser;
    const QByteArray bytes = Save(parser, {&root});

    // Dropping the child: its fold goes to the parent, which skips it.
    int created = 0;
    // Objects are created from the outside in, so call 1 is the root and call 2 its child.
    parser.OnObjectCreated = [&](TVeltStreamParser *, std::unique_ptr<TObject> &object) {
        if (++created == 2)
            object.reset();
    };
    Open(parser, bytes);
    ASSERT_EQ(parser.GetResultList().size(), 1u);
    auto &read = dynamic_cast<TTestRecord &>(*parser.GetResultList()[0]);
    EXPECT_TRUE(read.Children.empty());
    EXPECT_EQ(read.Value, 1);

    // Dropping at the top level skips the whole record.
    parser.OnObjectCreated = [](TVeltStreamParser *, std::unique_ptr<TObject> &object) { object.reset(); };
    Open(parser, bytes);
    EXPECT_TRUE(parser.GetResultList().empty());

    // A replacement that is no stored object.
    parser.OnObjectCreated = [](TVeltStreamParser *, std::unique_ptr<TObject> &object) {
        object = std::make_unique<TObject>();
    };
    EXPECT_EQ(MessageOf([&] { Open(parser, bytes); }), "Exception:Could not get Interface. daiu873");
    // The exception ended the load half way, so this releases what the parser still holds.
    parser.Clear();
}

// The second scan starts with an old tag in place, so a file without a tag must clear it and not
// merely leave it alone.
TEST_F(StreamParser, ScanningReadsOnlyTheTag)
{
    TVeltStreamParser parser;
    parser.TagString = "CareEventDataFileOngoing";
    TTestRecord record(3);
    const QByteArray tagged = Save(parser, {&record});
    TVeltStreamParser scanner;
    Open(scanner, tagged, true);
    EXPECT_EQ(scanner.TagString, "CareEventDataFileOngoing");
    EXPECT_TRUE(scanner.GetResultList().empty());

    parser.TagString.clear();
    const QByteArray untagged = Save(parser, {&record});
    scanner.TagString = "left over";
    Open(scanner, untagged, true);
    EXPECT_TRUE(scanner.TagString.isEmpty());
}

// The lookup raises although a sample of type -50 was registered earlier, so one such class spoils
// the search even for types that others provide.
TEST_F(StreamParser, ARegisteredClassWithoutRecordTypeFailsTheSearch)
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TNoRecordType>());
    EXPECT_EQ(MessageOf([&] { TVeltStreamParser::CreateObjectFromID(-50); }),
              "Exception:RecordType not implemented for this class. jhdsa783241");
}

TEST_F(StreamParser, CreateObjectFromIdAndTheParsersOwnRecord)
{
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-50)->ClassName(), "TTestRecord");
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-51), nullptr);
    TVeltStreamParser parser;
    EXPECT_EQ(parser.RecordTypeI(), -1);
    EXPECT_EQ(parser.CreateEmptyObjectI()->ClassName(), "TVeltStreamParser");
}

// The failing save goes to the name of a good file, whose bytes were read beforehand and must be
// the same afterwards.
TEST_F(StreamParser, FilesAreSavedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("PatientKey.vrl");
    TVeltStreamParser parser;
    parser.TagString = "PatientKey";
    TTestRecord good(4);
    parser.SaveToFile(name, {&good});
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TFailingRecord failing;
    EXPECT_THROW(parser.SaveToFile(name, {&failing}), Exception);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    TVeltStreamParser reader;
    reader.OpenFile(name, false);
    EXPECT_EQ(reader.TagString, "PatientKey");
    EXPECT_EQ(reader.GetResultList().size(), 1u);

    // A folder that is a regular file cannot hold the file.
    try {
        parser.SaveToFile(name + "/inner.vrl", {&good});
        ADD_FAILURE();
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + name + "/inner.vrl\"."));
    }
    EXPECT_THROW(reader.OpenFile(dir.filePath("missing.vrl"), false), EInOutError);
}

// The file ends with the child's 12-byte integer item and three checksums, those of child, root
// and outer fold. Cutting 12 of these 15 bytes leaves 3 bytes of the item's identifier, so the
// read breaks off while both objects are still being built.
TEST_F(StreamParser, ReaderErrorsLeaveOpenAndTheStackIsFreed)
{
    TTestRecord root(1);
    root.Children.push_back(std::make_unique<TTestRecord>(2));
    TVeltStreamParser parser;
    const QByteArray bytes = Save(parser, {&root});
    EXPECT_THROW(Open(parser, bytes.left(bytes.size() - 12)), Exception);
    // The objects still on the stack go with the next Clear (or the parser); ASan checks it.
    Open(parser, bytes);
    EXPECT_EQ(parser.GetResultList().size(), 1u);
}

// One reader goes through all the cases, so each answer must come from the latest read: the false
// of the damaged file has to turn to true again with the scan.
TEST_F(StreamParser, TheLastWholeReadAnswersWhetherItsChecksumsWereCorrect)
{
    TVeltStreamParser writer;
    writer.TagString = "PatientKey";
    TTestRecord record(7);
    const QByteArray sound = Save(writer, {&record});
    QByteArray damaged = sound;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01); // the outer fold's checksum

    TVeltStreamParser reader;
    Open(reader, sound);
    EXPECT_TRUE(reader.LastReadChecksumIsCorrect());
    Open(reader, damaged);
    EXPECT_FALSE(reader.LastReadChecksumIsCorrect());
    EXPECT_EQ(reader.GetResultList().size(), 1u) << "the objects are read all the same";
    Open(reader, damaged, true);
    EXPECT_TRUE(reader.LastReadChecksumIsCorrect()) << "a scan cannot tell";
    Open(reader, PlainFile(QByteArray()));
    EXPECT_TRUE(reader.LastReadChecksumIsCorrect()) << "a file without checksums";
    EXPECT_THROW(Open(reader, sound.left(sound.size() / 2)), Exception);
    EXPECT_FALSE(reader.LastReadChecksumIsCorrect()) << "a read that raised";
}
