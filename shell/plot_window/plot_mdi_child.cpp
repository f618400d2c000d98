/*
 * Builds the plot window as three stacked panes in one splitter and connects the plot's callbacks
 * to the window's own methods. Mouse, wheel and key input for the plot passes through eventFilter,
 * which tries the tool keys first, lets the plot handle mouse and key events and then adds the
 * window's reaction. UpdateCurrentTool turns the main window's tool into flags on the plot and the
 * table. Construction and destruction are order-sensitive: widgets must exist before anything
 * configures them, and the series table must release its series before the plot frees them.
 */
#include "shell/plot_window/plot_mdi_child.h"

#include "core/controls/container_panel.h"
#include "core/controls/qyv_table.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"
#include "plot/control/serie_colors.h"
#include "plot/control/series_drag_data.h"
#include "plot/control/shadow_band.h"
#include "plot/table/series_table.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/screen_cursors.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_window_menus.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The smallest height a pane beside one of the window's splitters is left with when dragged.
constexpr int kSplitterMinSize = 20;
// The height of a closed comment editor or data table.
constexpr int kClosedPaneHeight = 1;

// Plot undo handles are handed out once each while the program runs.
int32_t &LastPlotUndoHandle()
{
    // Starts at 0, so the first handle given out is 1 and 0 stays free to mean "take the next one"
    // in the constructor.
    static int32_t last = 0;
    return last;
}

} // namespace

// BuildWidgets comes first because the later steps dereference Plot, DataTable and Editor.
// FormCreate comes last, as it applies the current tool over the design settings and fills a menu.
// WA_DeleteOnClose deletes the window after an accepted close, so it has to be created with new.
TPlotMDIChild::TPlotMDIChild(TfrmMain &Main, int32_t PlotUndoHandle) : FMain(Main)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Plot"));
    resize(566, 625);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(10);
    font.setBold(true);
    setFont(font);
    BuildWidgets();
    BuildTableActions();
    ApplyDesignSettings();
    WirePlotEvents();
    WireDataTable();
    BuildPlotWindowMenus(*this, FMain);
    FormCreate(PlotUndoHandle);
}

TPlotMDIChild::~TPlotMDIChild()
{
    // Whatever video this window showed goes with it.
    FMain.ChangeAVIFile(QString(), 0);
    ReleaseDataTable();
    // The plot frees its series as it goes; this window no longer listens.
    TQyvObjectPlot &plot = *Plot;
    // The plot is a child widget, deleted by the base class destructor after this class's members
    // are gone. A handler still set would then run a lambda whose captured window is already half
    // destroyed.
    plot.OnAddSerie = nullptr;
    plot.OnArrangeAllAxis = nullptr;
    plot.OnMarkPartOfPlot = nullptr;
    plot.OnRemoveSerie = nullptr;
    plot.OnSerieChanged = nullptr;
    plot.OnTimeIntervalChanged = nullptr;
    plot.OnUpdateAxisSettings = nullptr;
    Plot->removeEventFilter(this);
    DataTable->removeEventFilter(this);
    removeEventFilter(this);
}

int32_t TPlotMDIChild::PeekNextPlotUndoHandle() { return LastPlotUndoHandle() + 1; }

