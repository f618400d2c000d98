#pragma once

#include "shell/main/commands/plot_tools.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <array>

class QAction;
class TActionUpdater;
class TQyvPlotAction;
class TTreeItemAction;
class TfrmMain;
struct TCommandRow;

// The main window's actions in their three lists, made from the menus' tables, each wired to its
// row's execute and update.
class TMainActions : public QObject
{
public:
    TMainActions(TfrmMain &Main, TActionUpdater &Updater);

    // The lists that own the actions: this object is "ActionList".
    QObject *actionlistCalc = nullptr;
    QObject *ActionListJux = nullptr;

    // The action of that name; nullptr for a name no table holds.
    QAction *Action(const QString &Name) const { return FByName.value(Name); }
    TTreeItemAction *TreeItemAction(const QString &Name) const;
    TQyvPlotAction *PlotAction(const QString &Name) const;

    // In the order of the tools.
    std::array<QAction *, 9> ToolActions{};
    QAction *actionViewAutoZoom = nullptr;
    QAction *actionWindowCascade = nullptr;
    QAction *actionWindowTileHorizontal = nullptr;
    QAction *actionWindowTileVertical = nullptr;
    QAction *actionWindowMinimizeAll = nullptr;
    QAction *actionWindowArrange = nullptr;
    QAction *actionWindowClose = nullptr;

    QAction *ToolAction(TPlotTools Tool) const { return ToolActions[Tool]; }

private:
    QAction *Create(const TCommandRow &Row, const char *Category, QObject &List);
    // Connects the row's execute and update in the way its kind takes them.
    void Wire(const TCommandRow &Row, QAction &Action);

    TfrmMain &FMain;
    TActionUpdater &FUpdater;
    QHash<QString, QAction *> FByName;
};
