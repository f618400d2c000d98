#pragma once

class QSplitter;
class QWidget;
class TfrmMain;
class TPlotMDIChild;
class TQyvObjectPlot;

// The steps the plot actions share, each on the plot or window the action acts on.

// After points changed: every data set of the plot goes to the history motor's work list and
// the delayed update runs without reading the sources again.
void QueueAllSeriesAfterPointChange(TfrmMain &Main, TQyvObjectPlot &Plot);
// Every ordinary series gets its reference value: 100 for an empty data set, the mean of the
// points of a marked interval (which become its index points); then the plot shows the index.
void NormalizePlot(TfrmMain &Main, TQyvObjectPlot &Plot);
// Synchronizing ends in the synchronized state and queues every series; otherwise it starts,
// and the user picks the sync points.
void SynchronizePlot(TfrmMain &Main, TQyvObjectPlot &Plot);
// The interval dialog over the marked interval (or the shown X range); on OK the plot selects it.
void SelectPlotInterval(TQyvObjectPlot &Plot, QWidget *DialogParent);
// A pane of the splitter lower than 2 pixels opens to a quarter of Client's height, an open one
// closes to 1 pixel.
void TogglePane(QSplitter &Splitter, QWidget &Pane, int ClientHeight);
// A regression help line per ordinary series over the marked interval.
void AddRegressionLines(TQyvObjectPlot &Plot);
// The X axis 0's centre, about which the zoom actions act; 0 without an X axis.
double XAxisCentre(const TQyvObjectPlot &Plot);
