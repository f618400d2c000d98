/*
 * Turns colour tables and matrices of colour indices into the bytes of a GIF file, and decoded
 * images into bitmaps. Images are added to the file object, which gives its global colour map to
 * the first and a local map to each later one; saving then recompresses every image and writes it
 * after the screen descriptor. Each image points back to its file, because an image without a map
 * of its own takes its colours from there. The packed status bytes mirror separate fields, so they
 * have to be encoded after those fields change and decoded before the fields are used.
 */
#include "gifunit.h"

#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/gif/gif_lzw.h"

#include <algorithm>

namespace {

void AppendColorMap(QByteArray &Out, const TColorTable &Map, int Count)
{
    for (int i = 0; i < Count; ++i) {
        const TRGBEntry &entry = Map.Entries[i];
        Out.append(char(entry.Red));
        Out.append(char(entry.Green));
        Out.append(char(entry.Blue));
    }
}

} // namespace

TGifSubImage::TGifSubImage(int NColors, TGifFile *Parent) : FGifFile(Parent)
{
    // Finds the smallest depth up to 8 that holds NColors, then demands an exact match: 16 gives 4
    // bits, while 5 stops at 3 bits and fails because 8 differs from 5. 1 and 512 fail the same
    // way.
    int bits = 1;
    while (bits < 8 && (1 << bits) < NColors)
        ++bits;
    if (NColors != (1 << bits))
        throw EGifException(QStringLiteral("Exception:Number of colors (%1) wrong; must be a power of 2").arg(NColors));
    BitsPerPixel = bits;
    // GIF allows no LZW code size below 2, so a two-colour image has a depth of 1 but compresses
    // with 2.
    LZWCodeSize = std::max(bits, 2);
    InitColorTable(LocalColorMap, NColors);
    EncodeStatusbyte();
}

void TGifSubImage::EncodeStatusbyte()
{
    uint8_t packed = 0;
    // The low three bits hold the depth less one and are set only with a local map: 16 local
    // colours without interlacing give 128 + 3 = 131.
    if (HasLocalColorMap)
        packed |= 128 | uint8_t(BitsPerPixel - 1);
    if (Interlaced)
        packed |= 64;
    ImageDescriptor.PackedFields = packed;
}

void TGifSubImage::DecodeStatusbyte()
{
    const uint8_t packed = ImageDescriptor.PackedFields;
    HasLocalColorMap = (packed & 128) != 0;
    Interlaced = (packed & 64) != 0;
    // Without a map of its own the image keeps the depth of the global map it uses.
    if (HasLocalColorMap) {
        BitsPerPixel = (packed & 7) + 1;
        LocalColorMap.Count = uint16_t(1 << BitsPerPixel);
    }
}

QByteArray TGifSubImage::PixelsToLinear() const
{
    const int64_t width = Pixels.Count1();
    const int height = int(Pixels.Count2());
    QByteArray linear;
    if (width == 0 || height == 0)
        return linear;
    linear.reserve(qsizetype(width * height));
    // Pixels.Row counts from 1 while row counts from 0. An interlaced image of 8 rows is gathered
    // as 0, 4, 2, 6, 1, 3, 5, 7, the order in which the decoder puts them back.
    for (int row = 0; row >= 0; row = Interlaced ? NextInterlacedRow(row, height) : (row + 1 < height ? row + 1 : -1))
        linear.append(reinterpret_cast<const char *>(Pixels.Row(row + 1)), qsizetype(width));
    return linear;
}

void TGifSubImage::EncodeRasterData()
{
    const QByteArray linear = PixelsToLinear();
    // An index at or above the clear code would be read back as a control code.
    const auto *bytes = reinterpret_cast<const uint8_t *>(linear.constData());
    // An empty image must skip max_element, which would return the end pointer and have it
    // dereferenced.
    const uint8_t highest = linear.isEmpty() ? 0 : *std::max_element(bytes, bytes + linear.size());
    if (highest >= (1 << LZWCodeSize))
        throw EGifException(
            QStringLiteral("A pixel value of %1 does not fit the LZW code size %2.").arg(highest).arg(LZWCodeSize));
    CompressedRasterData = CompressPixels(linear, LZWCodeSize);
}

// Interlaced, LZWCodeSize and the dimensions of Pixels must be set beforehand; an empty matrix
// decodes nothing. The cached bitmap is dropped because it shows the former pixels.
void TGifSubImage::DecodeRasterData()
{
    DecompressPixels(LZWCodeSize, CompressedRasterData, Pixels, Interlaced);
    FBitmap.reset();
}

