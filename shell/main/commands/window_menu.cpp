// The Window menu: the arrangements of the MDI children, closing the active one, and the list of
// the children that ends the menu.

#include "shell/main/commands/menu_tables.h"

#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/mdi_arrangement.h"
#include "shell/main/main_form.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Serves as the heading row's Execute. The list goes into the menu that hangs on the action, and
// an action without a menu is left alone.
void ListChildren(const TCommandCall &Call)
{
    if (QMenu *menu = Call.Action.menu())
        ListChildrenInMenu(*menu, Call.Main.Frame().MDIArea());
}

// The arrangements have nothing to act on without a child window.
void EnabledWithChildWindow(const TCommandCall &Call)
{
    // subWindowList() counts minimized children too, so the arrangements stay enabled when every
    // child is minimized.
    Call.Action.setEnabled(!Call.Main.Frame().MDIArea().subWindowList().isEmpty());
}

using K = TActionKind;

// The rows hold no state: each function takes the window and its action from Call, which lets the
// table be constexpr.
constexpr TCommandRow WindowRows[] = {
    {.Name = "actionWindow", .Caption = "Window", .Kind = K::Heading, .Execute = ListChildren, .Update = KeepsItsState},
    {.Name = "actionWindowCascade",
     .Caption = "Cascade",
     .Kind = K::Window,
     .Execute = [](const TCommandCall &Call) { CascadeChildren(Call.Main.Frame().MDIArea()); },
     .Update = EnabledWithChildWindow},
    {.Name = "actionWindowTileHorizontal",
     .Caption = "Tile Horizontal",
     .Kind = K::Window,
     .Execute = [](const TCommandCall &Call) { TileHorizontally(Call.Main.Frame().MDIArea()); },
     .Update = EnabledWithChildWindow},
    {.Name = "actionWindowTileVertical",
     .Caption = "Tile Vertical",
     .Kind = K::Window,
     .Execute = [](const TCommandCall &Call) { TileVertically(Call.Main.Frame().MDIArea()); },
     .Update = EnabledWithChildWindow},
    {.Name = "actionWindowMinimizeAll",
     .Caption = "Minimize All",
     .Kind = K::Window,
     .Execute =
         [](const TCommandCall &Call) {
             // subWindowList() answers a list of its own, so changes of activation and stacking
             // during the loop do not disturb it.
             for (QMdiSubWindow *child : Call.Main.Frame().MDIArea().subWindowList())
                 child->showMinimized();
         },
     .Update = EnabledWithChildWindow},
    {.Name = "actionWindowArrange",
     .Caption = "Arrange",
     .Kind = K::Window,
     .Execute = [](const TCommandCall &Call) { ArrangeMinimizedChildren(Call.Main.Frame().MDIArea()); },
     .Update = EnabledWithChildWindow},
    {.Name = "actionWindowClose",
     .Caption = "Close",
     .Kind = K::Window,
     .Execute =
         [](const TCommandCall &Call) {
             // close() only asks: the child may refuse in its close event and stay open. With no
             // active child nothing happens.
             if (QMdiSubWindow *child = Call.Main.Frame().MDIArea().activeSubWindow())
                 child->close();
         },
     .Update =
         [](const TCommandCall &Call) {
             // Asks for an active child rather than for any child, the same test Execute makes,
             // since an area can hold children while none of them is active.
             Call.Action.setEnabled(Call.Main.Frame().MDIArea().activeSubWindow() != nullptr);
         }},
};

} // namespace

// "actionWindow" repeats the Name of the heading row above, so a rename has to change both.
const TMenuTable WindowMenuTable{"Window", TActionListId::Main, "actionWindow", TPlace::WindowMenu, 8, WindowRows};
