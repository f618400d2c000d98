/*
 * Lists series as items that can be renamed and dragged, each item carrying a bare pointer to its
 * series in its user data. THistoryListItems adds and removes the items on behalf of the motor;
 * THistoryListWidget reads the pointer back when a drag starts. The drop comes back through the
 * drag record's handler to OnEndDrag. The items do not own the series, so an item has to be
 * removed before its pointer goes stale.
 */
#include "shell/history/history_list_view.h"

#include "shell/drag/internal_drag.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int ImageSize = 20;
// The kinds of series the list pictures, at their image numbers: ordinary, event, calculated.
constexpr int ImageCount = 3;

// Draws the picture in code: three upright bars for number 1, a curve in the number's own colour
// for the others. Number indexes the colour table and must lie in 0 to ImageCount - 1, which
// AddItem sees to.
QIcon SeriesKindImage(int Number)
{
    QPixmap pixmap(ImageSize, ImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 1.5, ImageSize - 3, ImageSize - 3));
    const QColor colours[ImageCount] = {QColor(21, 101, 192), QColor(198, 40, 40), QColor(46, 125, 50)};
    painter.setPen(QPen(colours[Number], 2));
    if (Number == 1) {
        for (int x : {6, 10, 14})
            painter.drawLine(x, 5, x, 15);
    } else {
        QPainterPath curve;
        curve.moveTo(4, 14);
        curve.cubicTo(8, 2, 11, 18, 16, 6);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(curve);
    }
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

constexpr int SeriesRole = Qt::UserRole;

} // namespace

THistoryListWidget::THistoryListWidget(QWidget *Parent) : QListWidget(Parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setViewMode(QListView::ListMode);
    setIconSize(QSize(ImageSize, ImageSize));
    setDragEnabled(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

TSerieObject *THistoryListWidget::SeriesOf(const QListWidgetItem *Item)
{
    return Item ? static_cast<TSerieObject *>(Item->data(SeriesRole).value<void *>()) : nullptr;
}

void THistoryListWidget::startDrag(Qt::DropActions)
{
    TSerieObject *series = SeriesOf(currentItem());
    if (!series)
        return;
    TDragRecord record;
    record.Source = this;
    record.Payload = QVariant::fromValue(static_cast<void *>(series));
    record.EndDrag = [this](QObject *Target, int32_t, int32_t) {
        if (OnEndDrag)
            OnEndDrag(Target);
    };
    auto *drag = new QDrag(this);
    // The QDrag takes ownership of the released data.
    drag->setMimeData(BeginInternalDrag(std::move(record)).release());
    drag->setPixmap(currentItem()->icon().pixmap(iconSize()));
    // exec returns when the drag is over, so a drop inside the program has already run OnEndDrag
    // by then. After an ignored drag the record is still current and has to be forgotten here.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction)
        CancelInternalDrag();
}

THistoryListItems::THistoryListItems(THistoryListWidget &List) : TSeriesListView(&List), FList(List) {}

void THistoryListItems::AddItem(const QString &Caption, int32_t ImageIndex, TSerieObject *Series)
{
    // Passing the list as parent already appends the item; no separate add is needed.
    auto *item = new QListWidgetItem(Caption, &FList);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    // An image number outside the table falls back to the first picture: 7 and -1 both give 0.
    item->setIcon(SeriesKindImage(ImageIndex >= 0 && ImageIndex < ImageCount ? ImageIndex : 0));
    item->setData(SeriesRole, QVariant::fromValue(static_cast<void *>(Series)));
}

void THistoryListItems::DeleteItemOf(const TSerieObject *Series)
{
    // Runs from the last row up so that removing a row does not shift those still to be checked.
    // takeItem hands the item over to the caller, hence the delete. Series is only compared by
    // address, not read.
    for (int row = FList.count() - 1; row >= 0; --row)
        if (THistoryListWidget::SeriesOf(FList.item(row)) == Series)
            delete FList.takeItem(row);
}
