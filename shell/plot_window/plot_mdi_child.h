#pragma once

#include "core/datasets/data_set_notification.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_axis_capabilities.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/frame/menu_merging.h"
#include "shell/plot_window/axis_up_down.h"
#include "shell/plot_window/graphical_selection.h"

#include <QByteArray>
#include <QMdiSubWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QScrollBar;
class QSplitter;
class QSplitterHandle;
class QTextEdit;
class QWidget;
class TAxis;
class TContainerPanel;
class TfrmMain;
class THistogramSerie;
class TQyvDataSet;
class TQyvObjectPlot;
class TQyvTable;
struct TQyvCellAttributes;
class TSerie;
class TSerieObject;
class TUndoMoveSeries;
class TSeriesTable;
class TXYPoint;
class TEventPoint;
struct TStoredEvent;
class TPointWhereabouts;
enum class TEventsFileOutcome : uint8_t;
struct TStoredSeriesEvents;
class TVideoSerie;

// A plot window: the comment editor above the plot, the plot with its time scroll bar, and the
// data table below it. It applies the main window's tool to its plot, zooms (each zoom one undo
// step), steps axes with the wheel and two floating arrow buttons, scales axes from the
// parameters' presets, opens the dialog of what is selected, names itself after its series and
// leaves one undo step that restores its series when it closes.
class TPlotMDIChild : public QMdiSubWindow, public ICurrentToolFollower, public IMenuMergingChild
{
public:
    // A PlotUndoHandle above 0 is carried by the new window (undo re-creates a closed window
    // that way) and leaves the counter alone; 0 takes the next handle.
    explicit TPlotMDIChild(TfrmMain &Main, int32_t PlotUndoHandle = 0);
    ~TPlotMDIChild() override;
    TPlotMDIChild(const TPlotMDIChild &) = delete;
    TPlotMDIChild &operator=(const TPlotMDIChild &) = delete;

    static constexpr int32_t HelpContext = 1023;

    // Applies the main window's current tool to the plot and the table.
    void UpdateCurrentTool() override;
    // Records the first X axis and every Y axis as one "Zoom" undo step.
    void CreateZoomUndo();
    // Zoom undo, then all axes laid out again and scaled by their settings.
    void DoAutoZoom();
    // The first X axis shows two thirds (in) or 1.5 times (out) its interval about Center.
    void DoZoomIn(double Center);
    void DoZoomOut(double Center);
    // The first X axis shows the marked area with 5 % to each side.
    void DoZoomInMarkedArea();
    void LookForVideoSerie();
    // The dialog of the selected plot objects.
    void Properties();
    void SeparateCurves(bool Separate);
    // The caption made from the series' captions, unless the user gave one.
    void SetNewWindowCaption();
    // Asks the user for a caption; an empty one gives the automatic caption back.
    void ChangeWindowCaption();
    // The default scaling of an axis, or the stored preset of its series' parameter.
    void SetThisAxisAccordingToSerieTemplate(TAxis *AAxis);
    // Shows the arrow buttons on the selected axis (the next Y axis when they show already).
    void StartFastRescale();
    // Asks for one maximum for every Y axis.
    void SyncAllScales();
    // True switches the data table's redrawing off, false on again.
    void SetInhibitDataTableUpdate(bool Value);

    // The scroll bar's Max: the page included, so the right end is Max + 1 - page size.
    int32_t GetScrollBarTimeMax() const { return FScrollBarTimeMax; }
    int32_t GetPlotUndoHandle() const { return FPlotUndoHandle; }
    // The handle the next plot window will take.
    static int32_t PeekNextPlotUndoHandle();

    // The plot's events.
    void PlotAddSerie(TSerieObject *ASerie);
    void PlotArrangeAllAxis();
    void PlotHistogramMarkerMoved(THistogramSerie *HistogramSerie, double CurrentLimitValue);
    void PlotKeyDown(int Key);
    void PlotMarkPartOfPlot();
    void PlotMouseDown();
    void PlotMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void PlotMouseWheel(Qt::KeyboardModifiers Shift, int32_t WheelDelta);
    void PlotRemoveSerie(TSerieObject *RemovedSerie);
    // Takes the series off the plot into a "Delete Series" undo record of a group of its own,
    // which keeps its place in the plot's series list.
    void DeleteDraggedSeries(TSerieObject *Series);
    void PlotSerieChanged(TSerieObject *Series, TDSNotification Event);
    void PlotTimeIntervalChanged();
    void PlotUpdateAxisSettings(bool SeriesAdded, TAxis *Axis);
    void ScrollBarTimeScroll();
    void updownAxisClick(TUDBtnType Button);
    void updownAxisOffsetClick(TUDBtnType Button);

