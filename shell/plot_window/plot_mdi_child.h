#pragma once

#include "shell/main/plot_tools.h"

#include <QMdiSubWindow>
#include <QString>
#include <cstdint>

class QScrollBar;
class QSplitter;
class QTextEdit;
class QWidget;
class TContainerPanel;
class TfrmMain;
class TQyvObjectPlot;
class TQyvTable;
class TSerieObject;
class TSeriesTable;
class TVideoSerie;

// The table's selection as one rectangle: first and last column, first and last row.
struct TGraphicalSelection
{
    bool Exists = false;
    bool Invalid = false;
    int32_t X1 = 0;
    int32_t X2 = 0;
    int32_t Y1 = 0;
    int32_t Y2 = 0;
};

// A plot window: the comment editor above the plot, the plot, and the data table below it. It
// applies the main window's tool to its plot, zooms by the mark rectangle and closes itself when
// its last series goes.
class TPlotMDIChild : public QMdiSubWindow, public ICurrentToolFollower
{
public:
    explicit TPlotMDIChild(TfrmMain &Main);
    ~TPlotMDIChild() override;
    TPlotMDIChild(const TPlotMDIChild &) = delete;
    TPlotMDIChild &operator=(const TPlotMDIChild &) = delete;

    // Applies the main window's current tool to the plot and the table.
    void UpdateCurrentTool() override;
    // Lays all axes out again and lets the plot scale itself.
    void DoAutoZoom();

    int32_t GetPlotUndoHandle() const { return FPlotUndoHandle; }
    // The handle the next plot window will take.
    static int32_t PeekNextPlotUndoHandle();

    // The plot's events.
    void PlotMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void PlotRemoveSerie(TSerieObject *RemovedSerie);

    QTextEdit *Editor = nullptr;
    QSplitter *splitterEditor = nullptr;
    TContainerPanel *ContainerPanelPlot = nullptr;
    TQyvObjectPlot *Plot = nullptr;
    QWidget *panelXInterval = nullptr;
    QScrollBar *ScrollBarTime = nullptr;
    TQyvTable *DataTable = nullptr;
    TSeriesTable *SeriesTable1 = nullptr;

    double EditedCellDouble = 0;
    QString EditedCellString;
    int32_t FirstMarkedRow = 0;
    int32_t LastMarkedRow = 0;
    bool FUpdating = false;
    TVideoSerie *FVideoSerie = nullptr;
    bool InhibitIncreaseUndoGrupoNumber = false;
    TGraphicalSelection Selection;
    bool SkipPlotTableSyncronization = false;
    bool PlotComesFromSavedFile = false;
    bool WindowCaptionHasBeenSet = false;

protected:
    void focusInEvent(QFocusEvent *Event) override;
    bool event(QEvent *Event) override;
    // The plot's mouse releases and moves: the plot handles them first, then this window acts
    // (the zoom rectangle, the tool's own cursor).
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWidgets();
    void ApplyDesignSettings();
    void FormCreate();
    void FormActivate();

    TfrmMain &FMain;
    int32_t FPlotUndoHandle = 0;
    // Set while the plot handles an event that this window passed on to it.
    bool FPassingOn = false;
};
