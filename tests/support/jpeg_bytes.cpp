#include "jpeg_bytes.h"

#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

QImage QuadrantPicture(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB888);
    QPainter painter(&image);
    const int halfWidth = Width / 2;
    const int halfHeight = Height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kQuadrantColours[0]);
    painter.fillRect(halfWidth, 0, Width - halfWidth, halfHeight, kQuadrantColours[1]);
    painter.fillRect(0, halfHeight, halfWidth, Height - halfHeight, kQuadrantColours[2]);
    painter.fillRect(halfWidth, halfHeight, Width - halfWidth, Height - halfHeight, kQuadrantColours[3]);
    return image;
}

QByteArray CompressJPEG(const QImage &Image)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto *row = const_cast<JSAMPLE *>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QByteArray WithDeclaredJPEGSize(QByteArray Bytes, int Width, int Height)
{
    // FF C0, length (2), precision (1), height (2), width (2), big-endian.
    const qsizetype at = Bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (at < 0 || at + 9 > Bytes.size())
        return Bytes;
    Bytes[at + 5] = static_cast<char>(Height >> 8);
    Bytes[at + 6] = static_cast<char>(Height & 0xFF);
    Bytes[at + 7] = static_cast<char>(Width >> 8);
    Bytes[at + 8] = static_cast<char>(Width & 0xFF);
    return Bytes;
}
