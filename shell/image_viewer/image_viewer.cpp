/*
 * Shows one picture in an MDI child window, with zooming, scrolling, stretching, grayscale display
 * of JPEGs and printing. Most commands change a few shared fields (scale, stretch flag, zoom
 * centre) and then call UpdateLayout, which places the picture, scroll bars and status bar and
 * refreshes texts, actions and buttons. Scrolling is the short path: it only moves the picture and
 * writes the new place back into the zoom centre. ZoomCenter is a point of the picture in pixels
 * at the current scale, and ZoomCenterClient is the point of the client area where it should
 * appear; the two must be kept as a pair.
 */
#include "shell/image_viewer/image_viewer.h"

#include "platform/base/rounding.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/print/printer.h"
#include "shell/image_viewer/viewer_controls.h"
#include "shell/main/frame/screen_cursors.h"
#include "shell/services/dialog_services.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <qdrawutil.h>

namespace {

// How far an arrow of a scroll bar moves the picture.
constexpr int kViewerScrollStep = 16;

// Qt's panel takes a sunken flag, so Raised is inverted. The glyph starts one pixel inside, clear
// of the one-pixel edge.
void DrawViewerButton(QPainter &Painter, const TRect &Button, const QPixmap &Glyph, bool Raised,
                      const QPalette &Palette)
{
    qDrawShadePanel(&Painter, Button.ToQRect(), Palette, !Raised, 1);
    Painter.drawPixmap(Button.Left + 1, Button.Top + 1, Glyph);
}

} // namespace

// The order matters: the actions are attached to the Image made by BuildWidgets, and UpdateLayout
// uses both the widgets and the actions. MainTool may be empty; the viewer then behaves as with
// the pointer tool.
TfrmImageViewer::TfrmImageViewer(std::function<TPlotTools()> MainTool, QWidget *Parent)
    : QMdiSubWindow(Parent), FMainTool(std::move(MainTool))
{
    setWindowTitle(tr("Image Viewer"));
    setProperty("HelpContext", HelpContext);
    // Closing the window deletes it, so it has to be created on the heap and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ImageList1 = ImageViewerGlyphs();
    BuildWidgets();
    BuildActions();
    resize(520, 420);
    UpdateLayout();
    ShowDrawingDone();
}

TfrmImageViewer::~TfrmImageViewer() = default;

void TfrmImageViewer::BuildWidgets()
{
    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("ImageViewerClient"));
    setWidget(FClient);
    // The filter tells the window when its client area changes size, so the layout follows.
    FClient->installEventFilter(this);

    Image = new TViewerImage(FPicture, FClient);
    Image->setObjectName(QStringLiteral("Image"));
    Image->OnMouseDown = [this](QMouseEvent &Event) { ImageMouseDown(Event); };
    Image->installEventFilter(this);

    scrollX = new QScrollBar(Qt::Horizontal, FClient);
    scrollX->setObjectName(QStringLiteral("scrollX"));
    scrollY = new QScrollBar(Qt::Vertical, FClient);
    scrollY->setObjectName(QStringLiteral("scrollY"));
    for (QScrollBar *bar : {scrollX, scrollY}) {
        // The bars stay hidden until a layout finds that the picture needs them.
        bar->setSingleStep(kViewerScrollStep);
        bar->hide();
    }
    connect(scrollX, &QScrollBar::valueChanged, this, [this](int Position) { scrollXChange(Position); });
    connect(scrollY, &QScrollBar::valueChanged, this, [this](int Position) { scrollYChange(Position); });
    panelCorner = new QFrame(FClient);
    panelCorner->setObjectName(QStringLiteral("panelCorner"));
    panelCorner->setAutoFillBackground(true);
    panelCorner->hide();

    StatusBar = new QStatusBar(FClient);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Without a size grip the whole width is left to the three panels.
    StatusBar->setSizeGripEnabled(false);
    // The window beneath is not erased while the picture covers it; the bar paints its own face.
    StatusBar->setAutoFillBackground(true);
    StatusBarButtons = new TOwnerDrawnPanel(StatusBar);
    StatusBarButtons->setMinimumHeight(20);
    StatusBarButtons->OnDrawPanel = [this](QPainter &Painter, const QRect &Panel) {
        StatusBarDrawPanel(Painter, Panel);
    };
    StatusBarButtons->OnMouseDown = [this](QMouseEvent &Event) { StatusBarMouseDown(Event); };
    StatusBarSize = new QLabel(StatusBar);
    // 100 pixels, or what the text needs in the font of this screen.
    StatusBarSize->setMinimumWidth(100);
    StatusBarProgress = new QLabel(StatusBar);
    StatusBarProgress->setMinimumWidth(50);
    StatusBar->addWidget(StatusBarButtons);
    StatusBar->addWidget(StatusBarSize);
    // The last panel takes what is left of the bar, so the file name can be read.
    StatusBar->addWidget(StatusBarProgress, 1);
}

