#pragma once

#include "core/datasets/data_set_notification.h"
#include "core/datasets/point_whereabouts.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_axis_capabilities.h"
#include "core/series/serie_object.h"
#include "platform/base/tdatetime.h"
#include "platform/base/tset.h"
#include "plot/annotations/annotation_plot_host.h"
#include "plot/control/active_item.h"
#include "plot/control/axis_list.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/serie_list.h"
#include "plot/control/y_axis_return.h"
#include "plot/layout/plot_layout_host.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QHelpEvent;
class QMimeData;
class QMouseEvent;
class QTimer;
class TAnnotationObject;
class TAnnotationObjectsList;
class TAxisHintWindow;
class TAxis;
class THistogramSerie;
class TNoYAxisSeries;
class TPlotArea;
class TPlotLayoutEngine;
class TPlotStillPicture;
struct TPlotStillKey;
class TQtCanvas;
class TSerie;
class TSerieCaption;
class TShadowBand;

enum TPlotIndex100State : uint8_t { pisNormal, pisIndexed };
enum TScrollDirections : uint8_t { sdScrollLeft, sdScrollRight, sdScrollUp, sdScrollDown };
using TScrollDirection = TSet<TScrollDirections>;
enum TRemovePointsAction : uint8_t { raDelete, raHide, raUnHide };

// Repaint request of the plot's own, after options changed that only change how it looks.
constexpr uint32_t WM_PLOT_REPAINT = 1127;

using TPlotNotifyEvent = std::function<void(TObject *Sender)>;
using TOnAddSerie = std::function<void(TSerieObject *ASerie)>;
using TOnRemoveSerie = std::function<void(TSerieObject *RemovedSerie)>;
using TOnUpdateAxisSettings = std::function<void(TObject *Sender, bool SeriesAdded, TAxis *Axis)>;
using TXAxisFormatChangedEvent = std::function<void(TObject *Sender, TSerieAxisCapabilities OldFormat,
                                                    TSerieAxisCapabilities NewFormat, bool &Allow)>;
using TOnSerieChangedEvent =
    std::function<void(TObject *Sender, TSerieObject *Series, TDSNotification Event, TObject *EventObject)>;
using TPointEditedEvent = std::function<void(TObject *Sender, const TSerieObject *Series, const TXYPoint *PointBefore,
                                             const TXYPoint *PointAfter, TPointEditAction Action, bool MoreToCome)>;
using TRichTextCommentEvent = std::function<void(TObject *Sender, QString &RTFComment, bool GetComment)>;
using TQyvAxisClick = std::function<void(TAxis *Axis)>;
using TQyvAxisSelected = std::function<void(TAxis *Axis)>;
// Before a point added or edited with the mouse is stored: the handler may change the point
// (nullptr for a new one), X and Y, or cancel with Add.
using TOnAddingPointsGraphicallyEvent =
    std::function<void(const TSerie *Series, TXYPoint *&NewXYPoint, double &XValue, double &YValue, bool &Add,
                       bool EditingPoint, int32_t X, int32_t Y)>;
using TQyvSerieSelected = std::function<void(int32_t SerieNo, TSerieObject *Serie)>;
using TOnQyvPointSelected = std::function<void(TXYPoint *AXYPoint)>;
using TOnMoveTrackLine = std::function<void(TObject *Sender, double AXValue, double AYValue)>;
using TOnSerieMoved = std::function<void(TSerieObject *MovedSerie, double NewOffSetX, bool &DoMoveSerie)>;
using TOnHistogramMarkerMoved = std::function<void(THistogramSerie *HistogramSerie, double CurrentLimitValue)>;
using TOnEditedSyncPoints = std::function<void(bool &Modify)>;
// The end of a drag from the plot: Target is what it was dropped on (nullptr for none).
using TEndDragEvent = std::function<void(TObject *Sender, TObject *Target, int32_t X, int32_t Y)>;
using TOnRigthClick = std::function<void(const std::vector<std::unique_ptr<TActiveItem>> &TheActivePlotObject)>;

// The interactive plot control: any number of series against one X axis and any number of Y
// axes, a caption strip of the series above the plot rectangle, annotations and a shadow band.
// It owns its series, axes and drawing objects.
//
// Painting composes the picture in the screen image, which is what the widget shows (in the plot
// area's bitmap while that is kept as the permanent shadow, and copied over). What stays the
// same between paints (fills, axes, their texts) is kept as a still picture that a paint copies
// rather than draws. XOR overlays are drawn on the screen image through GetCanvas() and shown
// with ShowOverlay(); drawing them twice erases them. The picture holds none of them: every
// paint draws each shown overlay back within what it repainted. The screen image is made at its
// first need: a plot without axes is painted straight onto the widget until then.
class TQyvObjectPlot : public QWidget, public TObject, public IPlotLayoutHost, public IAnnotationPlotHost
{
public:
    explicit TQyvObjectPlot(QWidget *AOwner = nullptr);
    ~TQyvObjectPlot() override;
    TQyvObjectPlot(const TQyvObjectPlot &) = delete;
    TQyvObjectPlot &operator=(const TQyvObjectPlot &) = delete;

    QString ClassName() const override { return QStringLiteral("TQyvObjectPlot"); }

