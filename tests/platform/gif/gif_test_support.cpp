/*
 * Gives the GIF tests reference tools that do not call the codec under test. Codes are packed and
 * parsed through one shared width schedule that follows the decoder, while the encoder's expected
 * codes come from a slow linear search with its own count of slots. The remaining helpers build
 * matrices and repeatable random pixels, join data sub-blocks, and read or write files through
 * giflib. Only the matrix type is taken from the code being tested.
 */
#include "gif_test_support.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gif_lib.h>

namespace {

// The decoder's rule: after a clear the first code adds nothing; each later one adds an entry,
// and the width grows when the next free slot reaches 2^width.
class TWidthSchedule
{
public:
    explicit TWidthSchedule(int LZWCodeSize) : FCodeSize(LZWCodeSize) { Clear(); }

    int Width() const { return FWidth; }
    // Takes the code just handled and sets the width for the one after it. For code size 2 the
    // free slot starts at 6: after 4 0 it is still 6, the next code makes it 7, and the one after
    // that makes it 8 = 2^3, so the fifth code has 4 bits.
    void Next(int Code)
    {
        if (Code == 1 << FCodeSize) {
            Clear();
            return;
        }
        // An entry joins the previous string to a new pixel, and right after a clear there is no
        // previous string.
        if (FFirst) {
            FFirst = false;
            return;
        }
        ++FNextSlot;
        // Codes never exceed 12 bits, so the width stays there even when the slot reaches 4096.
        if (FNextSlot == 1 << FWidth && FWidth < 12)
            ++FWidth;
    }

private:
    void Clear()
    {
        FWidth = FCodeSize + 1;
        FNextSlot = (1 << FCodeSize) + 2;
        FFirst = true;
    }

    int FCodeSize;
    int FWidth = 0;
    int FNextSlot = 0;
    bool FFirst = true;
};

} // namespace

QByteArray PackCodes(const std::vector<int> &Codes, int LZWCodeSize)
{
    QByteArray bytes;
    TWidthSchedule schedule(LZWCodeSize);
    uint64_t bits = 0;
    int count = 0;
    for (int code : Codes) {
        bits |= uint64_t(code) << count;
        // The width has to be read before Next, because a code is stored at the width in force
        // before its own entry counts. Codes are not masked, so one too large for its width would
        // run into the next.
        count += schedule.Width();
        schedule.Next(code);
        // Fewer than 8 bits remain after this loop, so with codes of up to 12 bits the 64-bit
        // store cannot overflow.
        for (; count >= 8; count -= 8, bits >>= 8)
            bytes.append(char(bits & 0xFF));
    }
    // The last byte is filled up with zero bits.
    if (count > 0)
        bytes.append(char(bits & 0xFF));
    return bytes;
}

std::vector<TCodeAtWidth> ParseCodes(const QByteArray &Bytes, int LZWCodeSize)
{
    std::vector<TCodeAtWidth> codes;
    TWidthSchedule schedule(LZWCodeSize);
    const int endCode = (1 << LZWCodeSize) + 1;
    int64_t bitPos = 0;
    // Goes on only while a whole code is left, so padding shorter than a code is ignored.
    while (bitPos + schedule.Width() <= int64_t(Bytes.size()) * 8) {
        int code = 0;
        // Bit b of the code comes from the stream's next bit, counted from the low end of each
        // byte. The byte 44 thus starts with the bits 0 0 1, which is code 4.
        for (int b = 0; b < schedule.Width(); ++b, ++bitPos)
            code |= ((uint8_t(Bytes[qsizetype(bitPos / 8)]) >> (bitPos % 8)) & 1) << b;
        codes.push_back({code, schedule.Width()});
        // The end code is already in the result at this point; bytes behind it are not read.
        if (code == endCode)
            break;
        schedule.Next(code);
    }
    return codes;
}

