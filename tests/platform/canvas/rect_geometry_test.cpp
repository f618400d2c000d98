/*
 * Checks the union of two rectangles in both argument orders, so the result cannot depend on which
 * comes first.
 */
#include "platform/canvas/rect_geometry.h"

#include <gtest/gtest.h>
#include <vector>

TEST(RectGeometry, UnionHoldsBothAndAnEmptyRectangleAddsNothing)
{
    struct Case
    {
        TRect A, B, Union;
    };
    // Zero width makes a rectangle empty wherever it lies: {100, 100, 100, 120} does not stretch
    // the other one.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}},
        {{30, 40, 50, 60}, {0, 0, 10, 10}, {0, 0, 50, 60}},
        {{}, {5, 5, 20, 15}, {5, 5, 20, 15}},
        {{5, 5, 20, 15}, {100, 100, 100, 120}, {5, 5, 20, 15}},
        {{}, {3, 3, 3, 3}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UnionRect(c.A, c.B), c.Union);
        EXPECT_EQ(UnionRect(c.B, c.A), c.Union);
    }
}