    // Window events.
    void FormShow();
    // Tool keys while the comment editor is collapsed; answers whether the key was used.
    bool FormKeyDown(int Key);
    bool FormCloseQuery() const { return true; }
    void FormClose();

    // Work that exists nowhere else: a typed comment, points edited, added or removed, a series
    // moved in X, calculated series, pasted annotations, an axis scale set in its dialog, a series
    // taken off a saved plot. Saving the whole plot forgets it, and
    // so does the user's choice to drop it.
    bool HoldsUnsavedWork() const;
    void MarkUnsavedWork() { FUnsavedWork = true; }
    void ForgetUnsavedWork();
    // Written whole into a file: its work exists there now.
    void NoteSavedWhole()
    {
        ForgetUnsavedWork();
        ShowsSavedPlot = true;
    }
    // Each separator shows only between visible entries of the groups it parts.
    void UpdatePopupSeparators();

    // The data table under the plot (plot_window_data_table*.cpp). Rows and columns count as in
    // the grid: row 0 and column 0 are the headers, so view row r is grid row r + 1, and grid
    // column c shows the series table's column c - 1.
    enum TDataTablePurpose : uint8_t { dtpPaint, dtpEdit, dtpSave };
    // Opened: the series table follows the plot's series; collapsed: it is emptied.
    void DataTableVisibilityMaybeChanged();
    void DataTableActiveCellChanged(int32_t RowNum, int32_t ColNum);
    bool DataTableBeginEdit(int32_t RowNum, int32_t ColNum);
    void DataTableClipboardCopy();
    void DataTableDoneEdit(int32_t RowNum, int32_t ColNum);
    // False keeps the editor open.
    bool DataTableEndEdit(int32_t RowNum, int32_t ColNum, const QString &Typed);
    void DataTableGetCellAttributes(int32_t RowNum, int32_t ColNum, TQyvCellAttributes &CellAttr);
    // Painting: Data becomes the cell's text; editing: the cell is copied into EditedCellString
    // or EditedCellDouble and Data becomes the copy's text; saving: Data (the typed text) goes
    // into the copy.
    void DataTableGetCellData(int32_t RowNum, int32_t ColNum, QString &Data, TDataTablePurpose Purpose);
    // Answers whether the key was used.
    bool DataTableKeyDown(int Key);
    bool DataTableMouseDown(Qt::MouseButton Button, QPoint At);
    // The whole row selected from the X column to the last, then the pop-up.
    void DataTableRowHeaderRightClicked(int32_t ViewRow);
    void DataTableTopLeftCellChanging(int32_t RowNum);
    void SeriesTable1NoOfRowsChanged();
    void SeriesTable1SerieAdded(TSerieObject *AddedSeries);
    void SeriesTable1SerieHasChanged(TSerieObject *ChangedSeries);
    void SeriesTable1SerieRemoved(TSerieObject *RemovedSeries, int32_t FirstColumnNo, int32_t LastColumnNo);
    void SeriesTable1TableNeedsUpdate();
    // The grid's selection read into Selection.
    void ReadDataTableSelection();
    void actionTableInsertExecute();
    void actionTableCopyExecute();
    void actionTableDeleteExecute();
    void actionTableDetailsExecute();
    // Insert, Copy and Delete enabled exactly with a valid selection; Details ticked with details.
    void UpdateTableActions();
    void PlotXAxisFormatChanged(TSerieAxisCapabilities OldFormat, TSerieAxisCapabilities NewFormat, bool &Allow);
    // Every point edit of the plot and the table becomes an undo record.
    void PlotPointEdited(TObject *Sender, const TSerieObject *Series, const TXYPoint *PointBefore,
                         const TXYPoint *PointAfter, TPointEditAction Action, bool MoreToCome);
    void PlotMoveTrackLine(double AXValue, double AYValue);
    // The frame of the video series at X in the main window's video viewer.
    void ShowVideoFrameAt(double XValue);
    // The grid's row limit for the series table's number of rows (its header row included).
    static int32_t DataTableRowLimit(int32_t SeriesTableRows);
    // The series table's build limit for the grid's client height, row height and top row.
    static int32_t DataTableBuildUpToRowNo(int32_t ClientHeight, int32_t RowHeight, int32_t TopRow);

