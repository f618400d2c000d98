// The View menu: the data browser's pane and its refresh, the tool bars, the history window, the
// zooms of the active window and the options.

#include "shell/main/commands/menu_tables.h"

#include "core/browse/tree_view_controller.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/options/options_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Flips the tree between shown and hidden, going by the tree's own state rather than by the tick,
// which Qt has already turned when a checkable action is clicked.
void Explore(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    // Kept in a variable because the next line changes the state it was read from. isHidden tells
    // whether the tree itself was hidden; isVisible would also be false whenever a parent is not
    // showing.
    const bool show = main.DataBrowser().TreeView1().isHidden();
    main.DataBrowser().TreeView1().setVisible(show);
    // The patient tabs keep the left edge; the splitter's handle goes with the tree.
    main.TemplatePages().SplitterTreeViewMoved();
    // Sets the tick from the state just applied, so it is right without waiting for the row's
    // Update.
    Call.Action.setChecked(show);
}

// The tree is refreshed before the plots, so the plot windows are updated after the browser has
// been brought up to date.
void RefreshDataBrowser(const TCommandCall &Call)
{
    // A local object, so it lives until the function returns and spans both steps below, also when
    // one of them throws.
    THourglass hourglass;
    Call.Main.DataBrowser().TreeViewController1().Refresh();
    Call.Main.DataRoad().UpdateAllMDIChildPlots(false);
}

// The argument is a pointer to the TFramePart getter of one tool bar. One body thus serves all the
// toggles, and each instance is still a plain function that fits the constexpr table.
template <QToolBar *(TFramePart::*Bar)() const>
void ToggleBar(const TCommandCall &Call)
{
    // The getter's result is dereferenced without a test, so the frame must have made its tool
    // bars before a toggle runs.
    QToolBar &bar = *(Call.Main.Frame().*Bar)();
    // A hidden bar gives true and is shown; a bar not hidden gives false and is hidden. Testing
    // isVisible instead would misjudge a bar whose main window is not on screen.
    bar.setVisible(bar.isHidden());
    Call.Action.setChecked(!bar.isHidden());
}

// Keeps the tick right when a bar is shown or hidden by something other than its toggle. It uses
// the same isHidden test as ToggleBar, so the two cannot disagree.
template <QToolBar *(TFramePart::*Bar)() const>
void TickWhileBarShows(const TCommandCall &Call)
{
    Call.Action.setChecked(!(Call.Main.Frame().*Bar)()->isHidden());
}

// The edition hides four of the toggles; their bars do not show at the start, but can still show
// from the settings, so the toggles are updated while hidden.
template <QToolBar *(TFramePart::*Bar)() const>
void PrepareBarToggle(const TCommandCall &Call)
{
    TActionUpdater::UpdateWhileHidden(Call.Action);
    // Reads the action's visibility, so the row's ShownWhen has to be applied before this runs. A
    // bar whose toggle is visible is left as it is.
    if (!Call.Action.isVisible())
        (Call.Main.Frame().*Bar)()->hide();
}

void ToggleHistory(const TCommandCall &Call)
{
    // Without a canvas nothing is opened, and the tick the click turned stays until the row's
    // Update clears it, as that tests for the canvas too.
    TfrmSerieCanvas *canvas = GetSerieCanvas();
    if (!canvas)
        return;
    // The window decides, not the tick the menu turned; the tick follows at once.
    if (canvas->isVisible())
        canvas->close();
    else
        canvas->show();
    // Asks the window again instead of assuming the outcome: a Qt window can refuse to close, and
    // then it is still visible and the tick stays on.
    Call.Action.setChecked(canvas->isVisible());
}

// Separates two questions for the zoom entries: with no active child window they disappear, and
// with one that cannot be zoomed this way they stay in the menu but greyed. The caller decides the
// second through Enabled.
void ShowWithActiveChild(const TCommandCall &Call, bool Enabled)
{
    // The pointer is used as a yes or no: a child window of whatever type makes the entry visible.
    Call.Action.setVisible(Call.Main.ChildWindows().GetActiveMDIChild());
    Call.Action.setEnabled(Enabled);
}

using K = TActionKind;
using W = TShownWhen;