void TfrmImageViewer::BuildActions()
{
    // Each action made here is also added to Image, so the order of the calls below is the order
    // of the pop-up menu.
    const auto make = [this](const QString &Caption, const QString &Hint) {
        auto *action = new QAction(Caption, this);
        action->setToolTip(Hint);
        action->setStatusTip(Hint);
        Image->addAction(action);
        return action;
    };
    actionZoomIn = make(tr("Zoom In"), tr("Zoom In"));
    actionZoomOut = make(tr("Zoom Out"), tr("Zoom Out"));
    action1to1 = make(tr("1:1"), tr("100 %"));
    actionColor = make(tr("Color"), tr("Color"));
    actionColor->setCheckable(true);
    actionColor->setChecked(true);
    actionPrint = make(tr("Print"), tr("Print"));
    actionStretch = make(tr("Stretch"), tr("Stretch draw"));
    actionStretch->setCheckable(true);
    // The picture's pop-up offers the window's commands.
    Image->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Each step starts from the scale in force, and SetCurrentScale does the limiting.
    connect(actionZoomIn, &QAction::triggered, this, [this] { SetCurrentScale(ZoomInScale(FCurrentScale)); });
    connect(actionZoomOut, &QAction::triggered, this, [this] { SetCurrentScale(ZoomOutScale(FCurrentScale)); });
    connect(action1to1, &QAction::triggered, this, [this] { DoAutoZoom(); });
    connect(actionColor, &QAction::triggered, this, [this] {
        // The checked state has already changed when triggered arrives, so JPEGSettings reads the
        // new choice. The layout afterwards repaints the status button.
        ApplyJPEGSettings();
        UpdateLayout();
    });
    connect(actionPrint, &QAction::triggered, this, [this] { Print(); });
    // The window's flag decides, not the action's check mark; UpdateActions sets the mark from the
    // flag afterwards.
    connect(actionStretch, &QAction::triggered, this, [this] { SetStretchImage(!FStretchImage); });
}

// Loads a picture and shows it centred at the scale already in force. The kind of the picture
// decides the starting mode: JPEGs and metafiles are stretched, others are shown at that scale.
void TfrmImageViewer::OpenImageFromFile(const QString &FullFileName)
{
    FFullFileName = FullFileName;
    const auto progress = [this](int32_t Percent) { ShowProgress(Percent); };
    // After a failed load the name is cleared, so the status bar does not show a path for a
    // picture that was not loaded.
    if (!FPicture.LoadFromFile(FullFileName, JPEGSettings(), progress))
        FFullFileName.clear();
    const QSize area = PictureArea();
    // Dividing by 200 applies the percentage and halves in one step: a picture 800 wide at 50 % is
    // 400 wide on screen, and 800 * 50 / 200 = 200 is its middle.
    ZoomCenter = Point(SafeRound(FPicture.GetWidth() * static_cast<double>(FCurrentScale) / 200),
                       SafeRound(FPicture.GetHeight() * static_cast<double>(FCurrentScale) / 200));
    // Pairs the picture's middle with the middle of the visible area.
    ZoomCenterClient = Point(area.width() / 2, area.height() / 2);
    setWindowTitle(QFileInfo(FullFileName).fileName());
    ApplyJPEGSettings();
    const TViewerPictureKind kind = FPicture.GetKind();
    FStretchImage = kind == TViewerPictureKind::JPEG || kind == TViewerPictureKind::Metafile;
    UpdateLayout();
}

