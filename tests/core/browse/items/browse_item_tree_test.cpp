/*
 * Exercises the ownership tree of browse items and the registry that creates them by class name. A
 * father owns its sons, so pointers returned by AddSon stay valid only while the son remains in a
 * living tree; TCountedItem makes the freeing visible through a counter. The registry is shared
 * static state, so its tests run in a fixture that empties it before and after, and each test
 * registers what it needs first.
 */
#include "browse_test_support.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_item_classes.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_virtual_data.h"

#include <gtest/gtest.h>

namespace {

// Counts how many of its kind are alive, to see sons freed with their father.
class TCountedItem : public TVariable
{
    BROWSE_ITEM_KIND(TCountedItem)

public:
    TCountedItem() { ++Alive; }
    ~TCountedItem() override { --Alive; }
    // Shared by all tests in the process. A test that left an item alive would upset the counts of
    // those that run after it.
    static inline int Alive = 0;
};

class BrowseItemRegistry : public ::testing::Test
{
protected:
    // Emptied on both sides, so neither kinds registered elsewhere before a test nor the extra
    // kind added by one of these tests can leak into another.
    void SetUp() override { TBrowseItem::ClearBrowseItemClasses(); }
    void TearDown() override { TBrowseItem::ClearBrowseItemClasses(); }
};

// Compared as a whole list, so the order counts as well as the names. TBrowseItem,
// TArchiveDatabase and TMonitorParameterDataGroup are absent because they are not registered,
// which a test below checks.
const QStringList kRegisteredKinds = {
    "TVirtualData",
    "TCreatedData",
    "TPastedData",
    "TImportedData",
    "TDiscBrowseItem",
    "TVariable",
    "TSingleFileVariable",
    "TPartOfFileVariable",
    "TMultipleFileVariable",
    "TGroup",
    "TFolder",
    "TTopFolder",
    "TOnlinePatients",
    "TQyv600DataBase",
    "TPatientLocation",
    "TMonitorDataGroup",
    "TDrugDoseGroup",
    "TPatient",
    "TParameterGroup",
    "TCatheter",
    "TZivazazaravazData",
    "T600EventSerie",
    "TExternalParameter",
    "TSavedSeriesInPlot",
    "TSavedCommentInPlot",
    "TSavedPlot",
    "TSavedSerie",
    "TSingleEventSerie",
    "TVideoVariable",
    "TImageFile",
    "TDrugDoseVariable",
    "TUnknownFile",
    "TRichTextFile",
    "TCalculatedParameter",
};

} // namespace

TEST(BrowseItemTree, SonsAreKeptInOrderAndFreedWithTheirFather)
{
    {
        TPatient patient;
        TCatheter *catheter = patient.AddSon(std::make_unique<TCatheter>());
        TCountedItem *first = catheter->AddSon(std::make_unique<TCountedItem>());
        TCountedItem *second = catheter->AddSon(std::make_unique<TCountedItem>());
        ASSERT_EQ(patient.GetSons().size(), 1u);
        EXPECT_EQ(catheter->GetFather(), &patient);
        ASSERT_EQ(catheter->GetSons().size(), 2u);
        EXPECT_EQ(catheter->GetSons()[0].get(), first);
        EXPECT_EQ(catheter->GetSons()[1].get(), second);
        EXPECT_EQ(first->GetFather(), catheter);
        EXPECT_EQ(TCountedItem::Alive, 2);
    }
    // Both counted items hang below the catheter, not directly below the patient, so zero shows
    // that freeing runs down through every level.
    EXPECT_EQ(TCountedItem::Alive, 0);
}

TEST(BrowseItemTree, RemoveSonHandsTheSonOverWithoutFather)
{
    TFolder folder;
    TSavedSerie *serie = folder.AddSon(std::make_unique<TSavedSerie>());
    folder.AddSon(std::make_unique<TSavedPlot>());

    // Ownership moves to the caller. The son stays alive through this pointer, which keeps the raw
    // pointer usable for the second removal below.
    std::unique_ptr<TBrowseItem> taken = folder.RemoveSon(serie);
    ASSERT_EQ(taken.get(), serie);
    EXPECT_EQ(taken->GetFather(), nullptr);
    ASSERT_EQ(folder.GetSons().size(), 1u);
    EXPECT_EQ(folder.GetSons()[0]->ClassName(), "TSavedPlot");
    // No longer a son of this folder, so the answer is empty and the remaining son is untouched.
    EXPECT_EQ(folder.RemoveSon(serie), nullptr);
}

