/*
 * Drives the image viewer window through its actions, mouse clicks and files, and checks the
 * picture, scale, scroll bars and status bar that result. Opening a file decides the starting
 * state: JPEGs and metafiles are stretched to the area, bitmaps and icons are not, and colour can
 * be switched for JPEGs. Zooming ends the stretching, after which the scroll bars and the position
 * of the picture control have to agree. Bad files and failing converters must leave an open viewer
 * with an empty or partial picture. Printing goes through replaceable dialog services and a
 * replaceable printer, which the printing tests install first and remove at the end.
 */
#include "platform/base/exception.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/print/printer.h"
#include "shell/image_viewer/viewer_controls.h"
#include "shell/main/frame/screen_cursors.h"
#include "support/colour_near.h"
#include "support/metafile_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"
#include "support/recording_printer.h"
#include "support/shell/image_viewer_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStatusBar>
#include <vector>

namespace {

// Grey means that the three channels of each pixel are exactly equal, so one coloured pixel is
// enough to fail. An image without pixels counts as grey, so a caller should check the size as
// well.
bool IsGrey(const QImage &Image)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                return false;
        }
    return true;
}

// The seed fixes the sequence, so a case that fails can be repeated with the same bytes.
QByteArray RandomBytes(int Count, uint32_t Seed)
{
    QRandomGenerator random(Seed);
    QByteArray bytes(Count, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// A printer that cannot start its job.
class TRefusingPrinter : public TRecordingPrinter
{
public:
    using TRecordingPrinter::TRecordingPrinter;
    // It throws before the base class is reached, so no page is begun and nothing is recorded.
    void BeginDoc() override { throw Exception(QStringLiteral("The printer is out of paper.")); }
};

// Twice as wide as high, so on a page of 1000 x 1400 the width sets the printed size.
QByteArray WideBitmap()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuadrantPicture(100, 50).save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST_F(ImageViewerTest, ZoomInAndOutStepUntilTheirBoundsAndThenDisable)
{
    OpenQuadrantJPEG();
    std::vector<int> up;
    // The loop relies on the action being disabled at the upper bound; if it stayed enabled the
    // test would not end. The scales are those of the pure zoom functions.
    while (Viewer->actionZoomIn->isEnabled()) {
        Viewer->actionZoomIn->trigger();
        up.push_back(Viewer->GetCurrentScale());
    }
    EXPECT_EQ(up, (std::vector<int>{125, 156, 195, 243, 303, 378, 472, 590, 737, 800}));
    EXPECT_TRUE(Viewer->actionZoomOut->isEnabled());
    // Back to 100 %, so that the way down starts there and not at 800.
    Viewer->action1to1->trigger();
    std::vector<int> down;
    while (Viewer->actionZoomOut->isEnabled()) {
        Viewer->actionZoomOut->trigger();
        down.push_back(Viewer->GetCurrentScale());
    }
    EXPECT_EQ(down, (std::vector<int>{80, 64, 51, 40, 32, 25, 20, 16, 12, 10}));
    EXPECT_TRUE(Viewer->actionZoomIn->isEnabled());
}

TEST_F(ImageViewerTest, WithoutAPictureNothingZooms)
{
    for (const QAction *action : {Viewer->actionZoomIn, Viewer->actionZoomOut, Viewer->action1to1, Viewer->actionColor})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // The status text is the same before a picture is opened as after a file that gives none.
    EXPECT_EQ(Viewer->StatusBarProgress->text(), QStringLiteral("Done"));
}

TEST_F(ImageViewerTest, OpeningAJPEGStretchesItAndNamesTheWindowAfterTheFile)
{
    OpenQuadrantJPEG();
    EXPECT_EQ(Viewer->windowTitle(), QStringLiteral("quadrants.jpg"));
    EXPECT_TRUE(Viewer->GetStretchImage());
    EXPECT_TRUE(Viewer->actionStretch->isChecked());
    EXPECT_EQ(Viewer->GetFullFileName(), Folder.filePath(QStringLiteral("quadrants.jpg")));
    EXPECT_EQ(Viewer->StatusBarProgress->text(), Viewer->GetFullFileName());
    // The middle of the picture, and of the area above the status bar.
    EXPECT_EQ(Viewer->ZoomCenter, Point(320, 240));
    const QWidget *client = Viewer->widget();
    EXPECT_EQ(Viewer->ZoomCenterClient,
              Point(client->width() / 2, (client->height() - Viewer->StatusBar->sizeHint().height()) / 2));
    // Stretched: the picture control fills the area, no scroll bars.
    EXPECT_EQ(Viewer->Image->geometry(), QRect(0, 0, client->width(), Viewer->StatusBar->y()));
    EXPECT_FALSE(Viewer->scrollX->isVisible());
    EXPECT_FALSE(Viewer->scrollY->isVisible());
    // With this attribute Qt does not clear the background before painting, which suits an area
    // that the picture covers completely.
    EXPECT_TRUE(client->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(ImageViewerTest, TheSizeTextShowsTheZoomOnlyWhenNotStretched)
{
    OpenQuadrantJPEG();
    EXPECT_EQ(Viewer->StatusBarSize->text(), QStringLiteral("640*480"));
    // The first zoom out of the stretched state counts from 100 %, hence 125.
    Viewer->actionZoomIn->trigger();
    EXPECT_FALSE(Viewer->GetStretchImage());
    EXPECT_EQ(Viewer->StatusBarSize->text(), QStringLiteral("640*480 (125 %)"));
    Viewer->actionStretch->trigger();
    EXPECT_TRUE(Viewer->GetStretchImage());
    EXPECT_EQ(Viewer->StatusBarSize->text(), QStringLiteral("640*480"));
    // DoAutoZoom also ends the stretching, which is why the percentage is back.
    Viewer->DoAutoZoom();
    EXPECT_EQ(Viewer->StatusBarSize->text(), QStringLiteral("640*480 (100 %)"));
}

TEST_F(ImageViewerTest, UncheckingColorDecodesTheJPEGAgainInGrey)
{
    OpenQuadrantJPEG();
    ASSERT_TRUE(Viewer->actionColor->isEnabled());
    EXPECT_FALSE(IsGrey(Viewer->GetPicture().GetImage()));
    Viewer->actionColor->trigger();
    EXPECT_FALSE(Viewer->actionColor->isChecked());
    EXPECT_TRUE(IsGrey(Viewer->GetPicture().GetImage()));
    // Going grey must not change the size; this also rules out an empty image, which would pass as
    // grey.
    EXPECT_EQ(Viewer->GetPicture().GetImage().size(), QSize(640, 480));
    Viewer->actionColor->trigger();
    // The colour could not come back from grey pixels, so the picture is decoded again. JPEG loses
    // detail, so the colour is compared with a tolerance.
    EXPECT_TRUE(ColourNear(Viewer->GetPicture().GetImage().pixelColor(10, 10), kQuadrantColours[0]));
}

TEST_F(ImageViewerTest, BitmapsAndIconsAreShownUnstretchedAndWithoutColour)
{
    const QImage picture = QuadrantPicture(40, 30);
    QByteArray bitmap;
    QByteArray icon;
    {
        // The buffers live in a block of their own, so both are finished with the byte arrays
        // before the table copies them.
        QBuffer buffer(&bitmap);
        ASSERT_TRUE(picture.save(&buffer, "BMP"));
        QBuffer iconBuffer(&icon);
        ASSERT_TRUE(picture.scaled(32, 32).save(&iconBuffer, "ICO"));
    }
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        QSize Size;
        // The width of the button panel follows what the picture allows: 43 with both buttons for
        // a JPEG, 23 for a bitmap, which has no colour to switch, and 0 for an icon.
        int PanelWidth;
    } cases[] = {
        {"picture.bmp", bitmap, {40, 30}, 23},
        {"picture.ico", icon, {32, 32}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Viewer->OpenImageFromFile(Write(QString::fromLatin1(c.Name), c.Bytes));
        EXPECT_FALSE(Viewer->GetPicture().IsEmpty());
        EXPECT_EQ(QSize(Viewer->GetPicture().GetWidth(), Viewer->GetPicture().GetHeight()), c.Size);
        EXPECT_FALSE(Viewer->GetStretchImage());
        EXPECT_FALSE(Viewer->actionColor->isEnabled());
        EXPECT_TRUE(Viewer->actionZoomIn->isEnabled());
        EXPECT_EQ(Viewer->StatusBarButtons->width(), c.PanelWidth);
    }
}

TEST_F(ImageViewerTest, TheStatusBarButtonsAreSquaresThatToggleStretchAndColour)
{
    OpenQuadrantJPEG();
    // Two squares of 18 pixels with a gap of 2 between them: x = 10 hits the first, 30 the second,
    // 20 falls in the gap and 41 lies past the right edge at 39.
    EXPECT_EQ(Viewer->R1, Rect(1, 1, 19, 19));
    EXPECT_EQ(Viewer->R2, Rect(21, 1, 39, 19));
    EXPECT_EQ(Viewer->StatusBarButtons->width(), 43);
    ClickLeft(*Viewer->StatusBarButtons, QPoint(10, 10));
    EXPECT_FALSE(Viewer->GetStretchImage());
    // The colour button works while the picture is not stretched, and leaves that state alone.
    ClickLeft(*Viewer->StatusBarButtons, QPoint(30, 10));
    EXPECT_FALSE(Viewer->actionColor->isChecked());
    EXPECT_TRUE(IsGrey(Viewer->GetPicture().GetImage()));
    // Between the buttons, and past them: nothing.
    ClickLeft(*Viewer->StatusBarButtons, QPoint(20, 10));
    ClickLeft(*Viewer->StatusBarButtons, QPoint(41, 10));
    EXPECT_FALSE(Viewer->GetStretchImage());
    EXPECT_FALSE(Viewer->actionColor->isChecked());
}

TEST_F(ImageViewerTest, TheMouseZoomsByTheMainToolAndCtrlReversesIt)
{
    // The expected cursors are looked up with ScreenCursor below, so the program's cursors are
    // loaded first.
    LoadProgramCursors();
    OpenQuadrantJPEG();
    Viewer->DoAutoZoom();
    const struct
    {
        const char *Name;
        TPlotTools Tool;
        Qt::KeyboardModifiers Modifiers;
        int Scale;
    } cases[] = {
        {"zoom-in tool", ptZoomIn, Qt::NoModifier, 125},
        {"zoom-in tool with Ctrl", ptZoomIn, Qt::ControlModifier, 80},
        {"zoom-out tool", ptZoomOut, Qt::NoModifier, 80},
        {"zoom-out tool with Ctrl", ptZoomOut, Qt::ControlModifier, 125},
        {"pointer", ptPointer, Qt::NoModifier, 100},
        {"select", ptSelect, Qt::NoModifier, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts at 100 %, so the expected scale is a single step: 125 up or 80 down.
        Viewer->DoAutoZoom();
        // The tool is shared with the rest of the program, so the viewer has to be told to look at
        // it again.
        Tool = c.Tool;
        Viewer->UpdateCurrentTool();
        const bool zoomCursor = c.Tool == ptZoomIn || c.Tool == ptZoomOut;
        // The attribute tells whether the widget has a cursor of its own. The pointer and the
        // selection tool must leave it without one, also after a zoom tool was set.
        EXPECT_EQ(Viewer->Image->testAttribute(Qt::WA_SetCursor), zoomCursor);
        if (zoomCursor) {
            EXPECT_EQ(Viewer->Image->cursor().pixmap().toImage(),
                      ScreenCursor(CursorInsideForTool(c.Tool)).pixmap().toImage());
        }
        // Larger than the area when zoomed in: the pressed point stays under the mouse.
        const QPoint pressed(150, 100);
        // Taken before the click, because zooming moves the picture control.
        const QPoint inClient = Viewer->Image->pos() + pressed;
        ClickLeft(*Viewer->Image, pressed, c.Modifiers);
        EXPECT_EQ(Viewer->GetCurrentScale(), c.Scale);
        // At 125 % the point at x = 150 becomes 187.5 in the enlarged picture and must still lie
        // under the mouse, within rounding. At 80 % the picture is smaller and need not keep the
        // point.
        if (c.Scale > 100) {
            const QPoint nowInPicture = inClient - Viewer->Image->pos();
            EXPECT_NEAR(nowInPicture.x(), pressed.x() * c.Scale / 100.0, 1.5);
        }
    }
}

TEST_F(ImageViewerTest, AZoomedPictureScrollsOnTheOriginalsScale)
{
    OpenQuadrantJPEG();
    Viewer->SetCurrentScale(400);
    const QWidget *client = Viewer->widget();
    // Kept as a number, since the window is made wider further down.
    const int areaWidth = client->width();
    ASSERT_TRUE(Viewer->scrollX->isVisible());
    ASSERT_TRUE(Viewer->scrollY->isVisible());
    EXPECT_TRUE(Viewer->panelCorner->isVisible());
    EXPECT_TRUE(client->testAttribute(Qt::WA_OpaquePaintEvent));
    // Four times 640 x 480.
    EXPECT_EQ(Viewer->Image->size(), QSize(2560, 1920));
    // Max = picture, PageSize = area, one position more than the range, taken back.
    EXPECT_EQ(Viewer->scrollX->pageStep(), areaWidth);
    EXPECT_EQ(Viewer->scrollX->maximum(), 2560 - areaWidth + 1);
    // The bar can be set one past the last useful position; the viewer moves it back by one, so
    // the right edge of the picture ends at the edge of the area.
    Viewer->scrollX->setValue(Viewer->scrollX->maximum());
    EXPECT_EQ(Viewer->scrollX->value(), 2560 - areaWidth);
    EXPECT_EQ(Viewer->Image->x(), -(2560 - areaWidth));
    // Scrolling down must not disturb the position across.
    Viewer->scrollY->setValue(100);
    EXPECT_EQ(Viewer->Image->y(), -100);
    EXPECT_EQ(Viewer->Image->x(), -(2560 - areaWidth));
    // A resize lays the picture out again where it was scrolled to.
    Viewer->resize(Viewer->width() + 40, Viewer->height());
    QApplication::processEvents();
    EXPECT_EQ(Viewer->Image->y(), -100);
    // The area grew while the picture stood at its right end. Keeping the old offset would leave a
    // gap, so the picture moves right until its edge meets the area's again; the vertical position
    // is still valid and stays.
    EXPECT_EQ(Viewer->Image->x(), -(2560 - client->width()));
}

TEST_F(ImageViewerTest, MetafilesWrittenFromTheirRecordsAreShownStretched)
{
    // Both formats are built in memory, so their exact content is known: a red rectangle on white.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"rectangle.wmf", RectangleWindowsMetafile(QColor(255, 0, 0))},
        {"rectangle.emf", RectangleEnhancedMetafile(QColor(255, 0, 0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Viewer->OpenImageFromFile(Write(QString::fromLatin1(c.Name), c.Bytes));
        ASSERT_EQ(Viewer->GetPicture().GetKind(), TViewerPictureKind::Metafile);
        EXPECT_TRUE(Viewer->GetStretchImage());
        EXPECT_FALSE(Viewer->actionColor->isEnabled());
        QApplication::processEvents();
        // The control is grabbed as painted, so the check covers the drawing as well as the
        // loading.
        const QImage shown = Viewer->Image->grab().toImage();
        // The rectangle covers the middle of the picture; beside it, the white.
        EXPECT_TRUE(ColourNear(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0)));
        EXPECT_TRUE(ColourNear(shown.pixelColor(shown.width() / 20, shown.height() / 2), Qt::white));
        EXPECT_TRUE(ColourNear(shown.pixelColor(shown.width() / 2, shown.height() * 9 / 10), Qt::white));
    }
}

TEST_F(ImageViewerTest, BadFilesGiveAnEmptyOrPartialPictureAndTheViewerStaysOpen)
{
    const QByteArray jpeg = CompressJPEG(QuadrantPicture(640, 480));
    // The partial case comes first on purpose of the checks: the cases after it also show that an
    // earlier picture, its file name and its status text are cleared. The huge file declares 60000
    // x 60000 over the data of a small one, and the text file holds a sound JPEG, so there the
    // name alone decides.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        bool Partial;
    } cases[] = {
        {"truncated.jpg", jpeg.left(jpeg.size() / 2), true},
        {"random.jpg", RandomBytes(4000, 1), false},
        {"random.bmp", RandomBytes(4000, 2), false},
        {"random.wmf", RandomBytes(4000, 3), false},
        {"random.emf", RandomBytes(4000, 4), false},
        {"empty.jpg", QByteArray(), false},
        {"huge.jpg", WithDeclaredJPEGSize(jpeg, 60000, 60000), false},
        {"picture.txt", jpeg, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write(QString::fromLatin1(c.Name), c.Bytes);
        Viewer->OpenImageFromFile(path);
        QApplication::processEvents();
        EXPECT_TRUE(Viewer->isVisible());
        EXPECT_EQ(Viewer->GetPicture().IsEmpty(), !c.Partial);
        EXPECT_EQ(Viewer->GetFullFileName(), c.Partial ? path : QString());
        EXPECT_EQ(Viewer->StatusBarProgress->text(), c.Partial ? path : QStringLiteral("Done"));
        if (c.Partial) {
            const QImage &image = Viewer->GetPicture().GetImage();
            EXPECT_TRUE(ColourNear(image.pixelColor(10, 10), kQuadrantColours[0]));
            // Half of the data is missing, so the lower right corner was not decoded and shows a
            // middle grey, while the upper left has its real colour.
            EXPECT_TRUE(ColourNear(image.pixelColor(630, 470), QColor(128, 128, 128), 8));
        }
    }
    // A file that is gone counts as no picture too.
    Viewer->OpenImageFromFile(Folder.filePath(QStringLiteral("gone.jpg")));
    EXPECT_TRUE(Viewer->GetPicture().IsEmpty());
    EXPECT_TRUE(Viewer->GetFullFileName().isEmpty());
}

TEST_F(ImageViewerTest, AFileThatCannotBeReadRaisesItsReason)
{
    // A folder with the name of a picture exists but cannot be read as a file. That raises an
    // error, unlike a missing file, which counts as no picture.
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder.jpg")));
    EXPECT_THROW(Viewer->OpenImageFromFile(Folder.filePath(QStringLiteral("folder.jpg"))), EInOutError);
    EXPECT_TRUE(Viewer->isVisible());
}

TEST_F(ImageViewerTest, AConverterThatFailsGivesTheEmptyPictureWithinItsTimeLimit)
{
    const QString file = Write(QStringLiteral("rectangle.wmf"), RectangleWindowsMetafile(Qt::red));
    // The mode is passed as the argument of a stand-alone test program that takes the converter's
    // place.
    const char *modes[] = {"crash", "sleep", "allocate", "no-svg", "flood"};
    for (const char *mode : modes) {
        SCOPED_TRACE(mode);
        TMetafileConverter converter;
        converter.Program = QStringLiteral(VOREL_FAKE_METAFILE_CONVERTER);
        converter.Arguments = {QString::fromLatin1(mode)};
        converter.TimeLimitMs = 2000;
        SetMetafileConverter(converter);
        QElapsedTimer timer;
        timer.start();
        Viewer->OpenImageFromFile(file);
        // The extra 3000 ms leave room for starting and ending the process, so a slow machine does
        // not fail the test, while a converter that is waited for without limit does.
        EXPECT_LT(timer.elapsed(), converter.TimeLimitMs + 3000);
        EXPECT_TRUE(Viewer->GetPicture().IsEmpty());
        EXPECT_TRUE(Viewer->isVisible());
    }
    // A converter that is not there at all.
    TMetafileConverter missing;
    // Here the process cannot even start, which must end in the same empty picture as one that
    // fails while running.
    missing.Program = Folder.filePath(QStringLiteral("no-such-converter"));
    SetMetafileConverter(missing);
    Viewer->OpenImageFromFile(file);
    EXPECT_TRUE(Viewer->GetPicture().IsEmpty());
}

TEST_F(ImageViewerTest, PrintingKeepsTheProportionsFromTheTopLeftCorner)
{
    TRecordingDialogServices &dialogs = InstallRecordingDialogServices();
    auto owned = std::make_unique<TRecordingPrinter>(1000, 1400, 300);
    // The printer is moved away on the next line. The reference stays usable until
    // SetPrinter(nullptr), so the checks come before that.
    TRecordingPrinter &printer = *owned;
    SetPrinter(std::move(owned));
    Viewer->OpenImageFromFile(Write(QStringLiteral("wide.bmp"), WideBitmap()));
    // Cancelled: nothing printed.
    Viewer->Print();
    // The dialog answers no until PrinterAnswer is set, so the dialog was shown but no job was
    // begun.
    EXPECT_EQ(dialogs.PrinterDialogs, 1);
    EXPECT_EQ(printer.BeginCount, 0);
    dialogs.PrinterAnswer = true;
    Viewer->actionPrint->trigger();
    EXPECT_EQ(printer.BeginCount, 1);
    EXPECT_EQ(printer.EndCount, 1);
    ASSERT_NE(printer.Page(), nullptr);
    const std::vector<TCanvasCall> &calls = printer.Page()->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Kind, cckStretchDraw);
    // 100 x 50 is enlarged ten times to the page width, giving 1000 x 500 from the top left
    // corner.
    EXPECT_EQ(calls[0].Rect, Rect(0, 0, 1000, 500));
    // The picture reaches the canvas in its own size, and the stretching is left to the drawing
    // call.
    EXPECT_EQ(calls[0].ImageSize, QSize(100, 50));
    SetPrinter(nullptr);
    SetDialogServices(nullptr);
}

TEST_F(ImageViewerTest, APrinterThatFailsRaisesItsMessageAndPrintsNothing)
{
    TRecordingDialogServices &dialogs = InstallRecordingDialogServices();
    dialogs.PrinterAnswer = true;
    auto owned = std::make_unique<TRefusingPrinter>(1000, 1400, 300);
    TRefusingPrinter &printer = *owned;
    SetPrinter(std::move(owned));
    Viewer->OpenImageFromFile(Write(QStringLiteral("wide.bmp"), WideBitmap()));
    // A try block, because the message of the exception is checked too; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        Viewer->Print();
        ADD_FAILURE() << "no message";
    } catch (const Exception &Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("The printer is out of paper."));
    }
    // A job that did not begin must not be ended either, and no page may exist.
    EXPECT_EQ(printer.EndCount, 0);
    EXPECT_EQ(printer.Page(), nullptr);
    EXPECT_TRUE(Viewer->isVisible());
    SetPrinter(nullptr);
    SetDialogServices(nullptr);
}