// Only the two zoom tools have a cursor of their own over the picture; with any other tool it
// falls back to the inherited one.
void TfrmImageViewer::UpdateCurrentTool()
{
    const TPlotTools tool = FMainTool ? FMainTool() : ptPointer;
    if (tool == ptZoomIn || tool == ptZoomOut)
        Image->setCursor(ScreenCursor(CursorInsideForTool(tool)));
    else
        Image->unsetCursor();
}

void TfrmImageViewer::DoAutoZoom()
{
    // This also ends stretching, since SetCurrentScale clears the flag.
    SetCurrentScale(100);
    ApplyJPEGSettings();
}

// Nothing is started when there is no picture or no printer was chosen, so BeginDoc is always
// followed by EndDoc or Abort.
void TfrmImageViewer::Print()
{
    if (FPicture.IsEmpty() || !ChoosePrinter())
        return;
    IPrinter &printer = ::Printer();
    printer.SetTitle(windowTitle());
    printer.BeginDoc();
    try {
        const TRect target =
            ViewerPrintRect(FPicture.GetWidth(), FPicture.GetHeight(), printer.GetPageWidth(), printer.GetPageHeight());
        TCanvas &canvas = printer.GetCanvas();
        // A metafile stays a drawing on a real printer; elsewhere the picture goes as pixels.
        if (auto *qtCanvas = dynamic_cast<TQtCanvas *>(&canvas))
            FPicture.Draw(qtCanvas->GetPainter(), target.ToQRect(), target.ToQRect());
        else
            canvas.StretchDraw(target, FPicture.ToImage());
    } catch (...) {
        // A failure while drawing drops the started document, and the caller still gets the
        // exception.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

void TfrmImageViewer::SetCurrentScale(int32_t Value)
{
    // A value beyond the limits is cut to them; already at a limit, the factor becomes 1 and the
    // centre stays put.
    const int16_t scale = ClampViewerScale(Value);
    // Must be worked out before FCurrentScale is overwritten. Going from 100 to 50 gives 0.5 and
    // moves a centre of (400, 300) to (200, 150), the same spot of the picture. ZoomCenterClient
    // is left alone, so that spot is meant to stay where it was in the window.
    const double factor = static_cast<double>(scale) / FCurrentScale;
    ZoomCenter = Point(SafeRound(ZoomCenter.X * factor), SafeRound(ZoomCenter.Y * factor));
    FCurrentScale = scale;
    FStretchImage = false;
    UpdateLayout();
}

// The scale and the zoom centre are kept, so switching stretching off leads back to the earlier
// zoom.
void TfrmImageViewer::SetStretchImage(bool Value)
{
    FStretchImage = Value;
    UpdateLayout();
}

TJPEGSettings TfrmImageViewer::JPEGSettings() const
{
    TJPEGSettings settings;
    settings.PixelFormat = FCurrentPixelFormat;
    settings.Scale = FCurrentReadSpeed;
    settings.Smoothing = true;
    // The check mark of actionColor is the only place where the colour choice is kept.
    settings.Grayscale = !actionColor->isChecked();
    settings.Performance = FCurrentJPEGPerformance;
    return settings;
}

void TfrmImageViewer::ApplyJPEGSettings()
{
    FPicture.ApplyJPEGSettings(JPEGSettings(), [this](int32_t Percent) { ShowProgress(Percent); });
    // Replaces the last percentage left by the progress reports.
    ShowDrawingDone();
    Image->update();
}

void TfrmImageViewer::ShowProgress(int32_t Percent)
{
    StatusBarProgress->setText(QString::asprintf("%d%%", Percent));
    // Decoding holds the event loop; the panel is painted at once.
    StatusBarProgress->repaint();
}

void TfrmImageViewer::ShowDrawingDone()
{
    // The name is empty before the first picture and after a failed load; a plain word then stands
    // in its place.
    StatusBarProgress->setText(FFullFileName.isEmpty() ? tr("Done") : FFullFileName);
    StatusBarProgress->setToolTip(FFullFileName);
}

QSize TfrmImageViewer::PictureArea() const
{
    // Uses the bar's size hint because its real geometry is set from this result. A client 300
    // high with a hint of 22 leaves 278; one only 10 high leaves 0 instead of a negative height.
    return {FClient->width(), std::max(0, FClient->height() - StatusBar->sizeHint().height())};
}

// The one place that turns scale, stretch flag and zoom centre into widget positions; call it
// after changing any of them.
void TfrmImageViewer::UpdateLayout()
{
    if (FPlacing)
        return;
    // Setting up the scroll bars changes their values and so calls ScrollChange. The flag makes it
    // return at once; otherwise it would overwrite ZoomCenter halfway through the layout.
    FPlacing = true;
    const QSize area = PictureArea();
    StatusBar->setGeometry(0, area.height(), FClient->width(), FClient->height() - area.height());
    // Above the picture, which may reach below the area when zoomed.
    StatusBar->raise();
    bool bothBars = false;
    if (FStretchImage) {
        // Stretched, the control simply fills the area; scale and zoom centre play no part.
        Image->setGeometry(0, 0, area.width(), area.height());
        FLayout = {};
        FLayout.Picture = Rect(0, 0, area.width(), area.height());
        PlaceScrollBars(FLayout, area);
    } else {
        FLayout = LayoutViewerPicture(FPicture.GetWidth(), FPicture.GetHeight(), FCurrentScale, area.width(),
                                      area.height(), ZoomCenter, ZoomCenterClient);
        Image->setGeometry(FLayout.Picture.ToQRect());
        PlaceScrollBars(FLayout, area);
        bothBars = FLayout.Horizontal.Visible && FLayout.Vertical.Visible;
    }
    // The picture covers the whole area then: erasing it first would only flicker.
    FClient->setAttribute(Qt::WA_OpaquePaintEvent, FStretchImage || bothBars);
    Image->update();
    // These three depend on the stretch flag, the scale or the kind of picture, so they are
    // refreshed with every layout.
    UpdateSizeText();
    UpdateActions();
    UpdateStatusButtons();
    FPlacing = false;
}

void TfrmImageViewer::PlaceScrollBars(const TViewerLayout &Layout, QSize Area)
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollX);
    const bool horizontal = Layout.Horizontal.Visible;
    const bool vertical = Layout.Vertical.Visible;
    const auto setUp = [](QScrollBar &Bar, const TViewerScrollBar &Scale) {
        // The original's range: positions up to Max - PageSize + 1, the last one taken back.
        Bar.setPageStep(Scale.PageSize);
        Bar.setRange(0, std::max(0, Scale.Max - Scale.PageSize + 1));
        // The value comes after the range, because Qt cuts a value to the range in force and would
        // use the old one.
        Bar.setValue(Scale.Position);
    };
    if (horizontal) {
        setUp(*scrollX, Layout.Horizontal);
        // When both bars show, each is shortened by the other's thickness so that they do not
        // overlap in the corner.
        scrollX->setGeometry(0, Area.height() - extent, Area.width() - (vertical ? extent : 0), extent);
        scrollX->raise();
    }
    if (vertical) {
        setUp(*scrollY, Layout.Vertical);
        scrollY->setGeometry(Area.width() - extent, 0, extent, Area.height() - (horizontal ? extent : 0));
        scrollY->raise();
    }
    // Hidden bars go out of sight too, so nothing of them is hit.
    if (!horizontal)
        scrollX->setGeometry(0, -extent, 0, 0);
    if (!vertical)
        scrollY->setGeometry(-extent, 0, 0, 0);
    scrollX->setVisible(horizontal);
    scrollY->setVisible(vertical);
    panelCorner->setGeometry(Area.width() - extent, Area.height() - extent, extent, extent);
    panelCorner->setVisible(horizontal || vertical);
    panelCorner->raise();
}

