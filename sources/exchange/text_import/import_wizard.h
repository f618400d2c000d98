#pragma once

#include "core/series/serie_object.h"
#include "sources/exchange/text_import/cell_data_format.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TFixedWidthDelimiterController;
class TQyvFileParser;
class TQyvTable;
class TSimpleTableController;
class TTopTenList;

enum TStep : uint8_t { sNoStep, sStep1, sStep2, sStep3, sStep4, sStepFinished };

// The header selection of the preview grid, in the controller's cell numbers (from 1).
struct TSelection
{
    bool ColumnsSelected = false;
    bool RowsSelected = false;
    int32_t R1 = 0;
    int32_t R2 = 0;
    int32_t C1 = 0;
    int32_t C2 = 0;
    bool Invalid = true;
};

// The modal four-step dialog through which a table of text, from a file or from the clipboard,
// is imported as series: 1 how fields are split, 2 the layout and the rows, 3 the formats of
// columns and rows, 4 the lines that failed. It drives one TQyvFileParser and shows its preview.
//
// Caller: set FullFileName and UseClipBoard, call StartWizard, show it modally; after OK take the
// series out of ResultList. Series still there when the wizard is cancelled or freed are freed.
// The parser's settings and the recent time formats are written only on an OK that imported
// values.
class TfrmImportWizard : public QDialog
{
public:
    explicit TfrmImportWizard(QWidget *AOwner = nullptr);
    ~TfrmImportWizard() override;

    // For the shell's help.
    static constexpr int32_t HelpContext = 1014;

    QString FullFileName;
    bool UseClipBoard = false;
    std::vector<std::unique_ptr<TSerieObject>> ResultList;
    QStringList ErrorLines;

    // Hands the parser the input and shows its first preview; false (the user told why) when the
    // input could not be read, and the wizard is not to be shown.
    bool StartWizard();
    // Whether a series of ResultList holds a point.
    bool ImportedAnyValue() const;
    void ChangeLanguageX() {}

    // The preview now (also what the refresh timer does when one is pending); false when the
    // input could not be read.
    bool RefreshPreview();
    // The idle update: the step from the shown page, the buttons, check marks and formats.
    void UpdateActions();

    // The buttons' work.
    void btnNextClick();
    void btnPreviousClick();
    void btnFinishClick();

    // The grid's header mouse handling, in controller cells (row 0 is the header row, column 0
    // the header column; -1 outside).
    void GridMouseDown(Qt::MouseButton Button, int32_t Row, int32_t Col);
    void GridMouseMove(int32_t Row, int32_t Col);
    void GridMouseUp();

    TStep GetCurrentStep() const { return FCurrentStep; }
    const TSelection &GetSelection() const { return Selection; }
    bool GetDoDelayedRefresh() const { return DoDelayedRefresh; }
    bool GetIsASpecialDecimalTimeFormat() const { return FIsASpecialDecimalTimeFormat; }
    char GetCustomDelimiter() const { return CustomDelimiter; }
    TQyvFileParser &Parser() const { return *QyvFileParser; }
    TSimpleTableController &TableController() const { return *FTableController; }
    TTopTenList &RecentTimeFormats() const { return *TopTenTimeFormats; }

    QTabWidget *GetPageControl() const { return PageControl; }
    TFixedWidthDelimiterController *GetFixedWidthDelimiterController() const { return FixedWidthDelimiterController; }
    QGroupBox *GetgrpPreview() const { return grpPreview; }
    TQyvTable *GetgrdPreview() const { return grdPreview; }
    QProgressBar *GetProgressBar() const { return ProgressBar; }
    QPushButton *GetbtnCancel() const { return btnCancel; }
    QPushButton *GetbtnPrevious() const { return btnPrevious; }
    QPushButton *GetbtnNext() const { return btnNext; }
    QPushButton *GetbtnFinish() const { return btnFinish; }
    QRadioButton *GetrbDelimited() const { return rbDelimited; }
    QRadioButton *GetrbFixedWidth() const { return rbFixedWidth; }
    QGroupBox *GetgrpDelimiters() const { return grpDelimiters; }
    QCheckBox *GetcbTab() const { return cbTab; }
    QCheckBox *GetcbSemicolon() const { return cbSemicolon; }
    QCheckBox *GetcbComma() const { return cbComma; }
    QCheckBox *GetcbSpace() const { return cbSpace; }
    QCheckBox *GetcbOther() const { return cbOther; }
    QLineEdit *GetedtOther() const { return edtOther; }
    QLabel *GetlblTextQualifier() const { return lblTextQualifier; }
    QComboBox *GetcboxTextQualifier() const { return cboxTextQualifier; }
    QCheckBox *GetcbConsecutive() const { return cbConsecutive; }
    QLabel *GetlblStep1Help() const { return lblStep1Help; }
    // Step 1: the stored settings of the last import that act on this one unless changed, which
    // the first pages do not show; hidden when there are none.
    QLabel *GetlblCarriedSettings() const { return lblCarriedSettings; }
    QRadioButton *GetrbTable() const { return rbTable; }
    QRadioButton *GetrbRecords() const { return rbRecords; }
    QSpinBox *GetedtStartRow() const { return edtStartRow; }
    QCheckBox *GetcbStopRow() const { return cbStopRow; }
    QSpinBox *GetedtStopRow() const { return edtStopRow; }
    // The format radio buttons by format (cdfXValue … cdfTextValue).
    QRadioButton *GetFormatButton(TCellDataFormat Format) const { return FFormatButtons[Format]; }
    QLabel *GetlblTimeFormat() const { return lblTimeFormat; }
    QComboBox *GetcboxTimeFormat() const { return cboxTimeFormat; }
    QLabel *GetlblInternalTimeFormat() const { return lblInternalTimeFormat; }
    QLabel *GetlblDecimalSeparator() const { return lblDecimalSeparator; }
    // Step 3: why Finish is off; hidden while it is on.
    QLabel *GetlblFinishProblem() const { return lblFinishProblem; }
    QComboBox *GetcboxDecimalSeparator() const { return cboxDecimalSeparator; }
    QListWidget *GetlbErrorLines() const { return lbErrorLines; }
    // Step 4: what the import did not read as the user may think (time columns whose times or
    // part of them were not read, a qualifier left open); hidden when there is nothing to say.
    QLabel *GetlblStep4Notes() const { return lblStep4Notes; }
    QLabel *GetlblStep4Help() const { return lblStep4Help; }

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildForm();
    QWidget *BuildStep1();
    QWidget *BuildStep2();
    QWidget *BuildStep3();
    QWidget *BuildStep4();
    void ConnectControls();
    void ConnectParser();
    void FillFormatBoxes();

