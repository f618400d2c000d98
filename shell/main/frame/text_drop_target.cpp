/*
 * Filters the drag events of the watched widgets and passes dropped text to a callback. Enter,
 * move and drop go through the same tests, so a drag refused on the way is refused at the drop
 * too.
 */
#include "shell/main/frame/text_drop_target.h"

#include "shell/drag/internal_drag.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

TTextDropTarget::TTextDropTarget(QObject &Owner, TTextDropped OnTextDropped)
    : QObject(&Owner), FOnTextDropped(std::move(OnTextDropped))
{
}

void TTextDropTarget::Watch(QWidget &Widget)
{
    Widget.setAcceptDrops(true);
    Widget.installEventFilter(this);
}

QString TTextDropTarget::DroppableTextOf(const QMimeData *Mime)
{
    // Addresses are no plain text, though Qt offers their list as text.
    if (!Mime || InternalDragOf(Mime) || Mime->hasUrls() || !Mime->hasFormat(QStringLiteral("text/plain")))
        return {};
    return Mime->text();
}

bool TTextDropTarget::eventFilter(QObject *, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Qt derives the enter and move events from QDropEvent, so one cast serves all three.
    auto *drop = static_cast<QDropEvent *>(Event);
    if (!(drop->possibleActions() & Qt::CopyAction))
        return false;
    const QString text = DroppableTextOf(drop->mimeData());
    if (text.isEmpty())
        return false;
    // Copy even if the source proposed a move, which could make it remove its text.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop && FOnTextDropped)
        FOnTextDropped(text);
    return true;
}
