#pragma once

#include "core/browse/get_data_result.h"
#include "core/datasets/calc_type.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class TDataExportController;
class THistogramSerie;
class TMessageEvent;
class TObject;
class TSerieMath;
class TSeriesTable;
class TUndoObjectsList;
class TUnitConverter;
class TfrmImportWizard;
class TfrmMain;

// The road of data into plot windows: opening, importing, saving, the series' updates and undo.
// Its components are the window's Qt children, which the part makes in the window's order.
class TDataRoadPart
{
public:
    explicit TDataRoadPart(TfrmMain &Window);
    ~TDataRoadPart();
    TDataRoadPart(const TDataRoadPart &) = delete;
    TDataRoadPart &operator=(const TDataRoadPart &) = delete;

    // Its components, made while the window is built: the unit converter first of all, the
    // series math after the browsers, the export's table and controller last.
    void CreateUnitConverter();
    void CreateSerieMath();
    void CreateExportComponents();
    // The undo list lives from the window's start (FormCreate) to its end (FormDestroy), which
    // frees the records left.
    void CreateUndoList();
    void ReleaseUndoList();
    // Plain text dropped on the main window or its work area is pasted.
    void CreateTextDropTarget();

    // The components others work with.
    TUndoObjectsList &UndoList() const;
    TSerieMath &SerieMath1() const;
    TUnitConverter &UnitConverter1() const;
    // The table a plot's series are exported through.
    TSeriesTable &SeriesTableDataExport() const;
    TDataExportController &DataExportController1() const;

    // The calculation the series math does next, and where a dependent histogram splits its
    // values.
    void ChooseCalculation(TCalcType Type);
    void SetHistogramDependencySplitter(double Value);
    // Every unit the converter knows.
    QStringList AllUnits() const;
    // Whether calculations fill gaps between points by interpolation.
    bool Interpolation() const;
    void SetInterpolation(bool Interpolate);
    // Whether the series' tables show the details of each value; new plot windows take the
    // user's last choice.
    bool ShowDetailsInTable() const { return FShowDetailsInTable; }
    void ChooseDetailsInTable(bool Shown) { FShowDetailsInTable = Shown; }
    // When every plot was last recalculated and repainted.
    TDateTime LastGraphUpdate() const { return FLastGraphUpdate; }

    // Opening by name ----------------------------------------------------------------------------
    // Opens a file or folder given by name; a name that exists neither whole nor joined to the
    // part carried from the last call is carried to the next one. A carried part that a name
    // existing by itself or an absolute path does not continue names nothing and is reported.
    // Errors reach the caller with the readers' switches reset.
    void OpenFile(QString AFileName, bool OpenAccordingToExtension);
    void ResetPartOfFileName();
    bool CarriesPartOfFileName() const { return !FPartOfFileName.isEmpty(); }
    // The names of one batch (the command line) in order, each failure reported on its own; a
    // part that no later name completed is reported once at the end.
    void OpenFiles(const QStringList &Names);
    // A name that continues nothing and that nothing continues (one handed over by another
    // program): one that names nothing is said at once, a failure is shown; a part carried by a
    // batch still going on is kept for it.
    void OpenWholeName(const QString &Name);
    // A file no reader delivered data for: an own file is damaged and said to be, any other goes
    // to the import wizard.
    void ImportUnreadFile(const QString &FullFileName);

    // What the readers deliver, in plot windows ----------------------------------------------------
    // Shows what a data request delivered on Target (a plot control, a plot window, or else a
    // new plot window); the objects are taken out of List.
    void ShowDataObjects(const QString &Caption, TGetDataResultList &List, QObject *Target,
                         TGetDataResultType ResultType);
    // A comment that no plot window takes: a file in its rich-text window, bytes without a file
    // and a text summary (read-only) in new ones.
    void ShowCommentInRichTextWindow(const TObject &Comment);
    // A whole saved plot in a new plot window.
    void ShowSavedPlot(const QString &Caption, TGetDataResultList &List);
    // The import wizard for a file or the clipboard; its series go into a new plot window.
    void RunImportWizard(const QString &FileName, bool UseClipboard);
    // The open import wizard, or nullptr.
    TfrmImportWizard *ImportWizard() const { return FImportWizard; }

    // Saving --------------------------------------------------------------------------------------
    // Saves SaveObject when it is a rich-text window, else the active child: a rich-text window
    // saves itself, a plot window the series chosen from it or the entire plot, the save dialog
    // starting at StartPath. Nothing while the series chooser is open; failures: "Could not save".
    void Save(QObject *SaveObject, bool SaveAs, const QString &StartPath);
    // The save dialog of plots and series: the folder it starts at (empty: the file offered's),
    // and whether the user cancelled it the last time.
    void StartSavesAt(const QString &Folder) { FSaveDialogFolder = Folder; }
    const QString &SaveDialogFolder() const { return FSaveDialogFolder; }
    void NoteSaveDialogCancelled(bool Cancelled) { FSaveDialogCancelled = Cancelled; }
    bool SaveDialogCancelled() const { return FSaveDialogCancelled; }

    // The series' updates ---------------------------------------------------------------------------
    // With true, the plot windows whose series need redrawing recalculate their axes and repaint
    // series and axes only, and the marks are cleared; with false, every plot window
    // recalculates and repaints.
    void UpdateAllMDIChildPlots(bool UpdateOnlySeriesWithChangedParam);
    // After a write to FileName: every plot that shows a series of it reads it again now.
    void ShowFileInEveryPlot(const QString &FileName);
    // Closes every child, empties the history as far as the template allows and the analyzer's
    // caches, and (unless shutting down) rebuilds the data browser. A child that stays open (it
    // refused, or holds unsaved work while not shutting down) keeps the history as it is.
    void ClearAll(bool ShuttingDown);
    void UpdateDependentHistograms(THistogramSerie *HistogramSerie, double CurrentLimitValue);
    // Asks for an update of the series through the message queue; a burst does the work once.
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam);
    // The update message (wParam: re-read, lParam: only changed series).
    void WMUpdateSeries(const TMessageEvent &Message);
    void RefreshTreeView(const QString &FullFileName);

private:
    // The readers' and the general-purpose browser's switches while a file opens by name.
    void SetOpenFileSwitches(bool Opening, bool OpenAccordingToExtension);
    // "No such file" for a carried name part, which is then forgotten.
    void ReportLeftoverPartOfFileName();

    TfrmMain &FWindow;
    std::unique_ptr<TUndoObjectsList> FUndoList;
    TSerieMath *FSerieMath1 = nullptr;
    TUnitConverter *FUnitConverter1 = nullptr;
    TSeriesTable *FSeriesTableDataExport = nullptr;
    TDataExportController *FDataExportController1 = nullptr;
    TfrmImportWizard *FImportWizard = nullptr;
    // The part of a file name carried from one name given to open to the next.
    QString FPartOfFileName;
    QString FSaveDialogFolder;
    bool FSaveDialogCancelled = false;
    TDateTime FLastGraphUpdate = 0;
    bool FShowDetailsInTable = false;
};