    // Points and events with the mouse, series moved in X.
    void PlotAddingPointsGraphically(const TSerie *Series, double &XValue, double &YValue, bool &Add, bool EditingPoint,
                                     int32_t X, int32_t Y);
    void PlotSerieMoved(TSerieObject *MovedSerie, double NewOffSetX, bool &DoMoveSerie);
    // The event tool's click: the selected event edited, else a new event at the click.
    void PlotEventToolClick(int32_t X, int32_t Y);
    // The dialog of the one selected event; an empty text deletes it. Not recorded for undo.
    void EditSelectedEvent();
    // Delete with one event marker selected: that event goes, after a question, as one undo step.
    void DeleteSelectedEvent();

    // Drags of the selected series out of the plot: the record a drag carries (this plot its
    // source, the selected series its payload, PlotEndDrag its end), whether this plot takes
    // what a drag from Source brings, and the end of the drag at its target.
    TDragRecord SeriesDragRecord();
    bool PlotDragOver(QObject *Source) const;
    void PlotEndDrag(QObject *Target, int32_t X, int32_t Y);

    // Calculations: the main window's series math over all series of the plot, the results in
    // one new plot window, all in one undo transaction.
    void Calculate();
    // The plot's series that are a T or derive from it.
    template <typename T>
    int32_t CalculateNoOfSeries() const;
    // A series on the data set in the history and another on a new Y axis of this plot.
    void AppendDataSet(TQyvDataSet *DataSetToAddToPlot);
    void mmPlotAddClick();
    void mmPlotSubstractClick();
    void mmPlotMultiplyClick();
    void mmPlotDivideClick();
    void mmPlotMeanClick();
    void mmPlotMeanStdDevClick();
    void mmPlotMeanSEMClick();
    void mmPlotHistogramClick();
    void mmPlotDependentHistogramsClick();
    void mmPlotRegressionClick();
    void mmPlotMergeClick();
    void QyvEditCopy1Click() {}
    // The plug-in groups under Calculate1, from the plug-ins loaded now.
    void FillMenuWithMathPlugins();

    // The comment editor: the rich-text tool bar's commands. Bold, italic, underline, bullets,
    // alignment, cut and undo act only while the editor is open; none acts while the bar is being
    // set from the selection.
    bool CommentEditorOpen() const;
    void EditAlign(Qt::Alignment Align);
    void EditBold();
    void EditBullets();
    void EditCut();
    void EditFontColor();
    void EditFontName();
    void EditFontSize();
    void EditItalic();
    void EditUnderline();
    void EditUndo();
    void EditorChange();
    void EditorSelectionChange();
    // The comment to (GetComment) or from the plot, as the string that carries its bytes.
    void PlotRichTextComment(QString &RTFComment, bool GetComment);

    // The Edit (group 1) and Plot (group 7) menus that the main window's menu bar takes in.
    std::vector<QAction *> GetMergedMenus() const override;

