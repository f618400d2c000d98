/*
 * Creates the import wizard's widgets and keeps those needed later in members of TfrmImportWizard.
 * BuildForm puts the tab control, the preview and the buttons at fixed pixel positions and calls
 * BuildStep1 to BuildStep4, whose pages arrange their contents with layouts. The pages are created
 * without a parent and pass to the tab control when added. FillFormatBoxes completes the combo
 * boxes, so it has to run after BuildForm. These functions connect no signals; they only prepare
 * the widgets that the class's handlers read and change.
 */
#include "core/controls/qyv_table.h"
#include "core/controls/top_ten_list.h"
#include "core/controls/warning_label.h"
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/import_wizard_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

// The wizard's controls, placed as on the designed 730 × 485 client area.

namespace {

// Pixel sizes from which BuildForm derives its positions. The preview takes what is left between
// the pages and the button row: the buttons start at 485 - 8 - 25 = 452 and the preview at 8 + 235
// + 4 = 247.
constexpr int ClientWidth = 730;
constexpr int ClientHeight = 485;
constexpr int Margin = 8;
constexpr int PagesHeight = 235;
constexpr int ButtonWidth = 85;
constexpr int ButtonHeight = 25;

// The font is copied, changed and set again, because a widget hands out its font read-only.
QLabel *BoldLabel(const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Top alignment matters because the layouts can give the label a cell much taller than its text;
// centred text would drift away from the control it explains.
QLabel *HelpLabel(const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Without exclusivity a click on the checked button unchecks it, so the marks have to be set again
// from the actual formats, as UpdateFormatButtons does.
QRadioButton *ManualRadio(const QString &Caption, QWidget *Parent)
{
    auto *button = new QRadioButton(Caption, Parent);
    // The wizard sets the check marks itself: none is checked for a mixed selection.
    button->setAutoExclusive(false);
    return button;
}

// One character, or the box's "(none)" entry.
class TQualifierValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Intermediate is never returned, so "(n" is refused and "(none)" can only arrive whole, for
    // instance as a pick from the list. Empty text is accepted and, in TextQualifierChange, also
    // means no qualifier.
    State validate(QString &Input, int &) const override
    {
        return Input.size() <= 1 || Input == QStringLiteral("(none)") ? Acceptable : Invalid;
    }
};

} // namespace

// The grid has to exist before the fixed width controller, which takes its bounds from the grid's
// geometry. The outer controls have no layout, so their positions go together with the fixed-size
// frame.
void TfrmImportWizard::BuildForm()
{
    setWindowTitle(QStringLiteral("Import Wizard"));
    setProperty("HelpContext", HelpContext);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(ClientWidth, ClientHeight);
    const int innerWidth = ClientWidth - 2 * Margin;

    PageControl = new QTabWidget(this);
    PageControl->setGeometry(Margin, Margin, innerWidth, PagesHeight);
    PageControl->addTab(BuildStep1(), QStringLiteral("Step 1"));
    PageControl->addTab(BuildStep2(), QStringLiteral("Step 2"));
    PageControl->addTab(BuildStep3(), QStringLiteral("Step 3"));
    PageControl->addTab(BuildStep4(), QStringLiteral("Step 4"));
    // Index 3 is the page of step 4. It stays a page of the tab control, only its tab is hidden at
    // the start.
    PageControl->setTabVisible(3, false);

    const int previewTop = Margin + PagesHeight + 4;
    const int buttonTop = ClientHeight - Margin - ButtonHeight;
    grpPreview = new QGroupBox(QStringLiteral("Preview"), this);
    // The height is 452 - 10 - 247 = 195. The grid inside gets 195 - 28 = 167: 20 above it for the
    // group's title and 8 below.
    grpPreview->setGeometry(Margin, previewTop, innerWidth, buttonTop - 10 - previewTop);
    grdPreview = new TQyvTable(grpPreview);
    grdPreview->setGeometry(8, 20, grpPreview->width() - 16, grpPreview->height() - 28);
    // The view must not select by itself. MarkSelection marks whole columns or rows through the
    // selection model, which this mode does not restrict.
    grdPreview->setSelectionMode(QAbstractItemView::NoSelection);
    grdPreview->setCornerButtonEnabled(false);
    // The header views do not react to clicks either; selecting by header is done by
    // GridMouseDown, which sees the headers as row 0 and column 0.
    grdPreview->horizontalHeader()->setSectionsClickable(false);
    grdPreview->verticalHeader()->setSectionsClickable(false);
    grdPreview->horizontalHeader()->setHighlightSections(false);
    grdPreview->verticalHeader()->setHighlightSections(false);
    // A sibling of the grid created after it, so it is stacked above the grid and can cover it.
    FixedWidthDelimiterController = new TFixedWidthDelimiterController(grpPreview);
    const QRect grid = grdPreview->geometry();
    // One pixel more than the grid on each side: a grid at 8, 20 sized 698 × 167 gives bounds at
    // 7, 19 sized 700 × 169.
    FixedWidthDelimiterController->SetBounds(grid.x() - 1, grid.y() - 1, grid.width() + 2, grid.height() + 2);
    FixedWidthDelimiterController->SetUpdateImmediatelyAfterLineChanged(false);
    // Hidden until UpdateFixedWidthVisibility finds step 1 with fixed width fields.
    FixedWidthDelimiterController->hide();

    ProgressBar = new QProgressBar(this);
    // Fits the 10 pixel gap between the preview and the buttons: 3 free, 4 for the bar, 3 free.
    ProgressBar->setGeometry(Margin, buttonTop - 7, innerWidth, 4);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(Margin, buttonTop, ButtonWidth, ButtonHeight);
    // Push buttons in a dialog are auto-default, so Enter in an edit box could press one of them.
    // That is switched off for all four buttons.
    btnCancel->setAutoDefault(false);
    const int right = ClientWidth - Margin;
    btnFinish = new QPushButton(QStringLiteral("Finish"), this);
    btnFinish->setGeometry(right - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    btnNext = new QPushButton(QStringLiteral("Next >>"), this);
    // Counted from the right edge with 6 pixels between buttons: Finish at 637, Next at 546,
    // Previous at 455.
    btnNext->setGeometry(right - 2 * ButtonWidth - 6, buttonTop, ButtonWidth, ButtonHeight);
    btnPrevious = new QPushButton(QStringLiteral("<< Previous"), this);
    btnPrevious->setGeometry(right - 3 * ButtonWidth - 12, buttonTop, ButtonWidth, ButtonHeight);
    for (QPushButton *button : {btnFinish, btnNext, btnPrevious})
        button->setAutoDefault(false);
}

// Columns 0 to 2 of the grid hold the settings, column 3 the help text, which takes the spare
// width.
QWidget *TfrmImportWizard::BuildStep1()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(BoldLabel(QStringLiteral("Delimiters"), page), 0, 0);
    // Both radio buttons are children of the page, which makes them exclude each other without a
    // button group.
    rbDelimited = new QRadioButton(QStringLiteral("Delimited"), page);
    rbFixedWidth = new QRadioButton(QStringLiteral("Fixed Width"), page);
    layout->addWidget(rbDelimited, 1, 0);
    layout->addWidget(rbFixedWidth, 2, 0);

    grpDelimiters = new QGroupBox(QStringLiteral("Delimiters"), page);
    auto *delimiters = new QGridLayout(grpDelimiters);
    cbTab = new QCheckBox(QStringLiteral("Tab"), grpDelimiters);
    cbSemicolon = new QCheckBox(QStringLiteral("Semicolon"), grpDelimiters);
    cbComma = new QCheckBox(QStringLiteral("Comma"), grpDelimiters);
    cbSpace = new QCheckBox(QStringLiteral("Space"), grpDelimiters);
    cbOther = new QCheckBox(QStringLiteral("Other"), grpDelimiters);
    edtOther = new QLineEdit(grpDelimiters);
    // OtherCode reads only the first character, so no more can be typed.
    edtOther->setMaxLength(1);
    edtOther->setFixedWidth(28);
    delimiters->addWidget(cbTab, 0, 0);
    delimiters->addWidget(cbSemicolon, 0, 1);
    delimiters->addWidget(cbComma, 0, 2);
    delimiters->addWidget(cbSpace, 1, 0);
    auto *other = new QHBoxLayout;
    other->addWidget(cbOther);
    other->addWidget(edtOther);
    other->addStretch();
    delimiters->addLayout(other, 1, 1, 1, 2);
    layout->addWidget(grpDelimiters, 0, 1, 3, 2);

    lblTextQualifier = new QLabel(QStringLiteral("Text Qualifiers"), page);
    cboxTextQualifier = new QComboBox(page);
    cboxTextQualifier->setEditable(true);
    // A typed qualifier is used but does not become a list entry.
    cboxTextQualifier->setInsertPolicy(QComboBox::NoInsert);
    cboxTextQualifier->addItems({QStringLiteral("\""), QStringLiteral("'")});
    cboxTextQualifier->setValidator(new TQualifierValidator(cboxTextQualifier));
    cboxTextQualifier->setMinimumWidth(90);
    auto *qualifier = new QHBoxLayout;
    qualifier->addWidget(lblTextQualifier);
    qualifier->addWidget(cboxTextQualifier);
    qualifier->addStretch();
    layout->addLayout(qualifier, 3, 1, 1, 2);
    cbConsecutive = new QCheckBox(QStringLiteral("Treat consecutive delimiters as one"), page);
    layout->addWidget(cbConsecutive, 4, 1, 1, 2);

    lblStep1Help = HelpLabel(QString(), page);
    lblStep1Help->setMinimumWidth(260);
    layout->addWidget(lblStep1Help, 0, 3, 5, 1);
    lblCarriedSettings = CreateWarningLabel(page);
    layout->addWidget(lblCarriedSettings, 6, 0, 1, 4);
    layout->setColumnStretch(3, 1);
    // Row 5 is empty and takes the spare height, which keeps the settings at the top and the
    // carried settings warning at the bottom.
    layout->setRowStretch(5, 1);
    return page;
}

QWidget *TfrmImportWizard::BuildStep2()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(BoldLabel(QStringLiteral("File Layout"), page), 0, 0, 1, 2);
    rbTable = new QRadioButton(QStringLiteral("Data in Table"), page);
    rbRecords = new QRadioButton(QStringLiteral("Data in Records"), page);
    layout->addWidget(rbTable, 1, 0);
    layout->addWidget(HelpLabel(ImportWizardTexts::Step2TableHelp(), page), 1, 1);
    layout->addWidget(rbRecords, 2, 0);
    layout->addWidget(HelpLabel(ImportWizardTexts::Step2RecordsHelp(), page), 2, 1);

