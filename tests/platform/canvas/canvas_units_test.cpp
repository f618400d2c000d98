/*
 * Checks the conversion of lengths in tenths of a millimetre to device pixels.
 */
#include "platform/canvas/canvas_units.h"

#include <gtest/gtest.h>

TEST(CanvasUnits, TenthsOfAMillimetreBecomeWholePixelsOfTheDevice)
{
    struct Case
    {
        int32_t Tenths;
        int32_t Ppi;
        int32_t Pixels;
    };
    // The quotient is cut, not rounded: 10 at 300 gives 1181 × 10 div 1000 = 11.
    const Case cases[] = {
        {3, 96, 1},                 // 377 × 3 div 1000
        {10, 96, 3},                // 1 mm on the screen
        {3, 600, 7},                // 2362 × 3 div 1000
        {10, 300, 11}, {0, 600, 1}, // never thinner than one pixel
        {-5, 96, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeciMMToPixels(c.Tenths, c.Ppi), c.Pixels) << c.Tenths << " at " << c.Ppi;
}
