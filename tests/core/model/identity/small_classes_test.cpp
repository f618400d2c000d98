/*
 * Tests three small model classes: a singleton reached through numbered requests, a connection
 * record that can be assigned, and an iterator over objects. The singleton is shared by the whole
 * process, so its fixture resets the construction count before each test and releases the instance
 * afterwards; otherwise one test would find the instance of another.
 */
#include "core/model/connection.h"
#include "core/model/object_iterator.h"
#include "core/model/singleton.h"
#include "core/model/tstring.h"
#include "platform/base/exception.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TTestSingleton : public TSingleton
{
public:
    explicit TTestSingleton(TInstanceKey key) : TSingleton(key) { ++Created; }
    // Counts constructions, which tells a reused instance from one made anew, even at the same
    // address.
    static inline int Created = 0;
};

class SingletonTest : public ::testing::Test
{
protected:
    void SetUp() override { TTestSingleton::Created = 0; }
    void TearDown() override { TSingleton::ReleaseInstance(); }
};

// Walks a vector of strings.
class TVectorIterator : public TObjectIterator
{
public:
    // Keeps the pointers only; the strings belong to the caller and must outlive the iterator.
    TVectorIterator(TObject *aggregate, std::vector<TString *> items)
        : TObjectIterator(aggregate), FItems(std::move(items))
    {
    }
    // At the end the index stays put, so further calls keep returning null until Reset.
    TObject *Next() override { return FIndex < FItems.size() ? FItems[FIndex++] : nullptr; }
    void Reset() override { FIndex = 0; }

private:
    std::vector<TString *> FItems;
    size_t FIndex = 0;
};

} // namespace

TEST_F(SingletonTest, InstanceIsMadeOnceAndSharedUntilReleased)
{
    EXPECT_EQ(TSingleton::AccessInstance(0), nullptr);
    TTestSingleton *first = TSingleton::Instance<TTestSingleton>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TSingleton::Instance<TTestSingleton>(), first);
    EXPECT_EQ(TSingleton::AccessInstance(0), first);
    EXPECT_EQ(TTestSingleton::Created, 1);

    TSingleton::ReleaseInstance();
    EXPECT_EQ(TSingleton::AccessInstance(0), nullptr);
    EXPECT_NE(TSingleton::Instance<TTestSingleton>(), nullptr);
    EXPECT_EQ(TTestSingleton::Created, 2);
    // Request 2 drops the instance just made, so request 0, which looks without creating, finds
    // null again.
    TSingleton::AccessInstance(2);
    EXPECT_EQ(TSingleton::AccessInstance(0), nullptr);
}

TEST_F(SingletonTest, IllegalRequestRaises)
{
    EXPECT_EQ(MessageOf([&] { TSingleton::AccessInstance(3); }), QStringLiteral("Illegal request 3 in AccessInstance"))
        << "no exception";
}

TEST(TConnection, AssignCopiesTheFourFields)
{
    TConnection source;
    source.SetCOMport(3);
    // The blanks around the ID show that neither the setter nor Assign trims it.
    source.SetMonitorID(QStringLiteral(" M-1 "));
    source.SetMonitorLocation(QStringLiteral("Bed 4"));
    source.SetVisualWarning(true);
    TConnection copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetCOMport(), 3);
    EXPECT_EQ(copy.GetMonitorID(), QStringLiteral(" M-1 "));
    EXPECT_EQ(copy.GetMonitorLocation(), QStringLiteral("Bed 4"));
    EXPECT_TRUE(copy.GetVisualWarning());

    // A plain TPersistent cannot take over a connection, so Assign raises instead of silently
    // copying nothing.
    TPersistent other;
    EXPECT_THROW(other.Assign(source), EConvertError);
}

TEST(TObjectIterator, WalksAndStartsOver)
{
    TString a(QStringLiteral("C:/a/")), b(QStringLiteral("C:/b/"));
    TVectorIterator it(nullptr, {&a, &b});
    EXPECT_EQ(it.Next(), &a);
    EXPECT_EQ(it.Next(), &b);
    EXPECT_EQ(it.Next(), nullptr);
    it.Reset();
    EXPECT_EQ(static_cast<TString *>(it.Next())->ToString(), QStringLiteral("C:/a/"));
    EXPECT_TRUE(TString::Empty()->Value.isEmpty());
}