void TPlotMDIChild::BuildWidgets()
{
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitterEditor = new QSplitter(Qt::Vertical, client);
    splitterEditor->setHandleWidth(3);
    // Without opaque resizing the panes change size when the mouse button is released, so
    // splitterMoved, and with it the snapping, comes at the end of a drag and not during it.
    splitterEditor->setOpaqueResize(false);
    layout->addWidget(splitterEditor);

    Editor = new QTextEdit(splitterEditor);
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPixelSize(12);
    // A font of its own: not bold, as the window's is.
    editorFont.setBold(false);
    Editor->setFont(editorFont);
    Editor->setLineWrapMode(QTextEdit::NoWrap);
    Editor->setTabChangesFocus(false);

    ContainerPanelPlot = new TContainerPanel(splitterEditor);
    ContainerPanelPlot->SetEraseBackground(false);
    ContainerPanelPlot->setMinimumHeight(kSplitterMinSize);
    auto *plotLayout = new QVBoxLayout(ContainerPanelPlot);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->setSpacing(0);
    Plot = new TQyvObjectPlot(ContainerPanelPlot);
    plotLayout->addWidget(Plot, 1);
    panelXInterval = new QWidget(ContainerPanelPlot);
    panelXInterval->setFixedHeight(15);
    auto *barLayout = new QVBoxLayout(panelXInterval);
    // The bar is the panel's width less 4.
    barLayout->setContentsMargins(2, 0, 2, 0);
    ScrollBarTime = new QScrollBar(Qt::Horizontal, panelXInterval);
    ScrollBarTime->setPageStep(10);
    ScrollBarTime->setMaximum(1000);
    ScrollBarTime->setFocusPolicy(Qt::NoFocus);
    ScrollBarTime->setEnabled(false);
    barLayout->addWidget(ScrollBarTime);
    panelXInterval->hide();
    plotLayout->addWidget(panelXInterval);
    // actionTriggered comes from the user's actions on the bar, not from setValue, so code that
    // moves the bar does not get back into ScrollBarTimeScroll this way.
    QObject::connect(ScrollBarTime, &QScrollBar::actionTriggered, this, [this] {
        // The action's position is not yet the bar's value.
        ScrollBarTime->setValue(ScrollBarTime->sliderPosition());
        ScrollBarTimeScroll();
    });

    updownAxis = new TUpDown(ContainerPanelPlot);
    updownAxisOffset = new TUpDown(ContainerPanelPlot);
    for (TUpDown *button : {updownAxis, updownAxisOffset})
        button->hide();
    updownAxis->OnClick = [this](TUDBtnType Button) { updownAxisClick(Button); };
    updownAxisOffset->OnClick = [this](TUDBtnType Button) { updownAxisOffsetClick(Button); };

    DataTable = new TQyvTable(splitterEditor);
    QFont tableFont(QStringLiteral("Arial"));
    tableFont.setPixelSize(12);
    tableFont.setBold(false);
    DataTable->setFont(tableFont);
    // Adding a widget that is already in the splitter moves it to the end, so these three calls
    // fix the order: 0 editor, 1 plot, 2 table. The stretch factor, the handle below,
    // SnapSplitterPanes and the sizes in FormCreate rely on these indexes.
    splitterEditor->addWidget(Editor);
    splitterEditor->addWidget(ContainerPanelPlot);
    splitterEditor->addWidget(DataTable);
    // The plot alone has a stretch factor, so a change of the window's height goes to it and
    // leaves the editor and the table as they are.
    splitterEditor->setStretchFactor(1, 1);
    // Collapsible, the plot would go to 0 px as soon as a drag passed its minimum height.
    splitterEditor->setCollapsible(1, false);
    // Handle i lies before pane i, so handle 2 is the one between plot and table; handle 0 is
    // never shown.
    splitterPlotTable = splitterEditor->handle(2);
    // First of the splitter's handlers: those after it see the snapped sizes.
    QObject::connect(splitterEditor, &QSplitter::splitterMoved, this, [this] { SnapSplitterPanes(); });
    setWidget(client);

    SeriesTable1 = new TSeriesTable(this);
}

// Closes an outer pane left between its closed height and the minimum, and gives the freed pixels
// to the plot so that the total stays the same. Sizes 12, 480, 130 become 1, 491, 130: the editor
// gives up 11 px, while the table at 130 is left alone. A pane of exactly 20 px stays open.
// setSizes does not emit splitterMoved, so this does not call itself again.
void TPlotMDIChild::SnapSplitterPanes()
{
    QList<int> heights = splitterEditor->sizes();
    if (heights.size() != 3)
        return;
    bool snapped = false;
    for (const int pane : {0, 2}) {
        int &height = heights[pane];
        if (height > kClosedPaneHeight && height < kSplitterMinSize) {
            heights[1] += height - kClosedPaneHeight;
            height = kClosedPaneHeight;
            snapped = true;
        }
    }
    if (snapped)
        splitterEditor->setSizes(heights);
}

