#pragma once

#include <QImage>

// How many pixels two pictures differ in; -1 when their sizes differ.
inline int CountDifferentPixels(const QImage &A, const QImage &B)
{
    if (A.size() != B.size())
        return -1;
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}
