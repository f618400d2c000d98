/*
 * Rebuilds the plug-in groups of a pop-up from the plug-in list of a TSerieMath. Filling refreshes
 * that list and then runs the putting step, which can also be called alone. Old groups go first,
 * then a new submenu is appended for each plug-in that is both loaded and active.
 */
#include "shell/main/commands/math_plugin_menus.h"

#include "plot/math/serie_math.h"

TPluginGroupMenu::TPluginGroupMenu(const TPluginGroupMenuItem &AItem, QWidget *Parent)
    : QMenu(AItem.Caption, Parent), Item(AItem)
{
}

TPluginFunctionAction::TPluginFunctionAction(const TPluginFunctionMenuItem &AItem, QObject *Parent)
    : QAction(AItem.Caption, Parent), Item(AItem)
{
}

void FillMathPluginMenus(QMenu &Popup, TSerieMath &Math,
                         const std::function<void(const TPluginFunctionMenuItem &)> &OnClick)
{
    Math.RefreshPlugins(true);
    PutMathPluginMenus(Popup, Math, OnClick);
}

void PutMathPluginMenus(QMenu &Popup, const TSerieMath &Math,
                        const std::function<void(const TPluginFunctionMenuItem &)> &OnClick)
{
    // actions() returns a list of its own, so removing entries does not disturb the loop.
    for (QAction *entry : Popup.actions())
        if (auto *group = dynamic_cast<TPluginGroupMenu *>(entry->menu())) {
            Popup.removeAction(entry);
            delete group;
        }
    for (const std::unique_ptr<TPlugIn> &plugIn : Math.PluginList) {
        if (!plugIn->Loaded || !plugIn->Active)
            continue;
        auto *group = new TPluginGroupMenu({plugIn->GroupName, plugIn->FullFileName}, &Popup);
        for (int32_t i = 0; i < plugIn->Functions.size(); ++i) {
            auto *function = new TPluginFunctionAction({plugIn->Functions[i], i + 1, plugIn->FullFileName}, group);
            // The lambda holds a copy of OnClick, since the caller's object may be gone by the
            // click.
            QObject::connect(function, &QAction::triggered, group, [function, OnClick] { OnClick(function->Item); });
            group->addAction(function);
        }
        Popup.addMenu(group);
    }
}