void TPlotMDIChild::BuildTableActions()
{
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    // A widget shortcut fires only while the widget holding the action has the focus, hence the
    // addAction on DataTable. Ctrl+C, Insert and Delete thus keep their own meaning in the comment
    // editor and the plot. ActionList1 owns the actions.
    const auto action = [this](const char *Name, const QString &Caption, const QKeySequence &Key) {
        auto *made = new QAction(Caption, ActionList1);
        made->setObjectName(QString::fromLatin1(Name));
        made->setShortcut(Key);
        made->setShortcutContext(Qt::WidgetShortcut);
        DataTable->addAction(made);
        return made;
    };
    actionTableInsert = action("actionTableInsert", tr("Insert"), QKeySequence(Qt::Key_Insert));
    actionTableCopy = action("actionTableCopy", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    actionTableDelete = action("actionTableDelete", tr("Delete"), QKeySequence(Qt::Key_Delete));
    actionTableDetails = action("actionTableDetails", tr("Details"), QKeySequence());
    actionTableDetails->setCheckable(true);
}

// Gives the plot its starting state. Much of it lasts only until FormCreate: UpdateCurrentTool
// sets the hints, lines, marking, moving, multi-selection, event mode and plot color again from
// the tool, and the axis labels follow the main frame. A lasting change to one of those belongs
// there, not here.
void TPlotMDIChild::ApplyDesignSettings()
{
    TQyvObjectPlot &plot = *Plot;
    plot.SetAddingPointsGraphically(false);
    plot.AllowEditAnnotations = false;
    plot.AutomaticUpdatePlot = true;
    plot.SetBevelWidth(0);
    plot.SetColor(clWhite);
    plot.SetCtrl3D(false);
    plot.SetDisplayLastValue(false);
    plot.EnableFindObjectOnPlotArea = false;
    plot.EnableGraphicalChangeSeriesOrder = true;
    plot.EnableMarkPlotArea = true;
    plot.SetEnableMarkRect(false);
    plot.EnableMoveSerieX = false;
    plot.EnableMoveSerieY = false;
    plot.HorizontalLineShouldShow = false;
    plot.VerticalLineShouldShow = false;
    plot.SetMultiSelect(false);
    TSerieCaption &caption = plot.GetSerieCaption();
    caption.SetVisible(true);
    caption.SetBackGroundColor(clWhite);
    TFont captionFont;
    captionFont.Name = QStringLiteral("Arial");
    captionFont.Height = -13;
    captionFont.Color = clBlack;
    caption.SetFont(captionFont);
    caption.SetShowValues(false);
    TShadowBand &band = plot.GetShadowBand();
    band.SetMinLimit(2.0);
    band.SetMaxLimit(3.0);
    band.SetVisible(false);
    plot.SetShowAxisLabel(false);
    plot.SetShowEntirePlotSymbol(true);
    plot.ShowEventText = true;
    plot.ShowHint = true;
    plot.SetShowXAxisHintWindow(false);
    plot.SetShowYAxisHintWindow(false);
    plot.SetUsingEvents(false);
    plot.SetSeparateCurves(false);
}

void TPlotMDIChild::WirePlotEvents()
{
    TQyvObjectPlot &plot = *Plot;
    // Three objects share one filter: the window and the table for the tool keys, the plot for
    // those and for its mouse, wheel and key events. eventFilter tells them apart by Watched.
    plot.installEventFilter(this);
    installEventFilter(this);
    DataTable->installEventFilter(this);
    plot.OnAddSerie = [this](TSerieObject *Added) { PlotAddSerie(Added); };
    plot.OnArrangeAllAxis = [this](TObject *) { PlotArrangeAllAxis(); };
    // The axis, point and series handlers drop their arguments and share this call, because
    // Properties takes none and works from the plot's selection.
    const auto properties = [this] { Properties(); };
    plot.OnQyvAxisSelected = [properties](TAxis *) { properties(); };
    plot.OnQyvPointSelected = [properties](TXYPoint *) { properties(); };
    plot.OnQyvSerieSelected = [properties](int32_t, TSerieObject *) { properties(); };
    plot.OnHistogramMarkerMoved = [this](THistogramSerie *Serie, double Limit) {
        PlotHistogramMarkerMoved(Serie, Limit);
    };
    plot.OnMarkPartOfPlot = [this](TObject *) { PlotMarkPartOfPlot(); };
    plot.OnRemoveSerie = [this](TSerieObject *Removed) { PlotRemoveSerie(Removed); };
    plot.OnSerieChanged = [this](TObject *, TSerieObject *Series, TDSNotification Event, TObject *) {
        PlotSerieChanged(Series, Event);
    };
    plot.OnTimeIntervalChanged = [this](TObject *) { PlotTimeIntervalChanged(); };
    plot.OnAddingPointsGraphically = [this](const TSerie *Series, TXYPoint *&, double &XValue, double &YValue,
                                            bool &Add, bool Editing, int32_t X, int32_t Y) {
        PlotAddingPointsGraphically(Series, XValue, YValue, Add, Editing, X, Y);
    };
    plot.OnSerieMoved = [this](TSerieObject *Moved, double OffsetX, bool &DoMove) {
        PlotSerieMoved(Moved, OffsetX, DoMove);
    };
    // The series dragged out of the plot carry this window's drag record.
    SetSeriesDragAddition(plot, [this](QMimeData &Mime) {
        // The record is freed when this lambda returns, so each of its formats is copied into the
        // mime data that the plot's drag carries.
        const std::unique_ptr<QMimeData> record = BeginInternalDrag(SeriesDragRecord());
        for (const QString &format : record->formats())
            Mime.setData(format, record->data(format));
    });
    // A drag that reached a target ran its end there; this only forgets one that did not.
    plot.OnEndDrag = [](TObject *, TObject *Target, int32_t, int32_t) {
        if (!Target)
            CancelInternalDrag();
    };
    plot.OnRichTextComment = [this](TObject *, QString &Comment, bool Get) { PlotRichTextComment(Comment, Get); };
    QObject::connect(Editor, &QTextEdit::textChanged, this, [this] { EditorChange(); });
    // Both signals are needed: the cursor can move without any selection, and a selection can
    // change while the cursor stays. One action may emit both, so EditorSelectionChange has to
    // bear being called twice in a row.
    QObject::connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { EditorSelectionChange(); });
    QObject::connect(Editor, &QTextEdit::selectionChanged, this, [this] { EditorSelectionChange(); });
    plot.OnUpdateAxisSettings = [this](TObject *, bool SeriesAdded, TAxis *Axis) {
        PlotUpdateAxisSettings(SeriesAdded, Axis);
    };
    // popupmenuChild is still null at this point of the construction; the lambda reads it at the
    // click, so the menu has to be built before the user can reach the plot. The signal's point is
    // in plot coordinates, hence mapToGlobal.
    plot.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&plot, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &At) { popupmenuChild->popup(Plot->mapToGlobal(At)); });
}

