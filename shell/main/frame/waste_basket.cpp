#include "shell/main/frame/waste_basket.h"

#include "shell/drag/internal_drag.h"
#include "shell/main/main_form.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QToolButton>

namespace {

class TWasteBasketDrags : public QObject
{
public:
    TWasteBasketDrags(TfrmMain &Main, QToolButton &Button) : QObject(&Button), FMain(Main), FButton(Button) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(Event);
            if (FMain.tbtnWasteBasketDragOver(FButton, InternalDragOf(drag->mimeData())))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            FMain.tbtnWasteBasketDragOver(FButton, nullptr);
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(Event);
            FMain.tbtnWasteBasketDragOver(FButton, nullptr);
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