    // Series and axes --------------------------------------------------------------------------
    // The ordinary way onto the plot: the X axis with the first series, a Y axis of its own for
    // a plain series, the X format all series support and an X offset in line with the series
    // shown. Answers the series, now owned by the plot.
    TSerieObject *AttachNewSerieToNewYAxis(std::unique_ptr<TSerieObject> NewSerie);
    // Puts a new series on existing axes; answers it.
    TSerieObject *AttachNewSerie(std::unique_ptr<TSerieObject> NewSerie, int32_t XAxisNo, int32_t YAxisNo);
    // Moves a series already on the plot to other existing axes.
    void AttachNewSerie(TSerieObject *SerieOnThePlot, int32_t XAxisNo, int32_t YAxisNo);
    TAxis *CreateNewYAxis();
    // A plain series from two equally long arrays; raises "Exception: Olika längd" for arrays of
    // different length, answers false for any other failure.
    bool CreateNewSerie(const std::vector<double> &XValues, const std::vector<double> &YValues);
    // Takes the series off the plot (freeing axes left without series) and hands it back;
    // nullptr when it was not on the plot.
    std::unique_ptr<TSerieObject> RemoveSerieAndMaybeRemoveAxis(TSerieObject *ASerie);
    // The same, noting in Return how the series can come back onto its Y axis as it stood.
    std::unique_ptr<TSerieObject> RemoveSerieAndMaybeRemoveAxis(TSerieObject *ASerie, TYAxisReturn &Return);
    // A series back as Return says: on the Y axis it shared, or on a new one scaled as its freed
    // axis was (with no such note, on a new one as any series).
    TSerieObject *AttachSerieAsItStood(std::unique_ptr<TSerieObject> Serie, const TYAxisReturn &Return);
    void DestroyAllSeries();
    void MoveSeries(int32_t CurrentPosition, int32_t NewPosition);
    void SortSeries();
    void MoveActiveSeriesToYAxis(TAxis *DestAxis);
    bool AreTheseSeriesCompatibleWithTheSeriesInThePlot(const std::vector<TSerieObject *> &AListWithSeries) const;
    TTheSerieAxisCapabilities GetPossibleXAxisFormat() const;
    void AutoZoom();
    // After a change of the X format: the X axis is scaled anew, as with a new axis; the Y axes
    // keep their scale (a hand-set one too) and only follow their own automatic settings.
    void AutoZoomXAxis();
    void AddPointToSeries(int32_t SeriesNo, double XValue, double YValue);
    void AttachNewEventToSerie(TSerieObject *ASerie, int32_t X, int32_t Y, const QString &EventText,
                               TDateTime TimeStamp, bool UseTheTimeStamp);
    int32_t NoOfTSeries() const;
    // Back from the indexed display: a Y axis per plain series again.
    void LeaveIndexedState();
    // Every Y axis, then every X axis, applies its automatic scale settings.
    void RecalcAllMaxAndMinsForTheAxes();
    void RecalcMaxAndMinsForThisAxis(TAxis *AAxis);

    // Layout and painting ----------------------------------------------------------------------
    // Lays the plot out for the screen.
    void ArrangeAllAxis();
    // Repaints the series and axes below the caption strip.
    void DoPaintOnlySeriesAndAxis();
    // Colours and point markers by plot position.
    void DoStandardColorSeries();
    // Composes the picture within ClipRect into the screen image.
    void Paint(const TRect &ClipRect);
    // Recomposes the whole picture at the next paint.
    void Invalidate();
    void InvalidateRect(const TRect &Rect);
    // Shows what overlays drew on the screen image within Rect, without recomposing.
    void ShowOverlay(const TRect &Rect);

    // Selection (kept here; chosen by the mouse and commands). Selecting greys the rest: a
    // selected Y axis greys every series not on a selected Y axis, else a selected series or
    // point greys every Y axis but those of the selected series.
    const std::vector<std::unique_ptr<TActiveItem>> &GetActivePlotObjectsList() const { return FActivePlotObjectsList; }
    const std::vector<TSerieObject *> &GetActiveSeriesList() const { return FActiveSeriesList; }
    // Refuses only an object already selected for the same series.
    void AddActivePlotObjects(TObject *AObject, TSerieObject *BelongsToSeries);
    // Also deselects the annotations among the items and ungreys every series and Y axis.
    void ClearActivePlotObjects();
    bool IsActivePlotObject(const TObject *AObject) const;
    bool IsActiveSeries(const TSerieObject *ASerie) const;
    // Drops the selection items of the series.
    void RemoveActivePlotObjectsForSeries(const TSerieObject *ASeries);
    // Drops the selection items whose object or series is the object going away.
    void RemoveObjectNotification(const TObject *ObjectThatIsBeeingRemoved);
    // Frees the selected annotations (the last selected first), the plot annotation too.
    void Delete();
    // Unmarks a marked time area, erasing its band.
    void DeSelect();

