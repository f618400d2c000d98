/*
 * Checks the fixed-width mode of the wizard: clicks on the ruler over the preview set column
 * breaks, which have to reach the parser, the preview's cells and the stored settings. The second
 * test goes the other way, from stored breaks into a new wizard, and sees those beyond the text
 * dropped. Breaks are held as column widths, not positions, and the text after the last break
 * forms one more column without an entry of its own.
 */
#include "import_wizard_fixture.h"
#include "time_format_key.h"

#include "platform/registry/registry.h"
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"

#include <QLabel>

namespace {

std::vector<uint16_t> ColumnWidths(const std::vector<TFixedColumn> &columns)
{
    std::vector<uint16_t> widths;
    for (const TFixedColumn &column : columns)
        widths.push_back(column.WidthInChars);
    return widths;
}

} // namespace

TEST_F(ImportWizardTest, TheRulerSetsFixedWidthsThatReachThePreviewAndTheSettings)
{
    Start("AAABBBBCC\r\n111222233\r\n");
    TFixedWidthDelimiterController *ruler = wizard->GetFixedWidthDelimiterController();
    EXPECT_TRUE(ruler->isHidden());
    const QRect grid = wizard->GetgrdPreview()->geometry();
    EXPECT_EQ(ruler->geometry(), grid.adjusted(-1, -1, 1, 1)) << "over the grid, a pixel larger";

    wizard->GetrbFixedWidth()->click();
    EXPECT_FALSE(ruler->isHidden());
    Refresh();
    EXPECT_EQ(ruler->GetLines(), QStringList({"AAABBBBCC", "111222233"}));
    EXPECT_EQ(ruler->GetMaxLengthOfRows(), 9);

    // Two clicks on the boundaries after characters 3 and 7, as the mouse sends them.
    const int left = ruler->GetTextField().Left;
    const int cw = ruler->GetCharExtent().cx;
    // The release alone sets a break. The second click, at character 7, is stored as width 4,
    // counted from the break at 3; the two characters left over become column 3.
    SendMouse(ruler, QEvent::MouseButtonRelease, QPoint(left + 3 * cw, ruler->GetTextField().Top + 2));
    SendMouse(ruler, QEvent::MouseButtonRelease, QPoint(left + 7 * cw, ruler->GetTextField().Top + 2));
    EXPECT_EQ(ColumnWidths(ruler->GetFixedColumns()), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(ColumnWidths(wizard->Parser().FixedColumns()), (std::vector<uint16_t>{3, 4}));
    // The parser has the widths at once, but the cells change only with the delayed refresh, which
    // the test runs itself.
    EXPECT_TRUE(wizard->GetDoDelayedRefresh());
    Refresh();
    EXPECT_EQ(wizard->TableController().GetMaxCol(), 3);
    EXPECT_EQ(Cell(1, 1), "AAA");
    EXPECT_EQ(Cell(1, 2), "BBBB");
    EXPECT_EQ(Cell(2, 3), "33");

    // Only step 1 shows the ruler.
    wizard->btnNextClick();
    EXPECT_TRUE(ruler->isHidden());
    wizard->btnPreviousClick();
    EXPECT_FALSE(ruler->isHidden());
    wizard->GetrbDelimited()->click();
    EXPECT_TRUE(ruler->isHidden());
    wizard->GetrbFixedWidth()->click();

    // An import that reads values closes with OK and stores the breaks. Column 1 is Time by
    // default, without a time format: step 4 says so first.
    wizard->btnNextClick();
    // The breaks have outlasted the switch to delimited and back, as the stored 3 and 4 show
    // below.
    wizard->btnNextClick();
    Refresh();
    wizard->btnFinishClick();
    ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
    EXPECT_TRUE(wizard->GetlblStep4Notes()->text().startsWith("Column 1 is set to Time but has no time format"));
    wizard->btnFinishClick();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_TRUE(wizard->ImportedAnyValue());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kTimeFormatKey));
    EXPECT_EQ(registry.ReadInteger("FixedColumn1"), 3);
    EXPECT_EQ(registry.ReadInteger("FixedColumn2"), 4);
    // The open last column is not stored, so two breaks leave two values.
    EXPECT_FALSE(registry.ValueExists("FixedColumn3"));
}

TEST_F(ImportWizardTest, StoredBreaksBeyondTheLongestLineGoAfterThePreview)
{
    {
        // Written before the wizard is made, because its constructor already loads the breaks, as
        // the first check on the ruler shows.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kTimeFormatKey, true));
        registry.WriteInteger("FixedColumn1", 3);
        registry.WriteInteger("FixedColumn2", 20);
    }
    wizard = std::make_unique<TfrmImportWizard>();
    TFixedWidthDelimiterController *ruler = wizard->GetFixedWidthDelimiterController();
    EXPECT_EQ(ColumnWidths(ruler->GetFixedColumns()), (std::vector<uint16_t>{3, 20}));
    wizard->FullFileName = WriteInput("AAABBBBCC\r\n");
    // Fixed width is chosen before the start, so that the first preview measures the line. It has
    // 9 characters: the break at 3 stays, the one at 3 + 20 = 23 goes.
    wizard->GetrbFixedWidth()->click();
    wizard->StartWizard();
    EXPECT_EQ(ColumnWidths(ruler->GetFixedColumns()), std::vector<uint16_t>{3});
    EXPECT_EQ(ColumnWidths(wizard->Parser().FixedColumns()), std::vector<uint16_t>{3});

    // An empty input keeps the breaks: nothing was measured.
    wizard->FullFileName = WriteInput("");
    wizard->StartWizard();
    EXPECT_EQ(ColumnWidths(ruler->GetFixedColumns()), std::vector<uint16_t>{3});
}
