#pragma once

#include "plot/motor/series_list_view.h"

#include <QListWidget>
#include <functional>

class QListWidgetItem;

// The history window's list: one item per series of the motor, in list mode with a 20 × 20
// picture of the series' kind and an editable caption. A drag of an item goes through the
// internal drag record, which carries the item's series.
class THistoryListWidget : public QListWidget
{
public:
    explicit THistoryListWidget(QWidget *Parent);

    // The series an item carries.
    static TSerieObject *SeriesOf(const QListWidgetItem *Item);
    // Where a dragged item was dropped (nullptr: nowhere).
    std::function<void(QObject *Target)> OnEndDrag;

protected:
    void startDrag(Qt::DropActions SupportedActions) override;
};

// The motor's view of the list: it adds and removes the items.
class THistoryListItems : public TSeriesListView
{
public:
    explicit THistoryListItems(THistoryListWidget &List);
    void AddItem(const QString &Caption, int32_t ImageIndex, TSerieObject *Series) override;
    void DeleteItemOf(const TSerieObject *Series) override;

private:
    THistoryListWidget &FList;
};
