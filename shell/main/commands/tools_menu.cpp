// The Tools menu: the plot tools, one chosen at a time, on the plot tools' bar and the JUX bar.

#include "shell/main/commands/tools_menu.h"

#include "shell/image_viewer/image_viewer.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <iterator>

namespace {

// The tool is a template argument rather than a captured value, so each row gets a plain function
// of its own that can stand in a constexpr table.
template <TPlotTools Tool>
void ChooseTool(const TCommandCall &Call)
{
    // Only the shared current tool changes here; the ticks of the other tools follow when their
    // own updates run.
    Call.Main.ChildWindows().SetCurrentTool(Tool);
}

// A tool acts in a plot window or an image viewer: without one there is nothing to use it on.
bool AToolWindowIsOpen(const TfrmMain &Main)
{
    // Every window in the area counts, not just the active one. Windows of other types fail both
    // casts, and an empty list gives false.
    const QList<QMdiSubWindow *> children = Main.Frame().MDIArea().subWindowList();
    return std::ranges::any_of(children, [](const QMdiSubWindow *Child) {
        return dynamic_cast<const TPlotMDIChild *>(Child) || dynamic_cast<const TfrmImageViewer *>(Child);
    });
}

// All the tool rows compare themselves with the same current tool, which keeps at most one of them
// ticked without an action group.
template <TPlotTools Tool>
void TickWhileChosen(const TCommandCall &Call)
{
    // Clicking the tool already chosen makes Qt clear its tick; this comparison sets it again,
    // since the current tool has not changed.
    Call.Action.setChecked(Call.Main.ChildWindows().GetCurrentTool() == Tool);
    Call.Action.setEnabled(AToolWindowIsOpen(Call.Main));
}

// After the heading, one row a tool in the order of the tools.
constexpr TCommandRow ToolsRows[] = {
    {.Name = "actionTools",
     .Caption = "Tools",
     .Kind = TActionKind::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionToolPointer",
     .Caption = "Pointer",
     .ImageIndex = 5,
     .Checkable = true,
     .Execute = ChooseTool<ptPointer>,
     .Update = TickWhileChosen<ptPointer>},
    {.Name = "actionToolLine",
     .Caption = "Display Value",
     .ImageIndex = 6,
     .Checkable = true,
     .Execute = ChooseTool<ptLine>,
     .Update = TickWhileChosen<ptLine>},
    {.Name = "actionToolMoveX",
     .Caption = "Move Curve",
     .ImageIndex = 7,
     .Checkable = true,
     .Execute = ChooseTool<ptMoveX>,
     .Update = TickWhileChosen<ptMoveX>},
    {.Name = "actionToolMoveY",
     .Caption = "Scale Curve",
     .ImageIndex = 8,
     .Checkable = true,
     .Execute = ChooseTool<ptMoveY>,
     .Update = TickWhileChosen<ptMoveY>},
    {.Name = "actionToolSelect",
     .Caption = "Select",
     .ImageIndex = 10,
     .Checkable = true,
     .Execute = ChooseTool<ptSelect>,
     .Update = TickWhileChosen<ptSelect>},
    {.Name = "actionToolEvents",
     .Caption = "Add Event",
     .ImageIndex = 11,
     .Checkable = true,
     .ShownWhen = TShownWhen::NotUS,
     .Execute = ChooseTool<ptEvents>,
     .Update = TickWhileChosen<ptEvents>},
    {.Name = "actionToolAddPoints",
     .Caption = "Add/Edit Point",
     .ImageIndex = 22,
     .Checkable = true,
     .Execute = ChooseTool<ptAddPoints>,
     .Update = TickWhileChosen<ptAddPoints>},
    {.Name = "actionToolZoomIn",
     .Caption = "Zoom In",
     .ImageIndex = 3,
     .Checkable = true,
     .Execute = ChooseTool<ptZoomIn>,
     .Update = TickWhileChosen<ptZoomIn>},
    {.Name = "actionToolZoomOut",
     .Caption = "Zoom Out",
     .ImageIndex = 4,
     .Checkable = true,
     .Execute = ChooseTool<ptZoomOut>,
     .Update = TickWhileChosen<ptZoomOut>},
};

// One heading plus the tools 0 to ptZoomOut: 1 + 8 + 1 = 10 rows. This checks the count only: two
// swapped rows would still compile, and ToolActionName would then return the wrong names. A tool
// added to the enum after ptZoomOut needs this line changed as well.
static_assert(std::size(ToolsRows) == 1 + ptZoomOut + 1);

} // namespace

// The heading takes index 0, so ptPointer (0) reads row 1 and ptZoomOut (8) reads row 9. The index
// is not checked, so Tool must be one of the enum's values. The name is a string literal and stays
// valid for the whole run.
const char *ToolActionName(TPlotTools Tool) { return ToolsRows[1 + Tool].Name; }

const TMenuTable ToolsMenuTable{"Tools", TActionListId::Main, "actionTools", TPlace::ToolsMenu, 6, ToolsRows};
