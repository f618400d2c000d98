/*
 * Checks which cell formats step 3 offers for a selection, and how the format buttons, the decimal
 * separator and the time mask travel between the wizard's controls and the parser's columns and
 * rows. A test loads data with StartAtStep3, selects through simulated header clicks or drags,
 * changes a control, and then compares buttons, boxes and preview headers with the parser. The
 * selection has to come first: without one the format buttons are disabled, and the boxes act on
 * the selected columns. Column and row numbers are 1-based, with 0 in Cell meaning the header.
 */
#include "import_wizard_fixture.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <set>
#include <tuple>

namespace {

// Three lines of five fields, so a whole column covers rows 1 to 3 and a whole row covers columns
// 1 to 5.
const QByteArray Wide = "T;A;B;C;D\r\n"
                        "1;2;3;4;5\r\n"
                        "2;3;4;5;6\r\n";

// Asks for the button of each format value from 0 through HighestCellDataFormat, so the enum has
// to stay contiguous and have a button for each value in that range. The set makes a comparison
// independent of order and reveals extra formats as well as missing ones.
std::set<TCellDataFormat> Enabled(const TfrmImportWizard &wizard)
{
    std::set<TCellDataFormat> enabled;
    for (int f = 0; f <= HighestCellDataFormat; ++f)
        if (wizard.GetFormatButton(static_cast<TCellDataFormat>(f))->isEnabled())
            enabled.insert(static_cast<TCellDataFormat>(f));
    return enabled;
}

} // namespace

TEST_F(ImportWizardTest, TheFormatsAllowedFollowTheSelectionAndTheLayout)
{
    struct Case
    {
        TFileLayout Layout;
        bool Columns;
        std::set<TCellDataFormat> Allowed;
    };
    // Skip is allowed in all four cases, the value formats only for columns, and cdfImportRow only
    // for rows. Caption changes sides with the layout: in a table the captions stand in a row, in
    // records they stand in a column.
    const Case cases[] = {
        {flTable, true, {cdfXValue, cdfTime, cdfYValue, cdfSkip, cdfTextValue}},
        {flRecords, true, {cdfXValue, cdfTime, cdfYValue, cdfSkip, cdfTextValue, cdfCaption}},
        {flTable, false, {cdfCaption, cdfSkip, cdfImportRow}},
        {flRecords, false, {cdfSkip, cdfImportRow}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << int(c.Layout) << (c.Columns ? " columns" : " rows"));
        // Started anew for each case, because the check for no enabled button below needs a wizard
        // without a selection.
        StartAtStep3(Wide);
        // The layout is set on the parser directly, bypassing the step 2 controls, and the preview
        // is then refreshed before the buttons are read.
        wizard->Parser().SetFileLayout(c.Layout);
        Refresh();
        EXPECT_TRUE(Enabled(*wizard).empty()) << "nothing without a selection";
        if (c.Columns)
            ClickColumnHeader(2);
        else
            DragRowHeaders(2, 3);
        EXPECT_EQ(Enabled(*wizard), c.Allowed);
    }
}

// Drags against the reading direction on purpose: 4 to 2 must give C1 = 2 and C2 = 4, so code
// using a selection can rely on the smaller number coming first.
TEST_F(ImportWizardTest, HeaderDragsSelectWholeColumnsOrRowsInEitherDirection)
{
    StartAtStep3(Wide);
    DragColumnHeaders(4, 2);
    const TSelection &columns = wizard->GetSelection();
    EXPECT_FALSE(columns.Invalid);
    EXPECT_TRUE(columns.ColumnsSelected);
    EXPECT_EQ(std::tie(columns.C1, columns.C2, columns.R1, columns.R2), std::make_tuple(2, 4, 1, 3));
    QItemSelectionModel *marks = wizard->GetgrdPreview()->selectionModel();
    // Three columns times three rows gives nine marked cells.
    EXPECT_EQ(marks->selectedIndexes().size(), 9);
    // The Qt model index counts from 0, so index 1 is the wizard's column 2, where the drag ended.
    EXPECT_EQ(marks->currentIndex().column(), 1) << "the active cell at the smaller end";

    DragRowHeaders(3, 2);
    const TSelection &rows = wizard->GetSelection();
    EXPECT_TRUE(rows.RowsSelected);
    EXPECT_EQ(std::tie(rows.R1, rows.R2, rows.C1, rows.C2), std::make_tuple(2, 3, 1, 5));
    EXPECT_TRUE(wizard->GetcboxTimeFormat()->isEnabled());

    // A click into the cells ends the selection and empties and disables the boxes.
    wizard->GetcboxDecimalSeparator()->setEditText(",");
    // Qt item views take the mouse events for their cells on the viewport, so the click is sent
    // there and not to the grid itself.
    QWidget *cells = wizard->GetgrdPreview()->viewport();
    SendMouse(cells, QEvent::MouseButtonPress, QPoint(40, 10));
    SendMouse(cells, QEvent::MouseButtonRelease, QPoint(40, 10));
    EXPECT_TRUE(wizard->GetSelection().Invalid);
    EXPECT_TRUE(marks->selectedIndexes().isEmpty());
    EXPECT_FALSE(wizard->GetcboxDecimalSeparator()->isEnabled());
    // The comma entered before the click makes this meaningful: the box had a text to lose.
    EXPECT_EQ(wizard->GetcboxDecimalSeparator()->currentText(), "");
    EXPECT_FALSE(wizard->GetcboxTimeFormat()->isEnabled());
}

