#pragma once

#include "plot/math/plug_in.h"

#include <QAction>
#include <QMenu>
#include <functional>

class TSerieMath;

// A group entry of the calculations pop-up: one loaded math plug-in.
class TPluginGroupMenu : public QMenu
{
public:
    TPluginGroupMenu(const TPluginGroupMenuItem &AItem, QWidget *Parent);
    TPluginGroupMenuItem Item;
};

// One function of a math plug-in, numbered from 1.
class TPluginFunctionAction : public QAction
{
public:
    TPluginFunctionAction(const TPluginFunctionMenuItem &AItem, QObject *Parent);
    TPluginFunctionMenuItem Item;
};

// Reloads the plug-ins and puts one group entry per loaded plug-in at the end of Popup, in
// place of the groups it held; a click on a function entry runs OnClick with that entry.
void FillMathPluginMenus(QMenu &Popup, TSerieMath &Math,
                         const std::function<void(const TPluginFunctionMenuItem &)> &OnClick);
// The same from the plug-ins loaded now, without loading them again.
void PutMathPluginMenus(QMenu &Popup, const TSerieMath &Math,
                        const std::function<void(const TPluginFunctionMenuItem &)> &OnClick);