void TfrmImageViewer::scrollXChange(int Position) { ScrollChange(Qt::Horizontal, Position); }

void TfrmImageViewer::scrollYChange(int Position) { ScrollChange(Qt::Vertical, Position); }

// Moves the picture for a new bar position without a full layout. Width and height stay the same,
// so only one edge of the rectangle is new.
void TfrmImageViewer::ScrollChange(Qt::Orientation Direction, int Position)
{
    if (FPlacing)
        return;
    const bool horizontal = Direction == Qt::Horizontal;
    QScrollBar &scroll = horizontal ? *scrollX : *scrollY;
    const TViewerScrollBar &bar = horizontal ? FLayout.Horizontal : FLayout.Vertical;
    // With Max 799 and PageSize 500 the bar itself can reach 300, but the limit here is 299, so
    // the bar is set back to 299.
    const int32_t range = bar.Max - bar.PageSize;
    if (Position > range) {
        // Signals are blocked during the correction, as setValue would otherwise call this method
        // again from within.
        const QSignalBlocker quiet(&scroll);
        scroll.setValue(range);
    }
    const QSize area = PictureArea();
    TRect &picture = FLayout.Picture;
    const int32_t edge = ScrolledPictureEdge(horizontal ? picture.Width() : picture.Height(),
                                             horizontal ? area.width() : area.height(), bar, Position);
    // The view keeps its place through a later layout (a resize, a zoom).
    if (horizontal) {
        // The new rectangle is complete before it is assigned, so Width() still reads the old one.
        picture = Rect(edge, picture.Top, edge + picture.Width(), picture.Bottom);
        // Keeps the centre pair true: with the left edge at -150 and a client point of 200, the
        // picture's pixel 350 lies there, and 200 - (-150) = 350.
        ZoomCenter.X = ZoomCenterClient.X - edge;
    } else {
        picture = Rect(picture.Left, edge, picture.Right, edge + picture.Height());
        ZoomCenter.Y = ZoomCenterClient.Y - edge;
    }
    Image->move(picture.Left, picture.Top);
}

