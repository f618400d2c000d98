#include "metafile_bytes.h"

#include <cstdint>
#include <initializer_list>

namespace {

void PutLE16(QByteArray &Bytes, uint32_t Value)
{
    Bytes.append(static_cast<char>(Value & 0xFF));
    Bytes.append(static_cast<char>((Value >> 8) & 0xFF));
}

void PutLE32(QByteArray &Bytes, uint32_t Value)
{
    PutLE16(Bytes, Value & 0xFFFF);
    PutLE16(Bytes, Value >> 16);
}

void Words(QByteArray &Bytes, std::initializer_list<uint32_t> Values)
{
    for (const uint32_t value : Values)
        PutLE16(Bytes, value);
}

void Longs(QByteArray &Bytes, std::initializer_list<uint32_t> Values)
{
    for (const uint32_t value : Values)
        PutLE32(Bytes, value);
}

// COLORREF: 0x00BBGGRR.
uint32_t ColorRef(QColor Colour)
{
    return static_cast<uint32_t>(Colour.red()) | static_cast<uint32_t>(Colour.green()) << 8 |
           static_cast<uint32_t>(Colour.blue()) << 16;
}

} // namespace

QByteArray RectangleWindowsMetafile(QColor Fill)
{
    QByteArray records;
    // META_RECTANGLE (bottom, right, top, left) over the whole picture with the default white
    // brush: the picture's extent is what its records draw.
    PutLE32(records, 7);
    Words(records, {0x041B, 100, 100, 0, 0});
    // META_CREATEBRUSHINDIRECT: size 7 words, function 0x02FC; style BS_SOLID, colour, hatch.
    PutLE32(records, 7);
    Words(records, {0x02FC, 0});
    PutLE32(records, ColorRef(Fill));
    Words(records, {0});
    // META_SELECTOBJECT object 0.
    PutLE32(records, 4);
    Words(records, {0x012D, 0});
    // META_RECTANGLE: bottom, right, top, left.
    PutLE32(records, 7);
    Words(records, {0x041B, 80, 90, 20, 10});
    // META_EOF.
    PutLE32(records, 3);
    Words(records, {0x0000});

    QByteArray file;
    // The placeable header: key, handle, bounds (left, top, right, bottom), units per inch,
    // reserved, then the XOR of the ten words before as checksum.
    PutLE32(file, 0x9AC6CDD7);
    Words(file, {0, 0, 0, 100, 100, 96});
    PutLE32(file, 0);
    uint16_t checksum = 0;
    for (qsizetype i = 0; i < file.size(); i += 2)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(file[i]) | static_cast<uint8_t>(file[i + 1]) << 8);
    Words(file, {checksum});
    // META_HEADER: type 1 (memory), header size 9 words, version 0x0300, file size in words,
    // one object, the largest record (7 words), no parameters.
    const auto words = static_cast<uint32_t>((18 + records.size()) / 2);
    Words(file, {1, 9, 0x0300});
    PutLE32(file, words);
    Words(file, {1});
    PutLE32(file, 7);
    Words(file, {0});
    return file + records;
}

QByteArray RectangleEnhancedMetafile(QColor Fill)
{
    QByteArray records;
    // EMR_CREATEBRUSHINDIRECT (39): handle 1, LOGBRUSH32 solid, colour, no hatch.
    Longs(records, {39, 24, 1, 0, ColorRef(Fill), 0});
    // EMR_SELECTOBJECT (37) handle 1.
    Longs(records, {37, 12, 1});
    // EMR_RECTANGLE (43): left, top, right, bottom.
    Longs(records, {43, 24, 10, 20, 90, 80});
    // EMR_EOF (14): no palette, its offset, the record's size again.
    Longs(records, {14, 20, 0, 16, 20});

    QByteArray file;
    // EMR_HEADER (1), 88 bytes: bounds, frame (0.01 mm), " EMF", version, file size, record
    // count, handles (2) and reserved, no description, no palette, the reference device in
    // pixels and millimetres.
    const auto bytes = static_cast<uint32_t>(88 + records.size());
    Longs(file, {1, 88, 0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, bytes, 5});
    Words(file, {2, 0});
    Longs(file, {0, 0, 0, 1024, 768, 271, 203});
    return file + records;
}
