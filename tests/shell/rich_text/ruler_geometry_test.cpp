#include "shell/rich_text/ruler_geometry.h"

#include <gtest/gtest.h>

TEST(RulerGeometry, TheMarkersStandAtTheIndentsInPixels)
{
    struct Case
    {
        TParagraphIndents Indents;
        int32_t RulerWidth;
        TRulerMarkerLefts Lefts;
    };
    const Case cases[] = {
        {{18, 9, 0}, 600, {26, 38, 586}},
        {{0, 0, 0}, 600, {2, 2, 586}},
        // 10.875 points are 14.5 pixels, which round to the even 14.
        {{10.5, 0.375, 12}, 400, {16, 16, 370}},
        // A hanging first line: the other lines stand left of it.
        {{36, -18, 3}, 300, {50, 26, 282}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.RulerWidth);
        EXPECT_EQ(MarkerLeftsOf(c.Indents, c.RulerWidth), c.Lefts);
    }
}

TEST(RulerGeometry, ADroppedMarkerGivesTheIndentsAtItsCentre)
{
    enum class Marker { First, Left, Right };
    struct Case
    {
        Marker Dropped;
        TParagraphIndents Before;
        int32_t MarkerLeft;
        TParagraphIndents After;
    };
    // Half a marker is 4 pixels; the ruler is 600 wide and the other lines' marker stands at 38.
    const Case cases[] = {
        // Dropped where they stood: nothing changes.
        {Marker::First, {18, 9, 0}, 26, {18, 9, 0}},
        {Marker::Left, {18, 9, 0}, 38, {18, 9, 0}},
        {Marker::Right, {18, 9, 0}, 586, {18, 9, 0}},
        // The first line moved right: the other lines keep their place, so their indent
        // relative to the first line shrinks.
        {Marker::First, {18, 9, 0}, 50, {36, -9, 0}},
        {Marker::First, {18, 9, 0}, 2, {0, 27, 0}},
        {Marker::Left, {18, 9, 0}, 62, {18, 27, 0}},
        {Marker::Right, {18, 9, 0}, 562, {18, 9, 18}},
        // Pixels to points: 1.5 rounds to 2, 4.5 to 4 (halves to even).
        {Marker::Left, {0, 0, 0}, 4, {0, 2, 0}},
        {Marker::Left, {0, 0, 0}, 8, {0, 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.MarkerLeft);
        TParagraphIndents after;
        switch (c.Dropped) {
        case Marker::First:
            after = FirstIndDropped(c.Before, c.MarkerLeft, 4, 38);
            break;
        case Marker::Left:
            after = LeftIndDropped(c.Before, c.MarkerLeft, 4);
            break;
        case Marker::Right:
            after = RightIndDropped(c.Before, c.MarkerLeft, 4, 600);
            break;
        }
        EXPECT_EQ(after, c.After);
    }
}
