#include "core/controls/qyv_table.h"

#include "core/controls/qyv_table_cell_delegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace {

// The row numbers at the left. Qt's header measures up to two hundred labels for its width; the
// widest label is the number with the most digits, the last one, so the first and the last are
// measured alone, whatever the row count.
class TRowNumberHeader : public QHeaderView
{
public:
    // Clickable and highlighting, as the header the view makes itself.
    explicit TRowNumberHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (count() == 0)
            return QHeaderView::sizeHint();
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(count() - 1));
    }
};

} // namespace

TQyvTableModel::TQyvTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int TQyvTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FRowLimit; }

int TQyvTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TQyvTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return GetCellData ? QVariant(GetCellData(index.row(), index.column())) : QVariant();
    if (!GetCellAttributes || (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != QyvSelectedTextRole))
        return {};
    const TQyvCellAttributes attributes = CellAttributes(index.row(), index.column());
    const QColor &colour = role == Qt::BackgroundRole   ? attributes.Background
                           : role == Qt::ForegroundRole ? attributes.Text
                                                        : attributes.SelectedText;
    return colour.isValid() ? QVariant(colour) : QVariant();
}

TQyvCellAttributes TQyvTableModel::CellAttributes(int Row, int Col) const
{
    TQyvCellAttributes attributes;
    if (GetCellAttributes)
        GetCellAttributes(Row, Col, attributes);
    return attributes;
}

Qt::ItemFlags TQyvTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && Editing.DoneEdit && !CellAttributes(index.row(), index.column()).ReadOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TQyvTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Editing.DoneEdit)
        return false;
    Editing.DoneEdit(index.row(), index.column(), value.toString());
    emit dataChanged(index, index);
    return true;
}

QVariant TQyvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && GetCellAttributes) {
        const QColor colour = CellAttributes(-1, section).Text;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < FColumns.size() ? QVariant(FColumns[section]) : QVariant();
}

// A reset rather than an insertion: the views then size their rows in one step, whatever the
// number of rows.
void TQyvTableModel::SetRowLimit(int value)
{
    value = std::max(value, 0);
    if (value == FRowLimit)
        return;
    // A table filled from nothing or emptied has no place to keep, and a reset is the cheaper
    // road to a first screen of many rows.
    if (FRowLimit == 0 || value == 0) {
        beginResetModel();
        FRowLimit = value;
        endResetModel();
    } else if (value > FRowLimit) {
        // Rows come and go at the end: the view keeps its current cell, selection and scroll.
        beginInsertRows(QModelIndex(), FRowLimit, value - 1);
        FRowLimit = value;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), value, FRowLimit - 1);
        FRowLimit = value;
        endRemoveRows();
    }
}

int TQyvTableModel::AddColumn(const QString &Caption)
{
    const int index = static_cast<int>(FColumns.size());
    beginInsertColumns(QModelIndex(), index, index);
    FColumns.append(Caption);
    endInsertColumns();
    return index;
}

void TQyvTableModel::DeleteColumn(int Index)
{
    if (Index < 0 || Index >= FColumns.size())
        return;
    beginRemoveColumns(QModelIndex(), Index, Index);
    FColumns.removeAt(Index);
    endRemoveColumns();
}

void TQyvTableModel::SetColumnCaption(int Index, const QString &Caption)
{
    if (Index < 0 || Index >= FColumns.size() || FColumns[Index] == Caption)
        return;
    FColumns[Index] = Caption;
    emit headerDataChanged(Qt::Horizontal, Index, Index);
}