std::vector<TCodeAtWidth> LinearSearchCodes(const QByteArray &Linear, int LZWCodeSize)
{
    std::vector<int> prefix(4097), suffix(4097);
    int codeSize = 0, firstSlot = 0, nextSlot = 0;
    bool full = false;
    auto clear = [&] {
        codeSize = LZWCodeSize + 1;
        firstSlot = nextSlot = (1 << LZWCodeSize) + 2;
        full = false;
    };
    auto add = [&](int p, int s) {
        prefix[nextSlot] = p;
        suffix[nextSlot] = s;
        if (++nextSlot == 4096)
            full = true;
        else if (nextSlot > 1 << codeSize)
            ++codeSize;
    };
    auto find = [&](int &found, int pixel) {
        // An entry's prefix is always a smaller number than its own slot, so the search can start
        // behind the string found so far.
        for (int i = std::max(firstSlot, found + 1); i < nextSlot; ++i)
            if (prefix[i] == found && suffix[i] == pixel) {
                found = i;
                return true;
            }
        return false;
    };
    const int clearCode = 1 << LZWCodeSize;
    std::vector<TCodeAtWidth> codes;
    auto push = [&](int code) { codes.push_back({code, codeSize}); };
    auto pixel = [&](qsizetype i) { return int(uint8_t(Linear[i])); };
    clear();
    push(clearCode);
    if (!Linear.isEmpty()) {
        int previous = pixel(0);
        push(previous);
        qsizetype i = 1;
        while (i < Linear.size()) {
            int code = pixel(i++);
            add(previous, code);
            // Each hit makes code the longer string and the search goes on from there. For pixels
            // 0 0 0 at code size 2, slot 6 becomes "0 0" and is found at once, which gives the
            // codes 4 0 6 5.
            while (i < Linear.size() && find(code, pixel(i)))
                ++i;
            push(code);
            previous = code;
            if (full && i < Linear.size()) {
                // The clear is pushed before the reset, so it still has the old width of 12 bits;
                // the pixel after it has the starting width.
                push(clearCode);
                clear();
                previous = pixel(i++);
                push(previous);
            }
        }
    }
    push(clearCode + 1);
    return codes;
}

TByteArray2D MatrixOf(int Width, int Height, const QByteArray &RowByRow)
{
    TByteArray2D matrix(Width, Height);
    for (int j = 1; j <= Height; ++j)
        for (int i = 1; i <= Width; ++i)
            matrix.SetVal(i, j, uint8_t(RowByRow[(j - 1) * Width + (i - 1)]));
    return matrix;
}

QByteArray RandomIndices(int Count, int Colors, uint32_t Seed)
{
    QRandomGenerator random(Seed);
    QByteArray bytes(Count, '\0');
    for (char &b : bytes)
        b = char(random.bounded(Colors));
    return bytes;
}

QByteArray JoinSubBlocks(const QByteArray &FileBytes, qsizetype FirstLengthByte)
{
    QByteArray joined;
    for (qsizetype pos = FirstLengthByte; pos < FileBytes.size() && FileBytes[pos] != '\0';) {
        // Lengths above 127 would turn negative if char is signed, hence the cast. A block cut off
        // by the end of the file contributes the bytes it has.
        const int length = uint8_t(FileBytes[pos]);
        joined.append(FileBytes.mid(pos + 1, length));
        pos += 1 + length;
    }
    return joined;
}

std::optional<TGiflibImage> ReadWithGiflib(const QString &Path)
{
    int error = 0;
    GifFileType *gif = DGifOpenFileName(Path.toLocal8Bit().constData(), &error);
    if (!gif)
        return std::nullopt;
    std::optional<TGiflibImage> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage &image = gif->SavedImages[0];
        TGiflibImage read;
        read.Width = image.ImageDesc.Width;
        read.Height = image.ImageDesc.Height;
        // The pixels are copied here because closing the file below frees giflib's own.
        read.Pixels = QByteArray(reinterpret_cast<const char *>(image.RasterBits), read.Width * read.Height);
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        read.ColorCount = map ? map->ColorCount : 0;
        result = read;
    }
    DGifCloseFile(gif, &error);
    return result;
}

bool WriteWithGiflib(const QString &Path, int Width, int Height, const QByteArray &Pixels, int ColorCount)
{
    std::vector<GifColorType> colors(static_cast<size_t>(ColorCount));
    for (int i = 0; i < ColorCount; ++i)
        colors[size_t(i)] = GifColorType{uint8_t(i), uint8_t(i), uint8_t(i)};
    // giflib returns null unless the count is a power of two, and this function then returns
    // false.
    ColorMapObject *map = GifMakeMapObject(ColorCount, colors.data());
    int error = 0;
    GifFileType *gif = EGifOpenFileName(Path.toLocal8Bit().constData(), false, &error);
    bool ok = gif && map;
    if (ok) {
        // Has to come before the screen descriptor, as giflib writes the version together with it.
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, Width, Height, 8, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, Width, Height, false, nullptr) == GIF_OK;
        for (int row = 0; ok && row < Height; ++row)
            ok = EGifPutLine(gif,
                             reinterpret_cast<GifPixelType *>(const_cast<char *>(Pixels.constData())) +
                                 qsizetype(row) * Width,
                             Width) == GIF_OK;
    }
    if (gif)
        ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}
