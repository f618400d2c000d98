/*
 * Lets the user write formulas over the bracketed names of the plot's series, check them, and load
 * or store the set as an XML definition. Widgets hold the state: handlers change them and call
 * ScheduleUpdate(), which queues one ActionList1Update() to parse the formulas again and refresh
 * marks, tooltips and buttons. FFilling is above zero while code fills the widgets, so that
 * guarded handlers do not take this for user input. A change by the user generally goes through
 * Edited(), which drops the name of the loaded definition. FillDefinition() gathers the widgets
 * into a definition for GetXML() and saving, and LoadDefinition() does the reverse.
 */
#include "care/dialogs/adverse_event_setup_dlg.h"

#include "care/adverse/math_parser.h"
#include "care/adverse_events/sm_adverse_event.h"
#include "care/dialogs/modal_runner.h"
#include "care/dialogs/template_folder.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/sysutils_format.h"
#include "core/text/name_list.h"
#include "core/units/unit_converter.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/math/serie_math.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// Has the same number as kImageRole without a clash: this role is set on items of the formula
// list, the other on rows of the parameter tree.
constexpr int kMarkRole = Qt::UserRole + 1;
// The caption a row last took, to which a refused edit in the list view goes back.
constexpr int kCaptionRole = Qt::UserRole + 2;

// Images 0 (valid, used) and 1 (invalid, unused), 13 × 13 on white.
QPixmap MarkImage(int Index)
{
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Index == 0 ? QColor(0, 160, 0) : QColor(210, 0, 0));
    painter.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    painter.setPen(QPen(Qt::white, 1.6));
    // Index 0 gets a tick on the green disc; every other index gets a cross on the red one.
    if (Index == 0)
        painter.drawPolyline(QPolygonF({QPointF(4, 6.5), QPointF(6, 8.5), QPointF(9.5, 4.5)}));
    else {
        painter.drawLine(QPointF(4.5, 4.5), QPointF(8.5, 8.5));
        painter.drawLine(QPointF(8.5, 4.5), QPointF(4.5, 8.5));
    }
    return pixmap;
}

// A formula item: the background, its mark 2 pixels from the left, the text 6 pixels after it;
// items 13 pixels high.
class TFormulaItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->fillRect(Option.rect, Option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        // A formula that has not been checked yet has no mark, and toInt() then gives 0: it shows
        // the tick until ActionList1Update() stores its real mark.
        const QPixmap image = MarkImage(Index.data(kMarkRole).toInt());
        const int top = Option.rect.top() + (Option.rect.height() - image.height()) / 2;
        Painter->drawPixmap(Option.rect.left() + 2, top, image);
        const QRect text = Option.rect.adjusted(2 + image.width() + 6, 0, 0, 0);
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, Index.data(Qt::DisplayRole).toString());
    }
    // The 21 extra pixels are what paint() puts before the text: 2 of margin, 13 of image and 6 of
    // gap. Change them together, or long formulas are cut off.
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Option, Index).width() + 21, 13};
    }
};

// The index of a dragged row, or -1.
int DraggedRow(const QMimeData *Data)
{
    if (!Data || !Data->hasFormat(TParameterListView::RowMimeType))
        return -1;
    // Data that is not a number counts as no row. A negative number would pass here, but
    // FromParameterList() refuses it and topLevelItem() returns null for it.
    bool ok = false;
    const int row = QString::fromLatin1(Data->data(TParameterListView::RowMimeType)).toInt(&ok);
    return ok ? row : -1;
}

// The source of a drag from another application is null, so the cast refuses it even if it carries
// the same MIME type. That matters because a row index means something only within the list it
// came from.
bool FromParameterList(const QDropEvent &Event)
{
    return qobject_cast<const QTreeWidget *>(Event.source()) && DraggedRow(Event.mimeData()) >= 0;
}

// A button that shows and does what its action does; greyed, it says why.
void Bind(QPushButton *Button, QAction *Action)
{
    QObject::connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
    const auto follow = [Button, Action] {
        Button->setEnabled(Action->isEnabled());
        // An action without a tooltip of its own returns its text from toolTip(), so an enabled
        // button is given an empty tooltip outright.
        Button->setToolTip(Action->isEnabled() ? QString() : Action->toolTip());
    };
    QObject::connect(Action, &QAction::changed, Button, follow);
    // QAction::changed reports later changes only, so the button takes over the action's present
    // state here.
    follow();
}

// Enabled when there is nothing against it; else disabled with the reason as its tooltip.
void EnableUnless(QAction *Action, const QString &WhyNot)
{
    Action->setToolTip(WhyNot);
    Action->setEnabled(WhyNot.isEmpty());
}

// "Exception: unknown name" becomes "unknown name". The pattern is anchored, so the same word
// further on in the message stays.
QString WithoutExceptionPrefix(QString Message)
{
    static const QRegularExpression prefix(QStringLiteral("^Exception: ?"));
    return Message.remove(prefix);
}

TQyvRelativeTimeEdit *NewTimeEdit(QWidget *Parent)
{
    auto *edit = new TQyvRelativeTimeEdit(Parent);
    edit->SetMajorTimeUnit(itsuHours);
    edit->SetAllowNegative(false);
    edit->SetAllowIncDec(false);
    return edit;
}

} // namespace

// The parameter list ----------------------------------------------------------------------------

const QString TParameterListView::RowMimeType = QStringLiteral("application/x-vorel-parameter-row");

TParameterListView::TParameterListView(QWidget *Parent) : QTreeWidget(Parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // After a move the view would remove the dragged row itself. With a copy the rows stay in
    // place, and the handler in OnRowDropped decides what the drop does.
    setDefaultDropAction(Qt::CopyAction);
}

