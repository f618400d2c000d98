/*
 * Paints the kinds of visualizer and checks them in two ways: RecordingCanvas keeps the calls with
 * their points, font, pen and brush, while PaintedPixel draws into a small bitmap and reads one
 * pixel back. Image entries are looked up in the shared CareImageList(), which SetUp loads anew
 * before each test. A test may therefore clear that list, but whatever it paints afterwards finds
 * no images.
 */
#include "care/visualizers/care_image_list.h"
#include "care/visualizers/image_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "care/visualizers/text_or_image_category_visualizer.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "support/care/care_test_support.h"

#include <QImage>

namespace {

// Ten images, image i filled with the colour (i, 10 + i, 20 + i).
QImage TenImageStrip()
{
    // None of these colours is the transparent teal or the white of the background, so a pixel
    // tells both whether an image was drawn and which one. Image 3, for example, is (3, 13, 23).
    QImage strip(160, 16, QImage::Format_RGB32);
    for (int i = 0; i < 10; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixel(i * 16 + x, y, qRgb(i, 10 + i, 20 + i));
    return strip;
}

class VisualizerPaint : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        CareImageList().LoadFromImage(TenImageStrip());
    }

    // The colour at (x, y) after painting symbol symbolNo at (2, 2) on a white bitmap; white
    // where nothing was drawn.
    static QRgb PaintedPixel(const TAbstractCategoryVisualizer &visualizer, int32_t symbolNo, int x = 5, int y = 5)
    {
        // An image painted at (2, 2) covers 2 to 17 in both directions, so 24 pixels leave a white
        // margin to probe. The default probe at (5, 5) lies inside the image.
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TQtCanvas canvas(image);
            visualizer.Paint(symbolNo, canvas, 2, 2, 16, clRed);
        }
        return image.pixel(x, y) & 0xFFFFFF;
    }
};

// Written without the alpha byte, since PaintedPixel masks it off as well.
constexpr QRgb kWhite = 0xFFFFFF;

} // namespace

TEST_F(VisualizerPaint, DefaultDrawsTheNumberCentredWithHalvesTowardZero)
{
    const TDefaultCategoryVisualizer visualizer;
    RecordingCanvas canvas;
    // A font in which "7" is odd in width tells the rounding apart.
    const int32_t symbolNo = 7;
    // The search stops at the first height that gives an odd width, and the assertion below fails
    // if none does. With an even width both ways of rounding would give the same position.
    for (int32_t height = -8; height > -40 && canvas.TextWidth(QStringLiteral("7")) % 2 == 0; --height)
        canvas.Font().Height = height;
    const TSize extent = canvas.TextExtent(QString::number(symbolNo));
    ASSERT_EQ(extent.cx % 2, 1);
    visualizer.Paint(symbolNo, canvas, 100, 50, 30, clBlue);

    ASSERT_EQ(canvas.Calls().size(), 1u);
    const TCanvasCall &call = canvas.Calls()[0];
    EXPECT_EQ(call.Kind, cckTextOut);
    EXPECT_EQ(call.Text, QString::number(symbolNo));
    // A width of 5, for example, is halved to 2 and puts the text at 98; rounding up would put it
    // at 97.
    EXPECT_EQ(call.Points[0].X, 100 - (extent.cx - 1) / 2);
    EXPECT_EQ(call.Points[0].Y, 50 - extent.cy / 2);
    EXPECT_EQ(call.Font.Color, clBlue);
    EXPECT_EQ(call.Brush.Style, bsClear) << "written on a clear brush";
    EXPECT_EQ(canvas.Brush().Style, bsSolid) << "and solid afterwards";
}

TEST_F(VisualizerPaint, SymbolIsARoundedSquareAroundThePosition)
{
    const TSymbolCategoryVisualizer visualizer;
    RecordingCanvas canvas;
    // A brush that differs from a plain default shows whether painting replaces it, as the default
    // and text kinds do with their clear brush.
    canvas.Brush() = {clYellow, bsSolid};
    visualizer.Paint(7, canvas, 10, 20, 30, clGreen);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    const TCanvasCall &call = canvas.Calls()[0];
    EXPECT_EQ(call.Kind, cckRoundRect);
    // The square reaches 3 to each side of (10, 20): from 7 to 13 across and from 17 to 23 down.
    EXPECT_EQ(call.Rect, (TRect{7, 17, 13, 23}));
    EXPECT_EQ(call.Points, (std::vector<TPoint>{{9, 9}}));
    EXPECT_EQ(call.Pen.Color, clGreen);
    EXPECT_EQ(call.Brush, (TBrush{clYellow, bsSolid})) << "the canvas's own brush";
}

