/*
 * Checks three helpers: one splits a text around its first pair of parentheses, one shortens a
 * text with an ellipsis, and one frees the objects of a list before emptying it. The last is
 * observed through objects that write down the list's size from their own destructors.
 */
#include "core/text/text_routines.h"

#include "core/util/free_list_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SplitParenthesis, BeforeAndInsideOfTheFirstPair)
{
    struct Case
    {
        const char *Text;
        const char *Before;
        const char *Inside;
    };
    const Case cases[] = {
        {"Glucose (mmol/L)", "Glucose ", "mmol/L"},
        {"a(b)c(d)", "a", "b"},
        {"()", "", ""},
        {"no pair", "no pair", ""},
        {"open (only", "open (only", ""},
        {"close) (x)", "close) ", "x"}, // a ")" before the "(" does not count
        {"back)wards(", "back)wards(", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        // The stale contents show that both outputs are overwritten, even when there is no pair
        // and inside must become empty.
        QString before = QStringLiteral("stale");
        QString inside = QStringLiteral("stale");
        SplitParenthesis(QString::fromUtf8(c.Text), before, inside);
        EXPECT_EQ(before, QString::fromUtf8(c.Before)) << c.Text;
        EXPECT_EQ(inside, QString::fromUtf8(c.Inside)) << c.Text;
    }
}

TEST(TruncateWithEllipsis, CutsLongTextsOnly)
{
    // The limit includes the dots: 8 leaves five characters and three dots, while a text of
    // exactly 8 stays whole.
    EXPECT_EQ(TruncateWithEllipsis(QStringLiteral("0123456789"), 8), QStringLiteral("01234..."));
    EXPECT_EQ(TruncateWithEllipsis(QStringLiteral("01234567"), 8), QStringLiteral("01234567"));
    EXPECT_EQ(TruncateWithEllipsis(QStringLiteral("012345678"), 8), QStringLiteral("01234..."));
    // A limit below three still gives all three dots, so the result is longer than the limit.
    EXPECT_EQ(TruncateWithEllipsis(QStringLiteral("abcdef"), 2), QStringLiteral("..."));
}

// Counts how many are alive and what the list held while each went.
struct Tracked
{
    Tracked(int &alive, std::vector<std::unique_ptr<Tracked>> &list, std::vector<size_t> &seen)
        : Alive(alive), List(list), Seen(seen)
    {
        ++Alive;
    }
    ~Tracked()
    {
        --Alive;
        Seen.push_back(List.size());
    }
    int &Alive;
    std::vector<std::unique_ptr<Tracked>> &List;
    std::vector<size_t> &Seen;
};

TEST(FreeListObjects, FreesEveryObjectThenEmptiesTheList)
{
    // The objects keep references to these locals, so they must be freed before the test returns:
    // seen is destroyed before list.
    int alive = 0;
    std::vector<std::unique_ptr<Tracked>> list;
    std::vector<size_t> seen;
    for (int i = 0; i < 3; ++i)
        list.push_back(std::make_unique<Tracked>(alive, list, seen));
    FreeListObjects(list);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(seen, (std::vector<size_t>{3, 3, 3})); // freed before the list was emptied
    FreeListObjects(list);                           // an empty list stays empty
    EXPECT_TRUE(list.empty());
}

} // namespace
