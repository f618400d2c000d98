/*
 * Opens, fills, checks and paints the cells of a TQyvTable. createEditor asks the model's edit
 * road for leave and ties the cell to a new line edit, setEditorData fills it, and eventFilter
 * puts the typed text to EndEdit before a committing event gets through. Storing the text is left
 * to the base class, which hands it to the model's setData. initStyleOption is apart from editing
 * and only changes how a selected cell looks.
 */
#include "core/controls/qyv_table_cell_delegate.h"

#include "core/controls/qyv_table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace {

// The cell an editor of the table edits.
const char *const QyvEditedCellProperty = "QyvEditedCell";

// Escape is not among the keys, so an edit can be abandoned without its text being checked.
bool CommitsTheEdit(const QEvent &Event)
{
    if (Event.type() == QEvent::FocusOut)
        return true;
    if (Event.type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent &>(Event).key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

TQyvTableCellDelegate::TQyvTableCellDelegate(TQyvTable &Table) : QStyledItemDelegate(&Table), FTable(Table) {}

QWidget *TQyvTableCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    const TQyvCellEditing &editing = FTable.Model().Editing;
    // Without a BeginEdit handler nothing is refused here; returning null leaves the cell without
    // an editor.
    if (editing.BeginEdit && !editing.BeginEdit(index.row(), index.column()))
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const TQyvCellAttributes attributes = FTable.Model().CellAttributes(index.row(), index.column());
    if (attributes.MaxLength > 0)
        editor->setMaxLength(attributes.MaxLength);
    if (FTable.GetEditingColor().isValid()) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, FTable.GetEditingColor());
        editor->setPalette(palette);
        editor->setAutoFillBackground(true);
    }
    // The event filter gets the editor but no index, so the editor carries its cell. A persistent
    // index follows its cell when rows are added or removed before it and turns invalid when its
    // own row goes.
    editor->setProperty(QyvEditedCellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void TQyvTableCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const TQyvCellEditing &editing = FTable.Model().Editing;
    if (line == nullptr)
        return;
    line->setText(editing.EditText ? editing.EditText(index.row(), index.column()) : index.data().toString());
}

bool TQyvTableCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(object);
    const TQyvCellEditing &editing = FTable.Model().Editing;
    if (line && editing.EndEdit && CommitsTheEdit(*event)) {
        const auto cell = line->property(QyvEditedCellProperty).value<QPersistentModelIndex>();
        // A cell removed meanwhile is not checked. Returning true swallows the event, so the base
        // class neither commits nor closes.
        if (cell.isValid() && !editing.EndEdit(cell.row(), cell.column(), line->text())) {
            if (event->type() != QEvent::FocusOut)
                line->setFocus();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TQyvTableCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant selectedText = index.data(QyvSelectedTextRole);
    if (!(option->state & QStyle::State_Selected) || !selectedText.isValid())
        return;
    // Painted as not selected, in its own background and the selected text colour.
    option->state &= ~QStyle::State_Selected;
    option->palette.setColor(QPalette::Text, selectedText.value<QColor>());
}
