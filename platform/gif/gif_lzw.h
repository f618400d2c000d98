#pragma once

#include "platform/gif/dyn_arr_b.h"
#include "platform/gif/gifdecl.h"

#include <QByteArray>
#include <cstdint>

// The row after Row (from 0) in the order of an interlaced image of Height rows: 0, 8, 16, ...;
// 4, 12, ...; 2, 6, ...; 1, 3, ...; -1 after the last.
int NextInterlacedRow(int Row, int Height);

// LZW compression of the pixel indices (each below 2^LZWCodeSize) into codes packed least
// significant bit first and chunked by 255. The entry (previous code, pixel) is added before the
// table is searched, so the table grows in the order in which a decoder builds it.
TByteBuffer CompressPixels(const QByteArray &Linear, int LZWCodeSize);

// LZW decoding of Data into the rows of Pixels, in order or interlaced. Running out of data ends
// decoding without an error and leaves the rest of the pixels as they were.
void DecompressPixels(int LZWCodeSize, TByteBuffer &Data, TByteArray2D &Pixels, bool Interlaced);
