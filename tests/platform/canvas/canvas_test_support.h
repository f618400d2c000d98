/*
 * Helpers for the canvas tests: a bitmap in one colour, a pixel read back as TColor, and printers
 * for points and rectangles.
 */
#pragma once

#include "platform/base/tcolor.h"
#include "platform/base/trect.h"

#include <QImage>
#include <ostream>

inline QImage FilledImage(int width, int height, TColor color = clWhite)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

inline TColor PixelAt(const QImage &image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

/* googletest uses these to print coordinates when a comparison fails. */
inline std::ostream &operator<<(std::ostream &out, const TPoint &p) { return out << '(' << p.X << ',' << p.Y << ')'; }
inline std::ostream &operator<<(std::ostream &out, const TRect &r)
{
    return out << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}
