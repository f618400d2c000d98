#include "gifunit.h"

#include <array>

namespace {

// The colour table being gathered, with a small hash from colour to index in front of it.
class TColorGatherer
{
public:
    explicit TColorGatherer(TColorTable &Table) : FTable(Table) { FTable = TColorTable{}; }

    // The colour's index, a new one when it is new; -1 when the table is full.
    int IndexOf(QRgb Rgb)
    {
        const uint32_t key = (Rgb & 0xFFFFFFu) + 1; // 0 marks a free slot
        uint32_t slot = (key * 2654435761u) >> 22;
        while (FKeys[slot] != 0) {
            if (FKeys[slot] == key)
                return FIndices[slot];
            slot = (slot + 1) & (HashSize - 1);
        }
        if (FTable.Count == 256)
            return -1;
        FKeys[slot] = key;
        FIndices[slot] = uint8_t(FTable.Count);
        FTable.Entries[FTable.Count] = MakeRGB(uint8_t(qRed(Rgb)), uint8_t(qGreen(Rgb)), uint8_t(qBlue(Rgb)));
        return FTable.Count++;
    }

private:
    static constexpr uint32_t HashSize = 1024;
    TColorTable &FTable;
    std::array<uint32_t, HashSize> FKeys{};
    std::array<uint8_t, HashSize> FIndices{};
};

// False when the image has more than 256 colours.
bool GatherColors(const QImage &Image, TColorTable &ColorTable, TByteArray2D &Pixels)
{
    TColorGatherer colors(ColorTable);
    Pixels = TByteArray2D(Image.width(), Image.height());
    for (int y = 0; y < Image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(Image.constScanLine(y));
        uint8_t *row = Pixels.Row(y + 1);
        // Plots repeat one colour over long runs: the last one is checked first.
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < Image.width(); ++x) {
            if (lastIndex < 0 || ((line[x] ^ last) & 0xFFFFFFu) != 0) {
                last = line[x];
                lastIndex = colors.IndexOf(last);
                if (lastIndex < 0)
                    return false;
            }
            row[x] = uint8_t(lastIndex);
        }
    }
    return true;
}

uint16_t RoundedColorCount(int Count)
{
    // One colour gets a second, black entry: a table of one cannot be written.
    if (Count <= 2)
        return 2;
    if (Count <= 16)
        return 16;
    return 256;
}

} // namespace

void BitmapToPixels(const QImage &Bitmap, TColorTable &ColorTable, TByteArray2D &Pixels)
{
    const bool direct = Bitmap.format() == QImage::Format_RGB32 || Bitmap.format() == QImage::Format_ARGB32;
    const QImage image = direct ? Bitmap : Bitmap.convertToFormat(QImage::Format_ARGB32);
    if (!GatherColors(image, ColorTable, Pixels)) {
        // A fixed dither keeps the same bitmap giving the same file.
        const QImage reduced = Bitmap.convertToFormat(QImage::Format_Indexed8, Qt::ColorOnly | Qt::DiffuseDither)
                                   .convertToFormat(QImage::Format_ARGB32);
        GatherColors(reduced, ColorTable, Pixels);
    }
    ColorTable.Count = RoundedColorCount(ColorTable.Count);
}
