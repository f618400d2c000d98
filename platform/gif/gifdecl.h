#pragma once

#include "platform/base/exception.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <vector>

// Every error of reading or writing a GIF file.
class EGifException : public Exception
{
public:
    using Exception::Exception;
};

// Bytes held as chunks of at most 255, the data sub-blocks of a GIF file, plus the chunk being
// filled. Reading goes sequentially over all of them.
class TByteBuffer
{
public:
    static constexpr int MaxChunk = 255;

    void AddByte(uint8_t Value);
    // Closes the chunk being filled and appends Chunk as chunks of its own.
    void AddString(const QByteArray &Chunk);
    void Clear();
    void DeleteLastByte();
    void Finish();
    uint8_t FirstByte() const;
    uint8_t LastByte() const;

    void Reset() { FReadPos = 0; }
    // The next byte in Value, or false when every byte has been read.
    bool GetNextByte(uint8_t &Value)
    {
        if (FReadPos >= FData.size())
            return false;
        Value = static_cast<uint8_t>(FData[FReadPos++]);
        return true;
    }

    // Chunk Index, from 1.
    QByteArray GetString(int Index) const;
    int StringCount() const;
    qsizetype TotalSize() const { return FData.size(); }

private:
    qsizetype CurrentChunkStart() const { return FChunkEnds.empty() ? 0 : FChunkEnds.back(); }

    QByteArray FData;
    std::vector<qsizetype> FChunkEnds; // the end of each closed chunk in FData
    qsizetype FReadPos = 0;
};

// The string table of LZW: each code above the root codes is a prefix code followed by one pixel.
// Lookups go through a small hash of (prefix, suffix), which finds the same entry as a scan of
// the table would: every pair is added at most once between two clears.
class TCodeTable
{
public:
    static constexpr int MaxCodes = 4096;

    TCodeTable();
    void Clear(int StartingCodeSize);
    void AddEntry(uint16_t NewPrefix, uint16_t NewSuffix);
    // Looks for the string PrevFoundIndex followed by LastPixel; when it is there, both indices
    // become its code.
    bool IsInTable(uint8_t LastPixel, uint16_t &PrevFoundIndex, uint16_t &FoundIndex) const;

    std::array<uint16_t, MaxCodes + 1> Prefix{};
    std::array<uint16_t, MaxCodes + 1> Suffix{};
    int CodeSize = 0;
    int FirstSlot = 0;
    int NextSlot = 0;
    bool TableFull = false;

private:
    static constexpr uint32_t HashSize = 8192; // twice the codes, a power of two
    static uint32_t KeyOf(uint32_t Prefix, uint32_t Suffix) { return ((Prefix << 8) | Suffix) + 1; }
    static uint32_t SlotOf(uint32_t Key) { return (Key * 2654435761u) >> 19; }

    std::vector<uint32_t> FHashKeys;  // 0 is a free slot
    std::vector<uint16_t> FHashCodes; // the code of the key beside it
};

// Packs codes of varying width into bytes, least significant bit first.
class TEncodedBytes
{
public:
    void AppendCode(uint32_t CodeValue, int CodeSize)
    {
        uint32_t bits = CurrentByte | (CodeValue << UsedBits);
        UsedBits += CodeSize;
        while (UsedBits >= 8) {
            Value.AddByte(static_cast<uint8_t>(bits));
            bits >>= 8;
            UsedBits -= 8;
        }
        CurrentByte = bits;
    }
    // Appends the end code, flushes a partial last byte and closes the buffer.
    void Finish(uint32_t EndCode, int CodeSize);

    uint32_t CurrentByte = 0;
    int UsedBits = 0;
    TByteBuffer Value;
};

enum TExtensionKind : uint8_t { ekGraphicControl, ekPlainText, ekApplication, ekComment };

// One extension block read from a file: its fixed bytes after the label and, for the kinds that
// have them, its data sub-blocks.
struct TExtensionRecord
{
    TExtensionKind Kind = ekGraphicControl;
    QByteArray FixedBytes;
    QList<QByteArray> SubBlocks;
};

class TExtension
{
public:
    TExtensionRecord ExtRec;
    // The delay of a graphic control extension, in hundredths of a second.
    int DelayTime() const;
};

struct TGifHeader
{
    QByteArray Signature = "GIF";
    QByteArray Version = "87a";
};

struct TScreenDescriptor
{
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t PackedFields = 0;
    uint8_t BackgroundColorIndex = 0;
    uint8_t PixelAspectRatio = 0;
};

struct TImageDescriptor
{
    uint16_t ImageLeftPos = 0;
    uint16_t ImageTopPos = 0;
    uint16_t ImageWidth = 0;
    uint16_t ImageHeight = 0;
    uint8_t PackedFields = 0;
};

// A side of an image or of its place on the screen is a 16-bit number in the file.
constexpr int MaxGifSide = 65535;

constexpr uint8_t GifExtensionIntroducer = 0x21;
constexpr uint8_t GifImageSeparator = 0x2C;
constexpr uint8_t GifTrailer = 0x3B;
