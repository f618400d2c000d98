#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QTableView;

// The cells of the import wizard's preview, and the model its grid shows them through. Row 0
// holds the column header texts and column 0 the row header texts; the grid shows them as its
// header row and header column, and cell (r, c) from 1 as its data cell (r - 1, c - 1).
class TSimpleTableController : public QAbstractTableModel
{
public:
    using TNotifyEvent = std::function<void(TSimpleTableController *Sender)>;

    static constexpr int MaxCellLength = 254;
    static constexpr int HeaderColumnWidth = 30;
    static constexpr int FirstColumnWidth = 127;
    static constexpr int ColumnWidth = 100;

    explicit TSimpleTableController(QObject *AOwner = nullptr);

    // Drops every text; the storage keeps its size and the grid shows no cell.
    void Clear();
    // Stores the text cut to MaxCellLength characters, growing the storage and the grid as
    // needed. Negative numbers are ignored.
    void SetCellValue(int32_t RowNum, int32_t ColNum, const QString &Value);
    // The text the grid shows: empty outside the used cells and for a masked header.
    QString GetCellData(int32_t RowNum, int32_t ColNum) const;

    bool GetMaskCaption() const { return FMaskCaption; }
    void SetMaskCaption(bool Value);
    bool GetMaskRowHeader() const { return FMaskRowHeader; }
    void SetMaskRowHeader(bool Value);
    QTableView *GetQyvTable() const { return FQyvTable; }
    // Shows the cells in the grid (this becomes its model).
    void SetQyvTable(QTableView *Value);

    int32_t GetMaxRow() const { return FMaxRow; }
    int32_t GetMaxCol() const { return FMaxCol; }
    int32_t GetInternalRowCount() const { return FInternalRowCount; }
    int32_t GetInternalColCount() const { return FInternalColCount; }

    TNotifyEvent OnNoOfColumnsChanged;
    TNotifyEvent OnNoOfRowsChanged;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Repaints every cell and header without changing the grid's size.
    void Repaint();

private:
    void Allocate(int32_t Rows, int32_t Cols);
    void SetColumnWidths(int32_t From);
    void ApplyMasks();

    std::vector<std::vector<QString>> FDataGrid;
    int32_t FMaxRow = -1;
    int32_t FMaxCol = -1;
    int32_t FInternalRowCount = -1;
    int32_t FInternalColCount = -1;
    bool FMaskCaption = false;
    bool FMaskRowHeader = false;
    QPointer<QTableView> FQyvTable;
};