// Applies formats to a range and reads them back at its far end, which fails if only the first
// column or row of the selection is written.
TEST_F(ImportWizardTest, ChoosingAFormatWritesTheHeadersAndTheParsersFormats)
{
    StartAtStep3(Wide);
    DragColumnHeaders(2, 3);
    ChooseFormat(cdfTextValue);
    EXPECT_EQ(Cell(0, 2), "Event text");
    EXPECT_EQ(Cell(0, 3), "Event text");
    EXPECT_EQ(wizard->Parser().GetCurrentFormatForColumn(3), cdfTextValue);
    EXPECT_TRUE(wizard->GetFormatButton(cdfTextValue)->isChecked());
    EXPECT_FALSE(wizard->GetFormatButton(cdfYValue)->isChecked());
    // Text needs no decimal separator, so the box goes. isVisibleTo asks about visibility relative
    // to the wizard and does not depend on the wizard itself being on screen.
    EXPECT_FALSE(wizard->GetcboxDecimalSeparator()->isVisibleTo(wizard.get()));

    DragRowHeaders(2, 3);
    ChooseFormat(cdfSkip);
    EXPECT_EQ(Cell(2, 0), "Skip");
    EXPECT_EQ(wizard->Parser().GetCurrentFormatForRow(3), cdfSkip);
    ChooseFormat(cdfImportRow);
    EXPECT_EQ(Cell(3, 0), "");
    // Importing is the default for a row, so choosing it leaves no parse row behind: the lookup
    // gives null and the header text is empty, where Skip had put both.
    EXPECT_EQ(wizard->Parser().GetParseRow(3), nullptr) << "the default again";
}

// Columns 2 to 4 are made to differ in format and separator, then selected together. No single
// format fits them, so no button may be checked.
TEST_F(ImportWizardTest, AMixedSelectionChecksNoFormatAndKeepsTheBoxes)
{
    StartAtStep3(Wide);
    ClickColumnHeader(3);
    ChooseFormat(cdfXValue);
    ClickColumnHeader(2);
    wizard->GetcboxDecimalSeparator()->setEditText(",");
    const QString time = wizard->GetcboxTimeFormat()->currentText();

    // Column 3 is now an X value between two columns that were not given that format, and only
    // column 2 has the comma.
    DragColumnHeaders(2, 4);
    for (int f = 0; f <= HighestCellDataFormat; ++f)
        EXPECT_FALSE(wizard->GetFormatButton(static_cast<TCellDataFormat>(f))->isChecked()) << f;
    EXPECT_EQ(wizard->GetcboxDecimalSeparator()->currentText(), ",");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), time);
    // Column 4 still has the default separator: extending the selection leaves the comma standing
    // in the box but does not write it to the newly selected columns.
    EXPECT_EQ(wizard->Parser().GetParseColumn(4)->GetUsedDecimalSeparator(),
              wizard->Parser().GetFormatSettings().DecimalSeparator);
}

// Follows the other direction, from the parser's columns back into the boxes, by leaving a column
// and selecting it again.
TEST_F(ImportWizardTest, TheSelectionShowsItsSeparatorAndItsTimeMask)
{
    StartAtStep3(Wide);
    DragColumnHeaders(2, 4);
    wizard->GetcboxDecimalSeparator()->setEditText(",");
    ClickColumnHeader(3);
    wizard->GetcboxDecimalSeparator()->setEditText(".");
    DragColumnHeaders(2, 4);
    EXPECT_EQ(wizard->GetcboxDecimalSeparator()->currentText(), "") << "neighbours differ";
    ClickColumnHeader(2);
    // The empty text shown for the mixed selection was display only. Had it been written to the
    // columns, column 2 would now have a point, because an empty text entered in the box means
    // one.
    EXPECT_EQ(wizard->GetcboxDecimalSeparator()->currentText(), ",");
    // An empty text means a point.
    wizard->GetcboxDecimalSeparator()->setEditText("");
    EXPECT_EQ(wizard->Parser().GetParseColumn(2)->GetUsedDecimalSeparator(), '.');

    ClickColumnHeader(1);
    // No mask yet: the box shows none rather than one that is not in effect.
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), "");
    EXPECT_EQ(wizard->GetlblTimeFormat()->text(), "Time Format");
    EXPECT_FALSE(wizard->Parser().GetParseColumn(1)->GetIsSpecialDecimalTimeFormat());
    wizard->GetcboxTimeFormat()->setEditText("HH:mm");
    // Selecting another column and coming back makes the box load its text from column 1 again,
    // rather than merely keep what was entered.
    ClickColumnHeader(2);
    ClickColumnHeader(1);
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), "HH:mm");
    // A decimal column shows its own unit again.
    wizard->GetcboxTimeFormat()->setCurrentIndex(2);
    ClickColumnHeader(2);
    ClickColumnHeader(1);
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), "Minutes (decimal)");
    EXPECT_EQ(wizard->Parser().GetParseColumn(1)->GetDecimalTimeType(), dtMinutes);
}

