/*
 * Checks that a spin edit keeps its value within its limits, whether the value, a limit or a step
 * would take it outside.
 */
#include "core/controls/qyv_spin_edit.h"

#include <gtest/gtest.h>
#include <limits>

TEST(QyvSpinEdit, ClampsToMinValueAndMaxValue)
{
    TQyvSpinEdit edit;
    EXPECT_EQ(edit.GetMinValue(), std::numeric_limits<int32_t>::min()) << "no limits until set";
    EXPECT_EQ(edit.GetMaxValue(), std::numeric_limits<int32_t>::max());
    edit.SetMinValue(-5);
    edit.SetMaxValue(10);
    const std::pair<int32_t, int32_t> cases[] = {{3, 3}, {-5, -5}, {10, 10}, {11, 10}, {-6, -5}, {1000000, 10}};
    for (const auto &[set, shown] : cases) {
        edit.SetValue(set);
        EXPECT_EQ(edit.GetValue(), shown) << set;
    }
    edit.SetValue(8);
    edit.SetMaxValue(4);
    EXPECT_EQ(edit.GetValue(), 4) << "a new limit moves the value in";
    // The new minimum 6 lies above the maximum 4, so it lifts the maximum to 6 and the value with
    // it, leaving a range of one number.
    edit.SetMinValue(6);
    EXPECT_EQ(edit.GetValue(), 6);
    EXPECT_EQ(edit.GetMaxValue(), 6);
    edit.stepBy(3);
    EXPECT_EQ(edit.GetValue(), 6) << "the buttons stop at the limits";
}
