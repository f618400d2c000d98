/*
 * Turns mouse actions on the preview's headers into a range of columns or rows and applies
 * formats, time masks and decimal separators to it. GridMouseDown, GridMouseMove and GridMouseUp
 * build the range in Selection, which the remaining methods read. The parser holds the settings:
 * ChooseFormat, TimeFormatChange and DecimalSeparatorChange write them for the selected range, and
 * ShowSelectionSettings reads them back into the boxes. Grid coordinates count from 1, with 0 for
 * the headers, while the model's indexes count from 0. Signals are blocked where a box only shows
 * a value, so that showing does not count as editing.
 */
#include "core/controls/qyv_table.h"
#include "core/format/qyv_str_to_date_time.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/import_wizard_texts.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "sources/exchange/text_import/simple_table_controller.h"
#include "sources/exchange/text_import/time_format_guess.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

// Step 3: selecting columns and rows by their headers and giving them formats, time masks and
// decimal separators.

namespace {

// Background of the time format box while its mask cannot be used.
const QColor InvalidMaskColor(192, 192, 192);

// The switch has no default, so a compiler can warn when a mask type is added; until it gets a
// case, such a type is captioned as invalid.
QString TimeFormatCaption(TFormatMaskType Type)
{
    switch (Type) {
    case fmtDate:
        return QStringLiteral("Time Format (Date)");
    case fmtTime:
        return QStringLiteral("Time Format (Time)");
    case fmtDateTime:
        return QStringLiteral("Time Format (Date-Time)");
    case fmtRelativeTime:
        return QStringLiteral("Time Format (Elapsed Time)");
    case fmtInvalid:
        break;
    }
    return QStringLiteral("Time Format (Invalid)");
}

} // namespace

// Any press ends the previous marking first. Presses with another button, on the corner or on a
// data cell leave FIsSelecting false, and the release then leaves no valid selection.
void TfrmImportWizard::GridMouseDown(Qt::MouseButton Button, int32_t Row, int32_t Col)
{
    grdPreview->clearSelection();
    FIsSelecting = false;
    if (Button != Qt::LeftButton || (Row == 0 && Col == 0))
        return;
    // Row 0 selects columns and column 0 selects rows, each only while the table controller does
    // not mask that header.
    if (Row == 0 && Col >= 1 && !FTableController->GetMaskCaption()) {
        FSelectingColumns = true;
        FSelectionStart = Col;
    } else if (Col == 0 && Row >= 1 && !FTableController->GetMaskRowHeader()) {
        FSelectingColumns = false;
        FSelectionStart = Row;
    } else {
        return;
    }
    FIsSelecting = true;
    // Start and end are equal, so a click without a move selects a single column or row.
    FSelectionEnd = FSelectionStart;
    MarkSelection(FSelectionStart, FSelectionEnd);
}

// Only the coordinate along the selected direction counts, so during a column selection the
// pointer may wander through the rows. Over the header of the other direction, coordinate 0, the
// last end is kept.
void TfrmImportWizard::GridMouseMove(int32_t Row, int32_t Col)
{
    if (!FIsSelecting)
        return;
    const int32_t current = FSelectingColumns ? Col : Row;
    if (current < 1 || current == FSelectionEnd)
        return;
    FSelectionEnd = current;
    MarkSelection(FSelectionStart, FSelectionEnd);
}

// Dragging works both ways: from column 5 to column 3 gives first = 2 and last = 4 in the model's
// numbering. The old marks are cleared first, otherwise a shrinking range would leave columns
// marked.
void TfrmImportWizard::MarkSelection(int32_t From, int32_t To)
{
    const int32_t first = std::min(From, To) - 1;
    const int32_t last = std::max(From, To) - 1;
    const int32_t rows = FTableController->rowCount();
    const int32_t columns = FTableController->columnCount();
    QItemSelectionModel *marks = grdPreview->selectionModel();
    marks->clearSelection();
    // An empty model has no cell to index; rows - 1 would be -1.
    if (rows == 0 || columns == 0)
        return;
    const QModelIndex topLeft =
        FSelectingColumns ? FTableController->index(0, first) : FTableController->index(first, 0);
    const QModelIndex bottomRight =
        FSelectingColumns ? FTableController->index(rows - 1, last) : FTableController->index(last, columns - 1);
    marks->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
    // NoUpdate moves the current cell without touching the marks just set.
    marks->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
}

