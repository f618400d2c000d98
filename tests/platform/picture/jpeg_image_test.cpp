/*
 * Compresses a known four-colour picture of 640 x 480 once, then decodes it, and spoiled copies of
 * it, to check what the decoder gives back. The tests share those bytes, so damage is done to
 * copies only. Colours are compared at the middle of each quadrant, far from the edges where lossy
 * compression and scaling blend the neighbours.
 */
#include "platform/picture/jpeg_image.h"
#include "support/colour_near.h"
#include "support/jpeg_bytes.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The grey a colour decodes to: libjpeg's luminance.
int Luminance(QColor Colour)
{
    // Adding 0.5 before the cast rounds to the nearest whole number: pure blue gives 0.114 * 255 =
    // 29.07, then 29.57, which is cut to 29.
    return static_cast<int>(0.299 * Colour.red() + 0.587 * Colour.green() + 0.114 * Colour.blue() + 0.5);
}

const QByteArray &QuadrantJPEG()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid in the case tables that hold it.
    static const QByteArray bytes = CompressJPEG(QuadrantPicture(640, 480));
    return bytes;
}

} // namespace

TEST(JPEGImage, DecodesWithTheSettingsOfTheImageClass)
{
    TJPEGSettings colour;
    TJPEGSettings grey;
    grey.Grayscale = true;
    TJPEGSettings half;
    half.Scale = jsHalf;
    TJPEGSettings eighth;
    eighth.Scale = jsEighth;
    eighth.Performance = jpBestSpeed;
    eighth.Smoothing = false;
    TJPEGSettings palette;
    palette.PixelFormat = jf8Bit;
    const QByteArray cmyk = CompressCMYKJPEG(QuadrantPicture(640, 480));
    const struct
    {
        const char *Name;
        const QByteArray &Bytes;
        TJPEGSettings Settings;
        QSize Size;
        QImage::Format Format;
    } cases[] = {
        {"24-bit colour", QuadrantJPEG(), colour, {640, 480}, QImage::Format_RGB888},
        {"grey", QuadrantJPEG(), grey, {640, 480}, QImage::Format_Grayscale8},
        {"half size", QuadrantJPEG(), half, {320, 240}, QImage::Format_RGB888},
        {"an eighth, fast", QuadrantJPEG(), eighth, {80, 60}, QImage::Format_RGB888},
        {"8-bit palette", QuadrantJPEG(), palette, {640, 480}, QImage::Format_Indexed8},
        {"CMYK", cmyk, colour, {640, 480}, QImage::Format_RGB888},
        {"CMYK in grey", cmyk, grey, {640, 480}, QImage::Format_Grayscale8},
        {"CMYK, 8-bit asked: 24-bit", cmyk, palette, {640, 480}, QImage::Format_RGB888},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = DecodeJPEG(c.Bytes, c.Settings);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.Size);
        EXPECT_EQ(image.format(), c.Format);
        const int w = image.width();
        const int h = image.height();
        // The order has to match kQuadrantColours: top left, top right, bottom left, bottom right.
        // An eighth-size image of 80 x 60 is probed at (20, 15), (60, 15), (20, 45) and (60, 45).
        const QPoint middles[4] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
        for (int q = 0; q < 4; ++q) {
            const QColor seen = image.pixelColor(middles[q]);
            // The tolerance follows the setting asked for, not the format returned, so the CMYK
            // case that comes back in 24 bits is also compared with 40.
            if (c.Settings.Grayscale)
                EXPECT_NEAR(seen.red(), Luminance(kQuadrantColours[q]), 6) << q;
            else
                EXPECT_TRUE(ColourNear(seen, kQuadrantColours[q], c.Settings.PixelFormat == jf8Bit ? 40 : 24))
                    << q << ": " << seen.name().toStdString();
        }
    }
}

TEST(JPEGImage, ReportsItsProgressAsItGrows)
{
    std::vector<int32_t> seen;
    const QImage image =
        DecodeJPEG(QuadrantJPEG(), TJPEGSettings{}, [&seen](int32_t Percent) { seen.push_back(Percent); });
    ASSERT_FALSE(image.isNull());
    // Also keeps front() and back() below from being called on an empty vector.
    ASSERT_GE(seen.size(), 10u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_GE(seen.front(), 0);
    EXPECT_GE(seen.back(), 90);
    EXPECT_LE(seen.back(), 100);
}

TEST(JPEGImage, BadBytesGiveWhatCouldBeDecodedOrNothing)
{
    const QByteArray &jpeg = QuadrantJPEG();
    QByteArray random(5000, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : random)
        byte = static_cast<char>(generator.bounded(256));
    QByteArray damagedScan = jpeg;
    // Inside the entropy-coded data, past the headers: a marker that does not belong there.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // indexOf gives -1 when the marker is missing, and the cuts below, such as scan - 30, would
    // then mean nothing.
    ASSERT_GT(scan, 0);
    const qsizetype middle = scan + (jpeg.size() - scan) / 2;
    // In entropy-coded data FF is followed by 00 or a restart marker, so FF C4 is taken for a
    // marker and not for picture data.
    damagedScan[middle] = '\xFF';
    damagedScan[middle + 1] = '\xC4';
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        bool Partial;
    } cases[] = {
        {"cut in half", jpeg.left(jpeg.size() / 2), true},
        {"cut after the headers", jpeg.left(scan + 20), true},
        {"a marker inside the scan", damagedScan, true},
        {"only the start marker", jpeg.left(2), false},
        {"the headers alone, cut in the frame", jpeg.left(scan - 30), false},
        {"random bytes", random, false},
        {"nothing", QByteArray(), false},
        {"60000 x 60000 declared", WithDeclaredJPEGSize(jpeg, 60000, 60000), false},
        {"0 x 0 declared", WithDeclaredJPEGSize(jpeg, 0, 0), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = DecodeJPEG(c.Bytes, TJPEGSettings{});
        EXPECT_EQ(image.isNull(), !c.Partial);
        if (c.Partial) {
            EXPECT_EQ(image.size(), QSize(640, 480));
        }
    }
    // What came before the cut is there; where the data ran out, libjpeg's grey.
    const QImage half = DecodeJPEG(jpeg.left(jpeg.size() / 2), TJPEGSettings{});
    EXPECT_TRUE(ColourNear(half.pixelColor(10, 10), kQuadrantColours[0]));
    EXPECT_TRUE(ColourNear(half.pixelColor(630, 470), QColor(128, 128, 128), 8));
}

TEST(JPEGImage, TheHeaderTellsTheDeclaredSize)
{
    const QByteArray &jpeg = QuadrantJPEG();
    const struct
    {
        QByteArray Bytes;
        int32_t Width, Height;
    } cases[] = {
        {jpeg, 640, 480},
        {WithDeclaredJPEGSize(jpeg, 60000, 60000), 60000, 60000},
        {jpeg.left(2), 0, 0},
        {QByteArray("GIF89a"), 0, 0},
    };
    for (const auto &c : cases) {
        // ReadJPEGSize reports 60000 x 60000 as declared although DecodeJPEG refuses such a
        // picture, and 0 x 0 stands for a header that cannot be read.
        const TJPEGSize size = ReadJPEGSize(c.Bytes);
        EXPECT_EQ(size.Width, c.Width);
        EXPECT_EQ(size.Height, c.Height);
    }
}