    // Marked time area.
    // The band between two X values drawn as an overlay; drawing it twice erases it.
    void DrawMarkedTimeBand(double TimeA, double TimeB);
    bool GetPlotAreaHasBeenMarked() const { return FPlotAreaHasBeenMarked; }
    // On a change runs DoPlotAreaMarkChange.
    void SetPlotAreaHasBeenMarked(bool Value);
    // While an area is marked every plain sorted series shows the area under its curve in the
    // caption strip's value line, every other series nothing (all nothing while unmarked); then
    // the value lines are redrawn and OnPlotAreaMarkChange fires.
    void DoPlotAreaMarkChange();

    // Marching ants: the mark rectangle of the zoom tool, which exists while EnableMarkRect is
    // on. Creating starts the 100 ms ant timer with nothing lit; freeing erases the lit ants and
    // drops the selection items that refer to the rectangle.
    void CreateMarchingAnts();
    void FreeMarchingAnts();
    TMarchingAntsRect *GetMarchingAntsRect() const { return FMarchingAntsRect.get(); }
    const QTimer *GetAntTimer() const { return FAntTimer.get(); }
    // The mark rectangle normalised; empty without one.
    TRect GetAntRect() const;
    // One tick of the ant timer: the pattern moves on by two pixels and the ants are drawn.
    void MarchingAntsTick();
    // Toggles the ants whose phase changed since they were last drawn.
    void DrawMarchingAnts();
    // Takes the lit ants off the screen; the next tick lights them again.
    void EraseMarchingAnts();
    // In the synchronising state, each series with a sync arrow takes as its shown sync time the
    // point inside the mark rectangle nearest to the rectangle's middle.
    void FindSyncPointsInAntsRect();
    // Phases of the ants: those lit now and those lit at the last drawing.
    uint16_t NewPattern = AntStartPattern;
    uint16_t OldPattern = 0;

    // Hair cross: the lines that follow the mouse. A shown line that moved (every shown line
    // with EraseOnly) is erased; unless EraseOnly, the lines that should show are drawn at X
    // and Y.
    void DrawHairCross(int32_t X, int32_t Y, bool EraseOnly);

    // Value boxes beside the axes, drawn over the plot image the last paint kept; an empty
    // rectangle clears a box and gives the picture under it back. A text with a carriage
    // return shows as two lines.
    void DrawXAxisHintWindow(const TRect &R, const QString &Text);
    // Boxes are added for an index beyond the list.
    void DrawYAxisHintWindow(int32_t YAxisIndex, const TRect &R, const QString &Text);
    void ClearAxisHintWindows();
    const TRect &GetInformationCutRect() const { return InformationCutRect; }
    const std::vector<std::unique_ptr<TAxisHintWindow>> &GetYAxisHintWindowList() const { return YAxisHintWindowList; }

    // Hints: the text for the mouse at P, with the rectangle within which it holds. A point
    // under the mouse gives its hint text and ends the search, an event point ends it with the
    // text found so far; the line of a series gives its caption, a later series winning.
    QString GetHintText(TPoint P, TRect &HintLimits);

    // The range the plot window's scroll bar offers: the X axis' interval and that of its
    // series, widened by 5 % of the interval beyond the series' ends; all 0 without an X axis.
    void GetTotalScrollInterval(double &startTotal, double &endTotal, double &startAxis, double &endAxis,
                                double &startSeries, double &endSeries) const;

    // Interaction --------------------------------------------------------------------------------
    // What lies under the client point P, in the order of precedence of the mouse: the mark
    // rectangle, annotations in front, series (the last first), Y then X axes, the caption
    // strip, the entire-plot symbol, annotations behind (which win over any earlier hit). An
    // empty item (no ActiveObject) when nothing is hit. Selects the annotation hit and, while
    // synchronising, takes a hit point's X as the displayed sync time.
    TActiveItem PlotHitTest(TPoint P);
    // Moves the track line to XValue by program and runs the tracking step there, when the
    // vertical line is on and the pixel lies strictly inside the plot area.
    void DisplayTimeLine(double XValue);
    // The mark rectangle becomes the axes' ranges; one 4 px wide or high or less is only
    // cleared.
    void ZoomInSelectedArea();
    // Every Y axis and the first X axis show 1.5 times their interval about the rectangle's
    // centre.
    void ZoomOutSelectedArea();
    // The text of the X value box for the track value XValue; while an area is marked a second
    // line, after a carriage return, gives its length.
    QString XAxisHintText(double XValue) const;
    Qt::CursorShape GetCursorInside() const { return FCursorInside; }
    void SetCursorInside(Qt::CursorShape Value) { FCursorInside = Value; }
    Qt::CursorShape GetCursorOutside() const { return FCursorOutside; }
    void SetCursorOutside(Qt::CursorShape Value) { FCursorOutside = Value; }

    // The state of a drag from a left press to its release.
    bool FMouseIsDown = false;
    int32_t FMouseDownXPos = 0;
    int32_t FMouseDownYPos = 0;
    int32_t FLastMovePosX = 0;
    int32_t FLastMovePosY = 0;
    bool FScrollSequenceActive = false;
    // The moved series' ghost: where it was last drawn and with which Ctrl state.
    int32_t FMovedSeriePositionX = 0;
    int32_t FMovedSeriePositionY = 0;
    bool FCtrlWasDown = false;
    bool GetSerieGhostVisible() const { return FSerieGhostVisible; }
    // Point adding: a press started it, and the point it edits (nullptr for a new point).
    bool FAddingPointsGraphicallyInitiated = false;
    // Compared with, never read: a re-read during the drag may free it. The point itself is
    // found again by what it was at the press.
    const TXYPoint *FAddingPointsGraphicallyEditingPoint = nullptr;
    std::optional<TPointWhereabouts> FAddingPointsGraphicallyEditingWhere;
    int32_t AddingPointsGraphicallyLastX = 0;
    int32_t AddingPointsGraphicallyLastY = 0;