void TPlotMDIChild::FormCreate(int32_t PlotUndoHandle)
{
    setProperty("HelpContext", HelpContext);
    // With the counter at 4, a window created with 0 takes 5, while one created with handle 2
    // keeps 2 and leaves the counter at 4.
    FPlotUndoHandle = PlotUndoHandle > 0 ? PlotUndoHandle : ++LastPlotUndoHandle();
    // The editor and the table start collapsed.
    Editor->clear();
    // The explicit minimum of 1 px overrides the minimum size hints of the editor and the table,
    // which would otherwise keep the splitter from shrinking them to their closed height.
    Editor->setMinimumSize(1, 1);
    DataTable->setMinimumSize(1, 1);
    DataTable->SetRowLimit(1);
    // A row is 7/4 of the font's pixel size in integer arithmetic: 12 px gives 84 / 4 = 21 px.
    // This needs a font set in pixels, as BuildWidgets does, because pixelSize() is -1 for a font
    // set in points.
    DataTable->verticalHeader()->setDefaultSectionSize(DataTable->font().pixelSize() * 7 / 4);
    DataTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataTable->setTabKeyNavigation(true);
    DataTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The splitter scales the sizes to the height it really has, so the oversized middle value
    // simply hands the plot everything beyond the two closed panes.
    splitterEditor->setSizes({1, 10000, 1});
    SeriesTable1->SetActive(false);
    SeriesTable1->SetBuildOnlyPartOfTable(true);
    SeriesTable1->SetDetails(FMain.DataRoad().ShowDetailsInTable());
    UpdateCurrentTool();
    Plot->SetShowAxisLabel(FMain.Frame().AxisLabelsVisible());
    Plot->strPrintout = tr("%1 Printout").arg(EditionName);
    FillMenuWithMathPlugins();
}

void TPlotMDIChild::FormShow()
{
    // BuildWidgets leaves the bar disabled, so its panel stays hidden until the bar has been
    // enabled. Both this and the axis labels are read afresh each time the window is shown.
    panelXInterval->setVisible(ScrollBarTime->isEnabled());
    Plot->SetShowAxisLabel(FMain.Frame().AxisLabelsVisible());
}

