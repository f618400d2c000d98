#include "core/persist/velt_reader.h"
#include "support/core/checksummed_streams.h"
#include "support/core/nested_streams.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

namespace {

// Folds or groups open at once at most.
constexpr int kRecordNestingLimit = 256;
const QString kTooDeepMessage = QStringLiteral("Exception:Error in file: records nested more than 256 levels deep");

// A stream of Depth nested folds 100 below fold 1, in checksum mode or without checksums.
QByteArray NestedStream(int Depth, bool Checksummed)
{
    const QByteArray folds = NestedFolds(100, Depth, Checksummed);
    return Checksummed ? ChecksummedFileOfVersion("2.0", folds) : PlainStream(folds);
}

struct NestingCase
{
    const char *Name;
    bool Checksummed;
    // Fold 1 is one of the open levels in checksum mode; without checksums it is closed before
    // the records that follow it.
    int DeepestAllowed;
    // Fold 1's own end is reported in checksum mode only.
    int EndsBesideTheNested;
};

const NestingCase kNestingCases[] = {
    {"checksummed", true, kRecordNestingLimit - 1, 1},
    {"without checksums", false, kRecordNestingLimit, 0},
};

// Enters every fold it is given and counts the levels that ended.
struct FoldEnteringReader
{
    TVeltReader Reader;
    int Entered = 0;
    int Ended = 0;

    bool Read(const QByteArray &Bytes)
    {
        Reader.OnLevelEnded = [this](TVeltReader *, uint8_t, bool) { ++Ended; };
        return Reader.ReadStream(Bytes, [this](int32_t id, TVeltReader &r) {
            ++Entered;
            r.FoldBegin(id);
        });
    }
};

} // namespace

TEST(VeltReaderNesting, NestedFoldsAreLaidOutAsTheFoldsAroundEachOther)
{
    EXPECT_EQ(NestedFolds(100, 2, true), ChecksummedFold(100, ChecksummedFold(100, {})));
    EXPECT_EQ(NestedFolds(100, 2, false), Envelope(100, Envelope(100, {})));
}

TEST(VeltReaderNesting, TheDeepestAllowedNestingReadsWhole)
{
    for (const NestingCase &c : kNestingCases) {
        SCOPED_TRACE(c.Name);
        FoldEnteringReader r;
        EXPECT_TRUE(r.Read(NestedStream(c.DeepestAllowed, c.Checksummed)));
        EXPECT_TRUE(r.Reader.CheckSumIsCorrect);
        EXPECT_EQ(r.Entered, c.DeepestAllowed);
        EXPECT_EQ(r.Ended, c.DeepestAllowed + c.EndsBesideTheNested);
    }
}

TEST(VeltReaderNesting, DeeperNestingIsAReadErrorAtTheLimit)
{
    for (const NestingCase &c : kNestingCases) {
        for (const int depth : {c.DeepestAllowed + 1, 100000}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << depth << " levels");
            FoldEnteringReader r;
            const QByteArray bytes = NestedStream(depth, c.Checksummed);
            EXPECT_EQ(MessageOf([&] { r.Read(bytes); }), kTooDeepMessage);
            EXPECT_EQ(r.Entered, c.DeepestAllowed + 1);
        }
    }
}

TEST(VeltReaderNesting, SkippedFoldsAreNotOpenLevels)
{
    // Nested records that their reader skips whole are no levels, however deep they go.
    TVeltReader reader;
    int items = 0;
    EXPECT_TRUE(reader.ReadStream(NestedStream(100000, true), [&](int32_t, TVeltReader &r) {
        ++items;
        r.SkipItem();
    }));
    EXPECT_EQ(items, 1);
}