void TfrmImageViewer::UpdateSizeText()
{
    const int width = FPicture.GetWidth();
    const int height = FPicture.GetHeight();
    // The numbers are the picture's own size, not the zoomed one. The percentage is left out when
    // stretched, because the scale does not apply then.
    StatusBarSize->setText(FStretchImage ? QString::asprintf("%d*%d", width, height)
                                         : QString::asprintf("%d*%d (%d %%)", width, height, int{FCurrentScale}));
}

void TfrmImageViewer::UpdateActions()
{
    const bool picture = !FPicture.IsEmpty();
    // Each zoom command goes grey at its limit.
    actionZoomIn->setEnabled(picture && FCurrentScale < MaxViewerScale);
    actionZoomOut->setEnabled(picture && FCurrentScale > MinViewerScale);
    action1to1->setEnabled(picture);
    actionColor->setEnabled(FPicture.GetKind() == TViewerPictureKind::JPEG);
    actionPrint->setEnabled(picture);
    // Needed because zooming clears the flag without touching the action. setChecked does not emit
    // triggered, so this starts no new layout.
    actionStretch->setChecked(FStretchImage);
}

void TfrmImageViewer::UpdateStatusButtons()
{
    const TViewerPictureKind kind = FPicture.GetKind();
    // Emptied first, so that a button of the previous picture does not stay behind; icons keep
    // both empty and the panel gets no width.
    R1 = {};
    R2 = {};
    if (kind == TViewerPictureKind::Icon) {
        StatusBarButtons->setFixedWidth(0);
        return;
    }
    // A 16 × 16 square two pixels in, enlarged by one for its edge.
    R1 = Rect(1, 1, 19, 19);
    TRect last = R1;
    if (kind == TViewerPictureKind::JPEG) {
        // The second button repeats the first one's size two pixels to its right: from 21 to 39.
        R2 = Rect(R1.Right + 2, R1.Top, R1.Right + 2 + R1.Width(), R1.Bottom);
        last = R2;
    }
    // The width ends four pixels after the last button: 23 with one button, 43 with two.
    StatusBarButtons->setFixedWidth(last.Right + 4);
    StatusBarButtons->update();
}

