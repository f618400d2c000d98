/*
 * Writes a tree of raw records back as a stream, in the same layout as the folds of TVeltWriter.
 * Composites recurse through their children for length, checksum, replacement and saving, while
 * leaves answer from their payload. Lengths and checksums are computed on demand, so they follow a
 * replaced payload without further calls.
 */
#include "core/persist/vorel_file_component.h"

#include "platform/base/byte_order.h"

int32_t TVorelFileComponent::Level() const
{
    int32_t level = 0;
    for (const TVorelFileComponent *p = Parent; p; p = p->Parent)
        ++level;
    return level;
}

uint8_t TVorelFileComponent::ByteSumAsWritten() const
{
    // The doubled sum wraps: 200 becomes 400, which is 144 modulo 256.
    const uint8_t sum = Checksum();
    return static_cast<uint8_t>(WritesChecksumByte() ? 2 * sum : sum);
}

void TVorelFileComponent::WriteInt32(QIODevice &Stream, int32_t Value)
{
    char bytes[4];
    WriteLittleEndian<int32_t>(bytes, Value);
    Stream.write(bytes, 4);
}

uint8_t TVorelFileComponent::ByteSumOfInt32(int32_t Value)
{
    // Unsigned, so that the shifts bring in zeros for negative values too. 300 is 0x12C and gives
    // 0x2C + 1 = 45.
    const auto u = static_cast<uint32_t>(Value);
    return static_cast<uint8_t>((u & 0xFF) + ((u >> 8) & 0xFF) + ((u >> 16) & 0xFF) + (u >> 24));
}

TVorelFileComponent *TVorelFileComposite::AddChild(std::unique_ptr<TVorelFileComponent> Child)
{
    // The parent is set before the move empties Child, which must not be null. The returned
    // pointer stays owned by this composite.
    Child->Parent = this;
    FChildren.push_back(std::move(Child));
    return FChildren.back().get();
}

uint8_t TVorelFileComposite::Checksum() const
{
    // The length is taken with checksum bytes whatever form is being saved, because a checksum
    // exists only in that form.
    uint32_t sum = ByteSumOfInt32(RecordType) + ByteSumOfInt32(FullLength(true) - 8);
    for (const auto &child : FChildren)
        sum += child->ByteSumAsWritten();
    return static_cast<uint8_t>(sum);
}

int32_t TVorelFileComposite::FullLength(bool IncludeChecksum) const
{
    // With one leaf of 4 data bytes this gives 8 + 1 + 12 = 21, or 20 without checksums.
    int32_t length = 8 + (IncludeChecksum ? 1 : 0);
    for (const auto &child : FChildren)
        length += child->FullLength(IncludeChecksum);
    return length;
}

void TVorelFileComposite::ReplaceRecord(int32_t ReplacedType, const QByteArray &NewData)
{
    // The composite's own type is not compared, so a fold itself is not replaced.
    for (const auto &child : FChildren)
        child->ReplaceRecord(ReplacedType, NewData);
}

void TVorelFileComposite::SaveToStream(QIODevice &Stream, bool IncludeChecksum) const
{
    WriteInt32(Stream, RecordType);
    WriteInt32(Stream, FullLength(IncludeChecksum) - 8);
    for (const auto &child : FChildren)
        child->SaveToStream(Stream, IncludeChecksum);
    if (IncludeChecksum) {
        const char checksum = static_cast<char>(Checksum());
        Stream.write(&checksum, 1);
    }
}

uint8_t TVorelFileLeaf::Checksum() const
{
    uint32_t sum = ByteSumOfInt32(RecordType) + ByteSumOfInt32(GetDataLength());
    for (const char byte : Data)
        sum += static_cast<uint8_t>(byte);
    return static_cast<uint8_t>(sum);
}

void TVorelFileLeaf::ReplaceRecord(int32_t ReplacedType, const QByteArray &NewData)
{
    if (ReplacedType == RecordType)
        Data = NewData;
}

// The flag is ignored because a leaf has the same bytes in both forms.
void TVorelFileLeaf::SaveToStream(QIODevice &Stream, bool) const
{
    WriteInt32(Stream, RecordType);
    WriteInt32(Stream, GetDataLength());
    Stream.write(Data);
}
