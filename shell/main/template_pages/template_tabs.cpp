// The template tabs: the messages that follow the template controller, the tab bar of the
// pages, its changes and the template's parameters.

#include "shell/main/template_pages/template_pages_part.h"

#include "core/environment/idle_detector.h"
#include "platform/base/modal_gate.h"
#include "platform/base/scope_exit.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/templates/jux_template_settings.h"
#include "shell/templates/template_controller.h"

#include <QMdiSubWindow>
#include <QTabBar>
#include <optional>

namespace {

// Every tab of both bars is drawn in this colour with black text.
const QString TemplateTabStyle = QStringLiteral("QTabBar::tab { background-color: rgb(78, 121, 175); color: black; "
                                                "border: 1px solid rgb(40, 62, 90); padding: 2px 8px; }"
                                                "QTabBar::tab:selected { border-color: white; }");

// The idle return repeats after this long without use, when the repetition is switched on.
constexpr double TemplateLongTermTimeout = 4.0 / 24;

} // namespace

bool TTemplatePagesPart::TemplateReady() const
{
    return FTemplateController1->GetVeltrascanDataMotor() && FTemplateController1->UndoList;
}

void TTemplatePagesPart::WMUpdateTemplateTabs(const TMessageEvent &Message)
{
    if (!TemplateReady() || IsMessageWaiting(&FWindow, TfrmMain::WMTemplateChangedMessage, &Message))
        return;
    UpdateTabsForJux();
    UpdateJuxParameters();
    if (!IsMessageWaiting(&FWindow, TfrmMain::WMTemplatePageChangedMessage, &Message))
        UpdateTemplatePage(FTemplateController1->GetActivePage());
}

void TTemplatePagesPart::WMUpdateTemplatePage(const TMessageEvent &Message)
{
    if (!TemplateReady() || IsMessageWaiting(&FWindow, TfrmMain::WMTemplatePageChangedMessage, &Message) ||
        IsMessageWaiting(&FWindow, TfrmMain::WMTemplateChangedMessage, &Message))
        return;
    UpdateTemplatePage(FTemplateController1->GetActivePage());
}

void TTemplatePagesPart::UpdateTabsForJux()
{
    if (FWindow.RequestRecorder)
        FWindow.RequestRecorder(QStringLiteral("UpdateTabsForJux"), {});
    QTabBar &tabs = *FTabSetTemplate;
    const TTemplateController &controller = *FTemplateController1;
    tabs.setUpdatesEnabled(false);
    const TScopeExit updates([&tabs] { tabs.setUpdatesEnabled(true); });
    const auto hold = HoldTabSetTemplateUpdates();
    const TScopeExit enable([&tabs] { tabs.setEnabled(tabs.count() > 0); });
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    for (int32_t page = 0; page < controller.Count(); ++page)
        SetDefaultFormatForTab(tabs, tabs.addTab(controller.Get(page)->PageName));
}

void TTemplatePagesPart::SetDefaultFormatForTab(QTabBar &Bar, int Index) const
{
    Bar.setTabTextColor(Index, Qt::black);
    // The bar draws all its tabs alike: the colour and the font are the bar's.
    if (Bar.styleSheet() != TemplateTabStyle)
        Bar.setStyleSheet(TemplateTabStyle);
    QFont tabFont(QStringLiteral("Times New Roman"));
    tabFont.setPointSize(FWindow.font().pointSize() + 1);
    if (Bar.font() != tabFont)
        Bar.setFont(tabFont);
}

void TTemplatePagesPart::UpdateJuxParameters()
{
    // Its recipes may delete series of open windows.
    if (!ModalGate::CheckNoModalDialog("UpdateJuxParameters", &FWindow,
                                       [this] { PostMessage(&FWindow, TfrmMain::WMTemplateChangedMessage); }))
        return;
    TTemplateController &controller = *FTemplateController1;
    TIdleDetector &idle = *FIdleDetector1;
    // The windows that will stay beside the new page keep what they show.
    std::vector<const TQyvDataSet *> shown;
    for (const QMdiSubWindow *child : FWindow.ChildWindows().WindowsWithUnsavedWork())
        if (const auto *plotChild = dynamic_cast<const TPlotMDIChild *>(child))
            for (const TSerieObject *series : plotChild->Plot->GetSeries().Items())
                shown.push_back(series->GetDataSet());
    controller.UpdateCurrentParameters(shown);
    idle.SetTimeOut(controller.GetBackToDefaultTimeOut());
    idle.SetLongTermTimeout(TemplateLongTermTimeout);
    idle.SetEnabled(controller.AutoBackToDefault);
}

void TTemplatePagesPart::CreateNewTab()
{
    const std::optional<QString> name = DialogServices().InputBox(
        QMainWindow::tr("New Tab"), QMainWindow::tr("Enter new tab name"), QMainWindow::tr("New Tab"));
    if (name)
        FTemplateController1->AddPage(*name);
}

void TTemplatePagesPart::DeleteCurrentTab() { FTemplateController1->RemoveActivePage(); }

void TTemplatePagesPart::TabControlPatientsPageChange(const QTabBar &Sender, int Index)
{
    if (FTabSetTemplateUpdateSemaphore > 0)
        return;
    // A patient tab's index has nothing to do with the page: leaving a patient always saves.
    if (&Sender == FTabControlPatients || Index != FTemplateController1->GetActivePage())
        SaveCurrentTab();
}

void TTemplatePagesPart::TabSetTemplatePageChanged(int Index)
{
    if (FTabSetTemplateUpdateSemaphore > 0)
        return;
    FTemplateController1->SetActivePage(Index);
    // An open settings dialog shows the page in its tree.
    if (FTemplateSettings)
        FTemplateSettings->RefreshTree();
}