// Builds Selection anew at each release, so nothing of the previous range survives, and clears
// Invalid only when a selection was in progress.
void TfrmImportWizard::GridMouseUp()
{
    Selection = TSelection();
    if (FIsSelecting) {
        const int32_t first = std::min(FSelectionStart, FSelectionEnd);
        const int32_t last = std::max(FSelectionStart, FSelectionEnd);
        Selection.Invalid = false;
        Selection.ColumnsSelected = FSelectingColumns;
        Selection.RowsSelected = !FSelectingColumns;
        // The other direction covers the whole table, from 1 to its last row or column, headers
        // excluded.
        if (FSelectingColumns) {
            Selection.C1 = first;
            Selection.C2 = last;
            Selection.R1 = 1;
            Selection.R2 = FTableController->GetMaxRow();
        } else {
            Selection.R1 = first;
            Selection.R2 = last;
            Selection.C1 = 1;
            Selection.C2 = FTableController->GetMaxCol();
        }
    }
    FIsSelecting = false;
    cboxTimeFormat->setEnabled(!Selection.Invalid);
    cboxDecimalSeparator->setEnabled(!Selection.Invalid);
    if (Selection.Invalid) {
        // Emptying the boxes is not an edit and must not reach the change handlers.
        // FIsASpecialDecimalTimeFormat keeps its old value, which has no effect because
        // UpdateFormatButtons uses it only while Time is checked, and that needs a selection.
        const QSignalBlocker timeBlocker(cboxTimeFormat);
        const QSignalBlocker separatorBlocker(cboxDecimalSeparator);
        cboxTimeFormat->setEditText(QString());
        cboxDecimalSeparator->setEditText(QString());
    } else {
        ShowSelectionSettings();
    }
    UpdateActions();
}

// Captions stand in a row in the table layout and in a column in the records layout, so Caption is
// offered for rows in the one and for columns in the other. Rows otherwise take only Skip or
// Import Row, and columns take everything except Import Row.
bool TfrmImportWizard::FormatAllowed(TCellDataFormat Format) const
{
    if (Selection.Invalid)
        return false;
    const bool table = QyvFileParser->GetFileLayout() == flTable;
    if (Selection.ColumnsSelected)
        return Format != cdfImportRow && (Format != cdfCaption || !table);
    return Format == cdfSkip || Format == cdfImportRow || (Format == cdfCaption && table);
}

// True only if the whole range has the format. For columns with Y, Y and X it is false for each
// format, and no button is checked.
bool TfrmImportWizard::SelectionHasFormat(TCellDataFormat Format)
{
    if (Selection.Invalid)
        return false;
    if (Selection.ColumnsSelected) {
        for (int32_t c = Selection.C1; c <= Selection.C2; ++c)
            if (QyvFileParser->GetCurrentFormatForColumn(c) != Format)
                return false;
        return true;
    }
    for (int32_t r = Selection.R1; r <= Selection.R2; ++r)
        if (QyvFileParser->GetCurrentFormatForRow(r) != Format)
            return false;
    return true;
}

// The buttons are set before the boxes, because the checked buttons decide which boxes are
// visible.
void TfrmImportWizard::UpdateFormatButtons()
{
    for (int f = 0; f <= HighestCellDataFormat; ++f) {
        const auto format = static_cast<TCellDataFormat>(f);
        FFormatButtons[f]->setEnabled(FormatAllowed(format));
        FFormatButtons[f]->setChecked(FormatAllowed(format) && SelectionHasFormat(format));
    }
    const bool time = FFormatButtons[cdfTime]->isChecked();
    lblTimeFormat->setVisible(time);
    cboxTimeFormat->setVisible(time);
    // A decimal time is read as a number and needs a separator too. The flag comes from
    // ShowTimeFormat, so that has to run before this after a change of mask or selection.
    const bool separator = FFormatButtons[cdfXValue]->isChecked() || FFormatButtons[cdfYValue]->isChecked() ||
                           (time && FIsASpecialDecimalTimeFormat);
    lblDecimalSeparator->setVisible(separator);
    cboxDecimalSeparator->setVisible(separator);
}

