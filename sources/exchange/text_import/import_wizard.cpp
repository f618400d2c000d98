/*
 * Runs the text import dialog: four tab pages over one parser, which reads the input and reports
 * cells, lines, progress and failures back through callbacks that fill the preview grid, the ruler
 * and the error list. Controls write their choice straight into the parser and set a flag; a timer
 * later rebuilds the preview, so many quick changes cost one parse. UpdateActions derives the step
 * from the visible page and sets buttons and check marks from the parser's state. Finish in step 3
 * parses the file, moves the series to ResultList, and closes or shows step 4 when there is
 * something to report.
 */
#include "sources/exchange/text_import/import_wizard.h"

#include "core/controls/form_layout.h"
#include "core/controls/qyv_table.h"
#include "core/controls/top_ten_list.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"
#include "sources/exchange/text_import/import_wizard_texts.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "sources/exchange/text_import/simple_table_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace {

// In milliseconds. A requested refresh waits for the next tick, so typing several digits within
// one period parses the input once.
constexpr int RefreshPeriod = 1000;
// A tab index counted from 0, unlike the steps: page 3 is sStep4, whose value is 4.
constexpr int Step4Page = 3;

} // namespace

// The order matters: parser defaults, then the widgets, then the stored settings, then the
// controls filled from the parser, and the handlers last.
TfrmImportWizard::TfrmImportWizard(QWidget *AOwner)
    : QDialog(AOwner), QyvFileParser(new TQyvFileParser(this)), FTableController(new TSimpleTableController(this)),
      TopTenTimeFormats(new TTopTenList(this)), RefreshTimer(new QTimer(this))
{
    // These defaults come before the registry is read below, so they cannot overwrite a loaded
    // setting.
    QyvFileParser->SetFileLayout(flTable);
    QyvFileParser->SetLastImportedRow(100);
    QyvFileParser->SetPreviewRowLimit(1000);
    QyvFileParser->SetReadClipboard(false);
    QyvFileParser->SetSkipLastImportedRowRestriction(true);
    QyvFileParser->SetTreatConsequtiveDelimitersAsOne(false);
    TopTenTimeFormats->SetMaxItems(10);
    TopTenTimeFormats->SetCurrentList(ImportWizardTexts::DefaultTimeFormats());
    RefreshTimer->setInterval(RefreshPeriod);

    // The widget pointers have no initial value, so nothing may use them before this call.
    BuildForm();
    FTableController->SetQyvTable(grdPreview);

    // Both keys must be set before the two loads that follow.
    TopTenTimeFormats->SetRegistryKey(RegPathTimeFormat);
    QyvFileParser->SetRegistryKey(RegPathTimeFormat);
    TopTenTimeFormats->LoadListFromRegistry();
    QyvFileParser->LoadSettingsFromRegistry();
    FixedWidthDelimiterController->SetFixedColumns(QyvFileParser->FixedColumns());

    FillFormatBoxes();
    PageControl->setCurrentIndex(0);
    edtStartRow->setValue(QyvFileParser->GetFirstImportedRow());
    edtStopRow->setValue(QyvFileParser->GetLastImportedRow());
    cbStopRow->setChecked(!QyvFileParser->GetSkipLastImportedRowRestriction());
    rbTable->setChecked(QyvFileParser->GetFileLayout() == flTable);
    rbRecords->setChecked(QyvFileParser->GetFileLayout() == flRecords);
    cbConsecutive->setChecked(QyvFileParser->GetTreatConsequtiveDelimitersAsOne());
    lblStep1Help->setText(ImportWizardTexts::Step1Help());
    ShowCarriedSettings();
    rbDelimited->setChecked(QyvFileParser->GetUseDelimiters());
    rbFixedWidth->setChecked(!QyvFileParser->GetUseDelimiters());
    UpdateDelimiterMode();
    cboxTimeFormat->setEnabled(false);
    cboxDecimalSeparator->setEnabled(false);

    // Handlers are connected only after the controls are filled. Otherwise setting a row field
    // above would run StartRowChange or StopRowChange as if the user had typed.
    ConnectParser();
    ConnectControls();
    // Mouse events of headers and grid arrive at their viewports, not at the widgets themselves,
    // so the filter has to sit there.
    grdPreview->horizontalHeader()->viewport()->installEventFilter(this);
    grdPreview->verticalHeader()->viewport()->installEventFilter(this);
    grdPreview->viewport()->installEventFilter(this);
    AutoSizeForm(this, true);
}

