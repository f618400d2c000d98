/*
 * Runs the plot widget: its layout, its repainting and the messages it answers. Changes are
 * gathered as dirty rectangles; the next paint event redraws them in an off-screen image and
 * copies the exposed part to the widget. Axes and series share one canvas, normally that of the
 * screen image, which is made on demand and remade when the size changes. Layout starts at the
 * caption, passes through the layout engine and ends in the plot area, and it needs an X axis.
 * Owners take part through optional callbacks, which are tested before each call.
 */
#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/messages/messages.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/axis_hint_window.h"
#include "plot/control/legend_entries.h"
#include "plot/control/plot_area.h"
#include "plot/control/plot_hint_window.h"
#include "plot/control/plot_still_picture.h"
#include "plot/control/serie_caption.h"
#include "plot/control/serie_colors.h"
#include "plot/control/shadow_band.h"
#include "plot/layout/plot_layout_default.h"
#include "plot/motor/plot_registry.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

TQyvObjectPlot::TQyvObjectPlot(QWidget *AOwner)
    : QWidget(AOwner), FShadowBand(std::make_unique<TShadowBand>()),
      FStillPicture(std::make_unique<TPlotStillPicture>())
{
    // Promises Qt that each paint covers its whole area, so nothing is erased beforehand;
    // paintEvent has to keep that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Series dragged from the plot may be dropped back on it.
    setAcceptDrops(true);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
    setGeometry(10, 10, 400, 300);
    SetShowEntirePlotSymbol(true);

    FAnnotationObjectsList = std::make_unique<TAnnotationObjectsList>(this);
    FAnnotationObjectsList->AddAnnotationObject(std::make_unique<TAnnotationPlot>(0, 0, 100, 100));

    FPlotArea = std::make_unique<TPlotArea>(this);
    FPlotArea->SetLeft(60);
    FPlotArea->SetTop(10);
    // At the starting size of 400 by 300 the area is 280 by 220, until the first layout replaces
    // it.
    FPlotArea->SetHeight(height() - 80);
    FPlotArea->SetWidth(width() - 120);
    FPlotArea->SetColor(clWhite);

    FSerieCaption = std::make_unique<TSerieCaption>(this);
    FSerieCaption->SetLeft(0);
    FSerieCaption->SetTop(0);
    FSerieCaption->SetWidth(20);
    FSerieCaption->SetBackGroundColor(FPlotArea->GetColor());

    // Set before the plot has any axis, so that those added later are wired as they arrive.
    FXAxis.OnAxisAdd = [this](TObject *, TAxis *Axis) { WireXAxisEvents(*Axis); };

    strDay = QStringLiteral("Day");
    strMarkedArea = QStringLiteral("Marked Area");
    strHours = QStringLiteral("Hours");
    strAUC = QStringLiteral("AUC");
    strPrintout = QStringLiteral("Printout");

    TakeAxisFont();
    PlotLayoutEngine = std::make_unique<TDefPlotLayout>();
    ResizeScreen();
    // Comes last, so that whoever walks the live plots finds this one with its parts in place.
    RegisterLivePlot(this);
}

TQyvObjectPlot::~TQyvObjectPlot()
{
    // First: freeing the series below may make the series motor walk the live plots.
    UnregisterLivePlot(this);
    FActivePlotObjectsList.clear();
    FAntTimer.reset();
    FMarchingAntsRect.reset();
    // Another plot may be showing the shared hint window; it finds it gone and makes a new one.
    HidePlotHintWindow();
    FActiveSeriesList.clear();
    // A data set shared with a series elsewhere must not call the plot once it is gone.
    const TQyvDataSetChangedEvent handler(this, &TQyvObjectPlot::DataSetChanged);
    for (TSerieObject *serie : FSeries.Items())
        serie->GetDataSet()->SetEditingDataChangedCallback(this, handler, {});
    // The count is read anew each round, and the series are taken from the end until none is left.
    while (FSeries.SerieCount() > 0)
        FSeries.Take(FSeries.Get(FSeries.SerieCount() - 1));
    FXAxis.Clear();
    FYAxis.Clear();
}

// Axes and series draw on the screen image between paints and on the back buffer while painting.
void TQyvObjectPlot::UseCanvases(TCanvas &Canvas) const
{
    for (TAxis *axis : FXAxis.Items())
        axis->SetUseCanvas(&Canvas);
    for (TAxis *axis : FYAxis.Items())
        axis->SetUseCanvas(&Canvas);
    for (TSerieObject *serie : FSeries.Items())
        serie->SetUseCanvas(&Canvas);
}

bool TQyvObjectPlot::ResizeScreen()
{
    // At least one pixel each way, as an empty QImage cannot be painted on.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (size == FScreenSize)
        return false;
    FScreenSize = size;
    // A screen image that is made follows at once: the axes measure and draw on its canvas.
    if (FScreenCanvas)
        Screen();
    return true;
}

