// The main window's own events: each goes to the part it belongs to; the frame's are a click on
// the window's surface and the status tips.

#include "shell/main/main_form.h"

#include "platform/base/modal_gate.h"
#include "platform/messages/messages.h"
#include "shell/app/guarded_call.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStatusTipEvent>

bool TfrmMain::WaitForModalDialogs(const TMessageEvent &Message)
{
    const uint32_t msg = Message.Msg;
    const intptr_t wParam = Message.WParam;
    const intptr_t lParam = Message.LParam;
    // Posted again when it may run: it then meets the messages behind it as it would have.
    return ModalGate::WaitForModalDialogs(
        this, [this, msg, wParam, lParam] { PostMessage(this, msg, wParam, lParam); },
        QStringLiteral("Message %1 %2 %3").arg(msg).arg(wParam).arg(lParam));
}

QMenu *TfrmMain::createPopupMenu() { return NewToolbarPopup(*this); }

void TfrmMain::closeEvent(QCloseEvent *Event) { Frame().CloseEvent(*Event); }

void TfrmMain::mousePressEvent(QMouseEvent *Event)
{
    QMainWindow::mousePressEvent(Event);
    // A press a child left unaccepted travels up to here; only one on the window's own surface
    // (the empty work area included) is the window's click: a right press on a plot must keep
    // the plot focused for its pop-up.
    const QWidget *under = childAt(Event->position().toPoint());
    if (!under || Frame().IsWorkArea(under))
        Frame().FormClick();
}

bool TfrmMain::event(QEvent *Event)
{
    if (Event->type() == QEvent::StatusTip) {
        Frame().ApplicationHint(static_cast<QStatusTipEvent *>(Event)->tip());
        return true;
    }
    if (Event->type() == TMessageEvent::EventType()) {
        const auto &message = *static_cast<TMessageEvent *>(Event);
        if (message.Msg == WMUpdateSeriesMessage) {
            DataRoad().WMUpdateSeries(message);
            return true;
        }
        if (message.Msg == WMTemplateChangedMessage || message.Msg == WMTemplatePageChangedMessage) {
            // The page is rebuilt once the person's dialog has closed: it closes windows.
            if (WaitForModalDialogs(message))
                return true;
            RunGuarded([&] {
                if (message.Msg == WMTemplateChangedMessage)
                    TemplatePages().WMUpdateTemplateTabs(message);
                else
                    TemplatePages().WMUpdateTemplatePage(message);
            });
            return true;
        }
        if (Frame().HandleOutsideMessage(message))
            return true;
    }
    return QMainWindow::event(Event);
}

void TFramePart::FormClick()
{
    if (FWindow.DataBrowser().TreeView1().isVisible())
        FWindow.DataBrowser().TreeView1().setFocus(Qt::OtherFocusReason);
}

void TFramePart::ApplicationHint(const QString &Hint)
{
    FStatusBar1Panels[1]->setText(Hint.contains(QLatin1Char('|')) ? Hint.section(QLatin1Char('|'), 1) : Hint);
}