void TfrmImageViewer::StatusBarDrawPanel(QPainter &Painter, const QRect &)
{
    if (R1.IsEmpty())
        return;
    // A button looks pressed while its option is on.
    DrawViewerButton(Painter, R1, ImageList1[0], !FStretchImage, palette());
    if (!R2.IsEmpty())
        DrawViewerButton(Painter, R2, ImageList1[1], !actionColor->isChecked(), palette());
}

// Clicks trigger the actions instead of setting the flags, so the buttons and the pop-up menu
// share one path.
void TfrmImageViewer::StatusBarMouseDown(QMouseEvent &Event)
{
    if (Event.button() != Qt::LeftButton)
        return;
    const QPoint at = Event.position().toPoint();
    const TPoint point = Point(at.x(), at.y());
    if (R1.Contains(point))
        actionStretch->trigger();
    else if (R2.Contains(point))
        actionColor->trigger();
}

void TfrmImageViewer::ImageMouseDown(QMouseEvent &Event)
{
    // The tool is asked for at each press, so a change in the main window takes effect without a
    // notice.
    const TPlotTools tool = FMainTool ? FMainTool() : ptPointer;
    // The right button opens the picture's pop-up.
    if (Event.button() != Qt::LeftButton || (tool != ptZoomIn && tool != ptZoomOut) || Image->width() <= 0 ||
        Image->height() <= 0)
        return;
    const QPoint at = Event.position().toPoint();
    // The pressed point of the picture at the current scale (the control may be stretched).
    const double scaledWidth = FPicture.GetWidth() * static_cast<double>(FCurrentScale) / 100;
    const double scaledHeight = FPicture.GetHeight() * static_cast<double>(FCurrentScale) / 100;
    // Scales the pressed point from the control's size to the current scale. A picture 400 wide at
    // 50 % counts 200 pixels; stretched over a control 800 wide, a press at 400 gives 400 * 200 /
    // 800 = 100. The size check above keeps the divisor from being zero.
    ZoomCenter =
        Point(SafeRound(at.x() * scaledWidth / Image->width()), SafeRound(at.y() * scaledHeight / Image->height()));
    // The same point in client coordinates; the picture's position is negative when it is
    // scrolled, so -150 + 350 gives 200.
    ZoomCenterClient = Point(Image->x() + at.x(), Image->y() + at.y());
    bool zoomIn = tool == ptZoomIn;
    // Ctrl reverses the tool for this press only.
    if (Event.modifiers() & Qt::ControlModifier)
        zoomIn = !zoomIn;
    // ZoomCenter still refers to the old scale here; SetCurrentScale converts it to the new one.
    SetCurrentScale(zoomIn ? ZoomInScale(FCurrentScale) : ZoomOutScale(FCurrentScale));
}

// The resize is passed on after the layout. A wheel event is consumed only when the matching bar
// is visible; otherwise it takes its normal way.
bool TfrmImageViewer::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FClient && Event->type() == QEvent::Resize)
        UpdateLayout();
    // The wheel over the picture scrolls it, up and down or, with Shift, sideways.
    if (Watched == Image && Event->type() == QEvent::Wheel) {
        const bool sideways = static_cast<QWheelEvent *>(Event)->modifiers() & Qt::ShiftModifier;
        QScrollBar *bar = sideways ? scrollX : scrollY;
        if (bar->isVisible()) {
            // The bar handles the wheel with its own steps, and its valueChanged signal then moves
            // the picture.
            QApplication::sendEvent(bar, Event);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(Watched, Event);
}