// Rows of kind PlotWindow use Call.PlotWindow and Call.Plot in Execute without a null test, so
// they count on being run only when both are set. Their Update functions do allow for null and
// grey the entry. A new row of this kind must keep both halves. Auto Scale has no such kind,
// because it also works on image viewers, and so it looks up its window itself.
constexpr TCommandRow ViewRows[] = {
    {.Name = "actionView", .Caption = "View", .Kind = K::Heading, .Execute = OpensItsSubmenu, .Update = KeepsItsState},
    {.Name = "actionFileExplore",
     .Caption = "Explore",
     .Hint = "Explore",
     .ImageIndex = 0,
     .Checkable = true,
     .Execute = Explore,
     .Update =
         [](const TCommandCall &Call) { Call.Action.setChecked(!Call.Main.DataBrowser().TreeView1().isHidden()); }},
    {.Name = "actionViewRefresh",
     .Caption = "Refresh",
     .Shortcut = "F5",
     .Execute = RefreshDataBrowser,
     .Update = KeepsItsState},
    {.Name = "actionViewToolbars",
     .Caption = "Toolbars",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionViewToolbarGeneral",
     .Caption = "Explore",
     .Checkable = true,
     .ShownWhen = W::NotIntensiveCare,
     .Execute = ToggleBar<&TFramePart::toolbarGeneral>,
     .Update = TickWhileBarShows<&TFramePart::toolbarGeneral>,
     .Prepare = PrepareBarToggle<&TFramePart::toolbarGeneral>},
    {.Name = "actionViewToolbarXScale",
     .Caption = "Scale",
     .Checkable = true,
     .ShownWhen = W::NotIntensiveCare,
     .Execute = ToggleBar<&TFramePart::toolbarXScale>,
     .Update = TickWhileBarShows<&TFramePart::toolbarXScale>,
     .Prepare = PrepareBarToggle<&TFramePart::toolbarXScale>},
    {.Name = "actionViewToolbarPlotTools",
     .Caption = "Tools",
     .Checkable = true,
     .ShownWhen = W::NotIntensiveCare,
     .Execute = ToggleBar<&TFramePart::toolbarPlotTools>,
     .Update = TickWhileBarShows<&TFramePart::toolbarPlotTools>,
     .Prepare = PrepareBarToggle<&TFramePart::toolbarPlotTools>},
    {.Name = "actionViewToolbarPlot",
     .Caption = "Plot",
     .Checkable = true,
     .ShownWhen = W::NotIntensiveCare,
     .Execute = ToggleBar<&TFramePart::toolbarPlot>,
     .Update = TickWhileBarShows<&TFramePart::toolbarPlot>,
     .Prepare = PrepareBarToggle<&TFramePart::toolbarPlot>},
    {.Name = "actionViewToolbarJux",
     .Caption = "JUX",
     .Checkable = true,
     .ShownWhen = W::IntensiveCare,
     .Execute = ToggleBar<&TFramePart::toolbarJUX>,
     .Update = TickWhileBarShows<&TFramePart::toolbarJUX>,
     .Prepare = PrepareBarToggle<&TFramePart::toolbarJUX>},
    // Its tick is the wish the rich-text bar follows (the bar listens to the tick itself); ticked at
    // the start, as the bar follows its windows.
    {.Name = "actionViewToolbarRichText",
     .Caption = "Rich Text",
     .Checkable = true,
     .Execute = DoesNothing,
     .Update =
         [](const TCommandCall &Call) { Call.Action.setEnabled(Call.Main.ChildWindows().RichTextBarWanted(nullptr)); },
     .Prepare = [](const TCommandCall &Call) { Call.Action.setChecked(true); }},
    // Nothing to animate in this edition: the action stays hidden.
    {.Name = "actionViewAnimationControl",
     .Caption = "Animation Control",
     .ShownWhen = W::NotIntensiveCare,
     .Execute = DoesNothing,
     .Update = KeepsItsState},
    {.Name = "actionViewHistory",
     .Caption = "History",
     .Checkable = true,
     .ShownWhen = W::NotHideHistory,
     .Execute = ToggleHistory,
     .Update =
         [](const TCommandCall &Call) { Call.Action.setChecked(GetSerieCanvas() && GetSerieCanvas()->isVisible()); }},
    {.Name = "actionViewZoom",
     .Caption = "Zoom",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionViewZoomOut",
     .Caption = "Zoom Out",
     .Shortcut = "F8",
     .ImageIndex = 4,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->DoZoomOut(XAxisCentre(*Call.Plot)); },
     .Update = [](const TCommandCall &Call) { ShowWithActiveChild(Call, Call.PlotWindow); }},
    {.Name = "actionViewZoomIn",
     .Caption = "Zoom In",
     .Shortcut = "F7",
     .ImageIndex = 3,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->DoZoomIn(XAxisCentre(*Call.Plot)); },
     .Update = [](const TCommandCall &Call) { ShowWithActiveChild(Call, Call.PlotWindow); }},
    {.Name = "actionViewZoomInMarkedArea",
     .Caption = "Zoom In Marked Area",
     .Shortcut = "F6",
     .ImageIndex = 2,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->DoZoomInMarkedArea(); },
     .Update =
         [](const TCommandCall &Call) {
             // Call.Plot is tested first, so the marked area is asked for only when there is a
             // plot. A plot window with nothing marked shows the entry greyed.
             ShowWithActiveChild(Call, Call.Plot && Call.Plot->GetPlotAreaHasBeenMarked());
         }},
    {.Name = "actionViewAutoZoom",
     .Caption = "Auto Scale",
     .ImageIndex = 1,
     .Execute =
         [](const TCommandCall &Call) {
             // The plot window is tried first, then the image viewer. With no active child the
             // cast of a null pointer gives null again, and with a window of another type it
             // fails, so in both cases nothing happens.
             if (TPlotMDIChild *child = Call.Main.ChildWindows().GetActivePlotChild())
                 child->DoAutoZoom();
             else if (auto *viewer = dynamic_cast<TfrmImageViewer *>(Call.Main.ChildWindows().GetActiveMDIChild()))
                 viewer->DoAutoZoom();
         },
     .Update =
         [](const TCommandCall &Call) {
             // These are the same two tests as in Execute, so a further window type has to be
             // added in both places. Unlike the three zooms above, this entry stays visible
             // without an active child and is only greyed.
             Call.Action.setEnabled(Call.Main.ChildWindows().GetActivePlotChild() ||
                                    dynamic_cast<TfrmImageViewer *>(Call.Main.ChildWindows().GetActiveMDIChild()));
         }},
    {.Name = "actionViewOptions",
     .Caption = "Options",
     .Execute = [](const TCommandCall &Call) { Call.Main.ChildWindows().ShowOptionsDlg(TfrmOptions::opPaths); },
     .Update = KeepsItsState},
};

} // namespace

// The heading named here is the first row of the table; the two strings have to stay equal.
const TMenuTable ViewMenuTable{"View", TActionListId::Main, "actionView", TPlace::ViewMenu, 6, ViewRows};