    auto *rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("Start import at row"), page), 0, 0);
    edtStartRow = new QSpinBox(page);
    cbStopRow = new QCheckBox(QStringLiteral("Stop import at row"), page);
    edtStopRow = new QSpinBox(page);
    for (QSpinBox *field : {edtStartRow, edtStopRow}) {
        // Rows count from 1. The range has to be set before any value, because a spin box starts
        // with 0 to 99 and clamps values to its range.
        field->setRange(1, 32767);
        field->setMinimumWidth(80);
    }
    rows->addWidget(edtStartRow, 0, 1);
    rows->addWidget(cbStopRow, 1, 0);
    rows->addWidget(edtStopRow, 1, 1);
    rows->setColumnStretch(2, 1);
    layout->addLayout(rows, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget *TfrmImportWizard::BuildStep3()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Data Format"), page), 0, 0, 1, 2);
    // The order matters only for the placing, since FFormatButtons is indexed by the format
    // itself. Each format up to HighestCellDataFormat needs an entry, because UpdateFormatButtons
    // uses the button of every one.
    const std::pair<TCellDataFormat, const char *> buttons[] = {
        {cdfSkip, "Do not import (Skip)"}, {cdfTime, "Time"},       {cdfXValue, "X-Value"},      {cdfYValue, "Y-Value"},
        {cdfTextValue, "Text (Value)"},    {cdfCaption, "Caption"}, {cdfImportRow, "Import Row"}};
    auto *formats = new QGridLayout;
    formats->setVerticalSpacing(2);
    int index = 0;
    for (const auto &[format, caption] : buttons) {
        FFormatButtons[format] = ManualRadio(QString::fromLatin1(caption), page);
        // Fills columns of four from the top: Caption has index 5 and lands in row 1, column 1.
        formats->addWidget(FFormatButtons[format], index % 4, index / 4);
        ++index;
    }
    layout->addLayout(formats, 1, 0, 1, 2);

    lblTimeFormat = new QLabel(QStringLiteral("Time Format"), page);
    cboxTimeFormat = new QComboBox(page);
    cboxTimeFormat->setEditable(true);
    cboxTimeFormat->setInsertPolicy(QComboBox::NoInsert);
    // A typed mask stays as typed: a completer that ignores case would swap it for a listed one
    // that differs only in case.
    cboxTimeFormat->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cboxTimeFormat->lineEdit()->setPlaceholderText(QStringLiteral("Choose a time format"));
    cboxTimeFormat->setMinimumWidth(170);
    lblInternalTimeFormat = new QLabel(page);
    // Never put into the layout; it only holds the converter's internal mask, which ShowTimeFormat
    // writes to it.
    lblInternalTimeFormat->hide();
    lblDecimalSeparator = new QLabel(QStringLiteral("Decimal separator"), page);
    cboxDecimalSeparator = new QComboBox(page);
    cboxDecimalSeparator->setEditable(true);
    // Unlike the other two editable boxes, this one adds a typed entry to its list when Enter is
    // pressed.
    cboxDecimalSeparator->setInsertPolicy(QComboBox::InsertAlphabetically);
    cboxDecimalSeparator->addItems({QStringLiteral(","), QStringLiteral(".")});
    layout->addWidget(lblTimeFormat, 2, 0);
    layout->addWidget(cboxTimeFormat, 3, 0);
    layout->addWidget(lblDecimalSeparator, 2, 1);
    layout->addWidget(cboxDecimalSeparator, 3, 1);
    lblFinishProblem = CreateWarningLabel(page);
    layout->addWidget(lblFinishProblem, 4, 0, 1, 2);

    auto *help = HelpLabel(ImportWizardTexts::Step3Help(), page);
    layout->addWidget(help, 0, 2, 6, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(5, 1);
    return page;
}

QWidget *TfrmImportWizard::BuildStep4()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    lblStep4Help = HelpLabel(ImportWizardTexts::Step4Help(), page);
    layout->addWidget(lblStep4Help);
    lblStep4Notes = CreateWarningLabel(page);
    layout->addWidget(lblStep4Notes);
    lbErrorLines = new QListWidget(page);
    // With stretch 1 against the 0 of the spacer below, a visible list gets all the spare height.
    layout->addWidget(lbErrorLines, 1);
    // Takes the room while the list is hidden, so the notes stay under the help.
    layout->addStretch(0);
    return page;
}

