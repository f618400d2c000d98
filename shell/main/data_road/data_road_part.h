#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <memory>

class TDataExportController;
class TSerieMath;
class TSeriesTable;
class TTextDropTarget;
class TUndoObjectsList;
class TUnitConverter;
class TfrmImportWizard;

// The road of data into plot windows: opening, importing, saving, the series' updates and undo.
// The components are the window's Qt children, made at the window's start and handed over here.
class TDataRoadPart
{
public:
    TDataRoadPart();
    ~TDataRoadPart();
    TDataRoadPart(const TDataRoadPart &) = delete;
    TDataRoadPart &operator=(const TDataRoadPart &) = delete;

    // The save dialog of plots and series: the folder it starts at (empty: the file offered's)
    // and whether the user cancelled it the last time.
    struct TSaveDialogState
    {
        QString InitialDir;
        bool Cancelled = false;
    };

    // The history of changes to undo; made at the window's start, gone before its end (nullptr).
    TUndoObjectsList *UndoList() const { return FUndoList.get(); }
    void SetUndoList(std::unique_ptr<TUndoObjectsList> Value);
    TSerieMath *SerieMath1() const { return FSerieMath1; }
    void SetSerieMath1(TSerieMath *Value) { FSerieMath1 = Value; }
    TUnitConverter *UnitConverter1() const { return FUnitConverter1; }
    void SetUnitConverter1(TUnitConverter *Value) { FUnitConverter1 = Value; }
    // The table a plot's series are exported through.
    TSeriesTable *SeriesTableDataExport() const { return FSeriesTableDataExport; }
    void SetSeriesTableDataExport(TSeriesTable *Value) { FSeriesTableDataExport = Value; }
    TDataExportController *DataExportController1() const { return FDataExportController1; }
    void SetDataExportController1(TDataExportController *Value) { FDataExportController1 = Value; }
    // Plain text dropped on the main window is pasted.
    TTextDropTarget *DropTextTarget1() const { return FDropTextTarget1; }
    void SetDropTextTarget1(TTextDropTarget *Value) { FDropTextTarget1 = Value; }
    // The open import wizard, or nullptr.
    TfrmImportWizard *ImportWizard() const { return FImportWizard; }
    void SetImportWizard(TfrmImportWizard *Value) { FImportWizard = Value; }
    // The part of a file name carried from one name given to open to the next.
    QString &PartOfFileName() { return FPartOfFileName; }
    TSaveDialogState &SaveDialog() { return FSaveDialog; }
    // When the plots were last updated with the series.
    TDateTime LastGraphUpdate() const { return FLastGraphUpdate; }
    void SetLastGraphUpdate(TDateTime Value) { FLastGraphUpdate = Value; }
    // Whether the series' tables show the details of each value.
    bool ShowDetailsInTable() const { return FShowDetailsInTable; }
    void SetShowDetailsInTable(bool Value) { FShowDetailsInTable = Value; }

private:
    std::unique_ptr<TUndoObjectsList> FUndoList;
    TSerieMath *FSerieMath1 = nullptr;
    TUnitConverter *FUnitConverter1 = nullptr;
    TSeriesTable *FSeriesTableDataExport = nullptr;
    TDataExportController *FDataExportController1 = nullptr;
    TTextDropTarget *FDropTextTarget1 = nullptr;
    TfrmImportWizard *FImportWizard = nullptr;
    QString FPartOfFileName;
    TSaveDialogState FSaveDialog;
    TDateTime FLastGraphUpdate = 0;
    bool FShowDetailsInTable = false;
};