TfrmImportWizard::~TfrmImportWizard() = default;

// Only Exception is caught; anything else passes through. What the handler did before it threw is
// not undone, so handlers must leave a usable state at each step.
template <class F>
bool TfrmImportWizard::Guarded(F &&Handler)
{
    try {
        Handler();
        return true;
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message(), mtError);
        return false;
    }
}

// One run of the parser feeds two views: whole lines go to the ruler and split cells to the grid.
// In the grid's controller, row 0 and column 0 are the headers, and data cells count from 1.
void TfrmImportWizard::ConnectParser()
{
    QyvFileParser->OnClearTable = [this](TQyvFileParser *) {
        FixedWidthDelimiterController->ClearLines();
        FTableController->Clear();
    };
    QyvFileParser->OnTableLineEvent = [this](TQyvFileParser *, const QString &Line) {
        FixedWidthDelimiterController->AddLine(Line);
    };
    QyvFileParser->OnTableUpdated = [this](TQyvFileParser *) {
        FixedWidthDelimiterController->UpdateLines();
        // With no lines the longest length is 0, and every fixed column would count as ending
        // beyond it. The check keeps the user's breaks when a preview comes out empty.
        if (FixedWidthDelimiterController->GetMaxLengthOfRows() > 0)
            FixedWidthDelimiterController->RemoveExtraFixedColumns();
    };
    QyvFileParser->OnSetCellValue = [this](TQyvFileParser *, int32_t Row, int32_t Column, const QString &Value) {
        FTableController->SetCellValue(Row, Column, Value);
    };
    QyvFileParser->OnSetColumnText = [this](TQyvFileParser *, int32_t Column, const QString &Text) {
        FTableController->SetCellValue(0, Column, Text);
    };
    QyvFileParser->OnSetRowText = [this](TQyvFileParser *, int32_t Row, int32_t RowInFile, const QString &Text) {
        // Step 3 shows the parser's text for the row, the other steps the row's number in the
        // file. The choice is made while the parser runs, so a change of step needs a new preview.
        FTableController->SetCellValue(Row, 0, FCurrentStep == sStep3 ? Text : QString::number(RowInFile));
    };
    QyvFileParser->OnProgressChanged = [this](TQyvFileParser *Sender) {
        ProgressBar->setValue(Sender->GetProgress());
        ProgressBar->setVisible(Sender->GetProgress() != 100);
    };
    QyvFileParser->OnFailedLine = [this](TQyvFileParser *, const QString &Line, int32_t Row, const QString &Reason) {
        // Lines pile up here until btnFinishClick clears the list just before the real import.
        ErrorLines << ImportWizardTexts::FailedLineText(Row, Line, Reason);
    };
}

