/*
 * Checks a list of recent entries in memory and its storage as numbered values Item1, Item2 and so
 * on under one registry key. The tests fill the key directly or through the list, then read the
 * other side back. The sandbox is declared before the list, so it is constructed first and
 * destroyed last.
 */
#include "core/controls/top_ten_list.h"
#include "platform/registry/registry.h"
#include "support/settings_sandbox.h"

#include <gtest/gtest.h>

namespace {

const QString Key = "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General\\TimeFormat";

class TopTenListTest : public ::testing::Test
{
protected:
    TopTenListTest() { list.SetRegistryKey(Key); }

    SettingsSandbox sandbox;
    TTopTenList list;
};

TEST_F(TopTenListTest, AddingMovesAnEntryToTheTopInItsNewLetterCase)
{
    list.SetCurrentList({"abc", "x"});
    list.AddToList("ABC");
    EXPECT_EQ(list.GetCurrentList(), QStringList({"ABC", "x"}));
    // Letter case is ignored on removal, so "a" takes "A" with it.
    list.SetCurrentList({"a", "A", "b"});
    list.RemoveItem("a");
    EXPECT_EQ(list.GetCurrentList(), QStringList({"b"}));
}

TEST_F(TopTenListTest, SavingWritesTheEntriesAndDeletesTheValuesBeyond)
{
    {
        // The inner block destroys this registry object before the list works on the same key.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(Key, true));
        for (int i = 1; i <= 10; ++i)
            registry.WriteString(QString("Item%1").arg(i), "old");
        registry.WriteString("Other", "kept");
    }
    // Item1 to Item3 are overwritten and Item4 to Item10 deleted, while "Other" lies outside the
    // numbering and stays.
    list.SetCurrentList({"one", "two", "three"});
    list.SaveListToRegistry();

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key));
    EXPECT_EQ(registry.GetValueNames(), QStringList({"Item1", "Item2", "Item3", "Other"}));
    EXPECT_EQ(registry.ReadString("Item1"), "one");
    EXPECT_EQ(registry.ReadString("Item3"), "three");
}

TEST_F(TopTenListTest, LoadingPutsTheStoredEntriesAboveThePresentOnes)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(Key, true));
        registry.WriteString("Item1", "a");
        registry.WriteString("Item2", "b");
        // Neither the empty text nor the integer in Item4 becomes an entry.
        registry.WriteString("Item3", "");
        registry.WriteInteger("Item4", 7);
    }
    list.SetCurrentList({"old"});
    list.LoadListFromRegistry();
    EXPECT_EQ(list.GetCurrentList(), QStringList({"a", "b", "old"}));

    // The stored "a" and "b" go on top again without doubling, and the limit of 2 then drops
    // "old".
    list.SetMaxItems(2);
    list.LoadListFromRegistry();
    EXPECT_EQ(list.GetCurrentList(), QStringList({"a", "b"}));
}

TEST_F(TopTenListTest, MissingKeyOnlyCutsTheList)
{
    list.SetRegistryKey("\\SOFTWARE\\Missing");
    list.SetMaxItems(2);
    list.SetCurrentList({"x", "y", "z"});
    list.LoadListFromRegistry();
    EXPECT_EQ(list.GetCurrentList(), QStringList({"x", "y"}));
    TRegistry registry;
    // Loading must not create the key it looks for.
    EXPECT_FALSE(registry.KeyExists("\\SOFTWARE\\Missing"));
}

TEST_F(TopTenListTest, RoundTripThroughTheRegistry)
{
    list.SetCurrentList({"p", "q"});
    list.SaveListToRegistry();
    TTopTenList other;
    other.SetRegistryKey(Key);
    other.LoadListFromRegistry();
    EXPECT_EQ(other.GetCurrentList(), QStringList({"p", "q"}));
    TTopTenList copy;
    copy.Assign(other);
    EXPECT_EQ(copy.GetCurrentList(), other.GetCurrentList());
}

} // namespace