// Carries just the position of the first dragged row as decimal text, "2" for the third row;
// DraggedRow() reads it back. A null result makes the view start no drag. The caller takes
// ownership of the returned object.
QMimeData *TParameterListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty())
        return nullptr;
    auto *row = new QMimeData;
    row->setData(RowMimeType, QByteArray::number(indexOfTopLevelItem(items.first())));
    return row;
}

QStringList TParameterListView::mimeTypes() const { return {RowMimeType}; }

// Accepts the drag over empty space too: a widget that ignores the enter event gets no move
// events, and dragMoveEvent() could then not accept a row reached later.
void TParameterListView::dragEnterEvent(QDragEnterEvent *Event)
{
    if (FromParameterList(*Event))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TParameterListView::dragMoveEvent(QDragMoveEvent *Event)
{
    if (FromParameterList(*Event) && itemAt(Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// The base class is not called, so it neither inserts nor moves rows; the drop is only reported as
// a pair of row indexes. Below the last row itemAt() is null and the drop is refused.
void TParameterListView::dropEvent(QDropEvent *Event)
{
    QTreeWidgetItem *target = itemAt(Event->position().toPoint());
    if (!FromParameterList(*Event) || !target) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    if (OnRowDropped)
        OnRowDropped(DraggedRow(Event->mimeData()), indexOfTopLevelItem(target));
}

// The formula edit ------------------------------------------------------------------------------

void TFormulaEdit::dragEnterEvent(QDragEnterEvent *Event)
{
    if (FromParameterList(*Event))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TFormulaEdit::dragMoveEvent(QDragMoveEvent *Event)
{
    if (FromParameterList(*Event))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// Appends the row's name to the end of the formula, wherever the cursor is: "[a] + " and a drop of
// row [b] give "[a] + [b]". Unusable drag data yields row -1, for which topLevelItem() returns
// null, so one test covers both a wrong source and a wrong row. setText() emits textChanged, which
// schedules the check.
void TFormulaEdit::dropEvent(QDropEvent *Event)
{
    const auto *list = qobject_cast<const QTreeWidget *>(Event->source());
    const QTreeWidgetItem *row = list ? list->topLevelItem(DraggedRow(Event->mimeData())) : nullptr;
    if (!row) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    setText(text() + row->text(0));
}

// The dialog ------------------------------------------------------------------------------------

TfrmAdverseEventSetup::TfrmAdverseEventSetup(QWidget *AOwner)
    : QDialog(AOwner), MathParser(std::make_unique<TMathParser>())
{
    setWindowTitle(tr("Adverse Event Setup"));
    setProperty("HelpContext", HelpContext);
    // Returns an empty string when the user cancels, which actionSaveExecute() takes as "do not
    // save".
    OnAskSaveFileName = [this](const QString &Folder, const QString &FileName) {
        QFileDialog dialog(this, tr("Save"), Folder, QStringLiteral("*.xml"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(FileName);
        return RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    // The order matters: FillStoredDefinitions() needs both the combo box made here and the folder
    // path, and the size hint is taken once the controls hold their first contents.
    BuildControls();
    AdverseEventPath = TemplateFolder() + QStringLiteral("AE/");
    FillStoredDefinitions();
    // Called directly, so that the buttons have their proper state before the event loop runs. The
    // run that FillStoredDefinitions() has queued will then simply repeat the check.
    ActionList1Update();
    resize(sizeHint());
}

// Defined here, where TMathParser is a complete type, as std::unique_ptr requires in order to
// delete it.
TfrmAdverseEventSetup::~TfrmAdverseEventSetup() = default;

void TfrmAdverseEventSetup::BuildControls()
{
    auto *parameters = new QGroupBox(tr("Parameters"), this);
    listviewParameters = new TParameterListView(parameters);
    listviewParameters->setColumnCount(3);
    listviewParameters->setHeaderLabels({tr("Formula Name"), tr("Unit in Formula"), tr("Name")});
    listviewParameters->setRootIsDecorated(false);
    listviewParameters->setIconSize(QSize(13, 13));
    listviewParameters->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    listviewParameters->OnRowDropped = [this](int From, int To) { SwapRows(From, To); };
    editFormulaName = new QLineEdit(parameters);
    cboxFormulaUnit = new QComboBox(parameters);
    auto *parameterLayout = new QGridLayout(parameters);
    parameterLayout->addWidget(listviewParameters, 0, 0, 1, 4);
    parameterLayout->addWidget(new QLabel(tr("Formula Name"), parameters), 1, 0);
    parameterLayout->addWidget(editFormulaName, 1, 1);
    parameterLayout->addWidget(new QLabel(tr("Unit in Formula"), parameters), 1, 2);
    parameterLayout->addWidget(cboxFormulaUnit, 1, 3);

    actionFormulaAdd = new QAction(tr("Add"), this);
    actionFormulaRemove = new QAction(tr("Remove"), this);
    actionReplace = new QAction(tr("Replace"), this);
    actionSave = new QAction(tr("Save"), this);
    actionLoad = new QAction(tr("Load"), this);
    actionDelete = new QAction(tr("Delete"), this);
    connect(actionFormulaAdd, &QAction::triggered, this, [this] { actionFormulaAddExecute(); });
    connect(actionFormulaRemove, &QAction::triggered, this, [this] { actionFormulaRemoveExecute(); });
    connect(actionReplace, &QAction::triggered, this, [this] { actionReplaceExecute(); });
    connect(actionSave, &QAction::triggered, this, [this] { actionSaveExecute(); });
    connect(actionLoad, &QAction::triggered, this, [this] { actionLoadExecute(); });
    connect(actionDelete, &QAction::triggered, this, [this] { actionDeleteExecute(); });

    auto *expressions = new QGroupBox(tr("Expressions"), this);
    sbtnOperator = new QToolButton(expressions);
    sbtnOperator->setText(QStringLiteral("f(x)"));
    popupOperations = new QMenu(sbtnOperator);
    editFormula = new TFormulaEdit(expressions);
    btnAdd = new QPushButton(actionFormulaAdd->text(), expressions);
    // Enter in an edit field presses Add, so a typed formula joins the list and the dialog stays
    // open. OK and Cancel have autoDefault switched off below so that they do not take over this
    // role when they get the focus.
    btnAdd->setDefault(true);
    btnAdd->setAutoDefault(true);
    lboxFormulas = new QListWidget(expressions);
    lboxFormulas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lboxFormulas->setItemDelegate(new TFormulaItemDelegate(lboxFormulas));
    lboxFormulas->setUniformItemSizes(true);
    btnReplace = new QPushButton(actionReplace->text(), expressions);
    btnRemove = new QPushButton(actionFormulaRemove->text(), expressions);
    reltimeeditValidityLimit = NewTimeEdit(expressions);
    cboxTimeConstraint = new QCheckBox(tr("Endurance Constraint"), expressions);
    reltimeeditTimeConstraint = NewTimeEdit(expressions);
    editSeriesName = new QLineEdit(tr("Adverse Event"), expressions);
    auto *stored = new QLabel(tr("Stored Expressions"), expressions);
    QFont bold = stored->font();
    bold.setBold(true);
    stored->setFont(bold);
    cboxFileNames = new QComboBox(expressions);
    cboxFileNames->setEditable(true);
    // The entries stand for files in the folder, so typed text must not become an entry by itself;
    // FillStoredDefinitions() builds the list.
    cboxFileNames->setInsertPolicy(QComboBox::NoInsert);
    btnSave = new QPushButton(actionSave->text(), expressions);
    btnDelete = new QPushButton(actionDelete->text(), expressions);
    // actionLoad gets no button here: picking a name in cboxFileNames loads the definition through
    // StoredDefinitionChosen().
    for (auto [button, action] : {std::pair{btnAdd, actionFormulaAdd}, std::pair{btnReplace, actionReplace},
                                  std::pair{btnRemove, actionFormulaRemove}, std::pair{btnSave, actionSave},
                                  std::pair{btnDelete, actionDelete}})
        Bind(button, action);

    auto *expressionLayout = new QGridLayout(expressions);
    expressionLayout->addWidget(new QLabel(tr("Formula"), expressions), 0, 0);
    auto *formulaRow = new QHBoxLayout;
    formulaRow->addWidget(sbtnOperator);
    formulaRow->addWidget(editFormula, 1);
    formulaRow->addWidget(btnAdd);
    expressionLayout->addLayout(formulaRow, 0, 1, 1, 2);
    expressionLayout->addWidget(new QLabel(tr("Current set of formulas"), expressions), 1, 0, Qt::AlignTop);
    expressionLayout->addWidget(lboxFormulas, 1, 1);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(btnReplace);
    listButtons->addWidget(btnRemove);
    listButtons->addStretch();
    expressionLayout->addLayout(listButtons, 1, 2);
    expressionLayout->addWidget(new QLabel(tr("Values are valid up to"), expressions), 2, 0);
    expressionLayout->addWidget(reltimeeditValidityLimit, 2, 1);
    expressionLayout->addWidget(cboxTimeConstraint, 3, 0);
    expressionLayout->addWidget(reltimeeditTimeConstraint, 3, 1);
    expressionLayout->addWidget(new QLabel(tr("Series Name"), expressions), 4, 0);
    expressionLayout->addWidget(editSeriesName, 4, 1);
    expressionLayout->addWidget(stored, 5, 0);
    auto *storedRow = new QHBoxLayout;
    storedRow->addWidget(cboxFileNames, 1);
    storedRow->addWidget(btnSave);
    storedRow->addWidget(btnDelete);
    expressionLayout->addLayout(storedRow, 5, 1, 1, 2);

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(parameters);
    layout->addWidget(expressions, 1);
    layout->addLayout(buttons);

    connect(sbtnOperator, &QToolButton::clicked, this,
            [this] { popupOperations->popup(sbtnOperator->mapToGlobal(QPoint(0, 0))); });
    connect(editFormula, &QLineEdit::textChanged, this, [this] { ScheduleUpdate(); });
    connect(lboxFormulas, &QListWidget::itemSelectionChanged, this, [this] { ScheduleUpdate(); });
    connect(lboxFormulas, &QListWidget::itemClicked, this, [this] { lboxFormulasClick(); });
    connect(listviewParameters, &QTreeWidget::itemSelectionChanged, this, [this] { SelectedRowChanged(); });
    // The signal also comes for changes of icon, tooltip and item data, which ActionList1Update()
    // makes often. FFilling filters those out, and comparing with the stored caption below drops
    // changes that left the name alone.
    connect(listviewParameters, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int Column) {
        if (FFilling > 0 || Column != 0)
            return;
        // The list view's own editor: the name goes through the same rule as the name edit.
        const int row = listviewParameters->indexOfTopLevelItem(Item);
        const QString accepted = Item->data(0, kCaptionRole).toString();
        const QString typed = Item->text(0);
        if (typed == accepted)
            return;
        // The accepted caption goes back first, so the row is already right if RenameRow() refuses
        // the typed name, for example because another row has it. FFilling keeps this setText()
        // from entering the handler again.
        ++FFilling;
        Item->setText(0, accepted);
        --FFilling;
        RenameRow(row, typed);
    });
    // textEdited, unlike textChanged, is not emitted by setText(), so SelectedRowChanged() can
    // fill this edit without renaming the row.
    connect(editFormulaName, &QLineEdit::textEdited, this, [this](const QString &Text) { FormulaNameEdited(Text); });
    connect(cboxFormulaUnit, &QComboBox::currentIndexChanged, this, [this](int Index) { FormulaUnitChanged(Index); });
    connect(editSeriesName, &QLineEdit::textEdited, this, [this] { Edited(); });
    reltimeeditValidityLimit->OnChange = [this](QObject *) {
        if (FFilling == 0)
            Edited();
    };
    reltimeeditTimeConstraint->OnChange = [this](QObject *) {
        if (FFilling == 0)
            Edited();
    };
    // The time edit follows the box in every case, but the definition counts as edited only when
    // the change did not come from code that is filling the dialog.
    connect(cboxTimeConstraint, &QCheckBox::toggled, this, [this](bool Checked) {
        reltimeeditTimeConstraint->setEnabled(Checked);
        if (FFilling == 0)
            Edited();
    });
    // toggled has not been emitted yet, so the starting state is set by hand.
    reltimeeditTimeConstraint->setEnabled(cboxTimeConstraint->isChecked());
    connect(cboxFileNames, &QComboBox::currentTextChanged, this, [this] { StoredDefinitionChosen(); });
}

// IAdverseEventSetup ----------------------------------------------------------------------------

void TfrmAdverseEventSetup::AddOperationMenuItem(const QString &Caption, const QString &Text)
{
    auto *item = new TOperationMenuItem(Caption, Text, popupOperations);
    // The menu owns the item, and the item is also the context of its own signal, so the captured
    // pointer is valid whenever the lambda runs. The operation's text goes to the end of the
    // formula, not to the cursor.
    connect(item, &QAction::triggered, this, [this, item] { editFormula->setText(editFormula->text() + item->Text); });
    popupOperations->addAction(item);
}

void TfrmAdverseEventSetup::AddParameterRow(const QString &Caption, const QString &Unit, const QString &SeriesCaption,
                                            const QString &ParameterID)
{
    // The item belongs to the tree from its construction on, so each setter below emits
    // itemChanged; FFilling keeps the handler from treating that as a rename.
    ++FFilling;
    auto *item = new QTreeWidgetItem(listviewParameters, {Caption, Unit, SeriesCaption});
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    item->setData(0, kIdRole, ParameterID);
    // A new row counts as unused until the scheduled check finds a formula that names it. Role and
    // icon must be set to the same index, because ActionList1Update() changes the icon only when
    // the role differs.
    item->setData(0, kImageRole, 1);
    item->setData(0, kCaptionRole, Caption);
    item->setIcon(0, MarkImage(1));
    --FFilling;
    ScheduleUpdate();
}

void TfrmAdverseEventSetup::SetValidityLimit(double Value)
{
    ++FFilling;
    reltimeeditValidityLimit->SetDateTimeValue(Value);
    --FFilling;
    ScheduleUpdate();
}

void TfrmAdverseEventSetup::SetTimeConstraintChecked(bool Checked)
{
    ++FFilling;
    cboxTimeConstraint->setChecked(Checked);
    reltimeeditTimeConstraint->setEnabled(Checked);
    --FFilling;
}

void TfrmAdverseEventSetup::SetTimeConstraint(double Value)
{
    ++FFilling;
    reltimeeditTimeConstraint->SetDateTimeValue(Value);
    --FFilling;
    ScheduleUpdate();
}

bool TfrmAdverseEventSetup::ShowModal() { return RunModal(*this) == QDialog::Accepted; }

// Encodes what the widgets hold at the time of the call; parameters that no formula uses are left
// out by FillDefinition(). serieMath is declared before the definition built on it and so is
// destroyed after it.
QString TfrmAdverseEventSetup::GetXML()
{
    TSerieMath serieMath;
    TSMAdverseEvent definition(serieMath);
    FillDefinition(definition);
    return definition.Encode();
}

int TfrmAdverseEventSetup::ParameterRowCount() const { return listviewParameters->topLevelItemCount(); }

QString TfrmAdverseEventSetup::ParameterRowCaption(int Row) const
{
    const QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    return item ? item->text(0) : QString();
}

QString TfrmAdverseEventSetup::FormulaListText() const
{
    QStringList lines;
    for (int i = 0; i < lboxFormulas->count(); ++i)
        lines.append(lboxFormulas->item(i)->text());
    // Ends every line with a line break, the last one too: two formulas a and b give "a\r\nb\r\n",
    // and an empty list gives an empty string.
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString TfrmAdverseEventSetup::RowUnit(int Row) const
{
    const QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    return item ? item->text(1) : QString();
}

QString TfrmAdverseEventSetup::RowSeriesCaption(int Row) const
{
    const QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    return item ? item->text(2) : QString();
}

QString TfrmAdverseEventSetup::RowParameterID(int Row) const
{
    const QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    return item ? item->data(0, kIdRole).toString() : QString();
}

// Returns -1 for a row that does not exist, a value that neither image has.
int TfrmAdverseEventSetup::RowImage(int Row) const
{
    const QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

int TfrmAdverseEventSetup::FormulaMark(int Index) const
{
    const QListWidgetItem *item = lboxFormulas->item(Index);
    return item ? item->data(kMarkRole).toInt() : -1;
}

QStringList TfrmAdverseEventSetup::RowCaptions() const
{
    QStringList captions;
    for (int row = 0; row < ParameterRowCount(); ++row)
        captions.append(ParameterRowCaption(row));
    return captions;
}

// Definition -------------------------------------------------------------------------------------

void TfrmAdverseEventSetup::SetCurrentLoadedFormula(const QString &Value)
{
    // When the name stays the same, the text in the combo box is left alone. A name typed there
    // while no definition is loaded therefore survives further edits, which set the empty name
    // again.
    if (Value == FCurrentLoadedFormula)
        return;
    FCurrentLoadedFormula = Value;
    // Without the guard the new text would reach StoredDefinitionChosen() as if the user had
    // picked it.
    ++FFilling;
    cboxFileNames->setEditText(Value);
    --FFilling;
    ScheduleUpdate();
}

// Writes the widgets into Definition, replacing the lists it had. Each entry is set at the index
// equal to the current count, which puts it after the ones before.
void TfrmAdverseEventSetup::FillDefinition(TSMAdverseEvent &Definition) const
{
    Definition.SetvalidityLimit(reltimeeditValidityLimit->GetDateTimeValue());
    Definition.defaultName = editSeriesName->text();
    // An unchecked constraint is written as 0, and LoadDefinition() checks the box again only for
    // a value above 0.
    Definition.SettimeConstraint(cboxTimeConstraint->isChecked() ? reltimeeditTimeConstraint->GetDateTimeValue() : 0);
    Definition.ExpressionsClear();
    for (int i = 0; i < lboxFormulas->count(); ++i)
        Definition.SetExpression(Definition.ExpressionCount(), lboxFormulas->item(i)->text());
    Definition.ParameterNamesClear();
    Definition.ParameterUnitsClear();
    const QString formulas = FormulaListText();
    for (int row = 0; row < ParameterRowCount(); ++row) {
        // Skipping an unused row for names and units alike keeps the two lists in step, so the
        // same index means the same parameter in both. Row numbers are not kept: if the formulas
        // use rows 0 and 2, those become entries 0 and 1.
        if (!FormulasUseParameter(ParameterRowCaption(row), formulas))
            continue;
        Definition.SetParameterNames(Definition.ParameterNamesCount(), ParameterRowCaption(row));
        Definition.SetParameterUnits(Definition.ParameterUnitsCount(), RowUnit(row));
    }
}

// Checking ---------------------------------------------------------------------------------------

void TfrmAdverseEventSetup::ScheduleUpdate()
{
    // Many changes in one event lead to a single check. The zero timer fires once control is back
    // in the event loop, when the handlers that asked for it have finished, and it is dropped if
    // the dialog is destroyed first.
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    QTimer::singleShot(0, this, [this] { ActionList1Update(); });
}

void TfrmAdverseEventSetup::ResetParser()
{
    // A fresh parser each time: the trees of earlier checks are of no use and would pile up.
    MathParser = std::make_unique<TMathParser>();
    // Names are taken from the rows as they are now, so the parser must be reset after a rename,
    // swap or load before a formula is parsed.
    for (const QString &caption : RowCaptions())
        MathParser->AddParameter(caption);
}

// Returns an empty string for a usable formula and otherwise the reason, which serves as the
// tooltip. Parsing adds the formula to MathParser, so call ResetParser() before a new round of
// checks.
QString TfrmAdverseEventSetup::ParseProblem(const QString &Formula)
{
    if (Formula.trimmed().isEmpty())
        return tr("Type a formula to add it.");
    // Each row is one of the plot's series: a name in brackets that no row has names none of them.
    const QStringList captions = RowCaptions();
    // Matches innermost pairs of brackets, including an empty pair. With rows [a] and [b], "[a] +
    // [x]" is refused for [x], and the message offers "[a], [b]". Checking names before parsing
    // makes it possible to say which names can be used.
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\[\\]]*\\]"));
    for (QRegularExpressionMatchIterator names = bracketed.globalMatch(Formula); names.hasNext();) {
        const QString name = names.next().captured();
        if (!captions.contains(name, Qt::CaseInsensitive))
            return captions.isEmpty() ? tr("%1 is not among the plot's series: the plot has none.").arg(name)
                                      : tr("%1 is not among the plot's series: a formula can use %2.")
                                            .arg(name, captions.join(QStringLiteral(", ")));
    }
    try {
        MathParser->ParseAndAddFunction(Formula);
        return {};
    } catch (const Exception &e) {
        return tr("The formula does not parse: %1").arg(WithoutExceptionPrefix(e.Message()));
    } catch (const std::exception &e) {
        return tr("The formula does not parse: %1").arg(QString::fromUtf8(e.what()));
    }
}

// Brings all derived display up to date: formula marks, images of used and unused rows, the colour
// of the endurance edit, and the state and tooltip of actions and OK. It leaves the formulas,
// names and units themselves alone.
void TfrmAdverseEventSetup::ActionList1Update()
{
    // Cleared at the start, so that a change made while this runs can queue another check.
    FUpdatePending = false;
    ++FFilling;
    ResetParser();
    bool marksChanged = false;
    for (int i = 0; i < lboxFormulas->count(); ++i) {
        QListWidgetItem *item = lboxFormulas->item(i);
        const QString problem = ParseProblem(item->text());
        item->setToolTip(problem);
        const int mark = problem.isEmpty() ? 0 : 1;
        // A new item has no mark, which reads as 0. Without the isValid() test a correct new
        // formula would look unchanged and its mark would not be stored.
        if (item->data(kMarkRole).toInt() != mark || !item->data(kMarkRole).isValid()) {
            item->setData(kMarkRole, mark);
            marksChanged = true;
        }
    }
    if (marksChanged)
        lboxFormulas->viewport()->update();
    const QString formulas = FormulaListText();
    for (int row = 0; row < ParameterRowCount(); ++row) {
        QTreeWidgetItem *item = listviewParameters->topLevelItem(row);
        const int image = FormulasUseParameter(item->text(0), formulas) ? 0 : 1;
        const QString unused =
            image == 0 ? QString()
                       : tr("No formula uses %1: its series is left out of the calculation.").arg(item->text(0));
        // The reason is set on every column, so it shows wherever the mouse rests on the row.
        for (int column = 0; column < listviewParameters->columnCount(); ++column)
            item->setToolTip(column, unused);
        if (item->data(0, kImageRole).toInt() != image) {
            item->setData(0, kImageRole, image);
            item->setIcon(0, MarkImage(image));
        }
    }
    // The endurance rule applies only to a constraint longer than the validity limit.
    const bool effective = reltimeeditTimeConstraint->GetDateTimeValue() > reltimeeditValidityLimit->GetDateTimeValue();
    QPalette palette = reltimeeditTimeConstraint->palette();
    // With a limit of 4 hours and a constraint of 2, the edit gets the grey of a button to show
    // that the constraint has no effect, yet it can still be edited. Equal times count as having
    // no effect too.
    palette.setColor(QPalette::Base, QApplication::palette().color(effective ? QPalette::Base : QPalette::Button));
    reltimeeditTimeConstraint->setPalette(palette);
    --FFilling;

    const QString formula = editFormula->text();
    // The parser now holds the formulas of the list; a fresh one checks the typed formula against
    // the parameters alone.
    ResetParser();
    EnableUnless(actionFormulaAdd, ParseProblem(formula));
    const QList<QListWidgetItem *> selected = lboxFormulas->selectedItems();
    EnableUnless(actionFormulaRemove, selected.isEmpty() ? tr("Select the formulas to remove.") : QString());
    // Unlike Add, Replace does not depend on whether the typed text parses; a replacement that
    // does not parse gets the cross at the next check.
    EnableUnless(actionReplace, selected.size() == 1 && !formula.isEmpty() && formula != selected.first()->text()
                                    ? QString()
                                    : tr("Select one formula and type a different one to replace it."));
    const QString noFormula = lboxFormulas->count() > 0 ? QString() : tr("The current set holds no formula.");
    // Save and OK share one condition, a list with at least one formula. A formula marked with a
    // cross does not disable either of them.
    EnableUnless(actionSave, noFormula);
    const QString noStored =
        cboxFileNames->currentText().isEmpty() ? tr("Choose a stored definition first.") : QString();
    EnableUnless(actionLoad, noStored);
    EnableUnless(actionDelete, noStored);
    // Without a formula the calculation would find nothing to grade.
    btnOK->setEnabled(noFormula.isEmpty());
    btnOK->setToolTip(noFormula.isEmpty() ? QString() : tr("No definition: add a formula to the current set first."));
}

// Actions ----------------------------------------------------------------------------------------

void TfrmAdverseEventSetup::Edited()
{
    // The widgets no longer match the stored file, so its name is dropped. As a result, choosing
    // the same name again reloads it instead of being taken for the definition already loaded.
    SetCurrentLoadedFormula(QString());
    ScheduleUpdate();
}

void TfrmAdverseEventSetup::actionFormulaAddExecute()
{
    // Giving the list as parent appends the item and hands it over to the list.
    auto *item = new QListWidgetItem(editFormula->text(), lboxFormulas);
    item->setSizeHint(QSize(0, 13));
    editFormula->clear();
    Edited();
}

void TfrmAdverseEventSetup::actionFormulaRemoveExecute()
{
    // Goes from the end to the start, because taking an item out shifts those after it: removing
    // items 1 and 2 upwards would skip the second. takeItem() gives up ownership, so the item is
    // deleted here.
    for (int i = lboxFormulas->count() - 1; i >= 0; --i)
        if (lboxFormulas->item(i)->isSelected())
            delete lboxFormulas->takeItem(i);
    Edited();
}

void TfrmAdverseEventSetup::actionReplaceExecute()
{
    const QList<QListWidgetItem *> selected = lboxFormulas->selectedItems();
    if (selected.size() != 1)
        return;
    selected.first()->setText(editFormula->text());
    Edited();
}

// Copies a clicked formula into the edit as the starting point for Replace. With several selected
// the edit keeps its text, since there is no single formula to show.
void TfrmAdverseEventSetup::lboxFormulasClick()
{
    const QList<QListWidgetItem *> selected = lboxFormulas->selectedItems();
    if (selected.size() == 1)
        editFormula->setText(selected.first()->text());
}

// Gives a row a new name in exactly one pair of brackets: "hr", "[hr" and "[hr]" all become
// "[hr]". Returns false and changes nothing if the row does not exist or another row has the name
// in any mix of cases. Formulas are not rewritten, so one that still uses the old name in brackets
// is marked at the next check.
bool TfrmAdverseEventSetup::RenameRow(int Row, const QString &NewName)
{
    QTreeWidgetItem *item = listviewParameters->topLevelItem(Row);
    if (!item)
        return false;
    QString bare = NewName;
    bare.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QString name = QLatin1Char('[') + bare + QLatin1Char(']');
    for (int other = 0; other < ParameterRowCount(); ++other)
        if (other != Row && ParameterRowCaption(other).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    ++FFilling;
    item->setText(0, name);
    // The stored caption must follow the text, or the next edit in the list would be undone to an
    // outdated name.
    item->setData(0, kCaptionRole, name);
    --FFilling;
    Edited();
    return true;
}

// Exchanges formula name and unit between two rows, while series caption and parameter ID stay.
// With [a] on the first series and [b] on the second, a swap makes [a] stand for the second
// series, so formulas apply to other data without a change of their text.
void TfrmAdverseEventSetup::SwapRows(int From, int To)
{
    QTreeWidgetItem *from = listviewParameters->topLevelItem(From);
    QTreeWidgetItem *to = listviewParameters->topLevelItem(To);
    if (!from || !to || from == to)
        return;
    ++FFilling;
    for (int column : {0, 1}) {
        const QString text = from->text(column);
        from->setText(column, to->text(column));
        to->setText(column, text);
    }
    from->setData(0, kCaptionRole, from->text(0));
    to->setData(0, kCaptionRole, to->text(0));
    --FFilling;
    // Runs after both rows are complete, so the check it schedules sees each name once.
    Edited();
}

void TfrmAdverseEventSetup::SelectedRowChanged()
{
    // Clearing and filling the unit box emits currentIndexChanged; while FFilling is raised,
    // FormulaUnitChanged() does not write those passing values into the row. The early return
    // below has to lower the counter as well.
    ++FFilling;
    const QList<QTreeWidgetItem *> selected = listviewParameters->selectedItems();
    cboxFormulaUnit->clear();
    if (selected.isEmpty()) {
        editFormulaName->clear();
        --FFilling;
        return;
    }
    const QTreeWidgetItem &row = *selected.first();
    editFormulaName->setText(row.text(0));
    QStringList units;
    // Without a SerieMath or a unit converter the list stays empty, and the row's own unit becomes
    // the sole choice.
    if (SerieMath && SerieMath->GetUnitConverter())
        SerieMath->GetUnitConverter()->GetCompatibleUnits(row.text(1), row.data(0, kIdRole).toString(), units);
    // Puts the row's own unit first if the list lacks it, so indexOf() below finds an entry and
    // opening a row does not suggest a different unit.
    if (!units.contains(row.text(1)))
        units.prepend(row.text(1));
    cboxFormulaUnit->addItems(units);
    cboxFormulaUnit->setCurrentIndex(static_cast<int>(units.indexOf(row.text(1))));
    --FFilling;
}

// The edit keeps the text as typed while the row shows it in brackets. If RenameRow() refuses a
// name on the way, the row keeps the last accepted one and typing can go on.
void TfrmAdverseEventSetup::FormulaNameEdited(const QString &Text)
{
    const QList<QTreeWidgetItem *> selected = listviewParameters->selectedItems();
    if (!selected.isEmpty())
        RenameRow(listviewParameters->indexOfTopLevelItem(selected.first()), Text);
}

void TfrmAdverseEventSetup::FormulaUnitChanged(int Index)
{
    const QList<QTreeWidgetItem *> selected = listviewParameters->selectedItems();
    // Index is -1 when the box has been cleared; there is no unit to take over then.
    if (FFilling > 0 || Index < 0 || selected.isEmpty())
        return;
    ++FFilling;
    selected.first()->setText(1, cboxFormulaUnit->itemText(Index));
    --FFilling;
}

// Stored definitions -----------------------------------------------------------------------------

QString TfrmAdverseEventSetup::StoredDefinitionFile(const QString &Name) const
{
    // The combo box is editable: a typed path must not lead out of the folder.
    if (Name.isEmpty() || Name == QStringLiteral(".") || Name == QStringLiteral("..") ||
        Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\')) || Name.contains(QChar(0)))
        return {};
    // An empty result above stands for a refused name; loading and deleting test for it before
    // they look for the file.
    return AdverseEventPath + Name + QStringLiteral(".xml");
}

// Reads the folder anew and shows the loaded name again. A folder that does not exist gives an
// empty list. The guard is needed because filling the box changes its current text, which would
// otherwise load a definition.
void TfrmAdverseEventSetup::FillStoredDefinitions()
{
    ++FFilling;
    cboxFileNames->clear();
    // The empty entry comes first, so that the box can show that no definition is loaded.
    cboxFileNames->addItem(QString());
    const QFileInfoList files =
        QDir(AdverseEventPath).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // completeBaseName() drops just the last extension: "a.b.xml" is listed as "a.b", from which
    // StoredDefinitionFile() makes the same file name again.
    for (const QFileInfo &file : files)
        cboxFileNames->addItem(file.completeBaseName());
    cboxFileNames->setEditText(FCurrentLoadedFormula);
    --FFilling;
    ScheduleUpdate();
}

// Runs for typed text as well as for a picked entry, so typing the exact name of a stored
// definition loads it at once. Text on the way there matches no file, and LoadDefinition() then
// returns without a message.
void TfrmAdverseEventSetup::StoredDefinitionChosen()
{
    if (FFilling > 0)
        return;
    const QString name = cboxFileNames->currentText();
    if (!name.isEmpty() && name != FCurrentLoadedFormula)
        LoadDefinition(name);
    ScheduleUpdate();
}

void TfrmAdverseEventSetup::actionLoadExecute() { LoadDefinition(cboxFileNames->currentText()); }

// Replaces the contents of the dialog with a stored definition. The plot's rows stay the same in
// number and series; stored names and units are given to them by position, from the first row on.
void TfrmAdverseEventSetup::LoadDefinition(const QString &Name)
{
    const QString file = StoredDefinitionFile(Name);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        TSerieMath serieMath;
        TSMAdverseEvent definition(serieMath);
        // The file is decoded into a separate object before any widget changes, so one that cannot
        // be decoded leaves the dialog's contents as they were.
        if (!definition.DecodeFile(file))
            throw Exception(QStringLiteral("(internal) Could not decode"));
        const int rows = ParameterRowCount();
        // More names than rows is a warning, not a failure: with 2 rows and 3 stored names, the
        // third is reported and the first two are used.
        if (definition.ParameterNamesCount() > rows) {
            QStringList extra;
            for (int i = rows; i < definition.ParameterNamesCount(); ++i)
                extra.append(definition.GetParameterNames(i));
            UIServices().ShowMessage(Format(tr("The formula contains too many parameters %s"),
                                            {ListOfNames(extra, QStringLiteral(", "))}, FormatSettings()),
                                     mtWarning);
        }
        ++FFilling;
        for (int row = 0; row < rows && row < definition.ParameterNamesCount(); ++row) {
            QTreeWidgetItem *item = listviewParameters->topLevelItem(row);
            item->setText(0, definition.GetParameterNames(row));
            item->setText(1, definition.GetParameterUnits(row));
        }
        // Two rows of one name would feed one parameter: the later ones take free names.
        for (int row = 1; row < rows; ++row) {
            // Stored names [a] and [c] loaded into rows [a], [b], [c] give [a], [c], [c]; the
            // third row then becomes [p0]. Comparing with earlier rows lets the first holder of a
            // name, usually the one from the file, keep it.
            QTreeWidgetItem *item = listviewParameters->topLevelItem(row);
            bool repeated = false;
            for (int earlier = 0; earlier < row; ++earlier)
                repeated = repeated || ParameterRowCaption(earlier).compare(item->text(0), Qt::CaseInsensitive) == 0;
            if (!repeated)
                continue;
            // Read again for every repeated row, so that a name given out a moment ago counts as
            // taken. The search ends, since a finite number of rows cannot hold every [pN].
            const QStringList captions = RowCaptions();
            for (int n = 0;; ++n) {
                const QString free = Format(QStringLiteral("[p%d]"), {n}, FormatSettings());
                if (!captions.contains(free, Qt::CaseInsensitive)) {
                    item->setText(0, free);
                    break;
                }
            }
        }
        // The texts were set directly, not through RenameRow(), so the captions that refused edits
        // go back to are updated here for all rows.
        for (int row = 0; row < rows; ++row)
            listviewParameters->topLevelItem(row)->setData(0, kCaptionRole, ParameterRowCaption(row));
        reltimeeditValidityLimit->SetDateTimeValue(definition.GetvalidityLimit());
        // A stored constraint of 0 means none and unchecks the box.
        cboxTimeConstraint->setChecked(definition.GettimeConstraint() > 0);
        reltimeeditTimeConstraint->SetDateTimeValue(definition.GettimeConstraint());
        reltimeeditTimeConstraint->setEnabled(cboxTimeConstraint->isChecked());
        editSeriesName->setText(definition.defaultName);
        lboxFormulas->clear();
        for (int i = 0; i < definition.ExpressionCount(); ++i)
            new QListWidgetItem(definition.GetExpression(i), lboxFormulas);
        editFormula->clear();
        --FFilling;
        // Comes after the filling, once the widgets match the file. It records the name that
        // StoredDefinitionChosen() compares with, so showing it does not load the file again.
        SetCurrentLoadedFormula(Name);
    } catch (const std::exception &) {
        // The exception may have come before or after the counter was raised, so it is set to 0
        // rather than lowered; left above zero, it would make the dialog ignore further input.
        FFilling = 0;
        UIServices().ShowMessage(Format(tr("Could not open %s"), {Name}, FormatSettings()), mtError);
    }
    ScheduleUpdate();
}

void TfrmAdverseEventSetup::actionSaveExecute()
{
    // The folder may not exist before the first save; it is made here so that the file dialog can
    // open in it.
    QDir().mkpath(AdverseEventPath);
    const QString chosen =
        OnAskSaveFileName ? OnAskSaveFileName(AdverseEventPath, cboxFileNames->currentText() + QStringLiteral(".xml"))
                          : QString();
    if (!chosen.isEmpty()) {
        const QFileInfo info(chosen);
        // Replaces the extension or adds one: both "x" and "x.txt" become "x.xml", the form
        // FillStoredDefinitions() searches for.
        const QString file = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
        try {
            TSerieMath serieMath;
            TSMAdverseEvent definition(serieMath);
            FillDefinition(definition);
            definition.EncodeToFile(file);
            // Set after writing has succeeded, so a failed save keeps the former name. The member
            // is set directly because FillStoredDefinitions() below puts it into the combo box.
            FCurrentLoadedFormula = info.completeBaseName();
        } catch (const Exception &failure) {
            UIServices().ShowMessage(failure.Message(), mtError);
        }
    }
    // Also runs after a cancel or a failure, and then sets the box back to the name of the loaded
    // definition.
    FillStoredDefinitions();
}

void TfrmAdverseEventSetup::actionDeleteExecute()
{
    const QString name = cboxFileNames->currentText();
    const QString file = StoredDefinitionFile(name);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The file is moved once the user has said yes; if they decline or the move fails, the list
    // and the loaded name stay as they are.
    if (UIServices().Ask(tr("Do you want to move \"%1\" to the trash?").arg(name), mtConfirmation,
                         Buttons({mbYes, mbNo})) == mrYes &&
        QFile::moveToTrash(file))
    {
        // Just the name is forgotten. The formulas stay in the dialog and can be saved again.
        if (FCurrentLoadedFormula == name)
            FCurrentLoadedFormula.clear();
        FillStoredDefinitions();
    }
    // Brings the dialog back to the front after the question, whatever the answer was.
    raise();
    activateWindow();
}

void InstallAdverseEventSetupDialog()
{
    // Each call of the factory makes a new dialog without a parent widget, so the returned
    // std::unique_ptr is its sole owner.
    SetAdverseEventSetupFactory([] { return std::make_unique<TfrmAdverseEventSetup>(); });
}
