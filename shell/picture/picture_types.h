#pragma once

#include <QString>

// The kinds of picture the picture dialog makes, in the order of its list.
enum TPictureType { ptSvg, ptPdf, ptBitmap, ptGif };
constexpr int PictureTypeCount = 4;

struct TPictureTypeInfo
{
    QString Caption;
    // The file name the save dialog offers, which is also the extension written.
    QString Extension;
    // "text|patterns|…" as the save dialog's filter.
    QString Filter;
};

TPictureTypeInfo PictureTypeInfo(TPictureType Type);
// Bitmaps and GIF files have a size in pixels; vector pictures take the plot's.
inline bool HasPixelSize(TPictureType Type) { return Type == ptBitmap || Type == ptGif; }
