#pragma once

#include "shell/main/plot_tools.h"

#include <QObject>
#include <array>

class QAction;
class QMdiArea;
class TActionUpdater;
class TfrmMain;

// The actions the main window runs so far: the nine plot tools, Auto Scale and the six window
// actions, in the action list with their updates.
class TMainActions : public QObject
{
public:
    TMainActions(TfrmMain &Main, TActionUpdater &Updater);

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
    void CreateToolActions(TActionUpdater &Updater);
    void CreateWindowActions();
    QAction *NewAction(const char *Name, const QString &Caption, const char *Category, int ImageIndex);

    TfrmMain &FMain;
};

// Lines the minimised children up along the bottom edge of the area.
void ArrangeMinimizedChildren(QMdiArea &Area);
// One above the other, each as wide as the area.
void TileHorizontally(QMdiArea &Area);
// Side by side, each as high as the area.
void TileVertically(QMdiArea &Area);
