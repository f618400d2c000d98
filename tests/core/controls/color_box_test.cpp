/*
 * Tests the colour box from both sides: colours set by the program through SetSelected and entries
 * picked by the user, imitated by setCurrentIndex followed by an emitted activated. The first must
 * stay silent, while the second reports through OnSelect. The custom entry asks a function
 * installed with SetColorBoxChoice, which may return a colour or nothing.
 */
#include "core/controls/color_box.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The colour of the swatch in the middle of an entry's icon.
TColor SwatchColor(const TQyvColorBox &Box, int Index)
{
    // Samples the centre of the icon, away from its edges, and turns the pixel back into a TColor
    // so that it compares directly with the table values.
    const QImage image = Box.itemIcon(Index).pixmap(Box.iconSize()).toImage();
    return FromQColor(image.pixelColor(image.width() / 2, image.height() / 2));
}

class ColorBoxTest : public testing::Test
{
protected:
    // The choice function is installed globally, not per box. Without this reset, the lambda of
    // one test would survive with references to that test's dead locals.
    void TearDown() override { SetColorBoxChoice(nullptr); }

    TQyvColorBox Box;
    std::vector<TColor> Selected;
};

} // namespace

TEST_F(ColorBoxTest, EachNamedColourRoundTripsAsItsColour)
{
    // The lowest byte is red: 0x0000FF is Red and 0xFF0000 is Blue. The order of the rows is the
    // order of the entries, as the loop uses the row number as index.
    const std::vector<std::pair<TColor, QString>> expected{
        {0x000000, "Black"},       {0x000080, "Maroon"},   {0x008000, "Green"}, {0x008080, "Olive"},
        {0x800000, "Navy"},        {0x800080, "Purple"},   {0x808000, "Teal"},  {0x808080, "Gray"},
        {0xC0C0C0, "Silver"},      {0x0000FF, "Red"},      {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
        {0xFF0000, "Blue"},        {0xFF00FF, "Fuchsia"},  {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
        {0xC0DCC0, "Money Green"}, {0xF0CAA6, "Sky Blue"}, {0xF0FBFF, "Cream"}, {0xA4A0A0, "Medium Gray"},
    };
    // The extra entry is the custom one.
    ASSERT_EQ(Box.count(), static_cast<int>(expected.size()) + 1);
    EXPECT_EQ(Box.itemText(Box.CustomIndex()), QStringLiteral("Custom\u2026"));
    Box.OnSelect = [this](TColor Color) { Selected.push_back(Color); };
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto &[color, name] = expected[i];
        SCOPED_TRACE(name.toStdString());
        const int index = static_cast<int>(i);
        EXPECT_EQ(Box.itemText(index), name);
        EXPECT_EQ(SwatchColor(Box, index), color);
        // Set by the program: the named entry, no selection reported.
        Box.SetSelected(color);
        EXPECT_EQ(Box.currentIndex(), index);
        EXPECT_EQ(Box.GetSelected(), color);
        // Chosen by the user from another entry.
        Box.SetSelected(0x123456);
        Box.setCurrentIndex(index);
        // Qt sends activated for user interaction but not for setCurrentIndex, so the test has to
        // emit it.
        emit Box.activated(index);
        EXPECT_EQ(Box.GetSelected(), color);
        ASSERT_FALSE(Selected.empty());
        EXPECT_EQ(Selected.back(), color);
    }
    // One report per emitted signal; the SetSelected calls in the loop added none.
    EXPECT_EQ(Selected.size(), expected.size());
}

TEST_F(ColorBoxTest, ACustomColourTakesTheChoiceAnswerAndShowsInTheCustomEntry)
{
    std::vector<TColor> asked;
    std::optional<TColor> answer = 0x123456;
    // Captures answer by reference, so resetting it later turns the same function into a cancelled
    // dialog.
    SetColorBoxChoice([&](TColor Initial) {
        asked.push_back(Initial);
        return answer;
    });
    Box.OnSelect = [this](TColor Color) { Selected.push_back(Color); };
    Box.SetSelected(clRed);

    Box.setCurrentIndex(Box.CustomIndex());
    emit Box.activated(Box.CustomIndex());
    // The choice starts from the colour selected before, although the current entry is already the
    // custom one.
    EXPECT_EQ(asked, std::vector<TColor>{clRed});
    EXPECT_EQ(Box.GetSelected(), 0x123456u);
    EXPECT_EQ(Box.currentIndex(), Box.CustomIndex());
    EXPECT_EQ(SwatchColor(Box, Box.CustomIndex()), 0x123456u);
    EXPECT_EQ(Selected, std::vector<TColor>{0x123456});

    // Cancelled: the colour shown before stays and nothing is reported.
    answer.reset();
    Box.SetSelected(clBlue);
    Box.setCurrentIndex(Box.CustomIndex());
    emit Box.activated(Box.CustomIndex());
    EXPECT_EQ(Box.GetSelected(), clBlue);
    EXPECT_EQ(Box.currentText(), QStringLiteral("Blue"));
    EXPECT_EQ(Selected.size(), 1u);

    // A colour without a name, set by the program, shows in the custom entry too.
    Box.SetSelected(0x0A0B0C);
    EXPECT_EQ(Box.currentIndex(), Box.CustomIndex());
    EXPECT_EQ(SwatchColor(Box, Box.CustomIndex()), 0x0A0B0Cu);
}

TEST_F(ColorBoxTest, WithoutAnInstalledChoiceTheCustomEntryChangesNothing)
{
    Box.SetSelected(clGreen);
    Box.setCurrentIndex(Box.CustomIndex());
    emit Box.activated(Box.CustomIndex());
    // No function to ask has the same result as a cancelled choice: the former colour and its
    // entry come back.
    EXPECT_EQ(Box.GetSelected(), clGreen);
    EXPECT_EQ(Box.currentText(), QStringLiteral("Green"));
}
