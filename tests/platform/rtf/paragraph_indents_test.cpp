/*
 * Checks the conversions of paragraph indents between ruler, document and RTF, in both directions,
 * with the rounding to whole twips.
 */
#include "platform/rtf/paragraph_indents.h"

#include <QTextBlockFormat>
#include <gtest/gtest.h>

// The ruler's points, the document's margins (4/3 units a point) and RTF's twips, both ways.
TEST(ParagraphIndents, TheRulersIndentsMapToTheDocumentAndToRtf)
{
    struct TCase
    {
        TParagraphIndents Ruler;
        double LeftMargin;
        double TextIndent;
        double RightMargin;
        TRtfIndents Rtf;
    };
    // In the fourth case 18 and 36 points give a left edge of 54: 72 units or 1080 twips. The
    // first line goes back by 36, which is -48 or -720, and the right indent of 9 gives 12 or 180.
    const TCase cases[] = {
        {{0, 0, 0}, 0, 0, 0, {0, 0, 0}},          {{18, 0, 0}, 24, 0, 0, {360, 0, 0}},
        {{0, 36, 0}, 48, -48, 0, {720, -720, 0}}, {{18, 36, 9}, 72, -48, 12, {1080, -720, 180}},
        {{54, -18, 0}, 48, 24, 0, {720, 360, 0}}, // the first line further in than the others
    };
    for (const TCase &c : cases) {
        QTextBlockFormat format;
        SetIndentsOfBlock(format, c.Ruler);
        EXPECT_DOUBLE_EQ(format.leftMargin(), c.LeftMargin) << c.Rtf.Left;
        EXPECT_DOUBLE_EQ(format.textIndent(), c.TextIndent) << c.Rtf.Left;
        EXPECT_DOUBLE_EQ(format.rightMargin(), c.RightMargin) << c.Rtf.Left;
        EXPECT_EQ(IndentsOfBlock(format), c.Ruler) << c.Rtf.Left;
        EXPECT_EQ(RtfIndentsOf(c.Ruler), c.Rtf);
        EXPECT_EQ(IndentsOfRtf(c.Rtf), c.Ruler);
    }
}

TEST(ParagraphIndents, TwipsRoundToTheNearestWhole)
{
    // At 20 twips a point, 0.07 gives 1.4 and so 1, -0.04 gives -0.8 and so -1, and 0.026 gives
    // 0.52 and so 1. Cutting off the fractions would give 1, 0 and 0.
    EXPECT_EQ(RtfIndentsOf({0.03, 0.04, 0.026}), (TRtfIndents{1, -1, 1}));
}