// Hands out the image, making it first if there is none or the size has changed. A new image holds
// nothing but the background colour, so the plot has to be invalidated after a size change.
// References from earlier calls to its canvas end with the old image.
QImage &TQyvObjectPlot::Screen() const
{
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (FScreenCanvas && FScreen.size() == size)
        return FScreen;
    // The painter on the old image ends before the image goes.
    FScreenCanvas.reset();
    FScreen = QImage(size, QImage::Format_RGB32);
    FScreen.fill(ToQColor(FColor));
    FScreenCanvas = std::make_unique<TQtCanvas>(FScreen);
    // During a paint the axes and series stay on the paint's canvas; switching them here would
    // send the rest of their drawing to the wrong place.
    if (!FPaintCanvas)
        UseCanvases(*FScreenCanvas);
    return FScreen;
}

TQtCanvas &TQyvObjectPlot::ScreenCanvas() const
{
    // Called for its effect: it makes sure that the canvas exists and fits the current size.
    Screen();
    return *FScreenCanvas;
}

// Asking for the canvas outside a paint creates the screen image, and from then on paintEvent no
// longer takes its direct path.
TCanvas &TQyvObjectPlot::GetCanvas() const { return FPaintCanvas ? *FPaintCanvas : ScreenCanvas(); }

void TQyvObjectPlot::WireXAxisEvents(TAxis &Axis)
{
    // The callback is looked up when the event fires, so an owner may set or replace it after the
    // axis was wired.
    Axis.SetOnAxisIntervalChanged([this](TObject *Sender) {
        if (OnTimeIntervalChanged)
            OnTimeIntervalChanged(Sender);
    });
    Axis.SetOnAxisFormatChanged([this](TObject *) {
        if (!OnXAxisFormatChanged)
            return;
        bool allow = true;
        // The format passed is that of the first X axis, whichever axis reported the change.
        OnXAxisFormatChanged(this, GetXAxisFormat(), GetXAxisFormat(), allow);
    });
}

// Layout ----------------------------------------------------------------------------------------

void TQyvObjectPlot::ArrangeAllAxis()
{
    // Without an X axis nothing is arranged, the owner is not called and the plot area keeps its
    // rectangle.
    TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return;
    FSerieCaption->SetLeft(0);
    FSerieCaption->SetWidth(width());
    // The caption is arranged first because its bottom fixes where the layout begins: a bottom of
    // 20 gives a top of 24. The plot area comes after the engine, since it reads the axis points
    // that the layout has set.
    FSerieCaption->Arrange();
    PlotLayoutEngine->BoundsRect = TRect{0, FSerieCaption->GetBoundsRect().Bottom + 4, width(), height()};
    PlotLayoutEngine->ArrangePlot(*this);
    FPlotArea->TakeLayout(PlotLayoutEngine->BoundsRect, xAxis);
    if (OnArrangeAllAxis) {
        try {
            OnArrangeAllAxis(this);
        } catch (const std::exception &) {
            // The owner's reaction to a layout never stops the plot from showing.
        }
    }
}

void TQyvObjectPlot::DoStandardColorSeries()
{
    for (int32_t i = FSeries.SerieCount() - 1; i >= 0; --i) {
        TSerieObject *serie = FSeries.Get(i);
        // A series beyond the end of the colour table keeps its own colour.
        const TColor color =
            i < static_cast<int32_t>(SerieColors.size()) ? SerieColors[static_cast<size_t>(i)] : serie->GetColor();
        // Markers repeat after eight series: indexes 0 and 8 both give 1, index 7 gives 8. A
        // custom colour does not exempt a series from this.
        serie->SetPointMarker(static_cast<TPointMarker>(i % 8 + 1));
        if (!serie->GetUseCustomColor())
            serie->SetColor(color);
    }
}

TRect TQyvObjectPlot::PlotRectangle() const { return FPlotArea->GetBoundsRect(); }

// Repainting -------------------------------------------------------------------------------------

void TQyvObjectPlot::Invalidate() { InvalidateRect(TRect{0, 0, width(), height()}); }

void TQyvObjectPlot::InvalidateRect(const TRect &Rect)
{
    const QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    // The dirty region records what must be drawn again, while update merely asks Qt for a paint
    // event; without the first, the old picture would be copied.
    FDirty += r;
    update(r);
}

// Leaves the dirty region alone, so this request alone copies the picture as it stands instead of
// drawing it again.
void TQyvObjectPlot::ShowOverlay(const TRect &Rect) { update(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height())); }

void TQyvObjectPlot::DoPaintOnlySeriesAndAxis()
{
    // Starts 2 px below the caption, so the caption itself is not redrawn.
    const int32_t top = FSerieCaption->GetBoundsRect().Bottom + 2;
    InvalidateRect(TRect{FSerieCaption->GetLeft(), top, width(), height()});
}

