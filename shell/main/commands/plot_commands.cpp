// The Plot family's entries of the main window: the plot control's annotation and delete
// actions, the Calculate and X scale drop-down buttons and the wastebasket. The plot window's
// menus' entries live in shell/plot_window.

#include "shell/main/commands/menu_tables.h"

#include "platform/shell/image_list.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Goes through the selected objects in list order and returns the first whose ActiveObject is an
// annotation. With several annotations selected, the two order commands below therefore move just
// that one; a selection without any gives nullptr.
TAnnotationObject *FirstSelectedAnnotation(const TQyvObjectPlot &Plot)
{
    for (const auto &item : Plot.GetActivePlotObjectsList())
        if (auto *annotation = dynamic_cast<TAnnotationObject *>(item->ActiveObject))
            return annotation;
    return nullptr;
}

void UpdateForAnnotation(const TCommandCall &Call) { Call.Action.setEnabled(FirstSelectedAnnotation(*Call.Plot)); }

// Drops the menu of every visible drop-down button of the action on the bars, in their order.
void DropDownButtonsOf(const QAction &Action, std::initializer_list<QToolBar *> Bars)
{
    for (QToolBar *bar : Bars) {
        if (!bar || !bar->isVisible())
            continue;
        // The search also reaches buttons nested deeper in the bar. QToolButton::showMenu does not
        // return until its menu is closed, so when both bars show the button, the second menu
        // opens after the first has been closed.
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->defaultAction() == &Action && button->isVisible() && button->menu())
                button->showMenu();
    }
}

using K = TActionKind;

constexpr TCommandRow PlotRows[] = {
    {.Name = "actionPlotAnnotationSendToBack",
     .Caption = "Send to Back",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             // The annotation is looked up again instead of relying on Update having disabled the
             // entry. Without one the order stays as it is and just the repaint follows.
             if (TAnnotationObject *annotation = FirstSelectedAnnotation(*Call.Plot))
                 Call.Plot->GetAnnotationObjectsList().SendToBack(annotation);
             Call.Plot->Invalidate();
         },
     .Update = UpdateForAnnotation},
    {.Name = "actionPlotAnnotationBringToFront",
     .Caption = "Bring to Front",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             if (TAnnotationObject *annotation = FirstSelectedAnnotation(*Call.Plot))
                 Call.Plot->GetAnnotationObjectsList().BringToFront(annotation);
             Call.Plot->Invalidate();
         },
     .Update = UpdateForAnnotation},
    {.Name = "actionPlotDelete",
     .Caption = "Delete",
     .Kind = K::Plot,
     .Execute = [](const TCommandCall &Call) { Call.Plot->Delete(); },
     .Update =
         [](const TCommandCall &Call) { Call.Action.setEnabled(!Call.Plot->GetActivePlotObjectsList().empty()); }},
    {.Name = "actionPlotCalculate",
     .Caption = "Calculate",
     .ImageIndex = 20,
     .Kind = K::PlotWindow,
     .Execute =
         [](const TCommandCall &Call) {
             // Has to come before the drop: showMenu blocks until the menu is closed, so entries
             // filled in afterwards would come too late for the user.
             Call.PlotWindow->FillMenuWithMathPlugins();
             DropDownButtonsOf(Call.Action, {Call.Main.Frame().toolbarPlot(), Call.Main.Frame().toolbarJUX()});
         },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionXScale",
     .Caption = "Scale",
     .Hint = "Current x-scale",
     .ImageIndex = 31,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { DropDownButtonsOf(Call.Action, {Call.Main.Frame().toolbarXScale()}); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             // Indexed by the numeric value of the X axis format, so the order here must follow
             // the enumerators and a further format would need a further image. Without a plot
             // window the image is 31, the row's own ImageIndex.
             constexpr int FormatImages[] = {25, 26, 23, 24};
             const int image = Call.PlotWindow ? FormatImages[Call.PlotWindow->Plot->GetXAxisFormat()] : 31;
             // The icon is set just when the image changes. While there is no image list the
             // property stays untouched as well, so that a later update still sees the difference
             // and sets the icon.
             if (Call.Action.property("ImageIndex").toInt() != image && Call.Main.Frame().imgMenu()) {
                 Call.Action.setProperty("ImageIndex", image);
                 Call.Action.setIcon(Call.Main.Frame().imgMenu()->GetIcon(image));
             }
         },
     .Category = ""},
    // Series dragged onto its buttons are handled by the main window's drag handlers.
    {.Name = "actionWasteBasket",
     .Caption = "Wastebasket",
     .ImageIndex = 12,
     .Kind = K::Heading,
     .Execute = DoesNothing,
     .Update = EnabledWithPlotWindow,
     .Category = ""},
};

} // namespace

// Stands outside the unnamed namespace so that other files can refer to it; the rows and their
// helpers stay private to this one.
const TMenuTable PlotCommandsTable{"Plot", TActionListId::Main, nullptr, TPlace::None, 0, PlotRows};
