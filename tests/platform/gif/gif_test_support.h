#pragma once

#include "platform/gif/color_tbl.h"
#include "platform/gif/dyn_arr_b.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Helpers of the GIF tests that know the format on their own, apart from the codec: code streams
// packed and unpacked by the decoder's width rule, the encoder's algorithm over a plain scan of
// its table, and giflib as an independent reader and writer.

struct TCodeAtWidth
{
    int Code;
    int Width;
    friend bool operator==(const TCodeAtWidth &, const TCodeAtWidth &) = default;
};

// Packs codes least significant bit first, each at the width a decoder reads it with.
QByteArray PackCodes(const std::vector<int> &Codes, int LZWCodeSize);
// Reads codes back up to the end code (or the end of the bytes), with the width of each.
std::vector<TCodeAtWidth> ParseCodes(const QByteArray &Bytes, int LZWCodeSize);
// The codes the encoding algorithm gives when its table is searched entry by entry.
std::vector<TCodeAtWidth> LinearSearchCodes(const QByteArray &Linear, int LZWCodeSize);

// A matrix of the given rows of indices.
TByteArray2D MatrixOf(int Width, int Height, const QByteArray &RowByRow);
QByteArray RandomIndices(int Count, int Colors, uint32_t Seed);
// The data sub-blocks of a raster, joined.
QByteArray JoinSubBlocks(const QByteArray &FileBytes, qsizetype FirstLengthByte);

struct TGiflibImage
{
    int Width = 0;
    int Height = 0;
    QByteArray Pixels; // row by row
    int ColorCount = 0;
};
// The first image of the file as giflib reads it; empty when giflib refuses the file.
std::optional<TGiflibImage> ReadWithGiflib(const QString &Path);
// A GIF89a file of one image with a global map of gray levels, written by giflib.
bool WriteWithGiflib(const QString &Path, int Width, int Height, const QByteArray &Pixels, int ColorCount);
