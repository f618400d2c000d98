// The main window's handlers of its menus and tool bars.

#include "shell/main/main_form.h"

#include "core/datasets/calc_type.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "shell/actions/action_updater.h"
#include "shell/app/guarded_call.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/commands/math_plugin_menus.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QStatusTipEvent>
#include <QToolButton>

bool TfrmMain::tbtnWasteBasketDragOver(QToolButton &Sender, const TDragRecord *Drag)
{
    // Comes before the tests below, so the button is pressed even under a drag it refuses and is
    // released when a null Drag tells that the drag left.
    Sender.setDown(Drag != nullptr);
    if (!Drag || !Drag->Source)
        return false;
    if (dynamic_cast<TQyvObjectPlot *>(Drag->Source.data()))
        return true;
    return qobject_cast<QAbstractItemView *>(Drag->Source.data()) && Drag->Payload.isValid();
}

void TfrmMain::ApplicationHint(const QString &Hint)
{
    // Cuts at the first bar only: "Open|Opens a file" gives "Opens a file", and "a|b|c" gives
    // "b|c".
    Frame().StatusBar1Panels()[1]->setText(Hint.contains(QLatin1Char('|')) ? Hint.section(QLatin1Char('|'), 1) : Hint);
}

void TfrmMain::FillMathPluginMenus()
{
    ::FillMathPluginMenus(*Frame().popupCalculations(), DataRoad().SerieMath1(),
                          [this](const TPluginFunctionMenuItem &Item) { MathFunctionClick(Item); });
}

void TfrmMain::MathFunctionClick(const TPluginFunctionMenuItem &Item)
{
    TPlotMDIChild *child = GetActivePlotChild();
    if (!child)
        return;
    // The choice goes into the data road's SerieMath1, not into the child, so type, module and
    // function number are all set before Calculate is called.
    DataRoad().SerieMath1().SetCalcType(ctPlugIn);
    DataRoad().SerieMath1().PluginModuleFullFileName = Item.PlugInModule;
    DataRoad().SerieMath1().PluginModuleFunctionNo = Item.FunctionNo;
    child->Calculate();
}

// Qt asks for this menu on a right click on the tool bars and takes ownership of it, so each call
// has to hand over a menu that may be deleted.
QMenu *TfrmMain::createPopupMenu() { return NewToolbarPopup(*this); }

bool TfrmMain::event(QEvent *Event)
{
    if (Event->type() == QEvent::StatusTip) {
        // Handled here, the tip goes to the second panel; QMainWindow would show it as a temporary
        // message covering both panels.
        ApplicationHint(static_cast<QStatusTipEvent *>(Event)->tip());
        return true;
    }
    if (Event->type() == TMessageEvent::EventType()) {
        const auto &message = *static_cast<TMessageEvent *>(Event);
        if (message.Msg == WMUpdateSeriesMessage) {
            DataRoad().WMUpdateSeries(message);
            return true;
        }
        if (message.Msg == WMTemplateChangedMessage || message.Msg == WMTemplatePageChangedMessage) {
            // An exception must not travel through Qt's event delivery, so it is caught here, and
            // the message counts as handled even when the update failed.
            RunGuarded([&] {
                if (message.Msg == WMTemplateChangedMessage)
                    TemplatePages().WMUpdateTemplateTabs(message);
                else
                    TemplatePages().WMUpdateTemplatePage(message);
            });
            return true;
        }
        // A message that nobody here recognises falls through to QMainWindow like any other event.
        if (HandleOutsideMessage(message))
            return true;
    }
    return QMainWindow::event(Event);
}