TEST_F(VisualizerPaint, TextDrawsItsTextsAndNothingBeyondThem)
{
    TTextCategoryVisualizer visualizer;
    for (const char *text : {"a", "b", "c"})
        visualizer.AddItem(QString::fromLatin1(text));
    RecordingCanvas canvas;
    // Three texts serve symbols 0 to 2, so these two calls try the nearest number on either side.
    visualizer.Paint(3, canvas, 4, 5, 12, clRed);
    visualizer.Paint(-1, canvas, 4, 5, 12, clRed);
    EXPECT_TRUE(canvas.Calls().empty()) << "symbols 3 and -1 have no text";

    visualizer.Paint(2, canvas, 4, 5, 12, clRed);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    const TCanvasCall &call = canvas.Calls()[0];
    EXPECT_EQ(call.Text, QStringLiteral("c"));
    EXPECT_EQ(call.Points[0], (TPoint{4, 5})) << "its top-left corner at the position";
    // The size given to Paint becomes the font height as it stands, without a change of sign.
    EXPECT_EQ(call.Font.Height, 12);
    EXPECT_EQ(call.Font.Color, clRed);
    EXPECT_EQ(call.Brush.Style, bsClear);
}

TEST_F(VisualizerPaint, ImageEntriesPickImagesOfTheList)
{
    // Two lookups follow each other: the symbol number picks an entry here, and the entry picks an
    // image of the list. Symbol 4 thus leads to entry 9 and to the last of the ten images.
    TImageCategoryVisualizer visualizer;
    for (const int32_t imageNo : {3, 25, -2, 10, 9})
        visualizer.AddImageMap(imageNo);
    EXPECT_EQ(PaintedPixel(visualizer, 0), qRgb(3, 13, 23) & 0xFFFFFF);
    EXPECT_EQ(PaintedPixel(visualizer, 1), qRgb(0, 10, 20) & 0xFFFFFF) << "25 of 10 images draws image 0";
    EXPECT_EQ(PaintedPixel(visualizer, 2), kWhite) << "a negative index draws nothing";
    EXPECT_EQ(PaintedPixel(visualizer, 3), qRgb(0, 10, 20) & 0xFFFFFF) << "the count itself draws image 0";
    EXPECT_EQ(PaintedPixel(visualizer, 4), qRgb(9, 19, 29) & 0xFFFFFF);
    // The last pixel covered is 2 + 15 = 17 in both directions; the next check looks one pixel
    // beyond it.
    EXPECT_EQ(PaintedPixel(visualizer, 4, 2 + 15, 2 + 15), qRgb(9, 19, 29) & 0xFFFFFF);
    EXPECT_EQ(PaintedPixel(visualizer, 4, 2 + 16, 2 + 16), kWhite) << "16 by 16 from the position";
    EXPECT_EQ(PaintedPixel(visualizer, 5), kWhite) << "no entry for symbol 5";
    EXPECT_EQ(PaintedPixel(visualizer, -1), kWhite);

    RecordingCanvas canvas;
    // The size of 30 has no effect on an image, which is drawn 16 by 16 with its top-left corner
    // at the position.
    visualizer.Paint(0, canvas, 7, 8, 30, clRed);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Kind, cckDraw);
    EXPECT_EQ(canvas.Calls()[0].Points[0], (TPoint{7, 8}));
    EXPECT_EQ(canvas.Calls()[0].ImageSize, QSize(16, 16));

    // The entry is still there, but with an empty list there is no image 0 to fall back on either.
    CareImageList().Clear();
    EXPECT_EQ(PaintedPixel(visualizer, 0), kWhite) << "without images nothing is drawn";
}

TEST_F(VisualizerPaint, TextOrImageItemsPaintLikeTheirKinds)
{
    TTextOrImageCategoryVisualizer visualizer;
    auto text = std::make_unique<TTextVisualizationItem>();
    text->SetText(QStringLiteral("t"));
    // The visualizer takes ownership here, so the item has to be filled in before it is moved.
    visualizer.AddVisualizationItem(std::move(text));
    auto image = std::make_unique<TImageVisualizationItem>();
    image->SetImageNoMap(25);
    visualizer.AddVisualizationItem(std::move(image));

    RecordingCanvas canvas;
    visualizer.Paint(0, canvas, 4, 5, 11, clNavy);
    // Symbol 2 is past the two items and must add no call, which leaves the text as the single one
    // recorded.
    visualizer.Paint(2, canvas, 4, 5, 11, clNavy);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Text, QStringLiteral("t"));
    EXPECT_EQ(canvas.Calls()[0].Font.Height, 11);
    EXPECT_EQ(canvas.Calls()[0].Font.Color, clNavy);
    EXPECT_EQ(PaintedPixel(visualizer, 1), qRgb(0, 10, 20) & 0xFFFFFF);

    CareImageList().Clear();
    canvas.ClearCalls();
    // The image item is painted first and records nothing, so the one call found below has to come
    // from the text.
    visualizer.Paint(1, canvas, 4, 5, 11, clNavy);
    visualizer.Paint(0, canvas, 4, 5, 11, clNavy);
    ASSERT_EQ(canvas.Calls().size(), 1u) << "without images, text items still draw";
    EXPECT_EQ(canvas.Calls()[0].Kind, cckTextOut);
}
