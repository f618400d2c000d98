/*
 * Takes local files dropped on the watched widgets and passes them to one callback, with the drop
 * point in the window's coordinates. It works as an event filter and, being a child of the window,
 * is deleted with it.
 */
#include "shell/main/frame/file_drop_target.h"

#include "shell/drag/internal_drag.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

TFileDropTarget::TFileDropTarget(QWidget &Window, TFilesDropped OnFilesDropped)
    : QObject(&Window), FWindow(Window), FOnFilesDropped(std::move(OnFilesDropped))
{
}

void TFileDropTarget::Watch(QWidget &Widget)
{
    Widget.setAcceptDrops(true);
    Widget.installEventFilter(this);
}

void TFileDropTarget::Stop() { FStopped = true; }

QStringList TFileDropTarget::LocalFilesOf(const QMimeData *Mime)
{
    QStringList files;
    if (!Mime || InternalDragOf(Mime) || !Mime->hasUrls())
        return files;
    for (const QUrl &url : Mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool TFileDropTarget::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Drag enter and move events derive from QDropEvent, so the cast holds for all three types.
    auto *drop = static_cast<QDropEvent *>(Event);
    const QStringList files = FStopped ? QStringList() : LocalFilesOf(drop->mimeData());
    // Everything else goes on to the widget's own handling.
    if (files.isEmpty())
        return false;
    // Accepted while dragging too, since Qt sends the drop only to a widget that accepted the
    // drag.
    drop->acceptProposedAction();
    if (type == QEvent::Drop && FOnFilesDropped) {
        auto *widget = static_cast<QWidget *>(Watched);
        // mapTo needs the watched widget to lie inside FWindow.
        FOnFilesDropped(files, widget->mapTo(&FWindow, drop->position().toPoint()));
    }
    return true;
}
