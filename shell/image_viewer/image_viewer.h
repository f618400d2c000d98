#pragma once

#include "platform/base/trect.h"
#include "platform/picture/jpeg_image.h"
#include "shell/image_viewer/image_viewer_layout.h"
#include "shell/image_viewer/viewer_picture.h"
#include "shell/main/commands/plot_tools.h"

#include <QMdiSubWindow>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QStatusBar;
class TOwnerDrawnPanel;
class TViewerImage;

// The window that shows one picture file the user opened from the data browser: zoomed between
// 10 % and 800 % or stretched to the window, JPEG pictures in colour or grey, scrolled, printed.
// Zooming with the mouse follows the main window's current plot tool.
class TfrmImageViewer : public QMdiSubWindow, public ICurrentToolFollower
{
public:
    // MainTool answers the main window's current tool.
    explicit TfrmImageViewer(std::function<TPlotTools()> MainTool, QWidget *Parent = nullptr);
    ~TfrmImageViewer() override;
    TfrmImageViewer(const TfrmImageViewer &) = delete;
    TfrmImageViewer &operator=(const TfrmImageViewer &) = delete;

    static constexpr int32_t HelpContext = 1018;

    // Loads the picture; a file that is no valid picture (or is gone) gives the empty picture
    // and an empty file name; a file that cannot be read raises EInOutError.
    void OpenImageFromFile(const QString &FullFileName);
    void UpdateCurrentTool() override;
    // "1:1": stretching off, 100 %.
    void DoAutoZoom();
    // The picture on one page, its proportions kept, once the printer dialog is confirmed.
    void Print();

    const TViewerPicture &GetPicture() const { return FPicture; }
    int16_t GetCurrentScale() const { return FCurrentScale; }
    bool GetStretchImage() const { return FStretchImage; }
    const QString &GetFullFileName() const { return FFullFileName; }
    // The scale change: held within 10 to 800 %, the zoom centre scaled with it, stretching off.
    void SetCurrentScale(int32_t Value);
    void SetStretchImage(bool Value);

    TViewerImage *Image = nullptr;
    QStatusBar *StatusBar = nullptr;
    // Panel 0 (the buttons), 1 (size and zoom) and 2 (progress or file name).
    TOwnerDrawnPanel *StatusBarButtons = nullptr;
    QLabel *StatusBarSize = nullptr;
    QLabel *StatusBarProgress = nullptr;
    QScrollBar *scrollX = nullptr;
    QScrollBar *scrollY = nullptr;
    QFrame *panelCorner = nullptr;

    QAction *actionZoomIn = nullptr;
    QAction *actionZoomOut = nullptr;
    QAction *action1to1 = nullptr;
    QAction *actionColor = nullptr;
    QAction *actionPrint = nullptr;
    QAction *actionStretch = nullptr;

    // The glyphs of the status-bar buttons: 0 stretch, 1 colour.
    std::array<QPixmap, 2> ImageList1;

    int16_t FCurrentScale = 100;
    bool FStretchImage = false;
    QString FFullFileName;
    TJPEGPerformance FCurrentJPEGPerformance = jpBestQuality;
    TJPEGScale FCurrentReadSpeed = jsFullSize;
    TJPEGPixelFormat FCurrentPixelFormat = jf24Bit;
    // The status-bar buttons, in the panel's coordinates: stretch and colour.
    TRect R1;
    TRect R2;
    // A point of the picture at the current scale, and where it lies in the window.
    TPoint ZoomCenter;
    TPoint ZoomCenterClient;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWidgets();
    void BuildActions();
    // The JPEG settings of the window's fields and the "Color" choice.
    TJPEGSettings JPEGSettings() const;
    void ApplyJPEGSettings();
    void ShowProgress(int32_t Percent);
    void ShowDrawingDone();
    // The area for the picture: the client width and the height above the status bar.
    QSize PictureArea() const;
    void UpdateLayout();
    void PlaceScrollBars(const TViewerLayout &Layout, QSize Area);
    void UpdateSizeText();
    void UpdateActions();
    void UpdateStatusButtons();
    void scrollXChange(int Position);
    void scrollYChange(int Position);
    // The picture moved to a bar's position, a position past the end taken back to it.
    void ScrollChange(Qt::Orientation Direction, int Position);
    void ImageMouseDown(QMouseEvent &Event);
    void StatusBarDrawPanel(QPainter &Painter, const QRect &Panel);
    void StatusBarMouseDown(QMouseEvent &Event);

    std::function<TPlotTools()> FMainTool;
    TViewerPicture FPicture;
    QWidget *FClient = nullptr;
    TViewerLayout FLayout;
    bool FPlacing = false;
};
