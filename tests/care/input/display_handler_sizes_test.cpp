/*
 * Checks the pixel sizes that handlers work out from font metrics, for collapsed and expanded
 * boxes. The canvas has fixed character widths, so each expected size is plain arithmetic on
 * caption lengths and the row height of 22. The row height and the width limit sit in a shared
 * layout object, which some tests change between measurements.
 */
#include "input_tree_fixture.h"

#include "care/options/composite_option.h"
#include "care/options/option_tree_root.h"
#include "platform/base/exception.h"

namespace {

class DisplayHandlerSizes : public InputTreeTest
{};

} // namespace

TEST_F(DisplayHandlerSizes, RowHeightFollowsTheTextHeight)
{
    // The rows fit text height + 6, or + 8 with a 3D border, and at least 22: 20 gives 26, 16 with
    // border gives 24, and 10 stays at 22.
    const struct
    {
        int32_t TextHeight;
        bool Border3D;
        int32_t RowHeight;
    } cases[] = {{14, false, 22}, {20, false, 26}, {14, true, 22}, {16, true, 24}, {10, false, 22}};
    for (const auto &c : cases) {
        Tree->SetBorder3D(c.Border3D);
        // The odd character width of 9 shows that the half width is cut down to 4.
        Tree->SetCanvas(std::make_unique<FixedMetricsCanvas>(9, c.TextHeight));
        EXPECT_EQ(CareDisplayLayout().RowHeight, c.RowHeight) << c.TextHeight << " " << c.Border3D;
        EXPECT_EQ(CareDisplayLayout().HalfCharWidth, 4);
    }
}

TEST_F(DisplayHandlerSizes, CollapsedBoxesAreOneRowHigh)
{
    LoadTemplate(QStringLiteral("t"), OptionXml(QStringLiteral("Pos"), {}, SetXml(SimpleEvent(QStringLiteral("L")))) +
                                          CompositeXml(QStringLiteral("Head"), QString(), QString()));
    Tree->SetCareInputEngine(Engine.get());
    const int32_t r = 22;
    // "Pos" is 21 pixels wide and counts twice: 42 + 44 = 86. The composite below is 5 pixels
    // higher than an option item.
    EXPECT_EQ(Son(0)->GetDisplaySize().cx, 2 * 3 * 7 + 2 * r);
    EXPECT_EQ(Son(0)->GetDisplaySize().cy, r);
    EXPECT_EQ(Son(1)->GetDisplaySize().cx, 2 * 4 * 7 + 2 * r);
    EXPECT_EQ(Son(1)->GetDisplaySize().cy, r + 5);
}

TEST_F(DisplayHandlerSizes, ExpandedOptionItems)
{
    // Two sets, one named, and a hint line: the wider set decides the width.
    const QString twoSets = SetXml(SimpleEvent("L") + SimpleEvent("R"), QStringLiteral("Side")) +
                            SetXml(SimpleEvent("Up") + CustomValueEvent("Dose"));
    // Three wide care events in a box that holds two: the set wraps twice.
    const QString wide = SetXml(SimpleEvent("AAAAAAAAAA") + SimpleEvent("BBBBBBBBBB") + SimpleEvent("CCCCCCCCCC"));
    const QString entries = SetXml(SimpleEvent("A") + SimpleEvent("B"));
    LoadTemplate(QStringLiteral("t"), OptionXml(QStringLiteral("Pos"), {}, twoSets) +
                                          OptionXml(QStringLiteral("W"), {}, wide, false, QStringLiteral("W")) +
                                          OptionXml(QStringLiteral("Arr"), {}, entries, true, QStringLiteral("Arr")));
    Tree->SetCareInputEngine(Engine.get());
    const int32_t r = 22;

    Son(0)->SetCollapsed(false);
    // Width: "Up" (2 + 2r) and "Dose" (4 × 7 + 2r + 4r + 5), each + 5, after 10.
    EXPECT_EQ(Son(0)->GetDisplaySize().cx, 10 + (14 + 2 * r + 5) + (28 + 6 * r + 5 + 5));
    // Height: caption row, hint row, named set (2 rows), plain set (1 row), + 5.
    EXPECT_EQ(Son(0)->GetDisplaySize().cy, r + r + 2 * r + r + 5);

    CareDisplayLayout().MaxWidth = 200;
    Son(1)->SetCollapsed(false);
    EXPECT_EQ(Son(1)->GetDisplaySize().cx, 200 - 5 - 5) << "the room left of the father's right edge";
    // One row and two wraps under the caption row: 22 + 66 + 5 = 93.
    EXPECT_EQ(Son(1)->GetDisplaySize().cy, r + (r + 2 * r) + 5);
    // The limit is shared, so it is put back before the data array is measured.
    CareDisplayLayout().MaxWidth = 800;

    auto *dataArray = dynamic_cast<TDisplayHandler_TOptionItem_DataArray *>(Son(2));
    ASSERT_NE(dataArray, nullptr);
    dataArray->SetCollapsed(false);
    ASSERT_NE(dataArray->GetSelections(), nullptr) << "one prepared entry before anything is entered";
    EXPECT_EQ(dataArray->GetSelections()->Count(), 1);
    // release() gives up the caller's ownership as the entry goes into the list.
    dataArray->GetSelections()->Add(Category(2)->PrepareCareEventOccurrence().release());
    // Measures directly, because the entry was added without a new layout. The results are 126 +
    // 27 = 153 wide and 44 + 86 + 5 = 135 high.
    const TSize two = dataArray->CalculateSize(Tree->GetCanvas());
    EXPECT_EQ(two.cx, (3 + 15) * 7 + r + 5);
    EXPECT_EQ(two.cy, r + r + (10 * 2 + 1 * r + 2 * r) + 5);
}

TEST_F(DisplayHandlerSizes, TheFactoryKnowsOnlyItemsAndComposites)
{
    TOptionTreeRoot root;
    try {
        (void)TAbstractDisplayHandler::DisplayHandlerFactory(&root, Tree.get());
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Error code: x5ynx35248"));
    }
}
