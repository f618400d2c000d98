#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

// JPEG files made in the tests with libjpeg's compressor, independent of the program's decoder.

// The quadrants' colours of QuadrantPicture: top left, top right, bottom left, bottom right.
inline const QColor kQuadrantColours[4] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 220),
                                           QColor(230, 220, 20)};

// A Width × Height picture in four coloured quadrants.
QImage QuadrantPicture(int Width, int Height);

// Image (any format) as a baseline JPEG of quality 95.
QByteArray CompressJPEG(const QImage &Image);
// The same in CMYK as Adobe's programs store it, the inks inverted (so C, M, Y, K are R, G, B,
// 255 of the picture).
QByteArray CompressCMYKJPEG(const QImage &Image);

// Bytes with the size fields of the first frame header (SOF0) replaced: a header that claims a
// picture its data does not hold.
QByteArray WithDeclaredJPEGSize(QByteArray Bytes, int Width, int Height);