// Each step writes the header cell and the parser together, so the grid shows what the parser will
// use. A format that is not allowed for the selection changes nothing.
void TfrmImportWizard::ChooseFormat(TCellDataFormat Format)
{
    if (FormatAllowed(Format)) {
        const QString text = QyvFileParser->GetTextForFormat(Format);
        if (Selection.ColumnsSelected) {
            for (int32_t c = Selection.C1; c <= Selection.C2; ++c) {
                FTableController->SetCellValue(0, c, text);
                QyvFileParser->SetCurrentFormatForColumn(c, Format);
            }
        } else {
            for (int32_t r = Selection.R1; r <= Selection.R2; ++r) {
                FTableController->SetCellValue(r, 0, text);
                QyvFileParser->SetCurrentFormatForRow(r, Format);
            }
        }
        FTableController->Repaint();
        // The new format can bring other settings into view; choosing Time may make this call find
        // and apply an ISO mask.
        ShowSelectionSettings();
    }
    UpdateActions();
}

// Works only for columns that share one format; otherwise the boxes keep their contents. It is not
// purely a display method: a mask it finds is passed to TimeFormatChange, which stores it.
void TfrmImportWizard::ShowSelectionSettings()
{
    if (Selection.Invalid || !Selection.ColumnsSelected)
        return;
    const TCellDataFormat format = QyvFileParser->GetCurrentFormatForColumn(Selection.C1);
    for (int32_t c = Selection.C1 + 1; c <= Selection.C2; ++c)
        if (QyvFileParser->GetCurrentFormatForColumn(c) != format)
            return;

    // Comparing neighbours is enough: if no neighbouring pair differs, all separators are equal.
    const QChar separator = QyvFileParser->GetParseColumn(Selection.C1)->GetUsedDecimalSeparator();
    bool separatorsDiffer = false;
    for (int32_t c = Selection.C1; c < Selection.C2; ++c)
        separatorsDiffer = separatorsDiffer || QyvFileParser->GetParseColumn(c)->GetUsedDecimalSeparator() !=
                                                   QyvFileParser->GetParseColumn(c + 1)->GetUsedDecimalSeparator();
    {
        // DecimalSeparatorChange takes empty text as ".", so without the blocker a blank shown for
        // differing separators could overwrite them all.
        const QSignalBlocker blocker(cboxDecimalSeparator);
        cboxDecimalSeparator->setEditText(separatorsDiffer ? QString() : QString(separator));
    }

    // The column compared last: the only one, the one before the first that differs from its
    // neighbour, else the second-to-last.
    int32_t shown = Selection.C1;
    // For columns 2 to 5 with masks A, A, B, B the loop stops at 3. With four equal masks it ends
    // at 4, and for a single column it does not run.
    for (int32_t c = Selection.C1; c < Selection.C2; ++c) {
        shown = c;
        if (QyvFileParser->GetParseColumn(c)->GetFormatString() !=
            QyvFileParser->GetParseColumn(c + 1)->GetFormatString())
            break;
    }
    const TParseColumn *column = QyvFileParser->GetParseColumn(shown);
    QString mask = column->GetFormatString();
    // A time column without a format whose first time is ISO 8601 gets the format that reads it
    // whole, applied like any pick (the box shows only what is in effect).
    if (mask.isEmpty() && column->GetDataFormat() == cdfTime && !column->GetIsSpecialDecimalTimeFormat())
        mask = IsoTimeFormatOf(FirstImportedCell(shown));
    // Setting the index and the text would send several signals. TimeFormatChange is called
    // directly instead, once, with the final mask.
    const QSignalBlocker blocker(cboxTimeFormat);
    if (mask.isEmpty()) {
        // The box shows only what is in effect: a decimal time column its unit, a column
        // without a time format nothing (the box asks for one).
        if (column->GetIsSpecialDecimalTimeFormat())
            cboxTimeFormat->setCurrentIndex(column->GetDecimalTimeType());
        else
            cboxTimeFormat->setCurrentIndex(-1);
        // Only the display is updated here; the columns keep their settings.
        ShowTimeFormat(cboxTimeFormat->currentText());
    } else {
        // The list marks the mask's own item, or none when it is not listed.
        cboxTimeFormat->setCurrentIndex(cboxTimeFormat->findText(mask));
        // Needed after the index is set, because index -1 empties the edit text of a mask that is
        // not listed.
        cboxTimeFormat->setEditText(mask);
        TimeFormatChange(mask);
    }
}

