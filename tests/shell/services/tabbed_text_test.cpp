#include "shell/services/tabbed_text.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(TabbedText, RunsOfTabsPartCellsAndDashLinesBecomeRules)
{
    // A heading lined up with double tabs, a row, a rule, an empty line and a short row; the
    // last line break starts no row.
    const QString text = QStringLiteral("Source\t\tSS\tdf\r\n"
                                        "Row <1>  \t1.5 \t2\r\n"
                                        "----------\r\n"
                                        "\r\n"
                                        "Total\t\t3\r\n");
    const QString cell = QStringLiteral("<td style=\"white-space:pre\">");
    const QString expected = QStringLiteral("<table cellspacing=\"10\" cellpadding=\"0\">") + QStringLiteral("<tr>") +
                             cell + "Source</td>" + cell + "SS</td>" + cell + "df</td></tr>" + "<tr>" + cell +
                             "Row &lt;1&gt;</td>" + cell + "1.5</td>" + cell + "2</td></tr>" +
                             "<tr><td colspan=\"3\"><hr/></td></tr>" + "<tr>" + cell + "</td></tr>" + "<tr>" + cell +
                             "Total</td>" + cell + "3</td></tr>" + "</table>";
    EXPECT_EQ(TabbedTextAsHtmlTable(text), expected);
}