TEST_F(ImportWizardTest, TheTimeFormatBoxSetsTheColumnsAndShowsTheKindOfMask)
{
    StartAtStep3(Wide);
    ClickColumnHeader(1);
    // The normal background is taken from the running style while no invalid mask is set, so the
    // comparisons below hold with other styles too.
    const QColor window = wizard->GetcboxTimeFormat()->palette().color(QPalette::Base);
    // If the style's own background were this grey, the marking of an invalid mask could not be
    // told from the normal state.
    ASSERT_NE(window, QColor(192, 192, 192));
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(0), "Days (decimal)");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(1), "Hours (decimal)");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(2), "Minutes (decimal)");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(3), "yyyy-MM-dd HH:mm:ss");

    struct Case
    {
        const char *Text;
        const char *Caption;
        bool Decimal;
        TDecimalTimeTypes Unit;
        // Empty for the decimal kinds, which the column keeps as a flag and a unit instead of a
        // mask.
        const char *Mask;
    };
    // The order matters, as the cases run on one column without a restart. "yyyy-MM-dd" after
    // "Minutes (decimal)" shows the unit going back to dtDays, and "Days (decimal)" after "hhh:mm"
    // shows the mask being cleared.
    const Case cases[] = {
        {"Hours (decimal)", "Time Format (Elapsed Time)", true, dtHours, ""},
        {"Minutes (decimal)", "Time Format (Elapsed Time)", true, dtMinutes, ""},
        {"yyyy-MM-dd", "Time Format (Date)", false, dtDays, "yyyy-MM-dd"},
        {"HH:mm", "Time Format (Time)", false, dtDays, "HH:mm"},
        {"yyyy-MM-dd HH:mm", "Time Format (Date-Time)", false, dtDays, "yyyy-MM-dd HH:mm"},
        {"hhh:mm", "Time Format (Elapsed Time)", false, dtDays, "hhh:mm"},
        {"Days (decimal)", "Time Format (Elapsed Time)", true, dtDays, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        wizard->GetcboxTimeFormat()->setEditText(c.Text);
        const TParseColumn *column = wizard->Parser().GetParseColumn(1);
        EXPECT_EQ(wizard->GetlblTimeFormat()->text(), c.Caption);
        EXPECT_EQ(column->GetIsSpecialDecimalTimeFormat(), c.Decimal);
        EXPECT_EQ(column->GetDecimalTimeType(), c.Unit);
        EXPECT_EQ(column->GetFormatString(), c.Mask);
        EXPECT_EQ(wizard->GetIsASpecialDecimalTimeFormat(), c.Decimal);
        EXPECT_EQ(wizard->GetcboxTimeFormat()->palette().color(QPalette::Base), window);
        // A decimal time is a plain number and so needs a decimal separator; a time read by a mask
        // does not.
        EXPECT_EQ(wizard->GetcboxDecimalSeparator()->isVisibleTo(wizard.get()), c.Decimal);
    }

    // An invalid mask is still passed to the column as typed; only the caption and the grey
    // background tell the user.
    wizard->GetcboxTimeFormat()->setEditText("qq");
    EXPECT_EQ(wizard->GetlblTimeFormat()->text(), "Time Format (Invalid)");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(wizard->Parser().GetParseColumn(1)->GetFormatString(), "qq");
    // Such a column gives no X value, so only the ordinal remains: still a valid import.
    EXPECT_TRUE(wizard->GetbtnFinish()->isEnabled());
    // A valid mask must take the grey away again. The internal format label is filled but stays
    // hidden.
    wizard->GetcboxTimeFormat()->setEditText("yyyy-MM-dd");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->palette().color(QPalette::Base), window);
    EXPECT_FALSE(wizard->GetlblInternalTimeFormat()->text().isEmpty());
    EXPECT_FALSE(wizard->GetlblInternalTimeFormat()->isVisibleTo(wizard.get()));
}
