#pragma once

#include "platform/gif/color_tbl.h"
#include "platform/gif/dyn_arr_b.h"
#include "platform/gif/gifdecl.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TGifFile;

// One image of a GIF file: its place on the screen, its colour map when it has its own, its
// pixels as colour indices and their compressed form.
class TGifSubImage
{
public:
    // NColors is 2, 4, 8, ... 256.
    TGifSubImage(int NColors, TGifFile *Parent);
    TGifSubImage(const TGifSubImage &) = delete;
    TGifSubImage &operator=(const TGifSubImage &) = delete;

    void EncodeStatusbyte();
    void DecodeStatusbyte();
    // The pixels as one sequence, rows in order or interlaced, each left to right.
    QByteArray PixelsToLinear() const;
    void EncodeRasterData();
    void DecodeRasterData();

    // The image as a bitmap of 8 bits per pixel with the colour map it uses; kept for later calls.
    const QImage &AsBitmap();
    // The delay of its last graphic control extension, 0 without one.
    int AnimateInterval() const;
    bool HasGraphicControl() const;

    TByteBuffer CompressedRasterData;
    TGifFile *FGifFile;
    int LZWCodeSize = 2;
    int BitsPerPixel = 1;
    std::vector<TExtension> Extensions;
    bool HasLocalColorMap = false;
    TImageDescriptor ImageDescriptor;
    bool Interlaced = false;
    TColorTable LocalColorMap;
    TByteArray2D Pixels;

private:
    std::optional<QImage> FBitmap;
};

// A GIF file: written as a GIF87a file of the images added, read from GIF87a and GIF89a files.
class TGifFile
{
public:
    TGifFile();
    TGifFile(const TGifFile &) = delete;
    TGifFile &operator=(const TGifFile &) = delete;

    void AddSubImage(const TColorTable &Colormap, const TByteArray2D &PixelMatrix);
    // Written to a temporary file first, so a failure leaves any file at FileName as it was.
    void SaveToFile(const QString &FileName);
    // On failure the file object keeps what it held before.
    void LoadFromFile(const QString &FileName);
    // Index from 1.
    TGifSubImage &GetSubImage(int Index);
    const QImage &AsBitmap();
    int AnimateInterval() const;

    void EncodeScreenDescriptor();
    void DecodeScreenDescriptor();

    int BitsPerPixel = 1;
    TColorTable GlobalColorMap;
    bool HasGlobalColorMap = true;
    TGifHeader Header;
    TScreenDescriptor ScreenDescriptor;
    std::vector<std::unique_ptr<TGifSubImage>> SubImages;

private:
    QByteArray Encode();
    void TakeOver(TGifFile &Source);
};

// The colour table (in the order the colours are first met, rows top to bottom, pixels left to
// right) and the matrix of colour indices of a bitmap. The table's count is rounded up to 2, 16
// or 256 entries, the unused ones black; a bitmap of more than 256 colours is reduced to 256
// first.
void BitmapToPixels(const QImage &Bitmap, TColorTable &ColorTable, TByteArray2D &Pixels);
