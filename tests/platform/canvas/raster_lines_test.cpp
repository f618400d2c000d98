/*
 * Holds a direct pixel writer to what QPainter draws. Lines and rectangles go to both, starting
 * from equal images and under the same clip, and the results are compared pixel by pixel. The
 * writer changes the image it was made for, so the reference image is always a separate deep copy.
 * Filled rectangles are compared only after Finish, strokes right after the call. Further tests
 * pin the coordinates a stroke accepts and the images the writer takes.
 */
#include "platform/canvas/raster_lines.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr QRgb kRasterLinePen = 0xff1060c0;

// What the painter draws for the line, one call, with the pen the canvas gives solid lines.
QImage RasterLineByPainter(const QImage &Background, const QLineF &Line, const QRect &Clip)
{
    QImage image = Background.copy();
    QPainter painter(&image);
    // Without antialiasing a pixel either gets the pen colour or stays as it was, which is what
    // makes an exact comparison possible.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(Clip);
    painter.setPen(QPen(QColor::fromRgba(kRasterLinePen), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(Line);
    return image;
}

int RasterLineDifferences(const QImage &A, const QImage &B)
{
    // The loops run over A's size, so B must be at least as large. Each comparison yields 0 or 1,
    // and the sum is the number of differing pixels.
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}

} // namespace

// Random lines of every slope, long and short, with ends on whole pixels and between them, as
// the canvas hands them over (its lines toward smaller coordinates are moved back by a fraction
// of a pixel), under clip rectangles inside and around the image.
TEST(RasterLineWriter, StrokesThePixelsOfThePaintersLineDrawnOnItsOwn)
{
    // The fixed seed repeats the same lines on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(117);
    const int width = 53;
    const int height = 41;
    QImage background(width, height, QImage::Format_RGB32);
    background.fill(Qt::white);
    std::uniform_int_distribution<int> wholeX(0, width - 1);
    std::uniform_int_distribution<int> wholeY(0, height - 1);
    std::uniform_real_distribution<double> anyX(-1, width + 1);
    std::uniform_real_distribution<double> anyY(-1, height + 1);
    std::uniform_int_distribution<int> shortStep(-4, 4);
    const QRect clips[] = {background.rect(), QRect(5, 7, 30, 20), QRect(-10, -10, 200, 200)};
    int drawn = 0;
    for (int i = 0; i < 60000; ++i) {
        QLineF line;
        switch (i % 4) {
        case 0:
            line = QLineF(wholeX(random), wholeY(random), wholeX(random), wholeY(random));
            break;
        // Only this kind can leave the accepted margin: a start at x = 52 with a step of 4 ends at
        // 56, past the limit of 54.
        case 1: {
            const QPointF from(wholeX(random), wholeY(random));
            line = QLineF(from, from + QPointF(shortStep(random), shortStep(random)));
            break;
        }
        case 2: {
            // Toward smaller coordinates of the major axis, moved back by one step along itself.
            const QPointF from(wholeX(random), wholeY(random));
            const QPointF to(wholeX(random), wholeY(random));
            const QPointF d = to - from;
            // Dividing by the absolute value keeps the direction: from (10, 10) to (4, 7), d is
            // (-6, -3) and step is (-1, -0.5), so the line runs from (11, 10.5) to (5, 7.5). Equal
            // ends give major 0, and the empty step avoids a division by zero.
            const qreal major = std::abs(d.x()) >= std::abs(d.y()) ? d.x() : d.y();
            const QPointF step = major == 0 ? QPointF() : d / std::abs(major);
            line = QLineF(from - step, to - step);
            break;
        }
        default:
            line = QLineF(anyX(random), anyY(random), anyX(random), anyY(random));
        }
        if (line.p1() == line.p2())
            continue;
        // The kind of line goes by i % 4 and the clip by i % 3, so twelve rounds in a row pair
        // each kind with each clip.
        const QRect &clip = clips[i % 3];
        const QImage expected = RasterLineByPainter(background, line, clip);
        QImage written = background.copy();
        TRasterLineWriter writer(written, clip, kRasterLinePen);
        const auto withinMargin = [&](const QPointF &p) {
            return p.x() >= -1 && p.x() <= width + 1 && p.y() >= -1 && p.y() <= height + 1;
        };
        // Past the margin of one pixel around the image, Stroke has to refuse, and there is
        // nothing to compare.
        if (!withinMargin(line.p1()) || !withinMargin(line.p2())) {
            ASSERT_FALSE(writer.Stroke(line));
            continue;
        }
        ASSERT_TRUE(writer.Stroke(line)) << line.x1() << "," << line.y1() << " " << line.x2() << "," << line.y2();
        ASSERT_EQ(RasterLineDifferences(written, expected), 0)
            << line.x1() << "," << line.y1() << " " << line.x2() << "," << line.y2() << " clip " << clip.x() << ","
            << clip.y() << " " << clip.width() << "x" << clip.height();
        // Counts lines that changed at least one pixel. Without it, a clip that hides everything
        // would let two blank images pass as a match.
        drawn += RasterLineDifferences(written, background) > 0;
    }
    EXPECT_GT(drawn, 40000) << "the lines are drawn";
}

TEST(RasterLineWriter, LeavesLinesBeyondTheMarginToThePainter)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage before = image.copy();
    TRasterLineWriter writer(image, image.rect(), kRasterLinePen);
    // Each line breaks one limit of the 20 by 10 image: left (-1.5 < -1), right (21.25 > 21), top
    // (-2 < -1) and bottom (11.5 > 11).
    const QLineF beyond[] = {{-1.5, 3, 5, 3}, {2, 2, 21.25, 8}, {4, -2, 6, 9}, {4, 1, 6, 11.5}};
    for (const QLineF &line : beyond)
        EXPECT_FALSE(writer.Stroke(line)) << line.x1() << "," << line.y1();
    EXPECT_EQ(image, before);
    // Both ends lie exactly on the limits, which are therefore inclusive.
    EXPECT_TRUE(writer.Stroke(QLineF(-1, -1, 21, 11)));
    EXPECT_NE(image, before);
}

