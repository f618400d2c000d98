/*
 * Keeps the record of the one drag in progress in a process-wide slot, while the MIME data carries
 * only its number. BeginInternalDrag fills the slot, InternalDragOf matches MIME data against it,
 * and a delivered drop or CancelInternalDrag empties it. TDropDispatcher feeds a widget's drag and
 * drop events into these functions.
 */
#include "shell/drag/internal_drag.h"

#include "shell/app/guarded_call.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <optional>

namespace {

struct TCurrentDrag
{
    // Raised before each drag, so the first drag is 1. Data that is no number reads as 0 and
    // therefore does not match it.
    quint64 Number = 0;
    std::optional<TDragRecord> Record;
};

TCurrentDrag &Current()
{
    static TCurrentDrag current;
    return current;
}

QString MimeType() { return QString::fromLatin1(InternalDragMimeType); }

} // namespace

std::unique_ptr<QMimeData> BeginInternalDrag(TDragRecord Record)
{
    TCurrentDrag &current = Current();
    ++current.Number;
    current.Record = std::move(Record);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(MimeType(), QByteArray::number(current.Number));
    return mime;
}

const TDragRecord *InternalDragOf(const QMimeData *Mime)
{
    const TCurrentDrag &current = Current();
    if (!Mime || !current.Record || !Mime->hasFormat(MimeType()))
        return nullptr;
    // Data left from an earlier drag is turned away: number 4 no longer counts once drag 5 has
    // begun.
    if (Mime->data(MimeType()).toULongLong() != current.Number)
        return nullptr;
    // Points into the slot, so it is valid only until the next drag begins or the current one is
    // delivered or cancelled.
    return &*current.Record;
}

void CancelInternalDrag() { Current().Record.reset(); }

bool DeliverInternalDrop(const QMimeData *Mime, QObject *Target, QPoint Point)
{
    if (!InternalDragOf(Mime))
        return false;
    // The record leaves the current slot first, so that a handler may start a new drag.
    TDragRecord record = std::move(*Current().Record);
    Current().Record.reset();
    record.Target = Target;
    record.Point = Point;
    // Source becomes null when the source object is destroyed; its handler may have captured that
    // object and is then not called. The drop still counts as delivered.
    if (record.EndDrag && record.Source)
        RunGuarded([&] { record.EndDrag(record.Target.data(), record.Point.x(), record.Point.y()); });
    return true;
}

TDropDispatcher::TDropDispatcher(QWidget *Watched) : QObject(Watched)
{
    Watched->setAcceptDrops(true);
    Watched->installEventFilter(this);
}

QWidget *TDropDispatcher::TargetAt(QWidget &Watched, QPoint At)
{
    QWidget *target = Watched.childAt(At);
    return target ? target : &Watched;
}

bool TDropDispatcher::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. Drags that
        // are not internal return false and go on to the widget itself.
        auto *drag = static_cast<QDragMoveEvent *>(Event);
        const TDragRecord *record = InternalDragOf(drag->mimeData());
        if (!record)
            return false;
        if (Accepts && !Accepts(TargetAt(*static_cast<QWidget *>(Watched), drag->position().toPoint()), *record))
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(Event);
        auto *watched = static_cast<QWidget *>(Watched);
        const QPoint at = drop->position().toPoint();
        QWidget *target = TargetAt(*watched, at);
        const TDragRecord *record = InternalDragOf(drop->mimeData());
        // Accepts is asked before delivery, which empties the slot that record points into. A
        // refused drop leaves the record there.
        if (record && Accepts && !Accepts(target, *record)) {
            drop->ignore();
            return true;
        }
        // The point is converted to the target's coordinates: (120, 80) on the watched widget is
        // (20, 30) in a child placed at (100, 50).
        if (!DeliverInternalDrop(drop->mimeData(), target, target->mapFrom(watched, at)))
            return false;
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}