    void RequestRefresh() { DoDelayedRefresh = true; }
    void RefreshTimerTick();
    // Runs a handler whose failure the user is told of through the UI services; false then.
    template <class F>
    bool Guarded(F &&Handler);

    void EnterStep(TStep Step);
    void ShowPage(int Index);
    void StoreSettings();
    // What step 4 says beside the failed lines of the last import.
    QStringList ImportNotes() const;

    // Step 1.
    void ShowCarriedSettings();
    void ToggleDelimiter(uint8_t Code);
    uint8_t OtherCode() const;
    void UpdateDelimiterMode();
    // The ruler lies over the grid in step 1 of the fixed-width mode only.
    void UpdateFixedWidthVisibility();
    void FixedColumnsChanged();
    void TextQualifierChange(const QString &Text);
    // Step 2.
    void StartRowChange(const QString &Text);
    void StopRowChange(const QString &Text);
    void StopRowToggle();
    // Step 3.
    bool FormatAllowed(TCellDataFormat Format) const;
    bool SelectionHasFormat(TCellDataFormat Format);
    void ChooseFormat(TCellDataFormat Format);
    void ShowSelectionSettings();
    // The preview's first non-blank cell of the column in a row that is imported.
    QString FirstImportedCell(int32_t Column) const;
    // Applies the text to the selected columns, then shows it.
    void TimeFormatChange(const QString &Text);
    // The caption and colour of the time format box for the text, and the field saying whether
    // it is a decimal entry.
    void ShowTimeFormat(const QString &Text);
    void DecimalSeparatorChange(const QString &Text);
    void MarkSelection(int32_t From, int32_t To);
    void UpdateFormatButtons();

    TQyvFileParser *QyvFileParser;
    TSimpleTableController *FTableController;
    TTopTenList *TopTenTimeFormats;
    QTimer *RefreshTimer;

    TStep FCurrentStep = sNoStep;
    TSelection Selection;
    char CustomDelimiter = 0;
    bool DoDelayedRefresh = false;
    bool FIsASpecialDecimalTimeFormat = true;
    bool FIsSelecting = false;
    bool FSelectingColumns = false;
    int32_t FSelectionStart = 0;
    int32_t FSelectionEnd = 0;

    QTabWidget *PageControl;
    QGroupBox *grpPreview;
    TQyvTable *grdPreview;
    TFixedWidthDelimiterController *FixedWidthDelimiterController;
    QProgressBar *ProgressBar;
    QPushButton *btnCancel;
    QPushButton *btnPrevious;
    QPushButton *btnNext;
    QPushButton *btnFinish;

    QRadioButton *rbDelimited;
    QRadioButton *rbFixedWidth;
    QGroupBox *grpDelimiters;
    QCheckBox *cbTab;
    QCheckBox *cbSemicolon;
    QCheckBox *cbComma;
    QCheckBox *cbSpace;
    QCheckBox *cbOther;
    QLineEdit *edtOther;
    QLabel *lblTextQualifier;
    QComboBox *cboxTextQualifier;
    QCheckBox *cbConsecutive;
    QLabel *lblStep1Help;
    QLabel *lblCarriedSettings;

    QRadioButton *rbTable;
    QRadioButton *rbRecords;
    QSpinBox *edtStartRow;
    QCheckBox *cbStopRow;
    QSpinBox *edtStopRow;

    QRadioButton *FFormatButtons[HighestCellDataFormat + 1] = {};
    QLabel *lblTimeFormat;
    QComboBox *cboxTimeFormat;
    QLabel *lblInternalTimeFormat;
    QLabel *lblDecimalSeparator;
    QComboBox *cboxDecimalSeparator;
    QLabel *lblFinishProblem;

    QListWidget *lbErrorLines;
    QLabel *lblStep4Help;
    QLabel *lblStep4Notes;
};
