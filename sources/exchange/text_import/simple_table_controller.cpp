/*
 * Holds a growing grid of texts and serves it to a Qt table view, shifted by one so that row 0 and
 * column 0 become the headers. Writing a cell beyond the used range first enlarges the storage,
 * then announces the new rows or columns to the view, then stores the text. Masking a header hides
 * it and blanks its texts on reading, while the stored texts remain.
 */
#include "sources/exchange/text_import/simple_table_controller.h"

#include "platform/base/rounding.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace {

// Grows by a quarter plus ten, so that filling cell by cell does not resize the storage each time:
// 100 gives 135.
int32_t GrownSize(int32_t Maximum) { return static_cast<int32_t>(Round(Maximum * 1.25 + 10)); }

} // namespace

TSimpleTableController::TSimpleTableController(QObject *AOwner) : QAbstractTableModel(AOwner) {}

void TSimpleTableController::Clear()
{
    // Texts and counts change between the begin and end calls, so the view drops its old indexes
    // and asks for the sizes anew.
    beginResetModel();
    for (auto &row : FDataGrid)
        std::fill(row.begin(), row.end(), QString());
    FMaxRow = 0;
    FMaxCol = 0;
    endResetModel();
}

void TSimpleTableController::SetCellValue(int32_t RowNum, int32_t ColNum, const QString &Value)
{
    if (RowNum < 0 || ColNum < 0)
        return;
    if (RowNum > FMaxRow) {
        if (RowNum >= FInternalRowCount)
            Allocate(GrownSize(RowNum), FInternalColCount);
        // The view's rows start at 0, the grid's data rows at 1. Going from 4 used rows to row 7
        // inserts view rows 4 to 6. FMaxRow must change between the begin and end calls, since
        // rowCount reads it.
        beginInsertRows(QModelIndex(), std::max(FMaxRow, 0), RowNum - 1);
        FMaxRow = RowNum;
        endInsertRows();
        // The handler runs before the new text is stored, so it can rely on the new row count but
        // not on the cell.
        if (OnNoOfRowsChanged)
            OnNoOfRowsChanged(this);
    }
    if (ColNum > FMaxCol) {
        if (ColNum >= FInternalColCount)
            Allocate(FInternalRowCount, GrownSize(ColNum));
        const int32_t first = std::max(FMaxCol, 0);
        beginInsertColumns(QModelIndex(), first, ColNum - 1);
        FMaxCol = ColNum;
        endInsertColumns();
        // Only after endInsertColumns does the view know the new columns. Starting at the first
        // new one leaves the widths of earlier columns alone.
        SetColumnWidths(first);
        if (OnNoOfColumnsChanged)
            OnNoOfColumnsChanged(this);
    }
    FDataGrid[static_cast<size_t>(RowNum)][static_cast<size_t>(ColNum)] = Value.left(MaxCellLength);
    // Cell (3, 2) is reported as view index (2, 1). The corner cell (0, 0) belongs to neither
    // header and is stored without a signal.
    if (RowNum == 0 && ColNum > 0)
        emit headerDataChanged(Qt::Horizontal, ColNum - 1, ColNum - 1);
    else if (ColNum == 0 && RowNum > 0)
        emit headerDataChanged(Qt::Vertical, RowNum - 1, RowNum - 1);
    else if (RowNum > 0 && ColNum > 0)
        emit dataChanged(index(RowNum - 1, ColNum - 1), index(RowNum - 1, ColNum - 1));
}

QString TSimpleTableController::GetCellData(int32_t RowNum, int32_t ColNum) const
{
    if (RowNum < 0 || ColNum < 0 || RowNum > FMaxRow || ColNum > FMaxCol)
        return QString();
    if ((RowNum == 0 && FMaskCaption) || (ColNum == 0 && FMaskRowHeader))
        return QString();
    return FDataGrid[static_cast<size_t>(RowNum)][static_cast<size_t>(ColNum)];
}

void TSimpleTableController::SetMaskCaption(bool Value)
{
    FMaskCaption = Value;
    ApplyMasks();
}

void TSimpleTableController::SetMaskRowHeader(bool Value)
{
    FMaskRowHeader = Value;
    ApplyMasks();
}

void TSimpleTableController::SetQyvTable(QTableView *Value)
{
    FQyvTable = Value;
    if (!Value)
        return;
    // The model comes first: widths can be set only for columns the view already has.
    Value->setModel(this);
    Value->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Value->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Value->verticalHeader()->setFixedWidth(HeaderColumnWidth);
    QFont bold = Value->horizontalHeader()->font();
    bold.setBold(true);
    Value->horizontalHeader()->setFont(bold);
    Value->verticalHeader()->setFont(bold);
    SetColumnWidths(0);
    ApplyMasks();
}

int TSimpleTableController::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, so a valid parent has no rows. The lower limit covers the
    // starting value of -1.
    return parent.isValid() ? 0 : std::max(FMaxRow, 0);
}

int TSimpleTableController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(FMaxCol, 0);
}

QVariant TSimpleTableController::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return GetCellData(index.row() + 1, index.column() + 1);
}

QVariant TSimpleTableController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? GetCellData(0, section + 1) : GetCellData(section + 1, 0);
}

Qt::ItemFlags TSimpleTableController::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TSimpleTableController::Repaint()
{
    if (FMaxRow > 0 && FMaxCol > 0)
        emit dataChanged(index(0, 0), index(FMaxRow - 1, FMaxCol - 1));
    if (FMaxCol > 0)
        emit headerDataChanged(Qt::Horizontal, 0, FMaxCol - 1);
    if (FMaxRow > 0)
        emit headerDataChanged(Qt::Vertical, 0, FMaxRow - 1);
}

void TSimpleTableController::Allocate(int32_t Rows, int32_t Cols)
{
    // Each dimension gets one element more than its count, so the count itself is still a valid
    // index. Resizing keeps the texts already stored.
    FInternalRowCount = std::max(Rows, 0);
    FInternalColCount = std::max(Cols, 0);
    FDataGrid.resize(static_cast<size_t>(FInternalRowCount) + 1);
    for (auto &row : FDataGrid)
        row.resize(static_cast<size_t>(FInternalColCount) + 1);
}

void TSimpleTableController::SetColumnWidths(int32_t From)
{
    // The pointer also turns null when the grid is destroyed, so the model may outlive its view.
    if (!FQyvTable)
        return;
    for (int32_t c = From; c < FMaxCol; ++c)
        FQyvTable->setColumnWidth(c, c == 0 ? FirstColumnWidth : ColumnWidth);
}

void TSimpleTableController::ApplyMasks()
{
    if (FQyvTable) {
        FQyvTable->horizontalHeader()->setVisible(!FMaskCaption);
        FQyvTable->verticalHeader()->setVisible(!FMaskRowHeader);
    }
    // The masks change what GetCellData returns for the headers, so the view has to fetch those
    // texts again.
    Repaint();
}