// Assigns every flag outright from the current tool and never toggles one, so nothing of the
// previous tool has to be undone and repeated calls give the same result. A new tool must be added
// to each list whose behavior it needs; left out, it gets false, except for multi-selection, whose
// list names the tools that go without it.
void TPlotMDIChild::UpdateCurrentTool()
{
    const THourglass hourglass;
    const TPlotTools tool = FMain.GetCurrentTool();
    const auto oneOf = [tool](std::initializer_list<TPlotTools> Tools) {
        return std::find(Tools.begin(), Tools.end(), tool) != Tools.end();
    };
    TQyvObjectPlot &plot = *Plot;
    plot.AllowEditAnnotations = false;
    plot.ShowHint = oneOf({ptPointer, ptMoveX, ptMoveY});
    plot.VerticalLineShouldShow = oneOf({ptLine, ptAddPoints});
    plot.SetShowSerieCaptionValues(tool == ptLine);
    plot.HorizontalLineShouldShow = tool == ptAddPoints;
    plot.EnableMoveSerieX = tool == ptMoveX;
    plot.EnableMoveSerieY = tool == ptMoveY;
    plot.EnableMarkPlotArea = tool == ptLine;
    plot.EnableFindObjectOnPlotArea = oneOf({ptPointer, ptMoveX, ptMoveY, ptAddPoints});
    plot.SetMultiSelect(!oneOf({ptSelect, ptEvents}));
    plot.SetUsingEvents(tool == ptEvents);
    plot.SetAddingPointsGraphically(tool == ptAddPoints);
    plot.SetEnableMarkRect(oneOf({ptSelect, ptZoomIn, ptZoomOut}));
    // The X hint has a second reason to show: while the plot is synchronizing it stays on whatever
    // the tool.
    plot.SetShowXAxisHintWindow(oneOf({ptLine, ptSelect, ptEvents, ptAddPoints, ptZoomIn, ptZoomOut}) ||
                                plot.GetPlotSynchronizeState() == ssSynchronizing);
    plot.SetShowYAxisHintWindow(oneOf({ptSelect, ptAddPoints}));
    // ptLine marks the active row and has the whole table built; the other tools make do with the
    // part SeriesTable1 builds.
    DataTable->SetShowActiveRow(tool == ptLine);
    SeriesTable1->SetBuildOnlyPartOfTable(tool != ptLine);
    // The plot shows a shape inside its area; this window puts the tool's own cursor in its place.
    plot.SetCursorInside(FMain.Frame().CursorInside() == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    plot.SetColor(PlotColors[0]);
    plot.GetPlotArea().SetColor(PlotColors[1]);
}

void TPlotMDIChild::SetInhibitDataTableUpdate(bool Value) { DataTable->SetAllowRedraw(!Value); }

void TPlotMDIChild::SeparateCurves(bool Separate)
{
    Plot->SetSeparateCurves(Separate);
    Plot->Invalidate();
}

bool TPlotMDIChild::FormKeyDown(int Key)
{
    // In an open editor the letters are text, so the key is left unused. The test relies on a
    // closed editor being 1 px high, the value of kClosedPaneHeight; if that constant grew, a
    // snapped-shut editor would count as open and the tool keys would stop working.
    if (Editor->height() > 1)
        return false;
    switch (Key) {
    case Qt::Key_Space:
        FMain.SetCurrentTool(ptPointer);
        return true;
    case Qt::Key_L:
        FMain.SetCurrentTool(ptLine);
        return true;
    case Qt::Key_M:
        FMain.SetCurrentTool(ptMoveX);
        return true;
    case Qt::Key_S:
        FMain.SetCurrentTool(ptMoveY);
        return true;
    case Qt::Key_Z:
        FMain.SetCurrentTool(ptZoomIn);
        return true;
    default:
        return false;
    }
}

void TPlotMDIChild::PlotKeyDown(int Key)
{
    if (Key != Qt::Key_Delete)
        return;
    // A marked area takes precedence over the selection: with one, Delete removes points, and only
    // without one does it act on the selected event or series.
    if (Plot->GetAntRect().IsEmpty()) {
        // One event marker clicked means that event, not its whole series.
        if (SelectedEventMarker())
            DeleteSelectedEvent();
        else if (!Plot->GetActiveSeriesList().empty())
            FMain.actionPlotDeleteSeriesExecutePlotTarget(this, Plot);
    } else {
        FMain.actionPlotDeletePointsExecute();
    }
}

// Runs after the plot has handled the press, which may have selected something else; the arrow
// buttons belong to the axis that was selected before, so they go until StartFastRescale shows
// them again.
void TPlotMDIChild::PlotMouseDown()
{
    updownAxis->hide();
    updownAxisOffset->hide();
}

void TPlotMDIChild::FormActivate() { Plot->setFocus(Qt::ActiveWindowFocusReason); }

void TPlotMDIChild::FollowActivationsOf(QMdiArea *Area)
{
    // Drops the connection to the former area first; otherwise a window moved between areas would
    // still answer to the old one. Without a new area it stays disconnected and counts as
    // inactive.
    QObject::disconnect(FActivations);
    FIsActiveChild = false;
    if (!Area)
        return;
    FActivations = QObject::connect(Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *Active) {
        // None while another top-level window is in front: this window is still the current one.
        if (!Active)
            return;
        // Worked out before the flag is overwritten, so the focus moves only on a real change. If
        // this window is activated, then none, then this one again, FormActivate runs once;
        // another window in between makes it run a second time.
        const bool becomesActive = Active == this && !FIsActiveChild;
        FIsActiveChild = Active == this;
        if (becomesActive)
            FormActivate();
    });
}

