/*
 * Checks how ListOfNames joins names with a separator and cuts long lists short. NumberedNames
 * supplies lists of any length, and the tests look at the limit of ten and at the tail that counts
 * the rest.
 */
#include "core/text/name_list.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

QStringList NumberedNames(int Count)
{
    QStringList names;
    for (int i = 1; i <= Count; ++i)
        names << QStringLiteral("n%1").arg(i);
    return names;
}

TEST(ListOfNames, ShowsTenNamesAndCountsTheRest)
{
    struct Case
    {
        int Count;
        const char *Expected;
    };
    // Ten names are still shown in full; the eleventh is the first to be counted, and 3000 - 10
    // leaves 2990.
    const Case cases[] = {
        {0, ""},
        {1, "n1"},
        {10, "n1, n2, n3, n4, n5, n6, n7, n8, n9, n10"},
        {11, "n1, n2, n3, n4, n5, n6, n7, n8, n9, n10, and 1 more"},
        {3000, "n1, n2, n3, n4, n5, n6, n7, n8, n9, n10, and 2990 more"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListOfNames(NumberedNames(c.Count), QStringLiteral(", ")), QString::fromLatin1(c.Expected))
            << c.Count;
}

TEST(ListOfNames, CountsOnItsOwnLineWhenTheNamesAreLines)
{
    const QString listed = ListOfNames(NumberedNames(12), QStringLiteral("\n"));
    // Nine breaks between the ten names and one before the tail.
    EXPECT_EQ(listed.count(QLatin1Char('\n')), 10);
    EXPECT_TRUE(listed.endsWith(QStringLiteral("n10\nand 2 more"))) << listed.toStdString();
}

} // namespace