// The reference stays valid until the next DecodeRasterData, the one method that drops the cached
// bitmap. An image without pixels caches a null QImage.
const QImage &TGifSubImage::AsBitmap()
{
    if (FBitmap)
        return *FBitmap;
    const int width = int(Pixels.Count1());
    const int height = int(Pixels.Count2());
    QImage bitmap;
    if (width > 0 && height > 0) {
        bitmap = QImage(width, height, QImage::Format_Indexed8);
        const TColorTable &map = HasLocalColorMap || !FGifFile ? LocalColorMap : FGifFile->GlobalColorMap;
        QList<QRgb> palette;
        for (int i = 0; i < std::min<int>(map.Count, 256); ++i)
            palette.append(qRgb(map.Entries[i].Red, map.Entries[i].Green, map.Entries[i].Blue));
        bitmap.setColorTable(palette);
        // Copied row by row because QImage pads its scan lines to a multiple of four bytes, so a
        // width of 5 occupies 8.
        for (int row = 0; row < height; ++row)
            std::copy_n(Pixels.Row(row + 1), width, bitmap.scanLine(row));
    }
    FBitmap = std::move(bitmap);
    return *FBitmap;
}

bool TGifSubImage::HasGraphicControl() const
{
    return std::any_of(Extensions.begin(), Extensions.end(),
                       [](const TExtension &e) { return e.ExtRec.Kind == ekGraphicControl; });
}

int TGifSubImage::AnimateInterval() const
{
    for (auto e = Extensions.rbegin(); e != Extensions.rend(); ++e)
        if (e->ExtRec.Kind == ekGraphicControl)
            return e->DelayTime();
    return 0;
}

TGifFile::TGifFile() { InitBlackWhite(GlobalColorMap); }

void TGifFile::AddSubImage(const TColorTable &Colormap, const TByteArray2D &PixelMatrix)
{
    // Checked before the sides are narrowed to 16 bits below, where 65536 would become 0.
    if (PixelMatrix.Count1() > MaxGifSide || PixelMatrix.Count2() > MaxGifSide)
        throw EGifException(
            QStringLiteral("An image of %1 x %2 pixels is larger than a GIF file holds (65535 x 65535).")
                .arg(PixelMatrix.Count1())
                .arg(PixelMatrix.Count2()));
    // The constructor rejects a colour count that is not a power of two, and it runs before the
    // file object is changed.
    auto image = std::make_unique<TGifSubImage>(Colormap.Count, this);
    if (SubImages.empty()) {
        GlobalColorMap = Colormap;
        HasGlobalColorMap = true;
        while ((1 << BitsPerPixel) < Colormap.Count)
            ++BitsPerPixel;
    } else {
        image->LocalColorMap = Colormap;
        image->HasLocalColorMap = true;
    }
    image->Pixels = PixelMatrix.Copy();
    image->ImageDescriptor.ImageLeftPos = 0;
    image->ImageDescriptor.ImageTopPos = 0;
    image->ImageDescriptor.ImageWidth = uint16_t(PixelMatrix.Count1());
    image->ImageDescriptor.ImageHeight = uint16_t(PixelMatrix.Count2());
    image->Interlaced = false;
    // The constructor encoded this byte before the local map was assigned, so it has to be encoded
    // again here.
    image->EncodeStatusbyte();
    ScreenDescriptor.ScreenWidth = std::max(ScreenDescriptor.ScreenWidth, image->ImageDescriptor.ImageWidth);
    ScreenDescriptor.ScreenHeight = std::max(ScreenDescriptor.ScreenHeight, image->ImageDescriptor.ImageHeight);
    SubImages.push_back(std::move(image));
}

// Bits 0 to 2 hold the depth less one, bits 4 to 6 the colour resolution less one, and bit 7 marks
// a global map. With 256 colours and a depth of 8 this is 7 + 128 + 112 = 247. Global maps of
// other sizes than 2, 16 or 256 raise an exception.
void TGifFile::EncodeScreenDescriptor()
{
    uint8_t packed = uint8_t(BitsPerPixel - 1);
    if (HasGlobalColorMap) {
        int resolution;
        switch (GlobalColorMap.Count) {
        case 2:
            resolution = 1;
            break;
        case 16:
            resolution = 4;
            break;
        case 256:
            resolution = 8;
            break;
        default:
            throw EGifException(QStringLiteral("Exception:unexpected number of colors"));
        }
        packed = uint8_t(packed + 128 + (resolution - 1) * 16);
    }
    ScreenDescriptor.PackedFields = packed;
    ScreenDescriptor.BackgroundColorIndex = 0;
    ScreenDescriptor.PixelAspectRatio = 0;
}