// Looks for a sample value, skipping rows that are not imported and cells with nothing but white
// space. The cell is returned untrimmed; if none is found, the result is empty.
QString TfrmImportWizard::FirstImportedCell(int32_t Column) const
{
    for (int32_t row = 1; row <= FTableController->GetMaxRow(); ++row) {
        if (QyvFileParser->GetCurrentFormatForRow(row) != cdfImportRow)
            continue;
        const QString cell = FTableController->GetCellData(row, Column);
        if (!cell.trimmed().isEmpty())
            return cell;
    }
    return {};
}

// A column has either a decimal unit or a mask, never both: the third entry of DecimalTimeFormats
// is stored as type 2 with an empty mask, while any other text is stored as the mask with the type
// back at dtDays. TDecimalTimeTypes must therefore keep the order of that list.
void TfrmImportWizard::TimeFormatChange(const QString &Text)
{
    const int decimalItem = static_cast<int>(ImportWizardTexts::DecimalTimeFormats().indexOf(Text));
    const bool decimal = decimalItem >= 0;
    if (!Selection.Invalid && Selection.ColumnsSelected)
        for (int32_t c = Selection.C1; c <= Selection.C2; ++c) {
            TParseColumn *column = QyvFileParser->GetParseColumn(c);
            column->SetIsSpecialDecimalTimeFormat(decimal);
            column->SetDecimalTimeType(decimal ? static_cast<TDecimalTimeTypes>(decimalItem) : dtDays);
            column->SetFormatString(decimal ? QString() : Text);
        }
    ShowTimeFormat(Text);
}

// Changes the display and FIsASpecialDecimalTimeFormat but no column, so it can also be used to
// show a value already in effect.
void TfrmImportWizard::ShowTimeFormat(const QString &Text)
{
    FIsASpecialDecimalTimeFormat = ImportWizardTexts::DecimalTimeFormats().contains(Text);
    // Taken from the application's palette, because the box's own palette may still hold the grey
    // of an earlier invalid mask.
    QColor color = QApplication::palette(cboxTimeFormat).color(QPalette::Base);
    if (Text.isEmpty()) {
        lblTimeFormat->setText(QStringLiteral("Time Format"));
        lblInternalTimeFormat->clear();
    } else if (FIsASpecialDecimalTimeFormat) {
        lblTimeFormat->setText(QStringLiteral("Time Format (Elapsed Time)"));
    } else {
        // The converter judges the mask with the parser's format settings, so the caption matches
        // the settings used there.
        TQyvStrToDateTime converter(QyvFileParser->GetFormatSettings());
        converter.SetFormatString(Text);
        if (converter.GetFormatMaskType() == fmtInvalid)
            color = InvalidMaskColor;
        lblTimeFormat->setText(TimeFormatCaption(converter.GetFormatMaskType()));
        lblInternalTimeFormat->setText(converter.GetInternalFormatString());
    }
    QPalette palette = cboxTimeFormat->palette();
    palette.setColor(QPalette::Base, color);
    cboxTimeFormat->setPalette(palette);
}

void TfrmImportWizard::DecimalSeparatorChange(const QString &Text)
{
    if (Selection.Invalid || !Selection.ColumnsSelected)
        return;
    // Only the first character counts, and an emptied box stands for ".".
    const QChar separator = Text.isEmpty() ? QLatin1Char('.') : Text.at(0);
    for (int32_t c = Selection.C1; c <= Selection.C2; ++c)
        QyvFileParser->GetParseColumn(c)->SetUsedDecimalSeparator(separator);
}