void TQyvObjectPlot::paintEvent(QPaintEvent *Event)
{
    if (!FScreenCanvas && FXAxis.Count() == 0 && FYAxis.Count() == 0) {
        // Nothing has drawn between paints yet, and without axes the picture is the colour and
        // the annotations: straight onto the widget, an empty plot holds no image of its own.
        const QRect r = Event->rect();
        // QRect's right and bottom name the last pixel inside, TRect's the first one outside:
        // columns 0 to 399 become 0 to 400.
        const TRect clipRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        // What is drawn here is no longer due; dirty parts outside the event's rectangle stay
        // noted.
        FDirty -= r;
        QPainter painter(this);
        TQtCanvas canvas(painter);
        canvas.SetClipRect(clipRect);
        ComposePicture(canvas, clipRect);
        return;
    }
    if (!FDirty.isEmpty()) {
        // One rectangle around all dirty parts is painted, so two small changes in opposite
        // corners redraw everything between them.
        const QRect r = FDirty.boundingRect();
        Paint(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    QPainter painter(this);
    painter.drawImage(Event->rect(), Screen(), Event->rect());
}

void TQyvObjectPlot::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // Goes before the layout, because axes measure on the screen canvas and it should already have
    // the new size.
    const bool sizeChanged = ResizeScreen();
    ArrangeAllAxis();
    // Rendering a hidden widget repeats its resize without a change; the picture then stays.
    if (sizeChanged)
        Invalidate();
}

// Messages and input -----------------------------------------------------------------------------

void TQyvObjectPlot::TakeAxisFont()
{
    FFont.Name = GetDefaultAxisFontName();
    FFont.SetSize(GetDefaultAxisFontSize());
}

void TQyvObjectPlot::SendToEveryAxis(uint32_t Msg)
{
    // The message is handed to the axes directly, not posted, so they have all dealt with it when
    // this returns.
    TMessageEvent message(Msg, 0, 0);
    for (TAxis *axis : FXAxis.Items())
        axis->HandleMessage(message);
    for (TAxis *axis : FYAxis.Items())
        axis->HandleMessage(message);
}

bool TQyvObjectPlot::HandlePlotMessage(uint32_t Msg)
{
    switch (Msg) {
    case WM_AXIS_OPTIONS_CHANGED:
        // The plot's font and the axes take the new options before the layout, which would
        // otherwise measure with the old ones.
        TakeAxisFont();
        SendToEveryAxis(Msg);
        // With automatic updating off, the new options are taken over but neither arranged nor
        // repainted here.
        if (AutomaticUpdatePlot) {
            ArrangeAllAxis();
            Invalidate();
        }
        return true;
    case WM_AXIS_WIDTH_CHANGED:
        // A changed width leads to a repaint without a new layout.
        SendToEveryAxis(Msg);
        Invalidate();
        return true;
    case WM_PLOT_REPAINT:
        Invalidate();
        return true;
    default:
        return false;
    }
}

bool TQyvObjectPlot::event(QEvent *Event)
{
    if (Event->type() == QEvent::ToolTip)
        return ShowToolTip(*static_cast<QHelpEvent *>(Event));
    if (Event->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(Event);
        if (HandlePlotMessage(message->Msg)) {
            // Tells the sender that the plot handled the message; one it does not know goes on to
            // QWidget.
            message->Result = 1;
            return true;
        }
    }
    return QWidget::event(Event);
}

bool TQyvObjectPlot::TakeFocus()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Asked again because setFocus need not succeed, for instance while the window is inactive.
    return hasFocus();
}

// Properties -------------------------------------------------------------------------------------

TSerieAxisCapabilities TQyvObjectPlot::GetXAxisFormat() const
{
    const TAxis *xAxis = FXAxis.Get(0);
    return xAxis ? xAxis->GetAxisFormat() : sacOrdinal;
}

void TQyvObjectPlot::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

// The two marks may have been set in either order: 14 followed by 9 gives 9 as the first time and
// 14 as the last.
double TQyvObjectPlot::GetFirstMarkedTime() const { return std::min(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast); }

double TQyvObjectPlot::GetLastMarkedTime() const { return std::max(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast); }

QString TQyvObjectPlot::GetRichTextComment()
{
    QString comment;
    // One callback serves both directions, and true asks it to fill in the text. Without a
    // callback the comment is empty.
    if (OnRichTextComment)
        OnRichTextComment(this, comment, true);
    return comment;
}

void TQyvObjectPlot::SetRichTextComment(const QString &Value)
{
    // The callback takes a string it may change, so it gets a copy rather than the caller's value.
    QString comment = Value;
    if (OnRichTextComment)
        OnRichTextComment(this, comment, false);
}

// Annotation host --------------------------------------------------------------------------------

void TQyvObjectPlot::PlotAnnotationBoundsChanged(const TRect &PixelBox)
{
    // The box is turned into percentages before the layout runs, measured with the widget's size
    // and the caption's bottom.
    PlotPercentBoundsFromPixels(PixelBox, width(), height(), FSerieCaption->GetBoundsRect().Bottom,
                                FPlotPercentBoundsRect);
    ArrangeAllAxis();
    Invalidate();
}

std::vector<TAnnotationLegendEntry> TQyvObjectPlot::LegendEntries() const { return LegendEntriesOf(FSeries.Items()); }

bool TQyvObjectPlot::LegendFont(TFont &Font) const
{
    const TAxis *xAxis = FXAxis.Get(0);
    // On false the caller's font is left as it was.
    if (!xAxis)
        return false;
    Font = xAxis->GetFont();
    return true;
}
