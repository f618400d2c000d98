#pragma once

#include <QByteArray>
#include <QColor>

// Small metafiles written out by hand from their record layouts (little-endian throughout): a
// header, a solid brush of the given colour selected, a rectangle, the end record.

// A placeable Windows metafile of 100 × 100 units at 96 units per inch: a white rectangle over
// all of it, then the coloured one from (10, 20) to (90, 80).
QByteArray RectangleWindowsMetafile(QColor Fill);

// An enhanced metafile whose bounds are (0, 0) to (99, 99) device pixels, its rectangle from
// (10, 20) to (90, 80).
QByteArray RectangleEnhancedMetafile(QColor Fill);
