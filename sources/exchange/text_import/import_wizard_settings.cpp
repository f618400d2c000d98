/*
 * Carries the choices of steps 1 and 2 from the controls to the parser and asks for a new preview
 * after each change. The parser is the single holder of these settings: handlers write to it, read
 * back row numbers it may have corrected, and derive the visibility of controls from it.
 * ShowCarriedSettings goes the other way and lists parser settings that differ from the defaults.
 */
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/qyv_file_parser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

// Steps 1 and 2: how the fields are split, the layout and the rows. Every change asks for a
// refresh of the preview.

void TfrmImportWizard::ShowCarriedSettings()
{
    // Collects only what departs from the defaults; if nothing does, the label is hidden.
    QStringList carried;
    if (QyvFileParser->GetFileLayout() == flRecords)
        carried << QStringLiteral("Data in Records");
    if (!QyvFileParser->GetSkipLastImportedRowRestriction())
        carried << QStringLiteral("Stop import at row %1").arg(QyvFileParser->GetLastImportedRow());
    const QChar systemSeparator = QyvFileParser->GetFormatSettings().DecimalSeparator;
    for (const auto &column : QyvFileParser->Columns()) {
        const TCellDataFormat format = column->GetDataFormat();
        QString text;
        // A mask is worth reporting even on a column with its default format, so either condition
        // names the format.
        if (format != DefaultColumnFormat(QyvFileParser->GetFileLayout(), column->GetNumber()) ||
            !column->GetFormatString().isEmpty())
            text = QyvFileParser->GetTextForFormat(format);
        if (format == cdfTime && !column->GetFormatString().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(column->GetFormatString());
        const bool number = format == cdfXValue || format == cdfYValue;
        // The comma is added only after a format text. A number column with its default format and
        // an unusual separator yields just "column 3: decimal separator ','".
        if (number && column->GetUsedDecimalSeparator() != systemSeparator)
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                    QStringLiteral("decimal separator '%1'").arg(column->GetUsedDecimalSeparator());
        // The text is inserted last, so a percent sign in a mask is not taken for a place marker.
        if (!text.isEmpty())
            carried << QStringLiteral("column %1: %2").arg(column->GetNumber()).arg(text);
    }
    lblCarriedSettings->setText(ImportWizardTexts::CarriedSettingsText(carried));
    lblCarriedSettings->setVisible(!carried.isEmpty());
}

// Flips the delimiter in the parser's own set instead of setting it, so it must run exactly once
// for each change of a check box; a second call would undo the first.
void TfrmImportWizard::ToggleDelimiter(uint8_t Code)
{
    TDelimiterSet &set = QyvFileParser->Delimiters();
    set.flip(Code);
    RequestRefresh();
    UpdateActions();
}

// Gives the low eight bits of the character, 124 for "|", or 0 when the box is empty.
uint8_t TfrmImportWizard::OtherCode() const
{
    const QString text = edtOther->text();
    return text.isEmpty() ? 0 : static_cast<uint8_t>(text.at(0).unicode() & 0xFF);
}

void TfrmImportWizard::UpdateDelimiterMode()
{
    const bool delimited = QyvFileParser->GetUseDelimiters();
    lblTextQualifier->setVisible(delimited);
    cboxTextQualifier->setVisible(delimited);
    grpDelimiters->setVisible(delimited);
    cbConsecutive->setVisible(delimited);
    UpdateFixedWidthVisibility();
}

// Depends on both the step and the delimiter mode, so it has to be called after a change of
// either.
void TfrmImportWizard::UpdateFixedWidthVisibility()
{
    FixedWidthDelimiterController->setVisible(FCurrentStep == sStep1 && !QyvFileParser->GetUseDelimiters());
}

void TfrmImportWizard::FixedColumnsChanged()
{
    // The same widths in the same order; the parser's surplus goes from the end.
    QyvFileParser->FixedColumns() = FixedWidthDelimiterController->GetFixedColumns();
    RequestRefresh();
}

// Empty text and "(none)" both switch the qualifier off, and the parser's character is then left
// as it was. Text.at(0) needs a non-empty text, which use guarantees.
void TfrmImportWizard::TextQualifierChange(const QString &Text)
{
    const bool use = !Text.isEmpty() && Text != QStringLiteral("(none)");
    QyvFileParser->SetUseTextQualifier(use);
    if (use)
        QyvFileParser->SetTextQualifier(Text.at(0));
    RequestRefresh();
}

namespace {

// Shows the parser's value when it corrected the typed one.
void ShowCorrected(QSpinBox *Field, int32_t Typed, int32_t Kept)
{
    if (Kept == Typed)
        return;
    // Showing the correction must not start the change handler again.
    const QSignalBlocker blocker(Field);
    Field->setValue(Kept);
}

} // namespace

// Text that is not a number, such as an empty box during typing, is ignored and the parser keeps
// its last row. Otherwise the row is read back after setting, since the parser may have adjusted
// it.
void TfrmImportWizard::StartRowChange(const QString &Text)
{
    bool isNumber = false;
    const int32_t typed = Text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    QyvFileParser->SetFirstImportedRow(typed);
    ShowCorrected(edtStartRow, typed, QyvFileParser->GetFirstImportedRow());
    RequestRefresh();
}

// Stores the row whatever the state of cbStopRow; whether it limits the import is set in
// StopRowToggle.
void TfrmImportWizard::StopRowChange(const QString &Text)
{
    bool isNumber = false;
    const int32_t typed = Text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    QyvFileParser->SetLastImportedRow(typed);
    ShowCorrected(edtStopRow, typed, QyvFileParser->GetLastImportedRow());
    RequestRefresh();
}

void TfrmImportWizard::StopRowToggle()
{
    // The parser's flag has the opposite sense: a checked box means the restriction is not
    // skipped.
    QyvFileParser->SetSkipLastImportedRowRestriction(!cbStopRow->isChecked());
    bool isNumber = false;
    const int32_t typed = edtStopRow->text().trimmed().toInt(&isNumber);
    if (isNumber) {
        QyvFileParser->SetLastImportedRow(typed);
        ShowCorrected(edtStopRow, typed, QyvFileParser->GetLastImportedRow());
    } else {
        const QSignalBlocker blocker(edtStopRow);
        // Without a number in the box, the parser's row is shown instead of being overwritten.
        edtStopRow->setValue(QyvFileParser->GetLastImportedRow());
    }
    RequestRefresh();
}
