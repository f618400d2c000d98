/*
 * Paints a gradient control into an image and reads single pixels back to pin down how it divides
 * its area into stripes and colours them. Stripe i of n gets begin + (end - begin) * i / n, so the
 * end colour itself is not reached. The cases also cover the fill direction, the hold on redrawing
 * and colours looked up in the widget's palette.
 */
#include "core/controls/gradient_fill.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

// The magenta fill marks pixels the control leaves alone. DrawChildren without
// DrawWindowBackground keeps Qt from filling the background first, so magenta survives wherever
// the control paints nothing.
QImage Rendered(TGradientFill &band)
{
    QImage image(band.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    band.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int BlueOfRow(const QImage &image, int row) { return qBlue(image.pixel(0, row)); }

TEST(GradientFill, CreatedAsTheOriginal)
{
    TGradientFill band;
    EXPECT_EQ(band.size(), QSize(105, 105));
    EXPECT_EQ(band.GetBeginColor(), clBlue);
    EXPECT_EQ(band.GetEndColor(), clBlack);
    EXPECT_EQ(band.GetNumberOfColors(), 256);
    EXPECT_TRUE(band.GetRealize());
    EXPECT_EQ(band.GetFillDirection(), fdTopToBottom);
}

TEST(GradientFill, OneColourIsAllBeginColour)
{
    TGradientFill band;
    band.SetNumberOfColors(1);
    band.SetBeginColor(RGBToColor(10, 20, 30));
    const QImage image = Rendered(band);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixel(x, y), qRgb(10, 20, 30)) << x << "," << y;
}

TEST(GradientFill, StripesTopToBottomAndBottomToTop)
{
    TGradientFill band;
    band.resize(10, 100);
    band.SetBeginColor(clBlack);
    band.SetEndColor(RGBToColor(0, 0, 200));
    // The step is 200 / 4 = 50, giving blues 0, 50, 100 and 150, and 100 rows make four stripes of
    // 25.
    band.SetNumberOfColors(4);
    struct Case
    {
        TFillDirection direction;
        int blues[4];
    };
    for (const Case &c : {Case{fdTopToBottom, {0, 50, 100, 150}}, Case{fdBottomToTop, {150, 100, 50, 0}}}) {
        band.SetFillDirection(c.direction);
        const QImage image = Rendered(band);
        for (int stripe = 0; stripe < 4; ++stripe)
            for (int row = stripe * 25; row < stripe * 25 + 25; ++row)
                ASSERT_EQ(BlueOfRow(image, row), c.blues[stripe]) << c.direction << " row " << row;
    }
}

TEST(GradientFill, LeftToRightAndRightToLeft)
{
    TGradientFill band;
    band.resize(505, 25);
    band.SetBeginColor(RGBToColor(0, 0, 0));
    band.SetEndColor(RGBToColor(200, 0, 0));
    band.SetNumberOfColors(2);
    band.SetFillDirection(fdLeftToRight);
    QImage image = Rendered(band);
    // 505 / 2 = 252.5 rounds away from zero: the second stripe starts at column 253.
    EXPECT_EQ(qRed(image.pixel(252, 10)), 0);
    EXPECT_EQ(qRed(image.pixel(253, 10)), 100);
    // Reversing swaps the colours but leaves the boundary between columns 252 and 253, so the left
    // 253 columns now hold the second colour.
    band.SetFillDirection(fdRightToLeft);
    image = Rendered(band);
    EXPECT_EQ(qRed(image.pixel(252, 10)), 100);
    EXPECT_EQ(qRed(image.pixel(253, 10)), 0);
}

TEST(GradientFill, TwoHundredFiftySixColoursUse255StripesWhenRealized)
{
    // 256 × 255 rows: the second stripe starts at row 256 of 255 stripes, at row 255 of 256.
    for (const bool realize : {true, false}) {
        TGradientFill band;
        band.resize(1, 256 * 255);
        band.SetBeginColor(clBlack);
        band.SetEndColor(RGBToColor(0, 0, 255));
        band.SetRealize(realize);
        // The count starts at 256, so going through 10 first makes the next call a real change of
        // value.
        band.SetNumberOfColors(10);
        band.SetNumberOfColors(256);
        EXPECT_EQ(band.GetNumberOfColors(), realize ? 255 : 256);
        const QImage image = Rendered(band);
        // With 255 stripes a stripe is 65280 / 255 = 256 rows high and row 255 still belongs to
        // the first. With 256 stripes it is 255 rows high and row 255 opens the second, whose blue
        // 255 / 256 rounds to 1.
        EXPECT_EQ(BlueOfRow(image, 255), realize ? 0 : 1) << realize;
        EXPECT_EQ(BlueOfRow(image, 256), 1) << realize;
    }
}

TEST(GradientFill, HoldRedrawKeepsThePictureUntilCleared)
{
    TGradientFill band;
    band.resize(20, 20);
    band.SetNumberOfColors(1);
    band.SetBeginColor(clRed);
    EXPECT_EQ(band.GetPicture().pixel(5, 5), qRgb(255, 0, 0));
    band.SetHoldRedraw(true);
    band.SetBeginColor(clLime);
    band.SetBeginColor(clYellow);
    EXPECT_EQ(band.GetPicture().pixel(5, 5), qRgb(255, 0, 0));
    // Painting is skipped too: the background shows through.
    EXPECT_EQ(Rendered(band).pixel(5, 5), QColor(Qt::magenta).rgb());
    band.SetHoldRedraw(false);
    EXPECT_EQ(band.GetPicture().pixel(5, 5), qRgb(255, 255, 0));
    EXPECT_EQ(Rendered(band).pixel(5, 5), qRgb(255, 255, 0));
}

TEST(GradientFill, SystemColoursComeFromThePalette)
{
    TGradientFill band;
    band.resize(10, 10);
    QPalette colours = band.palette();
    colours.setColor(QPalette::Dark, QColor(1, 2, 3));
    colours.setColor(QPalette::Button, QColor(101, 102, 103));
    band.setPalette(colours);
    band.SetNumberOfColors(2);
    band.SetBeginColor(clBtnShadow);
    band.SetEndColor(clBtnFace);
    const QImage image = Rendered(band);
    EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
    // Row 9 lies in the second of two stripes, halfway between the colours: 1 + (101 - 1) / 2 =
    // 51, and likewise 52 and 53.
    EXPECT_EQ(image.pixel(0, 9), qRgb(51, 52, 53));
}

} // namespace
