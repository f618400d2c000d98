#include "gif_lzw.h"

#include <memory>

namespace {

constexpr int MaxCodeSize = 12;

// Codes of varying width read least significant bit first from a byte buffer.
class TCodeReader
{
public:
    explicit TCodeReader(TByteBuffer &Data) : FData(Data) { FData.Reset(); }

    // The next code of Width bits, or false when the data have run out.
    bool Next(int Width, uint32_t &Code)
    {
        while (FBitCount < Width) {
            uint8_t byte;
            if (!FData.GetNextByte(byte))
                return false;
            FBits |= uint32_t(byte) << FBitCount;
            FBitCount += 8;
        }
        Code = FBits & ((1u << Width) - 1);
        FBits >>= Width;
        FBitCount -= Width;
        return true;
    }

private:
    TByteBuffer &FData;
    uint32_t FBits = 0;
    int FBitCount = 0;
};

// Hands decoded pixels to the rows of the matrix in their order; full once every row has them.
class TRowWriter
{
public:
    TRowWriter(TByteArray2D &Pixels, bool Interlaced)
        : FPixels(Pixels), FWidth(Pixels.Count1()), FHeight(int(Pixels.Count2())), FInterlaced(Interlaced),
          FRow(FWidth > 0 && FHeight > 0 ? 0 : -1)
    {
    }

    bool Full() const { return FRow < 0; }

    void Write(const uint8_t *Values, int Count)
    {
        while (Count > 0 && FRow >= 0) {
            const int n = int(std::min<int64_t>(Count, FWidth - FColumn));
            std::copy(Values, Values + n, FPixels.Row(FRow + 1) + FColumn);
            Values += n;
            Count -= n;
            FColumn += n;
            if (FColumn == FWidth) {
                FColumn = 0;
                FRow = FInterlaced ? NextInterlacedRow(FRow, FHeight) : (FRow + 1 < FHeight ? FRow + 1 : -1);
            }
        }
    }

private:
    TByteArray2D &FPixels;
    int64_t FWidth;
    int FHeight;
    bool FInterlaced;
    int FRow;
    int64_t FColumn = 0;
};

[[noreturn]] void RaiseBadCode() { throw EGifException(QStringLiteral("Exception:Bad code")); }

} // namespace

int NextInterlacedRow(int Row, int Height)
{
    // Each pass: its first row and its step.
    static constexpr int passStart[4] = {0, 4, 2, 1};
    static constexpr int passStep[4] = {8, 8, 4, 2};
    int pass = Row % 8 == 0 ? 0 : Row % 8 == 4 ? 1 : Row % 4 == 2 ? 2 : 3;
    int next = Row + passStep[pass];
    while (next >= Height) {
        if (++pass == 4)
            return -1;
        next = passStart[pass];
    }
    return next;
}

TByteBuffer CompressPixels(const QByteArray &Linear, int LZWCodeSize)
{
    const auto *pixels = reinterpret_cast<const uint8_t *>(Linear.constData());
    const qsizetype count = Linear.size();
    const uint16_t clearCode = uint16_t(1u << LZWCodeSize);
    const uint16_t endCode = clearCode + 1;

    auto table = std::make_unique<TCodeTable>();
    table->Clear(LZWCodeSize + 1);
    TEncodedBytes encoded;
    encoded.AppendCode(clearCode, table->CodeSize);
    if (count > 0) {
        uint16_t previous = pixels[0];
        encoded.AppendCode(previous, table->CodeSize);
        qsizetype i = 1;
        while (i < count) {
            uint16_t code = pixels[i++];
            table->AddEntry(previous, code);
            uint16_t found;
            while (i < count && table->IsInTable(pixels[i], code, found))
                ++i;
            encoded.AppendCode(code, table->CodeSize);
            previous = code;
            if (table->TableFull && i < count) {
                encoded.AppendCode(clearCode, table->CodeSize);
                table->Clear(LZWCodeSize + 1);
                previous = pixels[i++];
                encoded.AppendCode(previous, table->CodeSize);
            }
        }
    }
    encoded.Finish(endCode, table->CodeSize);
    return std::move(encoded.Value);
}

void DecompressPixels(int LZWCodeSize, TByteBuffer &Data, TByteArray2D &Pixels, bool Interlaced)
{
    if (LZWCodeSize < 2 || LZWCodeSize > 9)
        throw EGifException(QStringLiteral("Bad code Size"));
    TRowWriter rows(Pixels, Interlaced);
    if (rows.Full())
        return;

    const uint32_t clearCode = 1u << LZWCodeSize;
    const uint32_t endCode = clearCode + 1;
    const uint32_t firstSlot = clearCode + 2;
    auto table = std::make_unique<TCodeTable>();
    // The string of a code is gathered backwards from its last pixel.
    auto stack = std::make_unique<uint8_t[]>(TCodeTable::MaxCodes + 1);

    TCodeReader reader(Data);
    int width = LZWCodeSize + 1;
    uint32_t nextSlot = firstSlot;
    bool afterClear = true; // also at the start: no previous code yet
    bool widthExhausted = false;
    uint32_t previous = 0;
    uint8_t previousFirst = 0; // the first pixel of the previous code's string
    uint32_t code;
    while (!rows.Full() && reader.Next(width, code)) {
        if (code == clearCode) {
            width = LZWCodeSize + 1;
            nextSlot = firstSlot;
            afterClear = true;
            widthExhausted = false;
            continue;
        }
        if (code == endCode) {
            if (afterClear)
                RaiseBadCode();
            break;
        }
        // A full table takes no more entries: only a clear (or the end) may follow.
        if (widthExhausted)
            throw EGifException(QStringLiteral("Exception:Code size overflow"));
        if (afterClear) {
            if (code >= firstSlot)
                RaiseBadCode();
            const uint8_t pixel = uint8_t(code);
            rows.Write(&pixel, 1);
            previous = code;
            previousFirst = pixel;
            afterClear = false;
            continue;
        }
        if (code > nextSlot)
            RaiseBadCode();

        // Unwind the string: the code not yet in the table is the previous string followed by
        // its own first pixel.
        int top = TCodeTable::MaxCodes + 1;
        uint32_t walk = code;
        if (code == nextSlot) {
            stack[--top] = previousFirst;
            walk = previous;
        }
        while (walk >= firstSlot) {
            stack[--top] = uint8_t(table->Suffix[walk]);
            walk = table->Prefix[walk];
        }
        stack[--top] = uint8_t(walk);
        const uint8_t first = stack[top];
        rows.Write(&stack[top], TCodeTable::MaxCodes + 1 - top);

        table->Prefix[nextSlot] = uint16_t(previous);
        table->Suffix[nextSlot] = first;
        ++nextSlot;
        if (nextSlot == (1u << width)) {
            if (width < MaxCodeSize)
                ++width;
            else
                widthExhausted = true;
        }
        previous = code;
        previousFirst = first;
    }
}
