#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

// How many pixels of Area (the part within the picture) Counted accepts; an area turned inside
// out holds none.
inline int PixelsWhere(const QImage &Image, const QRect &Area, const std::function<bool(QColor)> &Counted)
{
    if (!Area.isValid())
        return 0;
    int count = 0;
    const QRect inside = Area.intersected(Image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Counted(Image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// How many pixels of Area have exactly that colour.
inline int PixelsOfColour(const QImage &Image, const QRect &Area, QColor Colour)
{
    return PixelsWhere(Image, Area, [Colour](QColor Seen) { return Seen == Colour; });
}

// How many pixels of the picture have exactly that colour.
inline int PixelsOfColour(const QImage &Image, QColor Colour) { return PixelsOfColour(Image, Image.rect(), Colour); }