void TfrmImportWizard::ConnectControls()
{
    connect(RefreshTimer, &QTimer::timeout, this, [this] { RefreshTimerTick(); });
    FixedWidthDelimiterController->OnColumnsChanged = [this](TFixedWidthDelimiterController *) {
        FixedColumnsChanged();
    };
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });

    // The character codes of tab, semicolon, comma and space. The boxes are connected by clicked,
    // which setChecked does not emit, so UpdateActions can set the marks without toggling a
    // delimiter again.
    const std::pair<QCheckBox *, uint8_t> delimiters[] = {{cbTab, 9}, {cbSemicolon, 59}, {cbComma, 44}, {cbSpace, 32}};
    for (const auto &[box, code] : delimiters)
        connect(box, &QCheckBox::clicked, this, [this, c = code] { ToggleDelimiter(c); });
    connect(cbOther, &QCheckBox::clicked, this, [this] { ToggleDelimiter(OtherCode()); });
    connect(edtOther, &QLineEdit::textChanged, this, [this] {
        // UpdateActions follows because the box for the other delimiter is checked by this code,
        // which may have just changed.
        CustomDelimiter = static_cast<char>(OtherCode());
        UpdateActions();
    });
    for (QRadioButton *mode : {rbDelimited, rbFixedWidth})
        connect(mode, &QRadioButton::clicked, this, [this] {
            QyvFileParser->SetUseDelimiters(rbDelimited->isChecked());
            UpdateDelimiterMode();
            RequestRefresh();
        });
    connect(cbConsecutive, &QCheckBox::clicked, this, [this] {
        // The parser's flag is flipped and the box then set from it, so the two agree whatever the
        // box showed before.
        QyvFileParser->SetTreatConsequtiveDelimitersAsOne(!QyvFileParser->GetTreatConsequtiveDelimitersAsOne());
        cbConsecutive->setChecked(QyvFileParser->GetTreatConsequtiveDelimitersAsOne());
        RequestRefresh();
    });
    connect(cboxTextQualifier, &QComboBox::editTextChanged, this,
            [this](const QString &Text) { TextQualifierChange(Text); });

    for (QRadioButton *layout : {rbTable, rbRecords})
        connect(layout, &QRadioButton::clicked, this, [this] {
            QyvFileParser->SetFileLayout(rbRecords->isChecked() ? flRecords : flTable);
            RequestRefresh();
            UpdateActions();
        });
    connect(edtStartRow, &QSpinBox::textChanged, this, [this](const QString &Text) { StartRowChange(Text); });
    connect(edtStopRow, &QSpinBox::textChanged, this, [this](const QString &Text) { StopRowChange(Text); });
    connect(cbStopRow, &QCheckBox::clicked, this, [this] { StopRowToggle(); });

    // The button's index is the format's enum value, and the array holds HighestCellDataFormat + 1
    // entries, hence the inclusive bound. The index is captured by value, as the loop variable is
    // gone when a click comes.
    for (int f = 0; f <= HighestCellDataFormat; ++f)
        connect(FFormatButtons[f], &QRadioButton::clicked, this,
                [this, f] { ChooseFormat(static_cast<TCellDataFormat>(f)); });
    connect(cboxTimeFormat, &QComboBox::editTextChanged, this, [this](const QString &Text) {
        TimeFormatChange(Text);
        UpdateActions();
    });
    // A pick of the item already shown changes no text, and applies all the same.
    connect(cboxTimeFormat, &QComboBox::activated, this, [this](int Index) {
        TimeFormatChange(cboxTimeFormat->itemText(Index));
        UpdateActions();
    });
    connect(cboxDecimalSeparator, &QComboBox::editTextChanged, this,
            [this](const QString &Text) { DecimalSeparatorChange(Text); });
}

// The first preview is made at once rather than left to the timer, because the caller needs to
// know whether the input could be read before showing the dialog.
bool TfrmImportWizard::StartWizard()
{
    QyvFileParser->SetReadClipboard(UseClipBoard);
    QyvFileParser->SetFullFileName(FullFileName);
    {
        // Without the blocker, filling the box would run TextQualifierChange as though the user
        // had edited it.
        const QSignalBlocker blocker(cboxTextQualifier);
        cboxTextQualifier->setEditText(QyvFileParser->GetUseTextQualifier() ? QString(QyvFileParser->GetTextQualifier())
                                                                            : QStringLiteral("(none)"));
    }
    edtOther->clear();
    UpdateActions();
    return RefreshPreview();
}

bool TfrmImportWizard::ImportedAnyValue() const
{
    return std::any_of(ResultList.begin(), ResultList.end(),
                       [](const auto &series) { return !series->GetDataSet()->GetPoints().empty(); });
}

// A pending refresh is dropped, since StartWizard has already made the preview. The timer runs
// only from here until done stops it.
void TfrmImportWizard::showEvent(QShowEvent *Event)
{
    DoDelayedRefresh = false;
    RefreshTimer->start();
    AutoSizeForm(this, false);
    UpdateActions();
    QDialog::showEvent(Event);
}

