/*
 * Keeps data bytes in one contiguous array with a list of chunk ends beside it, and maintains the
 * string table that LZW compression searches. The encoder adds a pair, looks up ever longer
 * strings, then packs the code found at the table's current width. Table and output must advance
 * in step, since a decoder derives each width from the entries it has built so far.
 */
#include "gifdecl.h"

#include "platform/base/byte_order.h"
#include "platform/gif/dyn_arr_b.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseEmptyBuffer() { throw EIndexOutOfBounds(QStringLiteral("Dynamic array index out of bounds")); }

} // namespace

void TByteBuffer::AddByte(uint8_t Value)
{
    // A full chunk is closed only when another byte arrives: 255 bytes leave it open, and byte 256
    // records the end 255 and starts the second chunk.
    if (FData.size() - CurrentChunkStart() == MaxChunk)
        FChunkEnds.push_back(FData.size());
    FData.append(char(Value));
}

void TByteBuffer::AddString(const QByteArray &Chunk)
{
    Finish();
    for (qsizetype start = 0; start < Chunk.size(); start += MaxChunk) {
        FData.append(Chunk.mid(start, MaxChunk));
        FChunkEnds.push_back(FData.size());
    }
}

void TByteBuffer::Clear()
{
    FData.clear();
    FChunkEnds.clear();
    FReadPos = 0;
}

void TByteBuffer::DeleteLastByte()
{
    if (FData.isEmpty())
        RaiseEmptyBuffer();
    // A byte that ends a closed chunk reopens that chunk, so that the next byte joins it again.
    if (FData.size() == CurrentChunkStart())
        FChunkEnds.pop_back();
    FData.chop(1);
    FReadPos = std::min(FReadPos, FData.size());
}

void TByteBuffer::Finish()
{
    if (FData.size() > CurrentChunkStart())
        FChunkEnds.push_back(FData.size());
}

uint8_t TByteBuffer::FirstByte() const
{
    if (FData.isEmpty())
        RaiseEmptyBuffer();
    return static_cast<uint8_t>(FData.front());
}

uint8_t TByteBuffer::LastByte() const
{
    if (FData.isEmpty())
        RaiseEmptyBuffer();
    return static_cast<uint8_t>(FData.back());
}

QByteArray TByteBuffer::GetString(int Index) const
{
    if (Index < 1 || Index > StringCount())
        RaiseEmptyBuffer();
    // The last chunk may still be open and then ends with the data: after 300 single bytes, chunk
    // 2 runs from 255 to 300.
    const qsizetype start = Index == 1 ? 0 : FChunkEnds[Index - 2];
    const qsizetype end = Index <= int(FChunkEnds.size()) ? FChunkEnds[Index - 1] : FData.size();
    return FData.mid(start, end - start);
}

int TByteBuffer::StringCount() const { return int(FChunkEnds.size()) + (FData.size() > CurrentChunkStart() ? 1 : 0); }

TCodeTable::TCodeTable() : FHashKeys(HashSize, 0), FHashCodes(HashSize, 0) {}

void TCodeTable::Clear(int StartingCodeSize)
{
    Prefix.fill(0);
    Suffix.fill(0);
    std::fill(FHashKeys.begin(), FHashKeys.end(), 0);
    CodeSize = StartingCodeSize;
    FirstSlot = (1 << (StartingCodeSize - 1)) + 2;
    NextSlot = FirstSlot;
    TableFull = false;
}

void TCodeTable::AddEntry(uint16_t NewPrefix, uint16_t NewSuffix)
{
    if (TableFull)
        return;
    Prefix[NextSlot] = NewPrefix;
    Suffix[NextSlot] = NewSuffix;
    const uint32_t key = KeyOf(NewPrefix, NewSuffix);
    uint32_t slot = SlotOf(key);
    // The probe ends because fewer than 4096 pairs share 8192 slots, so a free one remains.
    while (FHashKeys[slot] != 0 && FHashKeys[slot] != key)
        slot = (slot + 1) & (HashSize - 1);
    if (FHashKeys[slot] == 0) { // a pair already there keeps its first code, as a scan finds it
        FHashKeys[slot] = key;
        FHashCodes[slot] = static_cast<uint16_t>(NextSlot);
    }
    // The encoder is one entry ahead of the decoder when it emits a code, so 9-bit codes widen
    // once NextSlot is 513, where the decoder widens at 512.
    ++NextSlot;
    if (NextSlot >= MaxCodes)
        TableFull = true;
    else if (NextSlot > (1 << CodeSize))
        ++CodeSize;
}

// A miss leaves both indices unchanged, so the caller still holds the code of the longest match.
bool TCodeTable::IsInTable(uint8_t LastPixel, uint16_t &PrevFoundIndex, uint16_t &FoundIndex) const
{
    const uint32_t key = KeyOf(PrevFoundIndex, LastPixel);
    for (uint32_t slot = SlotOf(key); FHashKeys[slot] != 0; slot = (slot + 1) & (HashSize - 1)) {
        if (FHashKeys[slot] == key) {
            FoundIndex = FHashCodes[slot];
            PrevFoundIndex = FoundIndex;
            return true;
        }
    }
    return false;
}

void TEncodedBytes::Finish(uint32_t EndCode, int CodeSize)
{
    AppendCode(EndCode, CodeSize);
    if (UsedBits > 0)
        Value.AddByte(static_cast<uint8_t>(CurrentByte));
    CurrentByte = 0;
    UsedBits = 0;
    Value.Finish();
}

int TExtension::DelayTime() const
{
    // The length check guarantees bytes 2 and 3, read low byte first: 0x0A, 0x00 gives 10.
    if (ExtRec.Kind != ekGraphicControl || ExtRec.FixedBytes.size() < 4)
        return 0;
    return ReadLittleEndian<uint16_t>(ExtRec.FixedBytes.constData() + 2);
}
