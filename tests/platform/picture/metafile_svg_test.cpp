/*
 * Converts small metafiles of both kinds to SVG and judges the result by drawing it, not by
 * comparing its text. Valid input goes from bytes to SVG to a 100 x 100 image whose pixels are
 * probed. Broken input, often made by overwriting a field of a valid file, must give an empty
 * string.
 */
#include "platform/picture/metafile_svg.h"
#include "support/metafile_bytes.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <span>

namespace {

// The span only points into Bytes and owns nothing, so the array has to outlive its use.
std::span<const uint8_t> MetafileSpan(const QByteArray &Bytes)
{
    return {reinterpret_cast<const uint8_t *>(Bytes.constData()), static_cast<size_t>(Bytes.size())};
}

// The SVG drawn at 100 × 100 pixels.
QImage RenderedSvg(const std::string &Svg)
{
    QSvgRenderer renderer(QByteArray::fromStdString(Svg));
    QImage image(100, 100, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the white checks outside the
    // rectangle would mean nothing.
    image.fill(Qt::white);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, 100, 100));
    return image;
}

// Bytes with the 32-bit little-endian field at At replaced.
QByteArray WithField(QByteArray Bytes, qsizetype At, uint32_t Value)
{
    // Lowest byte first: 100000 is 0x000186A0 and is written as A0 86 01 00. Bytes is taken by
    // value, so the caller's array stays as it was and calls can be nested to change two fields.
    for (int i = 0; i < 4; ++i)
        Bytes[At + i] = static_cast<char>((Value >> (8 * i)) & 0xFF);
    return Bytes;
}

} // namespace

TEST(MetafileSvg, BothKindsDrawTheirRectangle)
{
    const struct
    {
        const char *Name;
        TMetafileKind Kind;
        QByteArray Bytes;
    } cases[] = {
        {"Windows metafile", TMetafileKind::Wmf, RectangleWindowsMetafile(QColor(0, 0, 255))},
        {"enhanced metafile", TMetafileKind::Emf, RectangleEnhancedMetafile(QColor(0, 0, 255))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string svg = MetafileToSvg(c.Kind, MetafileSpan(c.Bytes));
        ASSERT_NE(svg.find("<svg"), std::string::npos);
        const QImage image = RenderedSvg(svg);
        ASSERT_FALSE(image.isNull());
        // Inside the rectangle blue, outside it white, at the places its records give.
        EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 0, 255));
        // Together the probes bound the rectangle: its left edge at or before 15, its top between
        // 12 and 25, its bottom between 50 and 90, its right edge between 50 and 94. A clearly
        // wrong scale or shift fails one of them.
        EXPECT_EQ(image.pixelColor(15, 25), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(94, 50), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(50, 12), QColor(Qt::white));
    }
}

TEST(MetafileSvg, BytesThatAreNoMetafileGiveNothing)
{
    const QByteArray wmf = RectangleWindowsMetafile(Qt::red);
    // Both are valid files, so the cases made from them fail for the change made or for being read
    // as the other kind.
    const QByteArray emf = RectangleEnhancedMetafile(Qt::red);
    const struct
    {
        const char *Name;
        TMetafileKind Kind;
        QByteArray Bytes;
    } cases[] = {
        {"empty Windows metafile", TMetafileKind::Wmf, QByteArray()},
        {"empty enhanced metafile", TMetafileKind::Emf, QByteArray()},
        {"text as a Windows metafile", TMetafileKind::Wmf, QByteArray("This is no picture at all, only a line.")},
        {"text as an enhanced metafile", TMetafileKind::Emf, QByteArray("This is no picture at all, only a line.")},
        {"an enhanced metafile read as a Windows one", TMetafileKind::Wmf, emf},
        {"a Windows metafile read as an enhanced one", TMetafileKind::Emf, wmf},
        {"an enhanced metafile header alone", TMetafileKind::Emf, emf.left(40)},
        // The placeable header's 22 bytes, then the largest record's size in words at 12.
        {"a Windows metafile claiming a record of 4 GB", TMetafileKind::Wmf, WithField(wmf, 22 + 12, 0x7A14005A)},
        {"a Windows metafile cut inside its header", TMetafileKind::Wmf, wmf.left(30)},
        // The header record's size at 4, its description's length and offset at 60 and 64.
        {"an enhanced metafile header larger than the file", TMetafileKind::Emf, WithField(emf, 4, 100000)},
        {"an enhanced metafile describing itself past its header", TMetafileKind::Emf,
         WithField(WithField(emf, 60, 10), 64, 0x7FFFFFF0)},
        {"an enhanced metafile whose empty description lies past its header", TMetafileKind::Emf,
         WithField(emf, 64, 90)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MetafileToSvg(c.Kind, MetafileSpan(c.Bytes)), std::string()) << c.Name;
}