// Focus that lands on the window frame is passed to the plot, where the plot's keys are handled.
void TPlotMDIChild::focusInEvent(QFocusEvent *Event)
{
    QMdiSubWindow::focusInEvent(Event);
    FormActivate();
}

void TPlotMDIChild::showEvent(QShowEvent *Event)
{
    QMdiSubWindow::showEvent(Event);
    FormShow();
}

void TPlotMDIChild::closeEvent(QCloseEvent *Event)
{
    // Ignoring the event keeps the window open. Otherwise FormClose does its work while the plot
    // and its series still exist, because the deletion follows only once the close has been
    // accepted.
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    QMdiSubWindow::closeEvent(Event);
}

// Answering true ends the delivery of an event, false lets it go on to the watched object. Key
// presses are previewed for all three objects; what follows concerns the plot alone.
bool TPlotMDIChild::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    // Key preview: the window sees the keys of all its controls first.
    if (type == QEvent::KeyPress && !FPassingOn && (Watched == this || Watched == Plot || Watched == DataTable)) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        // With Ctrl, Alt or Meta a letter belongs to a command's shortcut, never to a tool.
        constexpr Qt::KeyboardModifiers CommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        // Shift is not among the command modifiers, so Shift+L selects the line tool just as L
        // does. A key that FormKeyDown uses never reaches the plot.
        if (!(key->modifiers() & CommandModifiers) && FormKeyDown(key->key()))
            return true;
    }
    if (Watched != Plot || FPassingOn)
        return QMdiSubWindow::eventFilter(Watched, Event);
    // Other types, such as painting or a double click, take the normal way to the plot without a
    // reaction of the window.
    const bool handled = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseMove || type == QEvent::Wheel || type == QEvent::KeyPress;
    if (!handled)
        return QMdiSubWindow::eventFilter(Watched, Event);
    if (type == QEvent::Wheel) {
        // The plot has no wheel of its own; passed on, the area behind it would scroll.
        const auto *wheel = static_cast<QWheelEvent *>(Event);
        PlotMouseWheel(wheel->modifiers(), wheel->angleDelta().y());
        return true;
    }
    // sendEvent runs the plot's event filters again, this one included. The flag makes that second
    // pass fall through to the plot's own handler; without it the filter would send the event to
    // itself without end.
    FPassingOn = true;
    QCoreApplication::sendEvent(Plot, Event);
    FPassingOn = false;
    if (type == QEvent::KeyPress) {
        // The plot has already had the key through sendEvent, so the answer is true whether or not
        // PlotKeyDown used it; false would deliver it a second time.
        PlotKeyDown(static_cast<QKeyEvent *>(Event)->key());
        return true;
    }
    // Wheel and key events have returned by now, which leaves press, release and move, so the cast
    // to QMouseEvent holds.
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress)
        PlotMouseDown();
    else if (type == QEvent::MouseButtonRelease)
        PlotMouseUp(mouse->button(), mouse->modifiers(), at.x(), at.y());
    else if (FMain.Frame().CursorInside() != 0 && Plot->cursor().shape() == Qt::CrossCursor)
        Plot->setCursor(ScreenCursor(FMain.Frame().CursorInside()));
    return true;
}

bool TPlotMDIChild::event(QEvent *Event)
{
    // The base class handles the change first, then the window follows whatever area it now sits
    // in. Adding it to an area or taking it out is thus enough to connect or disconnect it;
    // mdiArea() gives null outside an area, which FollowActivationsOf accepts.
    const bool result = QMdiSubWindow::event(Event);
    if (Event->type() == QEvent::ParentChange)
        FollowActivationsOf(mdiArea());
    return result;
}