void TfrmImportWizard::RefreshTimerTick()
{
    // Comes before the flag is tested: if it finds a new page, EnterStep requests a refresh, which
    // is then served in this same tick.
    UpdateActions();
    if (!DoDelayedRefresh)
        return;
    DoDelayedRefresh = false;
    RefreshPreview();
}

// Clears the flag first, so a direct call also uses up a pending request. The result is false only
// when reading threw an Exception, which the user has then been told of; an empty table still
// returns true.
bool TfrmImportWizard::RefreshPreview()
{
    DoDelayedRefresh = false;
    const bool read = Guarded([this] {
        // Redrawing is switched on again by the destructor, so the grid does not stay frozen when
        // UpdateTable throws.
        struct TRedrawSuspension
        {
            TQyvTable *Grid;
            explicit TRedrawSuspension(TQyvTable *g) : Grid(g) { Grid->SetAllowRedraw(false); }
            ~TRedrawSuspension() { Grid->SetAllowRedraw(true); }
        } suspension(grdPreview);
        int32_t lastColumn = 0;
        int32_t lastRow = 0;
        QyvFileParser->UpdateTable(lastColumn, lastRow);
        if (lastRow == 0) {
            // Nothing after the start row: show the table from its top so the user sees what
            // the rows are; the row fields keep what was typed.
            QyvFileParser->SetFirstImportedRow(1);
            QyvFileParser->SetSkipLastImportedRowRestriction(true);
            QyvFileParser->UpdateTable(lastColumn, lastRow);
        }
    });
    // The preview may have made the columns that Finish depends on.
    UpdateActions();
    return read;
}

// Can be called at any time and as often as wanted: the costly part, EnterStep, runs only when the
// visible page differs from the current step. A click on a tab, a button and a timer tick
// therefore all change step in the same way.
void TfrmImportWizard::UpdateActions()
{
    const int page = PageControl->currentIndex();
    // Page 0 gives sStep1 and page 3 gives sStep4; an index of -1, meaning no current page, counts
    // as step 1.
    const TStep shown = page < 0 ? sStep1 : static_cast<TStep>(sStep1 + page);
    if (shown != FCurrentStep)
        EnterStep(shown);
    // Next stops at step 2, because step 4 is reached through Finish. In step 4 Finish stays on
    // whatever the settings, as the import is already done.
    btnNext->setEnabled(FCurrentStep == sStep1 || FCurrentStep == sStep2);
    btnPrevious->setEnabled(FCurrentStep != sStep1);
    // Finish off in step 3 always says why.
    const QString problem = FCurrentStep == sStep3 ? QyvFileParser->SettingsProblem() : QString();
    btnFinish->setEnabled(FCurrentStep == sStep4 || (FCurrentStep == sStep3 && problem.isEmpty()));
    lblFinishProblem->setText(problem.isEmpty() ? QString() : ImportWizardTexts::FinishProblemText(problem));
    lblFinishProblem->setVisible(!problem.isEmpty());

    // The marks come from the parser's set, not from the boxes, so a click that did not change the
    // set is undone here.
    const TDelimiterSet &set = QyvFileParser->Delimiters();
    const std::pair<QCheckBox *, uint8_t> delimiters[] = {
        {cbTab, 9}, {cbSemicolon, 59}, {cbComma, 44}, {cbSpace, 32}, {cbOther, OtherCode()}};
    for (const auto &[box, code] : delimiters)
        box->setChecked(set.test(code));
    UpdateFormatButtons();
}

