/*
 * Lets a tool button take the program's internal drags. An event filter on the button asks the
 * frame part at each enter and move whether the drag is welcome, which also sets the button's
 * pressed look, and hands a drop to DeliverInternalDrop.
 */
#include "shell/main/frame/waste_basket.h"

#include "plot/control/qyv_object_plot.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QToolButton>

namespace {

class TWasteBasketDrags : public QObject
{
public:
    // The button is the parent, so the filter is deleted with it.
    TWasteBasketDrags(TfrmMain &Main, QToolButton &Button) : QObject(&Button), FMain(Main), FButton(Button) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(Event);
            if (FMain.Frame().tbtnWasteBasketDragOver(FButton, InternalDragOf(drag->mimeData())))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            // A null record only releases the button; the result does not matter here.
            FMain.Frame().tbtnWasteBasketDragOver(FButton, nullptr);
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(Event);
            // Qt sends no leave event after a drop, so the button is released here, before the
            // delivery.
            FMain.Frame().tbtnWasteBasketDragOver(FButton, nullptr);
            if (DeliverInternalDrop(drop->mimeData(), &FButton, drop->position().toPoint()))
                drop->acceptProposedAction();
            return true;
        }
        default:
            return QObject::eventFilter(Watched, Event);
        }
    }

private:
    TfrmMain &FMain;
    QToolButton &FButton;
};

} // namespace

void WatchWasteBasketDrags(TfrmMain &Main, QToolButton &Button)
{
    Button.setAcceptDrops(true);
    Button.installEventFilter(new TWasteBasketDrags(Main, Button));
}

// The button looks pressed for any internal drag, even one that is then refused.
bool TFramePart::tbtnWasteBasketDragOver(QToolButton &Sender, const TDragRecord *Drag)
{
    Sender.setDown(Drag != nullptr);
    if (!Drag || !Drag->Source)
        return false;
    // A plot is accepted whatever its payload; an item view, below, needs a valid one.
    if (dynamic_cast<TQyvObjectPlot *>(Drag->Source.data()))
        return true;
    return qobject_cast<QAbstractItemView *>(Drag->Source.data()) && Drag->Payload.isValid();
}