    // Auto-scroll while a drag lies outside the plot area: one 300 ms timer, present only while
    // the direction set is not empty.
    TScrollDirection CurrentScrollDirection;
    const QTimer *GetScrollTimer() const { return FScrollTimer.get(); }
    // An empty set stops and frees the timer; another set keeps it.
    void SetScrollDirection(TScrollDirection Value);
    // One tick: the first X axis moves left or right by 2.5 % of its interval; while adding
    // points the target series' Y axis moves up or down as well.
    void AutoScrollTick();
    // A drop of the plot's own selected series at P (client point).
    void DropSeriesAt(TPoint P);

    // Record and clipboard (plot/persist) ----------------------------------------------------------
    // The plot's items into the current fold: the window's geometry when the plot lies on one,
    // the axes, the series, the annotations, the display states and the comment.
    void SaveToStream(TVeltWriter &VeltWriter);
    // The item callback for reading a plot record into this plot; DoEndReadStream follows.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader);
    // After a record was read: the data sets finish loading, the axes scale themselves, and the
    // texts the series and annotations collected while reading are shown once, under FileName.
    void DoEndReadStream(const QString &FileName = QString());
    // Does nothing: the application pastes, reading the clipboard with TQyvStreamParser.
    void PasteFromClipboard() {}
    // False while an axis is selected.
    bool CanCopyToClipboard() const;
    // The marked area or the selected series, else the selected annotations, else the whole
    // plot onto the clipboard; includeDetails adds the detail columns of the text table.
    void CopyToClipboard(bool includeDetails);

    // Owned parts ------------------------------------------------------------------------------
    TSerieList &GetSeries() { return FSeries; }
    const TSerieList &GetSeries() const { return FSeries; }
    TAxisList &GetXAxis() { return FXAxis; }
    const TAxisList &GetXAxis() const { return FXAxis; }
    TAxisList &GetYAxis() { return FYAxis; }
    const TAxisList &GetYAxis() const { return FYAxis; }
    TPlotArea &GetPlotArea() const { return *FPlotArea; }
    TSerieCaption &GetSerieCaption() const { return *FSerieCaption; }
    TShadowBand &GetShadowBand() const { return *FShadowBand; }
    TAnnotationObjectsList &GetAnnotationObjectsList() const { return *FAnnotationObjectsList; }
    TPlotLayoutEngine &GetPlotLayoutEngine() const { return *PlotLayoutEngine; }
    // The control's canvas: the screen image, or the back buffer while painting.
    TCanvas &GetCanvas() const;
    const QImage &GetScreenImage() const { return Screen(); }

    // Properties -------------------------------------------------------------------------------
    TSerieAxisCapabilities GetXAxisFormat() const;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    const TFont &GetFont() const { return FFont; }
    void SetFont(const TFont &Value) { FFont = Value; }
    const TRect &GetPlotPercentBoundsRect() const { return FPlotPercentBoundsRect; }
    double GetFirstMarkedTime() const;
    double GetLastMarkedTime() const;
    bool GetShowSerieCaptionValues() const;
    void SetShowSerieCaptionValues(bool Value);
    bool GetShowEntirePlotSymbol() const { return FShowEntirePlotSymbol; }
    void SetShowEntirePlotSymbol(bool Value);
    QString GetRichTextComment();
    void SetRichTextComment(const QString &Value);
    TPlotIndex100State GetPlotIndex100State() const { return FPlotIndex100State; }
    TSeriesSynchronizeState GetPlotSynchronizeState() const { return FPlotSynchronizeState; }
    bool GetHairCrossHorizontalIsVisible() const { return FHairCrossHorizontalIsVisible; }
    bool GetHairCrossVerticalIsVisible() const { return FHairCrossVerticalIsVisible; }
    int32_t GetCurrentHairCrossPositionX() const { return FCurrentHairCrossPositionX; }
    int32_t GetCurrentHairCrossPositionY() const { return FCurrentHairCrossPositionY; }

    // Mode flags of the published properties whose setters only store the value.
    bool AllowEditAnnotations = false;
    bool AutomaticUpdatePlot = false;
    bool EnableDropSeriesOnAxis = true;
    bool EnableFindObjectOnPlotArea = false;
    bool EnableGraphicalChangeSeriesOrder = true;
    bool EnableMarkPlotArea = false;
    bool EnableMoveSerieX = false;
    bool EnableMoveSerieY = false;
    bool HorizontalLineShouldShow = false;
    bool ShowEventText = false;
    // Tool tips of series and points under the mouse.
    bool ShowHint = false;
    bool VerticalLineShouldShow = false;

