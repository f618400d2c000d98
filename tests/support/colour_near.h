#pragma once

#include <QColor>
#include <cstdlib>

// Whether each channel of Seen lies within Tolerance of Wanted's: decoded and drawn pictures
// come within a few steps of the colours they were made of.
inline bool ColourNear(QColor Seen, QColor Wanted, int Tolerance = 24)
{
    return std::abs(Seen.red() - Wanted.red()) <= Tolerance && std::abs(Seen.green() - Wanted.green()) <= Tolerance &&
           std::abs(Seen.blue() - Wanted.blue()) <= Tolerance;
}
