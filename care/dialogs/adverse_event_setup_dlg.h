#pragma once

#include "care/adverse_events/adverse_event_setup.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QToolButton;
class TMathParser;
class TQyvRelativeTimeEdit;
class TSMAdverseEvent;

// A menu entry of the operator menu: a click appends Text to the formula.
class TOperationMenuItem : public QAction
{
public:
    TOperationMenuItem(const QString &Caption, QString aText, QObject *Parent)
        : QAction(Caption, Parent), Text(std::move(aText))
    {
    }
    QString Text;
};

// The parameter list: rows can be dragged onto the formula edit and onto each other; a row
// dropped on another swaps the two rows' names and units (the inputs stay in their rows).
class TParameterListView : public QTreeWidget
{
public:
    explicit TParameterListView(QWidget *Parent);
    // The mime type of a dragged row: its index.
    static const QString RowMimeType;
    std::function<void(int From, int To)> OnRowDropped;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
};

// The formula edit: accepts rows dragged from the parameter list, whose name it appends.
class TFormulaEdit : public QLineEdit
{
public:
    explicit TFormulaEdit(QWidget *Parent) : QLineEdit(Parent) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
};

// The dialog in which a new adverse event is defined: which input is which named parameter in
// which unit, the formulas, the validity limit, the endurance constraint and the result's name.
// Definitions are stored as files in the template folder's "AE/" and loaded again.
//
// Ownership: the series-math component is not owned; the parser and every control are the
// dialog's.
class TfrmAdverseEventSetup : public QDialog, public IAdverseEventSetup
{
public:
    explicit TfrmAdverseEventSetup(QWidget *AOwner = nullptr);
    ~TfrmAdverseEventSetup() override;

    // For the shell's help.
    static constexpr int HelpContext = 1045;

    // IAdverseEventSetup.
    void AddOperationMenuItem(const QString &Caption, const QString &Text) override;
    void AddParameterRow(const QString &Caption, const QString &Unit, const QString &SeriesCaption,
                         const QString &ParameterID) override;
    void SetValidityLimit(double Value) override;
    void SetTimeConstraintChecked(bool Checked) override;
    void SetTimeConstraint(double Value) override;
    void SetSerieMath(TSerieMath *Value) override { SerieMath = Value; }
    bool ShowModal() override;
    QString GetXML() override;
    int ParameterRowCount() const override;
    QString ParameterRowCaption(int Row) const override;
    QString FormulaListText() const override;

    // The template folder + "AE/".
    const QString &GetAdverseEventPath() const { return AdverseEventPath; }
    // The stored definition shown unchanged; empty once anything is edited.
    const QString &GetCurrentLoadedFormula() const { return FCurrentLoadedFormula; }
    void SetCurrentLoadedFormula(const QString &Value);

    // The definition shown: limits, name, formulas, and the rows whose name a formula uses.
    void FillDefinition(TSMAdverseEvent &Definition) const;
    // The checking of every formula and row, and the action states (run after every change).
    void ActionList1Update();

    // The actions.
    void actionFormulaAddExecute();
    void actionFormulaRemoveExecute();
    void actionReplaceExecute();
    void actionSaveExecute();
    void actionLoadExecute();
    void actionDeleteExecute();

    // A new name for the row, normalised to "[name]"; false (and no change) when another row has
    // it, ignoring case.
    bool RenameRow(int Row, const QString &NewName);
    // The row dropped on another: the two swap names and units.
    void SwapRows(int From, int To);
    // Clicking the formula list with one formula selected copies it into the formula edit.
    void lboxFormulasClick();
    // The stored definitions, an empty entry first.
    void FillStoredDefinitions();

    // Asks where to save, starting in Folder with the suggested name; empty when cancelled.
    // Tests replace it; by default a file dialog.
    std::function<QString(const QString &Folder, const QString &FileName)> OnAskSaveFileName;

    // The formula mark: 0 parses, 1 does not.
    int FormulaMark(int Index) const;
    // The row image: 0 used by a formula, 1 unused.
    int RowImage(int Row) const;
    QString RowUnit(int Row) const;
    QString RowSeriesCaption(int Row) const;
    QString RowParameterID(int Row) const;

    TParameterListView *GetlistviewParameters() const { return listviewParameters; }
    QLineEdit *GeteditFormulaName() const { return editFormulaName; }
    QComboBox *GetcboxFormulaUnit() const { return cboxFormulaUnit; }
    QLineEdit *GeteditFormula() const { return editFormula; }
    QListWidget *GetlboxFormulas() const { return lboxFormulas; }
    TQyvRelativeTimeEdit *GetreltimeeditValidityLimit() const { return reltimeeditValidityLimit; }
    TQyvRelativeTimeEdit *GetreltimeeditTimeConstraint() const { return reltimeeditTimeConstraint; }
    QCheckBox *GetcboxTimeConstraint() const { return cboxTimeConstraint; }
    QLineEdit *GeteditSeriesName() const { return editSeriesName; }
    QComboBox *GetcboxFileNames() const { return cboxFileNames; }
    QMenu *GetpopupOperations() const { return popupOperations; }
    QAction *GetactionFormulaAdd() const { return actionFormulaAdd; }
    QAction *GetactionFormulaRemove() const { return actionFormulaRemove; }
    QAction *GetactionReplace() const { return actionReplace; }
    QAction *GetactionSave() const { return actionSave; }
    QAction *GetactionLoad() const { return actionLoad; }
    QAction *GetactionDelete() const { return actionDelete; }

private:
    void BuildControls();
    void Edited();
    // Runs the checking once the present event is done, however many changes it made.
    void ScheduleUpdate();
    // The parser knows exactly the rows' names.
    void ResetParser();
    // Why the formula cannot be taken (empty, a name no row has, or its parse error); empty
    // when it parses against the current rows.
    QString ParseProblem(const QString &Formula);
    // The file of a stored definition; empty for a name that is no plain file name.
    QString StoredDefinitionFile(const QString &Name) const;
    void SelectedRowChanged();
    void FormulaNameEdited(const QString &Text);
    void FormulaUnitChanged(int Index);
    void StoredDefinitionChosen();
    void LoadDefinition(const QString &Name);
    QStringList RowCaptions() const;

    QString AdverseEventPath;
    QString FCurrentLoadedFormula;
    std::unique_ptr<TMathParser> MathParser;
    TSerieMath *SerieMath = nullptr;
    bool FUpdatePending = false;
    // While the program fills controls, their change handlers leave the definition alone.
    int FFilling = 0;

    TParameterListView *listviewParameters;
    QLineEdit *editFormulaName;
    QComboBox *cboxFormulaUnit;
    QToolButton *sbtnOperator;
    QMenu *popupOperations;
    TFormulaEdit *editFormula;
    QListWidget *lboxFormulas;
    QPushButton *btnAdd;
    QPushButton *btnReplace;
    QPushButton *btnRemove;
    TQyvRelativeTimeEdit *reltimeeditValidityLimit;
    QCheckBox *cboxTimeConstraint;
    TQyvRelativeTimeEdit *reltimeeditTimeConstraint;
    QLineEdit *editSeriesName;
    QComboBox *cboxFileNames;
    QPushButton *btnSave;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QAction *actionFormulaAdd;
    QAction *actionFormulaRemove;
    QAction *actionReplace;
    QAction *actionSave;
    QAction *actionLoad;
    QAction *actionDelete;
};

// Installs the dialog as the setup of new adverse-event calculations.
void InstallAdverseEventSetupDialog();
