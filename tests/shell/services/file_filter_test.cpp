#include "shell/services/file_filter.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(FileFilter, PairsBecomeQtFilterLinesInEveryCase)
{
    struct Case
    {
        const char *Filter;
        const char *Qt;
    };
    const Case cases[] = {
        {"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT",
         "Rich Text Files (*.RTF *.rtf);;Text Files (*.TXT *.txt)"},
        // A text without its patterns gets them; several patterns stay in their order.
        {"Pictures|*.gif;*.Bmp", "Pictures (*.gif *.GIF *.Bmp *.BMP *.bmp)"},
        {"All files (*.*)|*.*", "All files (*.*)"},
        // A text without patterns after it, or no patterns at all, is no line.
        {"Plots|*.vrl|Dangling", "Plots (*.vrl *.VRL)"},
        {"Nothing||", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtFileFilter(QString::fromLatin1(c.Filter)), QString::fromLatin1(c.Qt)) << c.Filter;
}
