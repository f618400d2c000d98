/*
 * Runs IsoTimeFormatOf over a table of texts and expects the mask that reads each ISO date or time
 * whole, or an empty string where no mask does.
 */
#include "sources/exchange/text_import/time_format_guess.h"

#include <gtest/gtest.h>

TEST(IsoTimeFormatOf, GivesTheFormatThatReadsAnIsoTextWhole)
{
    // The separator, a space or T, is carried into the mask, while +01:00, -0500, +01 and Z all
    // become one Z.
    const std::pair<const char *, const char *> cases[] = {
        {"2024-03-31", "yyyy-MM-dd"},
        {"2024-03-31 01:59", "yyyy-MM-dd HH:mm"},
        {"2024-03-31T01:59:00", "yyyy-MM-ddTHH:mm:ss"},
        {"2024-03-31 01:59:00+01:00", "yyyy-MM-dd HH:mm:ssZ"},
        {"2024-03-31T01:59:00Z", "yyyy-MM-ddTHH:mm:ssZ"},
        {"2024-03-31 01:59-0500", "yyyy-MM-dd HH:mmZ"},
        {" 2024-03-31 01:59:00+01 ", "yyyy-MM-dd HH:mm:ssZ"},
        // Nothing a format would read whole: no guess.
        {"2024-03-31 01:59:00.250+01:00", ""},
        {"31.03.2024 01:59", ""},
        {"2024-03-31 1:59", ""},
        {"2024-03-31 01:59:00 CET", ""},
        {"12.5", ""},
        {"", ""},
    };
    for (const auto &[text, mask] : cases)
        EXPECT_EQ(IsoTimeFormatOf(QString::fromLatin1(text)), QString::fromLatin1(mask)) << text;
}
