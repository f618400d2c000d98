/*
 * Decodes counted and fixed-size strings from a file in memory. All bytes are fetched through Read
 * or Take, which raise at the end of the data.
 */
#include "sources/readers/monitoring/ulvar_byte_reader.h"

#include "platform/base/string_helpers.h"

int32_t TUlvarByteReader::Read7BitLength()
{
    uint64_t length = 0;
    // Five groups carry 35 bits, more than any 32-bit length needs.
    for (int shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = Read<uint8_t>();
        // The bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        length |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            // Leaves the loop to raise the error below, as the result would not fit the signed
            // type.
            if (length > INT32_MAX)
                break;
            return static_cast<int32_t>(length);
        }
    }
    throw EUlvarReadError(QStringLiteral("Bad string length"));
}

QString TUlvarByteReader::ReadCountedAscii()
{
    const int32_t length = Read7BitLength();
    return QString::fromLatin1(Take(length), length);
}

QString TUlvarByteReader::ReadCountedUtf8()
{
    // The length counts bytes, not characters.
    const int32_t length = Read7BitLength();
    return QString::fromUtf8(Take(length), length);
}

QString TUlvarByteReader::ReadFixedUtf16(int32_t byteCount)
{
    // Taken before the string is allocated, so a bad count raises first.
    const char *bytes = Take(byteCount);
    QString text(byteCount / 2, Qt::Uninitialized);
    for (int32_t i = 0; i < byteCount / 2; ++i)
        text[i] = QChar(ReadLittleEndian<uint16_t>(bytes + 2 * i));
    return Trim(text);
}