// Records the step first, as UpdateFixedWidthVisibility and the callbacks of the next refresh
// depend on it.
void TfrmImportWizard::EnterStep(TStep Step)
{
    FCurrentStep = Step;
    switch (Step) {
    case sStep1:
        FTableController->SetMaskCaption(true);
        FTableController->SetMaskRowHeader(true);
        break;
    case sStep2:
        FTableController->SetMaskCaption(true);
        FTableController->SetMaskRowHeader(false);
        break;
    case sStep3:
        FTableController->SetMaskCaption(false);
        FTableController->SetMaskRowHeader(false);
        // The selection is dropped on every entry, also on coming back from step 4, and the two
        // boxes that act on selected columns are disabled with it.
        grdPreview->clearSelection();
        Selection = TSelection();
        cboxTimeFormat->setEnabled(false);
        cboxDecimalSeparator->setEnabled(false);
        break;
    default:
        break;
    }
    if (Step != sStep4)
        RequestRefresh();
    grpPreview->setVisible(Step != sStep4);
    UpdateFixedWidthVisibility();
    // Step 4 lends the preview's room to its list of failed lines.
    const QRect preview = grpPreview->geometry();
    // QRect::bottom is top + height - 1, hence the + 1. With the preview from 300 to 499 and the
    // pages at y 8, the height is 500 - 8 = 492 in step 4 and 296 - 8 = 288 in the others, leaving
    // a gap of 4 above the preview.
    PageControl->resize(PageControl->width(),
                        (Step == sStep4 ? preview.bottom() + 1 : preview.top() - 4) - PageControl->y());
    // The tab stays hidden outside step 4, so the user cannot click through to it without an
    // import.
    PageControl->setTabVisible(Step4Page, Step == sStep4);
}

// setCurrentIndex signals only a real change of page, so the update is also called directly. After
// a change it runs twice, and the second run finds the step already entered.
void TfrmImportWizard::ShowPage(int Index)
{
    PageControl->setCurrentIndex(Index);
    UpdateActions();
}

void TfrmImportWizard::btnNextClick()
{
    if (FCurrentStep == sStep1 || FCurrentStep == sStep2)
        ShowPage(PageControl->currentIndex() + 1);
}

void TfrmImportWizard::btnPreviousClick()
{
    if (FCurrentStep == sStep1)
        return;
    // Going back throws away the imported series; otherwise the next Finish would add its series
    // to the old ones.
    if (FCurrentStep == sStep4)
        ResultList.clear();
    ShowPage(PageControl->currentIndex() - 1);
}

// Has two roles: in step 3 it imports, in step 4 it accepts what was imported. After a failed
// import the dialog stays in step 3 with ResultList unchanged.
void TfrmImportWizard::btnFinishClick()
{
    if (FCurrentStep == sStep4) {
        accept();
        return;
    }
    if (FCurrentStep != sStep3 || !QyvFileParser->ValidateSettings())
        return;
    bool imported = false;
    Guarded([&] {
        const THourglass hourglass;
        ErrorLines.clear();
        QyvFileParser->ParseFile();
        // Ownership passes to ResultList. The parser's list is then cleared, because moving leaves
        // only emptied entries in it.
        for (auto &series : QyvFileParser->ResultingSeries())
            ResultList.push_back(std::move(series));
        QyvFileParser->ResultingSeries().clear();
        imported = true;
    });
    if (!imported)
        return;
    const QStringList notes = ImportNotes();
    if (ErrorLines.isEmpty() && notes.isEmpty()) {
        accept();
        return;
    }
    // Step 4 says it once; Finish there goes on, Previous goes back.
    lblStep4Help->setText(ErrorLines.isEmpty() ? ImportWizardTexts::Step4NotesHelp() : ImportWizardTexts::Step4Help());
    lblStep4Notes->setText(notes.join(QLatin1Char('\n')));
    lblStep4Notes->setVisible(!notes.isEmpty());
    lbErrorLines->clear();
    lbErrorLines->addItems(ErrorLines);
    lbErrorLines->setVisible(!ErrorLines.isEmpty());
    // The tab must be made visible here, since EnterStep, which also does so, runs only once the
    // page has changed.
    PageControl->setTabVisible(Step4Page, true);
    ShowPage(Step4Page);
}

