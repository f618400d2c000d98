// The part's making and the work area's children as a whole: the one that is active, the
// messages to all of them, the tool they follow and the options dialog.

#include "shell/main/children/child_windows_part.h"

#include "care/dialogs/modal_runner.h"
#include "platform/messages/messages.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/options/options_dialog.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

TChildWindowsPart::TChildWindowsPart(TfrmMain &Window) : FWindow(Window), FCurrentTool(ptPointer) {}

TChildWindowsPart::~TChildWindowsPart() = default;

// The handlers capture this, so the part has to live as long as the bar and the action can still
// signal.
void TChildWindowsPart::BuildRichTextBar()
{
    FRichTextBar.Fill(
        *FWindow.Frame().toolbarRichText(), *FWindow.Frame().imgMenu(), FWindow,
        [this](QObject *Button) { btnRTFSaveClick(Button); },
        [this](QObject *Field) { comboRTFFontNameChange(Field); });
    QObject::connect(FWindow.Frame().Action(QStringLiteral("actionViewToolbarRichText")), &QAction::toggled, &FWindow,
                     [this] { UpdateToolbarRichTextVisibility(); });
}

// Null when the work area has no current sub-window.
QMdiSubWindow *TChildWindowsPart::GetActiveMDIChild() const { return FWindow.Frame().MDIArea().currentSubWindow(); }

void TChildWindowsPart::BroadCastAllSimple(uint32_t TheMsg, intptr_t WParam, intptr_t LParam)
{
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList())
        BroadcastMessage(child, TheMsg, WParam, LParam);
}

// Choosing the current tool again returns to the pointer: with tool A current, A gives ptPointer
// and B gives B.
void TChildWindowsPart::SetCurrentTool(TPlotTools Value)
{
    // The pointer chosen while it is current leaves FCurrentTool as it is, so only its action has
    // to be unticked here.
    if (Value == FCurrentTool && FCurrentTool == ptPointer)
        FWindow.Frame().ActionList().ToolAction(ptPointer)->setChecked(false);
    FCurrentTool = Value == FCurrentTool ? ptPointer : Value;
    FWindow.Frame().UseCursorInside(CursorInsideForTool(FCurrentTool));
    // UpdateCurrentTool is given no tool, so FCurrentTool must hold the new value before the
    // followers are told.
    UpdateFollowersTool();
}

void TChildWindowsPart::UpdateFollowersTool()
{
    // Only sub-windows that implement the interface themselves are reached; the widget inside one
    // is not looked at.
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList())
        if (auto *follower = dynamic_cast<ICurrentToolFollower *>(child))
            follower->UpdateCurrentTool();
}

void TChildWindowsPart::ShowOptionsDlg(int32_t Page)
{
    // Told before the dialog opens, as RunModal returns only once it is closed.
    if (FWindow.RequestRecorder)
        FWindow.RequestRecorder(QStringLiteral("ShowOptionsDlg"), Page);
    TfrmOptions dialog(FWindow);
    dialog.SetActivePage(Page);
    RunModal(dialog);
}