// Rectangles, and one-pixel columns (which wait to be written side by side) in and out of order,
// across stretches of 16 pixels and more than 16 at a time.
TEST(RasterLineWriter, FillsTheRectanglesPixelsWithinTheClip)
{
    struct Case
    {
        const char *Name;
        std::vector<QRect> Rects;
        QRect Clip;
    };
    // Neighbouring columns differ in top and height, so they share only some rows: x = 3 starts at
    // row 8 and is 18 high.
    std::vector<QRect> columns;
    for (int x = 0; x < 40; ++x)
        columns.emplace_back(x, (x * 7) % 13, 1, 3 + (x * 5) % 17);
    // The steps of 11 modulo 37 jump about without repeating an x: 0, 11, 22, 33, 7 and so on. The
    // wide block then interrupts the columns, and the last column crosses it at x = 4.
    std::vector<QRect> backAndForth;
    for (int i = 0; i < 30; ++i)
        backAndForth.emplace_back((i * 11) % 37, i % 5, 1, 20 - i % 9);
    backAndForth.emplace_back(4, 2, 6, 3);
    backAndForth.emplace_back(4, 0, 1, 30);
    // In the block under a clip, columns 10 to 17 and rows 5 to 13 are cut to columns 12 to 14 and
    // rows 5 to 7, leaving 9 pixels.
    const Case cases[] = {
        {"column", {{3, 2, 1, 30}}, {0, 0, 40, 30}},
        {"row beyond the sides", {{-5, 4, 60, 1}}, {0, 0, 40, 30}},
        {"block under a clip", {{10, 5, 8, 9}}, {12, 0, 3, 8}},
        {"block outside the clip", {{10, 5, 8, 9}}, {30, 20, 5, 5}},
        {"whole image", {{0, 0, 40, 30}}, {-3, -3, 100, 100}},
        {"columns side by side", columns, {0, 0, 40, 30}},
        {"columns under a clip", columns, {7, 4, 20, 9}},
        {"columns back and forth, a block among them", backAndForth, {0, 0, 40, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QImage expected(40, 30, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QImage written = expected.copy();
        {
            QPainter painter(&expected);
            painter.setClipRect(c.Clip);
            for (const QRect &rect : c.Rects)
                painter.fillRect(rect, QColor::fromRgba(kRasterLinePen));
        }
        TRasterLineWriter writer(written, c.Clip, kRasterLinePen);
        for (const QRect &rect : c.Rects)
            writer.Fill(rect);
        // Columns may still be waiting until this call, so the image is complete only after it.
        writer.Finish();
        EXPECT_EQ(RasterLineDifferences(written, expected), 0);
    }
}

TEST(RasterLineWriter, TakesOnlyUnsharedImagesOfThirtyTwoBitPixels)
{
    QImage rgb(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(TRasterLineWriter::Takes(rgb));
    EXPECT_TRUE(TRasterLineWriter::Takes(QImage(4, 4, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_FALSE(TRasterLineWriter::Takes(QImage(4, 4, QImage::Format_ARGB32)));
    EXPECT_FALSE(TRasterLineWriter::Takes(QImage(4, 4, QImage::Format_RGB16)));
    // A plain QImage copy shares the pixel data, so the image accepted above is now refused
    // although its format is unchanged.
    const QImage shared = rgb;
    EXPECT_FALSE(TRasterLineWriter::Takes(rgb));
}
