#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

struct TQyvCell
{
    int Row = -1;
    int Col = -1;
    bool operator==(const TQyvCell &) const = default;
};

// The text of one cell, asked for only when the cell is shown.
using TGetCellDataEvent = std::function<QString(int Row, int Col)>;

// How one cell looks and whether it may be edited; invalid colours leave the view's own. Row -1
// stands for the column's header.
struct TQyvCellAttributes
{
    QColor Background;
    QColor Text;
    // The text colour of a selected cell that keeps its background while selected.
    QColor SelectedText;
    bool ReadOnly = true;
    // The longest text the cell's editor takes; 0 for no limit.
    int MaxLength = 0;
};
using TGetCellAttributesEvent = std::function<void(int Row, int Col, TQyvCellAttributes &Attributes)>;

// The edit road of a cell: BeginEdit may refuse the editor; EditText gives the text it starts
// with; EndEdit checks the typed text (false keeps the editor open); DoneEdit stores it.
struct TQyvCellEditing
{
    std::function<bool(int Row, int Col)> BeginEdit;
    std::function<QString(int Row, int Col)> EditText;
    std::function<bool(int Row, int Col, const QString &Text)> EndEdit;
    std::function<void(int Row, int Col, const QString &Text)> DoneEdit;
};

// The model role under which a cell gives TQyvCellAttributes::SelectedText.
constexpr int QyvSelectedTextRole = Qt::UserRole + 1;

// The table's rows and columns as a model that holds no cell: it asks GetCellData for each cell
// it is to show.
class TQyvTableModel : public QAbstractTableModel
{
public:
    explicit TQyvTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The edit road's DoneEdit, for the text of an edit role.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    int GetRowLimit() const { return FRowLimit; }
    void SetRowLimit(int value);
    int AddColumn(const QString &Caption);
    void DeleteColumn(int Index);
    void SetColumnCaption(int Index, const QString &Caption);

    // The attributes of a cell (Row -1: its column's header); default ones without a handler.
    TQyvCellAttributes CellAttributes(int Row, int Col) const;

    TGetCellDataEvent GetCellData;
    TGetCellAttributesEvent GetCellAttributes;
    TQyvCellEditing Editing;

private:
    int FRowLimit = 0;
    QStringList FColumns;
};

// What GetCellHint gives: the hint text and the rectangle (in the table's viewport) within which
// it stays valid.
struct TCellHint
{
    QString Text;
    QRect Rect;
};

// The grid wherever a table of values is shown: cells come from a callback, so a table of a
// million rows costs what its visible cells cost, and a descendant may give per-cell hints.
class TQyvTable : public QTableView
{
    Q_OBJECT

public:
    explicit TQyvTable(QWidget *parent = nullptr);

    TQyvTableModel &Model() { return *FModel; }
    void SetGetCellData(TGetCellDataEvent value) { FModel->GetCellData = std::move(value); }
    void SetGetCellAttributes(TGetCellAttributesEvent value) { FModel->GetCellAttributes = std::move(value); }
    // Cells become editable where their attributes are not read-only.
    void SetCellEditing(TQyvCellEditing value) { FModel->Editing = std::move(value); }
    bool IsEditing() const { return state() == EditingState; }
    // The background of a cell's editor.
    QColor GetEditingColor() const { return FEditingColor; }
    void SetEditingColor(QColor value) { FEditingColor = value; }
    int GetRowLimit() const { return FModel->GetRowLimit(); }
    void SetRowLimit(int value) { FModel->SetRowLimit(value); }
    int AddColumn(const QString &Caption, int Width);
    void DeleteColumn(int Index) { FModel->DeleteColumn(Index); }

    // The selected cells, by row and then column.
    std::vector<TQyvCell> SelList() const;
    void DeselectAll();
    void SelectCellRange(const TQyvCell &From, const TQyvCell &To);

    // Where the person stands in the table, kept across a rebuild of its rows and columns so
    // that a table refilling itself does not throw them back; a view at the end follows new rows.
    struct TView
    {
        int Top = 0;
        bool AtEnd = false;
        TQyvCell Current;
        std::vector<std::pair<TQyvCell, TQyvCell>> Selected;
    };
    TView KeptView() const;
    void RestoreView(const TView &View);

    // While false, nothing is painted; setting it true again paints once.
    bool GetAllowRedraw() const { return FAllowRedraw; }
    void SetAllowRedraw(bool value);

    // The cell under a point of the viewport; -1 for a row or column outside the cells.
    TQyvCell CalcRowColFromXY(int X, int Y) const;

    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }
    // The row header marks the row of the current cell.
    bool GetShowActiveRow() const;
    void SetShowActiveRow(bool value);

    static constexpr int HintHideTimeout = 5000;
    static constexpr int HintPause = 500;

protected:
    // The hint for the point of the viewport; none in the table itself.
    virtual TCellHint GetCellHint(const QPoint &Pos);
    bool viewportEvent(QEvent *event) override;

private:
    void ShowCellHint(const QPoint &pos, const QPoint &globalPos);

    TQyvTableModel *FModel;
    QColor FEditingColor;
    bool FAllowRedraw = true;
    bool FShowHint = false;
    QRect FShownHintRect;
    QTimer FHintPauseTimer;
    QPoint FPausedHintPos;
};
