#pragma once

#include <QImage>
#include <QString>
#include <gif_lib.h>

// The first image of a GIF file as giflib, a reader independent of our codec, decodes it, each
// index looked up in its colour map; a null image when giflib refuses the file. Programs that
// include this link giflib.
inline QImage DecodePictureWithGiflib(const QString &FileName)
{
    int error = 0;
    GifFileType *gif = DGifOpenFileName(FileName.toLocal8Bit().constData(), &error);
    if (!gif)
        return {};
    QImage image;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage &first = gif->SavedImages[0];
        const ColorMapObject *map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
        const int width = first.ImageDesc.Width;
        const int height = first.ImageDesc.Height;
        if (map && width > 0 && height > 0) {
            image = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int index = first.RasterBits[y * width + x];
                    const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                    image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
                }
        }
    }
    DGifCloseFile(gif, &error);
    return image;
}
