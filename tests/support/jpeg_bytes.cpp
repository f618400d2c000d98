/*
 * Draws a test picture, compresses it and can rewrite the size in the result. Both compressors
 * share one libjpeg sequence and differ in colour space, samples per pixel and the callback that
 * lays out a row.
 */
#include "jpeg_bytes.h"

#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <vector>

QImage QuadrantPicture(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB888);
    QPainter painter(&image);
    // The right and bottom quadrants take the odd pixel: a width of 5 splits into 2 and 3, so the
    // whole uninitialised image gets painted.
    const int halfWidth = Width / 2;
    const int halfHeight = Height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kQuadrantColours[0]);
    painter.fillRect(halfWidth, 0, Width - halfWidth, halfHeight, kQuadrantColours[1]);
    painter.fillRect(0, halfHeight, halfWidth, Height - halfHeight, kQuadrantColours[2]);
    painter.fillRect(halfWidth, halfHeight, Width - halfWidth, Height - halfHeight, kQuadrantColours[3]);
    return image;
}

namespace {

// Each row of Image through Row into libjpeg's compressor as Components samples a pixel.
QByteArray Compress(const QImage &Image, J_COLOR_SPACE Space, int Components,
                    const std::function<void(const QImage &, int, std::vector<JSAMPLE> &)> &Row)
{
    // The row callbacks rely on this format: three bytes a pixel, in the order R, G, B.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // Must be set before jpeg_create_compress, which may already report errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and enlarges it as needed; the caller has to free
    // it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = Components;
    info.in_color_space = Space;
    // The defaults depend on in_color_space, so that comes first; they also reset the quality, so
    // that is set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> samples(size_t(rgb.width()) * size_t(Components));
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        Row(rgb, static_cast<int>(info.next_scanline), samples);
        JSAMPROW row = samples.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress, and destroying the compressor
    // leaves the buffer allocated, so it is copied and then freed.
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

} // namespace

QByteArray CompressJPEG(const QImage &Image)
{
    return Compress(Image, JCS_RGB, 3, [](const QImage &Rgb, int Y, std::vector<JSAMPLE> &Samples) {
        // Copies 3 × width bytes and so leaves out the padding of QImage's lines: 15 of 16 bytes
        // at width 5.
        std::memcpy(Samples.data(), Rgb.constScanLine(Y), Samples.size());
    });
}

QByteArray CompressCMYKJPEG(const QImage &Image)
{
    return Compress(Image, JCS_CMYK, 4, [](const QImage &Rgb, int Y, std::vector<JSAMPLE> &Samples) {
        const uchar *line = Rgb.constScanLine(Y);
        for (int x = 0; x < Rgb.width(); ++x) {
            Samples[size_t(4 * x)] = line[3 * x];
            Samples[size_t(4 * x + 1)] = line[3 * x + 1];
            Samples[size_t(4 * x + 2)] = line[3 * x + 2];
            Samples[size_t(4 * x + 3)] = 255;
        }
    });
}

QByteArray WithDeclaredJPEGSize(QByteArray Bytes, int Width, int Height)
{
    // FF C0, length (2), precision (1), height (2), width (2), big-endian.
    const qsizetype at = Bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // Nine bytes reach from the marker to the end of the width; without them the input comes back
    // unchanged.
    if (at < 0 || at + 9 > Bytes.size())
        return Bytes;
    // High byte first: a height of 1000 (0x03E8) is stored as 03 E8.
    Bytes[at + 5] = static_cast<char>(Height >> 8);
    Bytes[at + 6] = static_cast<char>(Height & 0xFF);
    Bytes[at + 7] = static_cast<char>(Width >> 8);
    Bytes[at + 8] = static_cast<char>(Width & 0xFF);
    return Bytes;
}