// For a single call after BuildForm: insertItem does not look for duplicates, so a second call
// would add another "(none)".
void TfrmImportWizard::FillFormatBoxes()
{
    cboxTextQualifier->insertItem(0, QStringLiteral("(none)"));

    // The decimal formats must come first and in this order, because ShowSelectionSettings uses a
    // column's decimal time type as the item index. Removing duplicates keeps the first
    // occurrence, so a recent format equal to a decimal one does not shift them.
    QStringList timeFormats = ImportWizardTexts::DecimalTimeFormats();
    timeFormats << TopTenTimeFormats->GetCurrentList();
    timeFormats.removeDuplicates();
    cboxTimeFormat->addItems(timeFormats);

    QStringList separators;
    // The entries are copied out before the box is cleared, then put back without duplicates and
    // in character order, with "," before ".".
    for (int i = 0; i < cboxDecimalSeparator->count(); ++i)
        separators << cboxDecimalSeparator->itemText(i);
    separators.removeDuplicates();
    separators.sort();
    cboxDecimalSeparator->clear();
    cboxDecimalSeparator->addItems(separators);

    // Adding items to an empty box makes the first one current and shows its text. The boxes start
    // blank instead, as they do whenever nothing is selected.
    cboxTimeFormat->setEditText(QString());
    cboxDecimalSeparator->setEditText(QString());
}
