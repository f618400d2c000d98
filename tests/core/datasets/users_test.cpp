#include "data_set_fixtures.h"

#include "platform/base/exception.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

namespace {

// Tells the test when it is freed.
class TProbeDataSet : public TQyvDataSet
{
public:
    explicit TProbeDataSet(bool &Freed) : FFreed(Freed) {}

protected:
    ~TProbeDataSet() override { FFreed = true; }

private:
    bool &FFreed;
};

// Shares a data set as a series does: one use while it lives.
class TSharer
{
public:
    explicit TSharer(TQyvDataSet *DataSet) : FDataSet(DataSet) { FDataSet->AddUser(1); }
    ~TSharer() { TQyvDataSet::TryDestroy(FDataSet); }
    TSharer(const TSharer &) = delete;
    TSharer &operator=(const TSharer &) = delete;

private:
    TQyvDataSet *FDataSet;
};

TEST(DataSetUsers, TheLastUserFreesTheDataSetAfterAnnouncingIt)
{
    bool freed = false;
    auto *ds = new TProbeDataSet(freed);
    int decreased = 0;
    ds->OnQyvDatasetDecreasedUsersEvent = [&](TObject *Sender) {
        EXPECT_EQ(Sender, ds);
        ++decreased;
    };
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*ds);
    ds->AddUser(1);
    ds->AddUser(1);
    EXPECT_EQ(ds->GetNoOfUsers(), 2);

    TQyvDataSet::TryDestroy(ds);
    EXPECT_FALSE(freed);
    EXPECT_EQ(ds->GetNoOfUsers(), 1);
    EXPECT_EQ(decreased, 1);
    EXPECT_TRUE(subscriber.Events.isEmpty());

    TQyvDataSet::TryDestroy(ds);
    EXPECT_TRUE(freed);
    EXPECT_EQ(decreased, 1);
    EXPECT_EQ(subscriber.Events, QStringList{"Destroying"});
}

TEST(DataSetUsers, ADataSetWithoutUsersIsFreedByTryDestroy)
{
    bool freed = false;
    TQyvDataSet::TryDestroy(new TProbeDataSet(freed));
    EXPECT_TRUE(freed);
    TQyvDataSet::TryDestroy(nullptr);
    TQyvDataSet::Free(nullptr);
}

TEST(DataSetUsers, ASharerKeepsTheDataSetAlive)
{
    bool freed = false;
    auto *ds = new TProbeDataSet(freed);
    ds->AppendPoint(Point(1, 2));
    auto first = std::make_unique<TSharer>(ds);
    auto second = std::make_unique<TSharer>(ds);
    first.reset();
    ASSERT_FALSE(freed);
    EXPECT_EQ(ds->Get(0)->YValue, 2); // still whole
    second.reset();
    EXPECT_TRUE(freed);
}

TEST(DataSetUsers, FreeingADataSetThatOthersStillUseIsRefused)
{
    bool freed = false;
    auto *ds = new TProbeDataSet(freed);
    ds->AppendPoint(Point(1, 2));
    ds->AddUser(2);
    EXPECT_EQ(MessageOf([&] { TQyvDataSet::Free(ds); }), "Exception:Use TryDestroy instead") << "no error";
    EXPECT_FALSE(freed);
    EXPECT_EQ(ds->Count(), 1);
    TQyvDataSet::TryDestroy(ds);
    TQyvDataSet::Free(ds); // one user may free it directly
    EXPECT_TRUE(freed);
}

} // namespace
