#pragma once

#include "shell/main/commands/plot_tools.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

class QAction;
class TActionUpdater;
class TQyvPlotAction;
class TTreeItemAction;
class TfrmMain;

// The main window's actions in their three lists, made from the action table. The handlers
// built so far are attached here; every other action stays disabled (headings and window
// actions enabled) until its handlers come, so that no command silently does nothing.
class TMainActions : public QObject
{
public:
    TMainActions(TfrmMain &Main, TActionUpdater &Updater);

    // The lists that own the actions: this object is "ActionList".
    QObject *actionlistCalc = nullptr;
    QObject *ActionListJux = nullptr;

    // The action of that name; nullptr for a name the table does not hold.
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
    // Gives the action its handlers and marks it handled.
    void Handle(QAction *Action, const std::function<void()> &Execute, std::function<void()> Update);

private:
    void CreateFromTable();
    void AttachToolHandlers();
    void AttachViewHandlers();
    void AttachWindowHandlers();
    void AttachHelpHandlers();
    void AttachTemplateHandlers();
    // The series calculations of actionlistCalc (main_actions_calculate.cpp).
    void AttachCalculationHandlers();
    void AttachPlotWindowHandlers();
    void AttachPlotTargetHandlers();
    // Undo, Copy, Paste and the paste wizard (main_edit_actions.cpp).
    void AttachEditHandlers();
    void DisableUnhandled();

    TfrmMain &FMain;
    TActionUpdater &FUpdater;
    QHash<QString, QAction *> FByName;
    QSet<QAction *> FHandled;
};