TEST(BrowseItemTree, FreeSonsEmptiesTheListAndFreesEverySon)
{
    TGroup group;
    // Each pass adds a son and a grandson, so three passes make six items.
    for (int i = 0; i < 3; ++i)
        group.AddSon(std::make_unique<TCountedItem>())->AddSon(std::make_unique<TCountedItem>());
    EXPECT_EQ(TCountedItem::Alive, 6);
    group.FreeSons();
    EXPECT_TRUE(group.GetSons().empty());
    EXPECT_EQ(TCountedItem::Alive, 0);
}

TEST_F(BrowseItemRegistry, RegistersTheCoreKindsInOrderAndCreatesEachByName)
{
    RegisterBrowseItemClasses();
    // Stops the test on a mismatch, since the loop below takes its names from the expected list.
    ASSERT_EQ(TBrowseItem::RegisteredBrowseItemClassNames(), kRegisteredKinds);
    for (const QString &name : kRegisteredKinds) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ClassName(), name);
        EXPECT_EQ(item->GetFather(), nullptr);
        // The new object must have the same actual class as the item, although it is returned as a
        // plain TObject.
        std::unique_ptr<TObject> empty = item->CreateEmptyObject();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->ClassName(), name);
        EXPECT_EQ(item->RecordType(), -18);
    }
}

TEST_F(BrowseItemRegistry, RegisteringTwiceChangesNothing)
{
    RegisterBrowseItemClasses();
    // The second call must neither add duplicates nor change the order.
    RegisterBrowseItemClasses();
    EXPECT_EQ(TBrowseItem::RegisteredBrowseItemClassNames(), kRegisteredKinds);
}

TEST_F(BrowseItemRegistry, UnregisteredNamesAndOtherLetterCaseGiveNothing)
{
    RegisterBrowseItemClasses();
    // Covers kinds that exist but are not registered, wrong letter case, a trailing space and the
    // empty name: a lookup needs the exact text.
    for (const char *name :
         {"TBrowseItem", "TArchiveDatabase", "TMonitorParameterDataGroup", "tfolder", "TFolder ", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TBrowseItem::CreateBrowseItem(QString::fromLatin1(name)), nullptr);
        TGroup father;
        // The form that takes a father must not leave a half-made or empty son behind when the
        // name is unknown.
        EXPECT_EQ(TBrowseItem::CreateBrowseItem(QString::fromLatin1(name), father), nullptr);
        EXPECT_TRUE(father.GetSons().empty());
    }
}

TEST_F(BrowseItemRegistry, CreatedWithAFatherTheItemBecomesItsLastSon)
{
    RegisterBrowseItemClasses();
    TTopFolder top;
    // An earlier son is needed to show that the new item goes to the end: it must turn up at index
    // 1.
    top.AddSon(std::make_unique<TFolder>());
    TBrowseItem *patient = TBrowseItem::CreateBrowseItem("TPatient", top);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->ClassName(), "TPatient");
    EXPECT_EQ(patient->GetFather(), &top);
    ASSERT_EQ(top.GetSons().size(), 2u);
    EXPECT_EQ(top.GetSons()[1].get(), patient);
}

TEST_F(BrowseItemRegistry, KindsOfOtherLibrariesRegisterAfterTheCoreOnes)
{
    RegisterBrowseItemClasses();
    // Added after the core kinds, so it has to be last in the list. The fixture removes it again.
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TCountedItem>());
    EXPECT_EQ(TBrowseItem::RegisteredBrowseItemClassNames().last(), "TCountedItem");
    std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem("TCountedItem");
    ASSERT_NE(item, nullptr);
    // Checks the real type, which a matching name alone would not prove.
    EXPECT_NE(dynamic_cast<TCountedItem *>(item.get()), nullptr);
}

TEST_F(BrowseItemRegistry, ResetEmptiesTheRegistry)
{
    RegisterBrowseItemClasses();
    TBrowseItem::ClearBrowseItemClasses();
    EXPECT_TRUE(TBrowseItem::RegisteredBrowseItemClassNames().isEmpty());
    // After clearing, even a core kind cannot be created until it is registered again.
    EXPECT_EQ(TBrowseItem::CreateBrowseItem("TFolder"), nullptr);
}