    // Properties whose setters have side effects (qyv_object_plot_states.cpp).
    bool GetAddingPointsGraphically() const { return FAddingPointsGraphically; }
    // On: the selection is cleared and the target series forgotten.
    void SetAddingPointsGraphically(bool Value);
    bool GetUsingEvents() const { return FUsingEvents; }
    void SetUsingEvents(bool Value);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool GetEnableMarkRect() const { return FEnableMarkRect; }
    // On: the other drag tools go off and the marching ants start; off: the ants go.
    void SetEnableMarkRect(bool Value);
    uint8_t GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(uint8_t Value);
    bool GetCtrl3D() const { return FCtrl3D; }
    void SetCtrl3D(bool Value);
    bool GetDisplayLastValue() const { return FDisplayLastValue; }
    void SetDisplayLastValue(bool Value);
    bool GetShowAxisLabel() const { return FShowAxisLabel; }
    void SetShowAxisLabel(bool Value);
    bool GetShowXAxisHintWindow() const { return FShowXAxisHintWindow; }
    void SetShowXAxisHintWindow(bool Value);
    bool GetShowYAxisHintWindow() const { return FShowYAxisHintWindow; }
    void SetShowYAxisHintWindow(bool Value);
    bool GetSeparateCurves() const { return FSeparateCurves; }
    // Swaps the layout engine for the one that separates the curves or the default one.
    void SetSeparateCurves(bool Value);
    // Stops without an X axis, when nothing changes, and for a value X axis unless Value is
    // ssNormal.
    void SetPlotSynchronizeState(TSeriesSynchronizeState Value);
    void SetPlotIndex100State(TPlotIndex100State Value);
    // Only a format every series on the X axis can show (date and elapsed time stand in for
    // each other); the owner may still refuse it through OnXAxisFormatChanged.
    void SetXAxisFormat(TSerieAxisCapabilities Value);

    // Commands (qyv_object_plot_commands.cpp) --------------------------------------------------
    // Deletes and frees the point of the series' data set without reporting it.
    void RemovePointFromSeries(int32_t SeriesNo, int32_t PointNo);
    // Deletes, hides or unhides the points inside the mark rectangle; raUnHide without a
    // rectangle unhides every hidden point. A closing OnPointEdited without series ends it.
    void RemovePoints(TRemovePointsAction Action);
    // Marks the whole X range of the series on the first X axis.
    void SelectAll();
    // Marks [First, Last]; a marked area only redraws the parts of its band that change.
    void SelectInterval(double First, double Last);
    void SelectAllSeries();

    // Output on other canvases (qyv_object_plot_print.cpp) -------------------------------------
    // Draws a legend line, the axes, the series and the annotations (placed by their percent
    // boxes in PlotRectangle below the legend) into PlotRectangle of ACanvas through copies,
    // leaving the control's own objects as they are.
    void PlotOnCanvas(TCanvas &ACanvas, TRect PlotRectangle, bool BlackAndWhiteOnly);
    // Prints on the installed printer. Automatic runs a landscape job of its own over the inner
    // three quarters of the page; otherwise the caller owns the job and gives the rectangle.
    void Print(bool Automatic, TRect PlotRectangle, bool BlackAndWhiteOnly);
    bool GetIsCurrentlyPrinting() const { return FIsCurrentlyPrinting; }
    // The plot in the control colour within PlotRectangle, for pictures.
    void DrawPlot(TCanvas &ACanvas, const TRect &PlotRectangle);
    // A vector picture 10 px larger than the control, saved to SaveFileName unless it is empty
    // and, with CopyToClipBoard, put on the clipboard with a bitmap of it: SVG, or with Enhanced a
    // one-page PDF.
    void CreateWindowsMetaFile(bool CopyToClipBoard, const QString &SaveFileName, bool Enhanced);

    // Interaction state that the setters clear; the mouse handling uses it.
    TSerie *AddingPointsGraphicallySeries = nullptr;
    bool AddingPointsGraphicallyLineIsVisble = false;

    // Marked time area, in X values in the order they were made.
    double FPlotAreaMarkTimeFirst = 0;
    double FPlotAreaMarkTimeLast = 0;
    double FTimeTrackLinePos = 0;

    // Events -----------------------------------------------------------------------------------
    TOnAddSerie OnAddSerie;
    TPlotNotifyEvent OnArrangeAllAxis;
    TQyvAxisClick OnQyvAxisClick;
    TQyvAxisSelected OnQyvAxisSelected;
    TOnAddingPointsGraphicallyEvent OnAddingPointsGraphically;
    TOnQyvPointSelected OnQyvPointSelected;
    TQyvSerieSelected OnQyvSerieSelected;
    TOnEditedSyncPoints OnEditedSyncPoints;
    TOnHistogramMarkerMoved OnHistogramMarkerMoved;
    TPlotNotifyEvent OnMarkPartOfPlot;
    TPlotNotifyEvent OnPlotAreaMarkChange;
    TPlotNotifyEvent OnMouseEnter;
    TPlotNotifyEvent OnMouseLeave;
    TOnMoveTrackLine OnMoveTrackLine;
    TPointEditedEvent OnPointEdited;
    TOnRemoveSerie OnRemoveSerie;
    TRichTextCommentEvent OnRichTextComment;
    TOnRigthClick OnRightClick;
    TOnSerieChangedEvent OnSerieChanged;
    TOnSerieMoved OnSerieMoved;
    TEndDragEvent OnEndDrag;
    TPlotNotifyEvent OnTimeIntervalChanged;
    TOnUpdateAxisSettings OnUpdateAxisSettings;
    TXAxisFormatChangedEvent OnXAxisFormatChanged;