// An empty result together with no failed lines lets the import close without showing step 4. The
// notes describe the last parse, so call this after ParseFile.
QStringList TfrmImportWizard::ImportNotes() const
{
    QStringList notes;
    const TParseColumnList &columns = QyvFileParser->Columns();
    // A time column that was not read is never passed over without a word, even where every
    // line went through with row numbers for X.
    for (const TUnreadTimeColumn &note : columns.UnreadTimeColumns()) {
        // Notes number columns from 1 and Items counts from 0, so a note on column 3 reads
        // Items(2).
        const TParseColumn &column = *columns.Items(note.Column - 1);
        notes << ImportWizardTexts::UnreadTimeColumnText(note.Column, column.GetFormatString(),
                                                         column.QyvStrToDateTime().GetFormatMaskType() != fmtInvalid,
                                                         note.Row, note.Text);
    }
    // The mask's rule is to ignore what follows its last token, which may be the time of day.
    if (const TTimeTextLeft &left = columns.TimeTextLeft(); left.Count > 0)
        notes << ImportWizardTexts::TimeTextLeftText(left.Column, columns.Items(left.Column - 1)->GetFormatString(),
                                                     left.Row, left.Text, left.Left, left.Count);
    for (const TTimeScaleNote &scale : columns.TimeScales())
        notes << ImportWizardTexts::TimeScaleText(scale.Column, scale.Minutes, scale.Row, scale.Text);
    if (const int32_t row = QyvFileParser->GetUnclosedQualifierRow(); row > 0)
        notes << ImportWizardTexts::UnclosedQualifierText(row, QyvFileParser->GetTextQualifier());
    return notes;
}

// Both accept and reject end here. ResultList is emptied on a cancel, and also on an OK without
// any point, so a caller may get OK with no series. If storing the settings fails, the user is
// told, but the series are kept and the dialog still closes.
void TfrmImportWizard::done(int Result)
{
    // An import that read nothing (an empty file, say) must not overwrite the stored formats.
    if (Result == QDialog::Accepted && ImportedAnyValue())
        Guarded([this] { StoreSettings(); });
    else
        ResultList.clear();
    RefreshTimer->stop();
    QDialog::done(Result);
}

// Only masks of time columns reach the recent list; decimal time entries and empty masks are left
// out.
void TfrmImportWizard::StoreSettings()
{
    for (const auto &column : QyvFileParser->Columns())
        if (column->GetDataFormat() == cdfTime && !column->GetIsSpecialDecimalTimeFormat() &&
            !column->GetFormatString().isEmpty())
            TopTenTimeFormats->AddToList(column->GetFormatString());
    TopTenTimeFormats->SaveListToRegistry();
    QyvFileParser->SaveSettingsToRegistry();
}

// Translates a mouse position into controller cells: a press on the third column header is section
// 2 and becomes row 0, column 3. A position beyond the last section or cell gives -1, which the
// handlers must expect, above all while dragging.
bool TfrmImportWizard::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(Watched, Event);
    // The cast is valid because the types let through above are all mouse events.
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    const QPoint pos = mouse->position().toPoint();
    int32_t row = -1;
    int32_t col = -1;
    if (Watched == grdPreview->horizontalHeader()->viewport()) {
        const int section = grdPreview->horizontalHeader()->logicalIndexAt(pos.x());
        row = 0;
        col = section < 0 ? -1 : section + 1;
    } else if (Watched == grdPreview->verticalHeader()->viewport()) {
        const int section = grdPreview->verticalHeader()->logicalIndexAt(pos.y());
        row = section < 0 ? -1 : section + 1;
        col = 0;
    } else if (Watched == grdPreview->viewport()) {
        const QModelIndex cell = grdPreview->indexAt(pos);
        row = cell.isValid() ? cell.row() + 1 : -1;
        col = cell.isValid() ? cell.column() + 1 : -1;
    } else {
        return QDialog::eventFilter(Watched, Event);
    }
    if (type == QEvent::MouseButtonPress)
        GridMouseDown(mouse->button(), row, col);
    else if (type == QEvent::MouseMove)
        GridMouseMove(row, col);
    else
        GridMouseUp();
    // The grid has no selection of its own.
    return true;
}
