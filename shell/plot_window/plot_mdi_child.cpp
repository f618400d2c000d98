#include "shell/plot_window/plot_mdi_child.h"

#include "core/controls/container_panel.h"
#include "core/controls/qyv_table.h"
#include "core/environment/settings_paths.h"
#include "core/series/video_serie.h"
#include "platform/base/ui_services.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"
#include "plot/control/serie_colors.h"
#include "plot/control/shadow_band.h"
#include "plot/table/series_table.h"
#include "shell/main/main_form.h"
#include "shell/main/screen_cursors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Plot undo handles are handed out once each while the program runs.
int32_t &LastPlotUndoHandle()
{
    static int32_t last = 0;
    return last;
}

// A mark rectangle this wide and high or more zooms.
constexpr int32_t ZoomRectMinimum = 5;

} // namespace

TPlotMDIChild::TPlotMDIChild(TfrmMain &Main) : FMain(Main)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Plot"));
    resize(566, 625);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(10);
    font.setBold(true);
    setFont(font);
    BuildWidgets();
    ApplyDesignSettings();
    FormCreate();
}

TPlotMDIChild::~TPlotMDIChild()
{
    // The plot frees its series as it goes; this window no longer listens.
    Plot->OnRemoveSerie = nullptr;
    Plot->removeEventFilter(this);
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
    splitterEditor->setOpaqueResize(false);
    layout->addWidget(splitterEditor);

    Editor = new QTextEdit(splitterEditor);
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPixelSize(12);
    Editor->setFont(editorFont);
    Editor->setLineWrapMode(QTextEdit::NoWrap);
    Editor->setTabChangesFocus(false);

    ContainerPanelPlot = new TContainerPanel(splitterEditor);
    ContainerPanelPlot->SetEraseBackground(false);
    auto *plotLayout = new QVBoxLayout(ContainerPanelPlot);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->setSpacing(0);
    Plot = new TQyvObjectPlot(ContainerPanelPlot);
    plotLayout->addWidget(Plot, 1);
    panelXInterval = new QWidget(ContainerPanelPlot);
    panelXInterval->setFixedHeight(15);
    auto *barLayout = new QVBoxLayout(panelXInterval);
    barLayout->setContentsMargins(2, 0, 2, 0);
    ScrollBarTime = new QScrollBar(Qt::Horizontal, panelXInterval);
    ScrollBarTime->setPageStep(10);
    ScrollBarTime->setMaximum(1000);
    ScrollBarTime->setFocusPolicy(Qt::NoFocus);
    barLayout->addWidget(ScrollBarTime);
    panelXInterval->hide();
    plotLayout->addWidget(panelXInterval);

    DataTable = new TQyvTable(splitterEditor);
    splitterEditor->addWidget(Editor);
    splitterEditor->addWidget(ContainerPanelPlot);
    splitterEditor->addWidget(DataTable);
    splitterEditor->setStretchFactor(1, 1);
    setWidget(client);

    SeriesTable1 = new TSeriesTable(this);
}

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

    plot.installEventFilter(this);
    plot.OnRemoveSerie = [this](TSerieObject *Removed) { PlotRemoveSerie(Removed); };
}

void TPlotMDIChild::FormCreate()
{
    FPlotUndoHandle = ++LastPlotUndoHandle();
    // The editor and the table start collapsed.
    Editor->clear();
    Editor->setMinimumSize(1, 1);
    DataTable->setMinimumSize(1, 1);
    splitterEditor->setSizes({1, 10000, 1});
    SeriesTable1->SetActive(false);
    SeriesTable1->SetBuildOnlyPartOfTable(true);
    SeriesTable1->SetDetails(FMain.ShowDetailsInTable);
    UpdateCurrentTool();
    Plot->SetShowAxisLabel(FMain.AxisLabelsVisible);
}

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
    plot.SetShowXAxisHintWindow(oneOf({ptLine, ptSelect, ptEvents, ptAddPoints, ptZoomIn, ptZoomOut}) ||
                                plot.GetPlotSynchronizeState() == ssSynchronizing);
    plot.SetShowYAxisHintWindow(oneOf({ptSelect, ptAddPoints}));
    SeriesTable1->SetBuildOnlyPartOfTable(tool != ptLine);
    // The plot shows a shape inside its area; this window puts the tool's own cursor in its place.
    plot.SetCursorInside(FMain.CursorInside == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    plot.SetColor(PlotColors[0]);
    plot.GetPlotArea().SetColor(PlotColors[1]);
}

void TPlotMDIChild::DoAutoZoom()
{
    Plot->ArrangeAllAxis();
    Plot->AutoZoom();
}

void TPlotMDIChild::PlotMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int32_t, int32_t)
{
    const TPlotTools tool = FMain.GetCurrentTool();
    if (tool != ptZoomIn && tool != ptZoomOut)
        return;
    const TRect rect = Plot->GetAntRect();
    if (rect.Width() < ZoomRectMinimum || rect.Height() < ZoomRectMinimum)
        return;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (ctrl != (tool == ptZoomOut))
        Plot->ZoomOutSelectedArea();
    else
        Plot->ZoomInSelectedArea();
}

void TPlotMDIChild::PlotRemoveSerie(TSerieObject *)
{
    FVideoSerie = nullptr;
    for (TSerieObject *serie : Plot->GetSeries().Items())
        if (auto *video = dynamic_cast<TVideoSerie *>(serie)) {
            FVideoSerie = video;
            break;
        }
    if (Plot->GetSeries().SerieCount() == 0)
        close();
}

void TPlotMDIChild::FormActivate() { Plot->setFocus(Qt::ActiveWindowFocusReason); }

void TPlotMDIChild::focusInEvent(QFocusEvent *Event)
{
    QMdiSubWindow::focusInEvent(Event);
    FormActivate();
}

bool TPlotMDIChild::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (Watched != Plot || FPassingOn || (type != QEvent::MouseButtonRelease && type != QEvent::MouseMove))
        return QMdiSubWindow::eventFilter(Watched, Event);
    FPassingOn = true;
    QCoreApplication::sendEvent(Plot, Event);
    FPassingOn = false;
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    if (type == QEvent::MouseButtonRelease)
        PlotMouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint().x(),
                    mouse->position().toPoint().y());
    else if (FMain.CursorInside != 0 && Plot->cursor().shape() == Qt::CrossCursor)
        Plot->setCursor(ScreenCursor(FMain.CursorInside));
    return true;
}

bool TPlotMDIChild::event(QEvent *Event)
{
    if (Event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMdiSubWindow::event(Event);
}