    QTextEdit *Editor = nullptr;
    QSplitter *splitterEditor = nullptr;
    TContainerPanel *ContainerPanelPlot = nullptr;
    TQyvObjectPlot *Plot = nullptr;
    QWidget *panelXInterval = nullptr;
    QScrollBar *ScrollBarTime = nullptr;
    // The handle between the plot and the data table.
    QSplitterHandle *splitterPlotTable = nullptr;
    TQyvTable *DataTable = nullptr;
    TUpDown *updownAxis = nullptr;
    TUpDown *updownAxisOffset = nullptr;
    TSeriesTable *SeriesTable1 = nullptr;
    // The actions of the table's pop-up.
    QObject *ActionList1 = nullptr;
    QAction *actionTableInsert = nullptr;
    QAction *actionTableCopy = nullptr;
    QAction *actionTableDelete = nullptr;
    QAction *actionTableDetails = nullptr;
    QMenu *popupmenuTable = nullptr;
    QMenu *MainMenuEdit = nullptr;
    QMenu *MainMenuPlot = nullptr;
    QMenu *popupmenuChild = nullptr;
    // The Plot menu's Calculate submenu.
    QMenu *Calculate1 = nullptr;
    // The four separators of the pop-up, in order.
    std::vector<QAction *> PopupSeparators;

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
    // The plot is as a file holds it: opened from one, or saved whole since.
    bool ShowsSavedPlot = false;
    bool WindowCaptionHasBeenSet = false;
    bool FIsActiveChild = false;
    QMetaObject::Connection FActivations;

protected:
    void focusInEvent(QFocusEvent *Event) override;
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    // Key preview of the window, and the plot's mouse, wheel and key events: the plot handles
    // them first, then this window acts.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWidgets();
    // A pane dragged smaller than the splitters' minimum size closes; the plot keeps at least it.
    void SnapSplitterPanes();
    void BuildTableActions();
    void WireDataTable();
    // The series table lets go of the plot's series before the plot frees them.
    void ReleaseDataTable();
    // The table's parts of the track line and the marking.
    void DataTableFollowTrackLine(double XValue);
    void DataTableFollowMarking();
    void SetDataTableBuildLimit();
    int32_t DataTableTopRow() const;
    void SetDataTableTopRow(int32_t RowNum);
    // The care-event occurrence editor for the row's point of Series; true when it stored one.
    bool EditCareEventCell(int32_t RowNum, int32_t ColNum);
    // Copy's text of the selection.
    QString DataTableSelectionText();
    void ApplyDesignSettings();
    void WirePlotEvents();
    void FormCreate(int32_t PlotUndoHandle);
    void FormActivate();
    // FormActivate runs when this window becomes the work area's active child; the main window
    // coming to the front again leaves the focus where the person left it.
    void FollowActivationsOf(QMdiArea *Area);
    // The X axis the window's own zooms act on, after their zoom undo; nullptr without one.
    TAxis *ZoomAxis();
    // The zoomed axis adjusts its ticks and the plot repaints.
    void FinishZoom(TAxis &Axis);
    // Clears the flags a manual change of the upper (or lower) limit of Axis overrides.
    static void ClearAutomaticLimit(TAxis &Axis, bool Upper);
    // The selected axis of the arrow buttons: the first selected object when it is an axis.
    TAxis *FirstSelectedAxis() const;
    void RescaleAndRepaint(TAxis &Axis);
    // The scroll bar's range: total, axis and series spans of the X axis.
    struct TScrollSpans
    {
        double StartTotal = 0, EndTotal = 0, StartAxis = 0, EndAxis = 0, StartSeries = 0, EndSeries = 0;
    };
    TScrollSpans ScrollSpans() const;
    TSerieAxisCapabilities PlotXFormat() const;
    // The data set supports the formats that go with the plot's X format; SyncPoint its sync point.
    void AdoptPlotXFormat(TSerieObject &Series, double SyncPoint) const;
    void AddEventAt(int32_t X, int32_t Y);
    // The one event marker selected; nullptr when the selection is anything else.
    TEventPoint *SelectedEventMarker() const;
    // A change of an event that Series read from a patient's events file goes into the file, and
    // every plot that shows the file reads it again. What kept the file unchanged comes back; the
    // plot is then left as it was. Nothing for a series of no events file.
    std::optional<TEventsFileOutcome> WriteStoredEventChange(const TSerieObject &Series,
                                                             const std::vector<TStoredEvent> &Removed,
                                                             const std::vector<TStoredEvent> &Added);
    // Tells the user why the file was left unchanged; a plot whose copy was outdated reads it again.
    void ReportStoredEventFailure(const TSerieObject &Series, TEventsFileOutcome Outcome);
    // The event found again after a dialog or question (the owner still in the plot); nullptr,
    // and the user told, when a re-read has taken it away.
    TEventPoint *EventFoundAgain(const TSerieObject *Owner, const TPointWhereabouts &Where) const;
    // After a table deletion: the stored events it removed go out of their files, and its undo
    // records put them back there; a file that cannot be written takes the deletion back.
    void WriteBackTableDeletion(const std::vector<TStoredSeriesEvents> &Before, int32_t DeletionGroup);
    // The series motor updates the data set, by the main window's delayed update.
    void PutOnTheMotorsWorkList(TQyvDataSet *DataSet);
    void SaveDraggedToBrowser(int32_t X, int32_t Y);
    std::unique_ptr<TUndoMoveSeries> MoveRecordOf(TSerieObject *Series) const;
    void MoveDraggedSeriesToNewWindow(TSerieObject *Series);
    void MoveDraggedSeriesToPlot(TSerieObject *Series, TQyvObjectPlot &Target);
    void NoteSeriesLeftSavedPlot();
    // Where a window of Size shown at TopLeft stays on its screen.
    QPoint PlacedOnTheScreen(QPoint TopLeft, QSize Size) const;

    TfrmMain &FMain;
    int32_t FPlotUndoHandle = 0;
    // Set while the plot handles an event that this window passed on to it.
    bool FPassingOn = false;
    int32_t FScrollBarTimeMax = 0;
    bool FClosed = false;
    // The comment's bytes as the plot last gave them.
    QByteArray FCommentAsLoaded;
    bool FUnsavedWork = false;
    // Set while the data table's rows change under the person's place in it.
    bool FKeepingDataTablePlace = false;
};
