#pragma once

#include "platform/canvas/canvas.h"

#include <QFont>

// The Qt font for a canvas font. "Arial" and "Tahoma" stand for the metric-compatible
// "Liberation Sans" and "DejaVu Sans", so texts measure as they did where those fonts exist.
// Kerning is off: GDI lays text out by the plain advance widths.
QFont ToQFont(const TFont &Font);

// Width (sum of advances) and height (ascent + descent) of a one-line text.
TSize MeasureText(const QFont &Font, const QString &Text);
