// The image viewer on a real (virtual) X screen: a JPEG made here, stretched, zoomed in with its
// scroll bars and in grey. Runs under tests/support/run_on_screen; the pictures go to the build's
// screenshots/.

#include "shell/image_viewer/viewer_controls.h"
#include "support/colour_near.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/image_viewer_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>

namespace {

class ImageViewerScreenTest : public ImageViewerTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        ImageViewerTest::SetUp();
    }
};

} // namespace

TEST_F(ImageViewerScreenTest, AStretchedJPEGFillsTheWindowInItsColours)
{
    OpenQuadrantJPEG();
    LetTheScreenSettle();
    const QImage shot = Screenshot(Area, "image_viewer_stretched.png");
    const QRect picture = InWindow(Area, *Viewer->Image);
    ASSERT_TRUE(Viewer->GetStretchImage());
    const QPoint middles[4] = {picture.topLeft() + QPoint(picture.width() / 4, picture.height() / 4),
                               picture.topLeft() + QPoint(3 * picture.width() / 4, picture.height() / 4),
                               picture.topLeft() + QPoint(picture.width() / 4, 3 * picture.height() / 4),
                               picture.topLeft() + QPoint(3 * picture.width() / 4, 3 * picture.height() / 4)};
    for (int q = 0; q < 4; ++q)
        EXPECT_TRUE(ColourNear(shot.pixelColor(middles[q]), kQuadrantColours[q])) << q;
    EXPECT_FALSE(Viewer->scrollX->isVisible());
    EXPECT_FALSE(Viewer->panelCorner->isVisible());
}

TEST_F(ImageViewerScreenTest, ZoomedInTheScrollBarsAndTheCornerShow)
{
    OpenQuadrantJPEG();
    Viewer->SetCurrentScale(300);
    LetTheScreenSettle();
    const QImage shot = Screenshot(Area, "image_viewer_zoomed.png");
    ASSERT_TRUE(Viewer->scrollX->isVisible());
    ASSERT_TRUE(Viewer->scrollY->isVisible());
    ASSERT_TRUE(Viewer->panelCorner->isVisible());
    // The bars lie over the picture's edges: where they are, the picture's colours are not.
    const QRect horizontal = InWindow(Area, *Viewer->scrollX);
    const QRect vertical = InWindow(Area, *Viewer->scrollY);
    const QRect corner = InWindow(Area, *Viewer->panelCorner);
    EXPECT_EQ(horizontal.right() + 1, vertical.left());
    EXPECT_EQ(corner.topLeft(), QPoint(vertical.left(), horizontal.top()));
    // The status bar shows its own face over the picture, which reaches below the area.
    const QRect status = InWindow(Area, *Viewer->StatusBar);
    const QRect statusEnd(status.right() - 8, status.top() + 2, 4, status.height() - 4);
    for (const QRect &bar : {horizontal, vertical, corner, statusEnd}) {
        const QColor seen = shot.pixelColor(bar.center());
        for (const QColor &quadrant : kQuadrantColours)
            EXPECT_FALSE(ColourNear(seen, quadrant, 20)) << seen.name().toStdString();
    }
    // The picture's middle at 300 % is where the four quadrants meet, in the middle of the area.
    const QRect picture = InWindow(Area, *Viewer->Image);
    const QPoint meeting = picture.topLeft() + QPoint(960, 720);
    EXPECT_TRUE(ColourNear(shot.pixelColor(meeting + QPoint(-20, -20)), kQuadrantColours[0]));
    EXPECT_TRUE(ColourNear(shot.pixelColor(meeting + QPoint(20, 20)), kQuadrantColours[3]));
}

TEST_F(ImageViewerScreenTest, TheStatusBarTextsAreDrawnOnAClearFace)
{
    OpenQuadrantJPEG();
    Viewer->actionZoomIn->trigger();
    Viewer->actionStretch->trigger();
    LetTheScreenSettle();
    const QImage shot = Screenshot(Area, "image_viewer_status.png");
    // Right of the short size text nothing but the bar's face: no earlier, longer text left.
    const QRect size = InWindow(Area, *Viewer->StatusBarSize);
    const QColor face = shot.pixelColor(size.right() - 1, size.top() + 1);
    const int textEnd =
        size.left() + Viewer->StatusBarSize->fontMetrics().horizontalAdvance(Viewer->StatusBarSize->text()) + 4;
    const QRect rightOfTheText(QPoint(textEnd, size.top()), QPoint(size.right() - 1, size.bottom()));
    EXPECT_EQ(PixelsWhere(shot, rightOfTheText, [&face](QColor Seen) { return Seen != face; }), 0);
}

TEST_F(ImageViewerScreenTest, WithoutColourEveryPixelOfThePictureIsGrey)
{
    OpenQuadrantJPEG();
    Viewer->actionColor->trigger();
    LetTheScreenSettle();
    const QImage shot = Screenshot(Area, "image_viewer_grey.png");
    const QRect picture = InWindow(Area, *Viewer->Image).intersected(shot.rect());
    int coloured = 0;
    for (int y = picture.top(); y <= picture.bottom(); y += 3)
        for (int x = picture.left(); x <= picture.right(); x += 3) {
            const QRgb pixel = shot.pixel(x, y);
            coloured += qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
        }
    EXPECT_EQ(coloured, 0);
}