void TGifFile::DecodeScreenDescriptor()
{
    const uint8_t packed = ScreenDescriptor.PackedFields;
    HasGlobalColorMap = (packed & 128) != 0;
    BitsPerPixel = (packed & 7) + 1;
    GlobalColorMap.Count = uint16_t(1 << BitsPerPixel);
}

QByteArray TGifFile::Encode()
{
    QByteArray out("GIF87a");
    EncodeScreenDescriptor();
    AppendLittleEndian(out, ScreenDescriptor.ScreenWidth);
    AppendLittleEndian(out, ScreenDescriptor.ScreenHeight);
    out.append(char(ScreenDescriptor.PackedFields));
    out.append(char(ScreenDescriptor.BackgroundColorIndex));
    out.append(char(ScreenDescriptor.PixelAspectRatio));
    if (HasGlobalColorMap)
        AppendColorMap(out, GlobalColorMap, GlobalColorMap.Count);
    for (const auto &image : SubImages) {
        out.append(char(GifImageSeparator));
        // Both encoding steps must precede the writing of the descriptor and the data, which read
        // the fields they fill. Extensions are not written.
        image->EncodeRasterData();
        image->EncodeStatusbyte();
        const TImageDescriptor &d = image->ImageDescriptor;
        AppendLittleEndian(out, d.ImageLeftPos);
        AppendLittleEndian(out, d.ImageTopPos);
        AppendLittleEndian(out, d.ImageWidth);
        AppendLittleEndian(out, d.ImageHeight);
        out.append(char(d.PackedFields));
        // The entry count follows BitsPerPixel, as the size bits of the packed byte do, so a
        // reader skips exactly this many colours.
        if (image->HasLocalColorMap)
            AppendColorMap(out, image->LocalColorMap, 1 << image->BitsPerPixel);
        out.append(char(image->LZWCodeSize));
        const TByteBuffer &data = image->CompressedRasterData;
        for (int i = 1; i <= data.StringCount(); ++i) {
            const QByteArray chunk = data.GetString(i);
            // A chunk holds 1 to 255 bytes, so its length fits one byte and cannot be mistaken for
            // the zero that ends the list.
            out.append(char(chunk.size()));
            out.append(chunk);
        }
        out.append('\0');
    }
    out.append(char(GifTrailer));
    return out;
}

void TGifFile::SaveToFile(const QString &FileName)
{
    THourglass hourglass;
    // Encoding finishes before the disk is touched, so an exception from it leaves an existing
    // file alone.
    const QByteArray bytes = Encode();
    if (const auto failure = SaveWholeFile(FileName, bytes))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, *failure));
}

TGifSubImage &TGifFile::GetSubImage(int Index)
{
    if (Index < 1 || Index > int(SubImages.size()))
        throw EGifException(
            QStringLiteral("There is no image %1 in the GIF file; it holds %2.").arg(Index).arg(SubImages.size()));
    return *SubImages[size_t(Index - 1)];
}

const QImage &TGifFile::AsBitmap() { return GetSubImage(1).AsBitmap(); }

int TGifFile::AnimateInterval() const
{
    if (SubImages.size() < 2)
        return 0;
    std::optional<int> interval;
    for (const auto &image : SubImages) {
        // Tested apart from the delay, because a delay of 0 would look the same as a missing
        // extension.
        if (!image->HasGraphicControl())
            throw EGifException(QStringLiteral("Multiple subimages; no animation time interval found"));
        const int delay = image->AnimateInterval();
        if (interval && *interval != delay)
            throw EGifException(QStringLiteral("Multiple subimages; animation time intervals not equal"));
        interval = delay;
    }
    // Holds a value here, since at least two images have passed through the loop.
    return *interval;
}

void TGifFile::TakeOver(TGifFile &Source)
{
    BitsPerPixel = Source.BitsPerPixel;
    GlobalColorMap = Source.GlobalColorMap;
    HasGlobalColorMap = Source.HasGlobalColorMap;
    Header = Source.Header;
    ScreenDescriptor = Source.ScreenDescriptor;
    SubImages = std::move(Source.SubImages);
    // AsBitmap reads the global map through this pointer, which would dangle once Source is
    // destroyed. The images held before are gone by now, and so are references obtained from
    // GetSubImage.
    for (const auto &image : SubImages)
        image->FGifFile = this;
}
