// The math plug-ins' functions in the calculations pop-up, and the calculation one of them sets.

#include "shell/main/frame/frame_part.h"

#include "core/datasets/calc_type.h"
#include "plot/math/serie_math.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/math_plugin_menus.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

// The leading :: picks the free function; without it the name would mean this method. A click on
// an entry comes back to MathFunctionClick with its item.
void TFramePart::FillMathPluginMenus()
{
    ::FillMathPluginMenus(*FPopupMenus.popupCalculations, FWindow.DataRoad().SerieMath1(),
                          [this](const TPluginFunctionMenuItem &Item) { MathFunctionClick(Item); });
}

void TFramePart::MathFunctionClick(const TPluginFunctionMenuItem &Item)
{
    // Without an active plot the click leaves the calculation settings untouched.
    TPlotMDIChild *child = FWindow.ChildWindows().GetActivePlotChild();
    if (!child)
        return;
    // Calculate takes no arguments, so the type, module and function number are stored in
    // SerieMath1 before it is called.
    FWindow.DataRoad().SerieMath1().SetCalcType(ctPlugIn);
    FWindow.DataRoad().SerieMath1().PluginModuleFullFileName = Item.PlugInModule;
    FWindow.DataRoad().SerieMath1().PluginModuleFunctionNo = Item.FunctionNo;
    child->Calculate();
}