TQyvTable::TQyvTable(QWidget *parent) : QTableView(parent), FModel(new TQyvTableModel(this))
{
    setVerticalHeader(new TRowNumberHeader(this));
    setModel(FModel);
    setItemDelegate(new TQyvTableCellDelegate(*this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Fixed row heights: the view never measures a row's contents, whatever the row count.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    FHintPauseTimer.setSingleShot(true);
    FHintPauseTimer.setInterval(HintPause);
    connect(&FHintPauseTimer, &QTimer::timeout, this,
            [this] { ShowCellHint(FPausedHintPos, viewport()->mapToGlobal(FPausedHintPos)); });
}

int TQyvTable::AddColumn(const QString &Caption, int Width)
{
    const int index = FModel->AddColumn(Caption);
    setColumnWidth(index, Width);
    return index;
}

std::vector<TQyvCell> TQyvTable::SelList() const
{
    std::vector<TQyvCell> cells;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        cells.push_back({index.row(), index.column()});
    std::sort(cells.begin(), cells.end(),
              [](const TQyvCell &a, const TQyvCell &b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
    return cells;
}

void TQyvTable::DeselectAll() { selectionModel()->clearSelection(); }

void TQyvTable::SelectCellRange(const TQyvCell &From, const TQyvCell &To)
{
    const QItemSelection range(FModel->index(std::min(From.Row, To.Row), std::min(From.Col, To.Col)),
                               FModel->index(std::max(From.Row, To.Row), std::max(From.Col, To.Col)));
    selectionModel()->select(range, QItemSelectionModel::Select);
}

TQyvTable::TView TQyvTable::KeptView() const
{
    TView view;
    const QScrollBar &bar = *verticalScrollBar();
    view.Top = bar.value();
    // A table that shows all its rows is at its top, not at its end.
    view.AtEnd = bar.maximum() > 0 && bar.value() >= bar.maximum();
    const QModelIndex current = currentIndex();
    view.Current = {current.row(), current.column()};
    for (const QItemSelectionRange &range : selectionModel()->selection())
        view.Selected.push_back({{range.top(), range.left()}, {range.bottom(), range.right()}});
    return view;
}

void TQyvTable::RestoreView(const TView &View)
{
    const int rows = FModel->rowCount();
    const int columns = FModel->columnCount();
    QItemSelection selection;
    for (const auto &[from, to] : View.Selected)
        if (from.Row < rows && from.Col < columns)
            selection.select(FModel->index(from.Row, from.Col),
                             FModel->index(std::min(to.Row, rows - 1), std::min(to.Col, columns - 1)));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (const QModelIndex current = FModel->index(View.Current.Row, View.Current.Col); current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // The scroll range follows the rows only at the next layout; the view's place is set now.
    updateGeometries();
    QScrollBar &bar = *verticalScrollBar();
    bar.setValue(View.AtEnd ? bar.maximum() : View.Top);
}

void TQyvTable::SetAllowRedraw(bool value)
{
    if (value == FAllowRedraw)
        return;
    FAllowRedraw = value;
    setUpdatesEnabled(value);
}

bool TQyvTable::GetShowActiveRow() const { return verticalHeader()->highlightSections(); }

void TQyvTable::SetShowActiveRow(bool value) { verticalHeader()->setHighlightSections(value); }

TQyvCell TQyvTable::CalcRowColFromXY(int X, int Y) const { return {rowAt(Y), columnAt(X)}; }

TCellHint TQyvTable::GetCellHint(const QPoint &) { return {}; }

void TQyvTable::ShowCellHint(const QPoint &pos, const QPoint &globalPos)
{
    const TCellHint hint = GetCellHint(pos);
    if (hint.Text.isEmpty()) {
        QToolTip::hideText();
        FShownHintRect = QRect();
        return;
    }
    FShownHintRect = hint.Rect;
    QToolTip::showText(globalPos, hint.Text, viewport(), hint.Rect, HintHideTimeout);
}

bool TQyvTable::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (!FShowHint)
        return true;
    // While a hint shows, the next one waits a little, so that a hint does not flicker from cell
    // to cell as the mouse passes.
    if (QToolTip::isVisible() && !FShownHintRect.contains(help->pos())) {
        FPausedHintPos = help->pos();
        FHintPauseTimer.start();
        return true;
    }
    ShowCellHint(help->pos(), help->globalPos());
    return true;
}
