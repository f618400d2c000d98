#pragma once

#include <QStyledItemDelegate>

class TQyvTable;

// The cells of a TQyvTable: editors made and checked through the model's edit road, in the
// table's editing colour, and cells that keep their own background while selected.
class TQyvTableCellDelegate : public QStyledItemDelegate
{
public:
    explicit TQyvTableCellDelegate(TQyvTable &Table);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // A text the edit road refuses keeps its editor open: the keys that would commit it and the
    // loss of focus are held back.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TQyvTable &FTable;
};
