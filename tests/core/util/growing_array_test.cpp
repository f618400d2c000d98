/*
 * Tests TGrowingArray as a sequence container: growth, insertion, erasure, clearing and moving.
 * Most cases build an array with Counting, whose keys equal their indexes, change it, and compare
 * the remaining keys through Keys, so a lost, doubled or misplaced element shows at once.
 */
#include "core/util/growing_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct TCell
{
    int32_t Key;
    double Value;
};

std::vector<int32_t> Keys(const TGrowingArray<TCell> &Array)
{
    std::vector<int32_t> keys;
    for (const TCell &cell : Array)
        keys.push_back(cell.Key);
    return keys;
}

TGrowingArray<TCell> Counting(int32_t Count)
{
    TGrowingArray<TCell> array;
    // Halves of small integers are exact in binary, so the values can later be compared with plain
    // equality.
    for (int32_t i = 0; i < Count; ++i)
        array.push_back({i, i * 0.5});
    return array;
}

TEST(GrowingArray, KeepsEveryValueInOrderAcrossManyGrowths)
{
    constexpr int32_t count = 100000;
    const TGrowingArray<TCell> array = Counting(count);
    // Stops the test on a wrong size, since the loop below would otherwise index past the end.
    ASSERT_EQ(array.size(), size_t{count});
    EXPECT_GE(array.capacity(), array.size());
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(array[static_cast<size_t>(i)].Key, i);
        ASSERT_EQ(array[static_cast<size_t>(i)].Value, i * 0.5);
    }
}

TEST(GrowingArray, InsertsAndErasesAnywhere)
{
    const TCell inserted[] = {{10, 0}, {11, 0}};
    struct TCase
    {
        const char *Name;
        size_t Position;
        std::vector<int32_t> AfterInsert;
        std::vector<int32_t> AfterErase; // the value at Position erased again
    };
    const TCase cases[] = {
        {"front", 0, {10, 11, 0, 1, 2}, {11, 0, 1, 2}},
        {"middle", 1, {0, 10, 11, 1, 2}, {0, 11, 1, 2}},
        {"end", 3, {0, 1, 2, 10, 11}, {0, 1, 2, 11}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TGrowingArray<TCell> array = Counting(3);
        array.insert(array.begin() + c.Position, inserted, inserted + 2);
        EXPECT_EQ(Keys(array), c.AfterInsert);
        // begin() is asked for again because the insertion may have moved the elements. In the
        // middle case this removes 10 from 0, 10, 11, 1, 2.
        array.erase(array.begin() + c.Position);
        EXPECT_EQ(Keys(array), c.AfterErase);
    }
}

TEST(GrowingArray, InsertsPastItsCapacity)
{
    TGrowingArray<TCell> array = Counting(3);
    const TGrowingArray<TCell> many = Counting(1000);
    array.insert(array.begin() + 1, many.begin(), many.end());
    ASSERT_EQ(array.size(), size_t{1003});
    EXPECT_EQ(array[0].Key, 0);
    // Keys 0 at both indexes come from different arrays: index 0 is the old first cell and index 1
    // the first inserted one. The last inserted cell lands at 1 + 999 = 1000, and the old keys 1
    // and 2 follow it.
    EXPECT_EQ(array[1].Key, 0);
    EXPECT_EQ(array[1000].Key, 999);
    EXPECT_EQ(array[1001].Key, 1);
    EXPECT_EQ(array[1002].Key, 2);
}

TEST(GrowingArray, EraseIfKeepsTheOrderOfTheOthers)
{
    TGrowingArray<TCell> array = Counting(7);
    // Removes 0, 3 and 6, which covers the first cell, an inner one and the last.
    EraseIf(array, [](const TCell &cell) { return cell.Key % 3 == 0; });
    EXPECT_EQ(Keys(array), (std::vector<int32_t>{1, 2, 4, 5}));
    EraseIf(array, [](const TCell &) { return true; });
    EXPECT_TRUE(array.empty());
}

TEST(GrowingArray, ClearKeepsTheMemoryAndAMoveTakesIt)
{
    TGrowingArray<TCell> array = Counting(500);
    const size_t capacity = array.capacity();
    const TCell *memory = array.data();
    array.clear();
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.capacity(), capacity);
    array.push_back({7, 0});
    // An unchanged address shows that the push reused the kept block instead of allocating.
    EXPECT_EQ(array.data(), memory);

    TGrowingArray<TCell> moved(std::move(array));
    EXPECT_EQ(moved.data(), memory);
    EXPECT_EQ(Keys(moved), std::vector<int32_t>{7});
    EXPECT_EQ(array.size(), size_t{0}); // a moved array is left empty
    array = Counting(2);
    // The target still holds key 7 here, so the assignment must replace its contents, not add to
    // them.
    moved = std::move(array);
    EXPECT_EQ(Keys(moved), (std::vector<int32_t>{0, 1}));
}

} // namespace