    // Texts of the plot.
    QString strDay;
    QString strMarkedArea;
    QString strHours;
    QString strAUC;
    QString strPrintout;

    // IPlotLayoutHost.
    std::vector<TAxis *> GetLayoutXAxes() const override { return FXAxis.Items(); }
    std::vector<TAxis *> GetLayoutYAxes() const override { return FYAxis.Items(); }
    TCanvas &GetLayoutCanvas() override { return GetCanvas(); }
    std::vector<TSerieObject *> GetLayoutSeries() const override { return FSeries.Items(); }
    // IAnnotationPlotHost.
    void PlotAnnotationBoundsChanged(const TRect &PixelBox) override;
    std::vector<TAnnotationLegendEntry> LegendEntries() const override;
    bool LegendFont(TFont &Font) const override;

protected:
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    // The steps of the input handlers (qyv_object_plot_mouse.cpp, qyv_object_plot_keys.cpp).
    // An exception from them or from an owner's event goes to the user interface and ends the
    // step, as the message loop did with an escaping one.
    void GuardedInput(const std::function<void()> &Run);
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TPoint P, bool DoubleClick);
    void PressGuarded(const QMouseEvent &Event, bool DoubleClick);
    void MouseMove(Qt::KeyboardModifiers Shift, TPoint P);
    void MouseUp(Qt::MouseButton Button, TPoint P);
    void KeyDown(int Key);
    // The selection rules of a press with the hit Hit.
    void SelectByPress(const TActiveItem &Hit, Qt::KeyboardModifiers Shift, bool DoubleClick);
    // The owner's events of a double click on the selection at P.
    void FireDoubleClickEvents(TPoint P);
    // The selection as it stood before a press, given back when the press raises. Each item
    // keeps what its object was, so that one gone in the meantime is recognised by address.
    struct TSelectionSnapshot
    {
        struct TItem
        {
            TObject *Object = nullptr;
            TSerieObject *Serie = nullptr;
            const TAxis *Axis = nullptr;
            const TXYPoint *Point = nullptr;
        };
        std::vector<TItem> Items;
        std::vector<const TAnnotationObject *> SelectedAnnotations;
    };
    TSelectionSnapshot TakeSelectionSnapshot() const;
    void RestoreSelection(const TSelectionSnapshot &Snapshot);
    bool StillOnThePlot(const TSelectionSnapshot::TItem &Item) const;
    // The series of the hit test at P in the plot area, or nothing.
    TActiveItem SeriesHitTest(TPoint P);
    // After items were taken out: the greying follows the selection that is left.
    void RegreyTheSelection();
    // The track line, hair cross and value boxes at the mouse (X, Y); with ButtonDown the marked
    // area and the mark rectangle follow it instead of the hair cross and event hints.
    void TrackingStep(int32_t X, int32_t Y, bool ButtonDown);
    // The X value and pixel of the track line for the mouse at X, Y.
    double TrackX(int32_t X, int32_t Y, int32_t &Pixel) const;
    void DrawXValueBox(double XValue, int32_t Pixel);
    // The track value snapped on the X axis, as a point added there would be.
    double SnappedTrackValue(double XValue) const;
    // XValue in the format of the X axis.
    QString XValueText(double XValue) const;
    void DrawYValueBoxes(int32_t Y);
    void ShowEventHint(TPoint P);
    void MoveTrackLine(double XValue);
    void FollowWithMarkedArea(int32_t X, int32_t Y);
    void FollowWithMarkRect(int32_t X, int32_t Y);
    // Selected annotations: the drag preview from the press to P, or the cursor of the hit zone.
    void AnnotationsFollowMouse(TPoint P);
    // Series moves (qyv_object_plot_moves.cpp). The X offset the drag from the press to X, Y
    // gives the series, snapped; Applying snaps by time on an elapsed-time axis too.
    double MovedOffset(const TSerieObject &Serie, int32_t X, int32_t Y, bool Applying) const;
    // The XOR ghosts of the selected series for the pointer at X, Y; twice, they are gone.
    void DrawSerieGhosts(int32_t X, int32_t Y, bool Ctrl);
    void EraseSerieGhosts();
    void MoveSerieGhosts(int32_t X, int32_t Y, bool Ctrl);
    void ShowMovedOffset(int32_t X, int32_t Y);
    // The release: value axes keep their new range, other series take their new X offset.
    void ApplySerieMoves(int32_t X, int32_t Y);
    // Point adding (qyv_object_plot_adding.cpp).
    TSerie *AddingTarget() const;
    void StartAddingPoint(TPoint P);
    void DrawRubberBand(int32_t X, int32_t Y);
    void MoveRubberBand(int32_t X, int32_t Y);
    void EraseRubberBand();
    void FinishAddingPoint(TPoint P);
    // Auto-scroll towards the pointer at P outside the plot area.
    void ScrollTowards(TPoint P);
    // System drag (qyv_object_plot_drag.cpp): whether a press at P may start one, and the
    // start once the pointer passed the platform's threshold.
    bool WantsSystemDrag(TPoint P, bool DoubleClick) const;
    bool StartSystemDragPastThreshold(TPoint P);
    bool IsOwnSeriesDrag(const QMimeData *Mime) const;
    // Arrow keys: the hair cross one pixel on, or the previous / next series selected.
    void ArrowKey(int Key);
    void SelectSerieThroughCaption(TSerieObject *Serie);
    void EditCaptionOfSelectedSerie();
    // The tool tip of the series or point under the mouse.
    bool ShowToolTip(QHelpEvent &Event);
    // The private messages 1125 to 1127; false for any other number.
    bool HandlePlotMessage(uint32_t Msg);
    // The control font follows the process-wide axis font.
    void TakeAxisFont();
    // Hands a private message to every X axis, then every Y axis.
    void SendToEveryAxis(uint32_t Msg);
    // Asks for the focus unless the plot has it; answers whether it has it now.
    bool TakeFocus();
    // Wires a new X axis' interval and format events to the plot's.
    void WireXAxisEvents(TAxis &Axis);
    // The screen image follows the client size once it is made; axes draw on its canvas. True
    // when the size changed.
    bool ResizeScreen();
    // The screen image and its canvas, made at the client size when there is none yet.
    QImage &Screen() const;
    TQtCanvas &ScreenCanvas() const;
    // Points every axis and every series at Canvas.
    void UseCanvases(TCanvas &Canvas) const;
    // Steps after a series entered or left the plot.
    void SerieAdded(TSerieObject &Serie);
    void SerieRemoved(TSerieObject &Serie);
    void DataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject);
    // Y axes in the order of their first use by the series; axes without series drop out.
    void RebuildYAxisListInSeriesOrder();
    void ChooseXAxisFormat(TAxis &XAxis, TTheSerieAxisCapabilities F, TSerieObject &NewSerie);
    void AlignNewSerieOffset(TSerieObject &NewSerie);
    void RealignAllXOffsets();
    void LayOutRecolourRepaint();
    // With AutomaticUpdatePlot: laid out again and repainted.
    void UpdateIfAutomatic();
    // The axis part of AttachNewSerie; an axis number outside its list gives no axis.
    void AttachToAxes(TSerieObject &Serie, int32_t XAxisNo, int32_t YAxisNo);
    // The series of the selection items, each once, in the items' order.
    void RebuildActiveSeriesList();
    // Drops the axis from the selection, takes it out of List and frees it.
    void FreeAxis(TAxisList &List, const TAxis *Axis);
    // Frees every axis of List that has no series attached, the last first.
    void FreeAxesWithoutSeries(TAxisList &List);

    // Painting steps. The picture of Paint on Canvas, which is the back buffer, the screen
    // image without axes, or the printer's canvas while printing.
    void ComposePicture(TCanvas &Canvas, const TRect &ClipRect);
    void PaintAnnotations(TCanvas &Canvas, bool InFront);
    void PaintBandSeriesCaptions(TCanvas &Canvas, const TRect &PlotRect);
    // Where a band's caption ends: before its first marker drawn, else at the plot's right.
    static int32_t BandCaptionRight(const TNoYAxisSeries &Band, const TRect &PlotRect);
    void PaintSeries(TCanvas &Canvas, const TRect &PlotRect);
    void PaintSingleSerieOutsideShadowBand(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect);
    void PaintLastValue(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect);
    // Names each series whose values lie beyond what its axis can place.
    void PaintUnscalableNotes(TCanvas &Canvas, const TRect &PlotRect);
    void PaintForeground(TCanvas &Canvas, const TRect &PlotRect, const TRect &ClipRect);
    void PaintAxes();
    // What the foreground draws after the axes.
    void PaintForegroundOverAxes(TCanvas &Canvas, const TRect &PlotRect, const TRect &ClipRect);
    void FillBackground(TCanvas &Canvas, const TRect &PlotRect, bool PlotVisible);
    // The picture of a paint on Canvas, whose pixels are Target's: over the still picture when
    // one is kept or worth keeping, else drawn whole.
    void ComposeScreenPicture(TCanvas &Canvas, QImage &Target, const TRect &ClipRect);
    TPlotStillKey StillKey() const;
    void BuildStillPicture(const TPlotStillKey &Key, TCanvas &PaintCanvas);
    // Where the series' drawing may reach: the plot rectangle and what point markers stick out.
    TRect SeriesReach(const TRect &PlotRect) const;
    // The band between two X values (in any order) across the plot area's height, clipped to
    // it, drawn in XOR: drawing it twice erases it. Answers the pixels it covered.
    TRect DrawMarkedTimeArea(TCanvas &Canvas, double TimeA, double TimeB);
    // The area under the curve of Serie over the marked time area; empty when it has none.
    QString AreaText(const TSerieObject &Serie) const;
    // The greying rules of the selection (see AddActivePlotObjects).
    void GreyTheUnselected();
    // The annotation of the plot that is Object; nullptr when Object is none of them.
    TAnnotationObject *AnnotationOf(const TObject *Object) const;
    void DrawHairCross(TCanvas &Canvas, const TRect &PlotRect);
    // Draws every XOR overlay that is shown (marked band, lit ants, hair cross, series ghosts,
    // rubber band, annotation drag previews) onto the screen image within Area, over pixels
    // just taken from the picture.
    void RedrawShownOverlays(const TRect &Area);
    // Rect covers the whole client area.
    bool IsWholeClient(const TRect &Rect) const;
    // The kept ghost layer XOR-ed onto the screen image within Area.
    void XorSerieGhosts(const TRect &Area);
    // The ants of the phases in Mask toggled on Canvas.
    void XorAnts(TCanvas &Canvas, uint16_t Mask) const;
    // Draws a value box at R (the box last drawn at BoxRect, which becomes R).
    void DrawAxisHintBox(TRect &BoxRect, const TRect &R, const QString &Text);
    // A full paint leaves no box on the picture.
    void ForgetAxisHintWindows();
    // The single plain time series a shadow band or the last value is drawn for; else nullptr.
    TSerie *OnlyPlainTimeSerie() const;
    TRect PlotRectangle() const;

    // Reading a plot record (plot/persist): the object created last, which takes the items
    // that are not the plot's own.
    struct TRecordReadingObject
    {
        TAxis *Axis = nullptr;
        TSerieObject *Serie = nullptr;
        TAnnotationObject *Annotation = nullptr;
    };
    TRecordReadingObject FRecordReadingObject;
    // The window the plot lies on: the nearest window among its parents, nullptr for none.
    QWidget *NearestForm() const;
    void ApplyFormItem(int32_t id, int32_t Value);
    void ReadAxisFold(int32_t id, TVeltReader &VeltReader);
    void ReadSerieFold(std::unique_ptr<TSerieObject> Serie, int32_t id, TVeltReader &VeltReader);
    void ReadSerieAxisItem(int32_t id, TVeltReader &VeltReader);
    // The series for the copy: clipped copies for a marked area, else sharing their data sets.
    std::vector<std::unique_ptr<TSerieObject>> SeriesToCopy(bool AllSeries) const;
    std::vector<TAnnotationObject *> SelectedAnnotationsInSelectionOrder() const;

    TSerieList FSeries;
    TAxisList FXAxis;
    TAxisList FYAxis;
    std::unique_ptr<TShadowBand> FShadowBand;
    std::unique_ptr<TAnnotationObjectsList> FAnnotationObjectsList;
    std::unique_ptr<TPlotArea> FPlotArea;
    std::unique_ptr<TSerieCaption> FSerieCaption;
    std::unique_ptr<TPlotLayoutEngine> PlotLayoutEngine;
    std::vector<std::unique_ptr<TActiveItem>> FActivePlotObjectsList;
    std::vector<TSerieObject *> FActiveSeriesList;
    std::unique_ptr<TMarchingAntsRect> FMarchingAntsRect;
    std::unique_ptr<QTimer> FAntTimer;
    std::unique_ptr<QTimer> FScrollTimer;
    bool FSerieGhostVisible = false;
    // The ghosts last XOR-ed onto the screen image.
    QImage FGhostLayer;
    // The ghost moves in X (else Y).
    bool FGhostHorizontal = true;
    bool FDragPending = false;
    bool FDroppedOnItself = false;
    // Ctrl at the last mouse move.
    bool FCtrlHeld = false;
    TRect InformationCutRect;
    std::vector<std::unique_ptr<TAxisHintWindow>> YAxisHintWindowList;

    // Made at first need (Screen()); the size it follows.
    mutable QImage FScreen;
    mutable std::unique_ptr<TQtCanvas> FScreenCanvas;
    QSize FScreenSize;
    std::unique_ptr<TPlotStillPicture> FStillPicture;
    // The back buffer's canvas while a paint composes the picture; the control's canvas then.
    TCanvas *FPaintCanvas = nullptr;
    QRegion FDirty;
    QImage ShowEntirePlotSymbolBitmap;

    TColor FColor = clSilver;
    TFont FFont;
    TRect FPlotPercentBoundsRect{0, 0, 100, 100};
    bool FShowEntirePlotSymbol = false;
    Qt::CursorShape FCursorInside = Qt::ArrowCursor;
    Qt::CursorShape FCursorOutside = Qt::ArrowCursor;
    bool FAddingPointsGraphically = false;
    uint8_t FBevelWidth = 2;
    bool FCtrl3D = false;
    bool FDisplayLastValue = false;
    bool FEnableMarkRect = false;
    bool FMultiSelect = false;
    bool FSeparateCurves = false;
    bool FShowAxisLabel = false;
    bool FShowXAxisHintWindow = false;
    bool FShowYAxisHintWindow = false;
    bool FUsingEvents = false;
    bool FIsCurrentlyPrinting = false;
    bool FIndicateIndex100 = false;
    TPlotIndex100State FPlotIndex100State = pisNormal;
    TSeriesSynchronizeState FPlotSynchronizeState = ssNormal;
    int32_t FCurrentHairCrossPositionX = 0;
    int32_t FCurrentHairCrossPositionY = 0;
    bool FHairCrossHorizontalIsVisible = false;
    bool FHairCrossVerticalIsVisible = false;
    // Set through SetPlotAreaHasBeenMarked, which runs the marked-area step.
    bool FPlotAreaHasBeenMarked = false;
};
