#pragma once

#include <QByteArray>
#include <QColor>
#include <QtEndian>
#include <cstdint>
#include <vector>

// An uncompressed AVI file whose frames are each one solid colour, laid out by hand as the RIFF
// format has it: the "hdrl" list with the main header ("avih") and one video stream ("strl":
// "strh" and a BITMAPINFOHEADER "strf", 24-bit bottom-up rows), the frames as "00db" chunks
// in the "movi" list, and the "idx1" index of key frames.
class TSolidColourAvi
{
public:
    static QByteArray Bytes(const std::vector<QColor> &Frames, int32_t Width, int32_t Height, int32_t FramesPerSecond)
    {
        const int32_t rowBytes = (Width * 3 + 3) / 4 * 4;
        const int32_t frameBytes = rowBytes * Height;
        const auto count = static_cast<uint32_t>(Frames.size());

        QByteArray avih;
        for (uint32_t value : {1000000U / FramesPerSecond, static_cast<uint32_t>(frameBytes * FramesPerSecond), 0U,
                               0x10U /* AVIF_HASINDEX */, count, 0U, 1U, static_cast<uint32_t>(frameBytes),
                               static_cast<uint32_t>(Width), static_cast<uint32_t>(Height), 0U, 0U, 0U, 0U})
            Dword(avih, value);

        QByteArray strh = "vidsDIB ";
        Dword(strh, 0); // flags
        Word(strh, 0);  // priority
        Word(strh, 0);  // language
        for (uint32_t value :
             {0U /* initial frames */, 1U /* scale */, static_cast<uint32_t>(FramesPerSecond), 0U /* start */, count,
              static_cast<uint32_t>(frameBytes), 0xFFFFFFFFU /* quality */, 0U /* sample size */})
            Dword(strh, value);
        for (int value : {0, 0, Width, Height}) // rcFrame
            Word(strh, static_cast<uint16_t>(value));

        QByteArray strf;
        Dword(strf, 40);
        Dword(strf, static_cast<uint32_t>(Width));
        Dword(strf, static_cast<uint32_t>(Height)); // positive: rows bottom-up
        Word(strf, 1);                              // planes
        Word(strf, 24);                             // bits per pixel
        for (uint32_t value : {0U /* BI_RGB */, static_cast<uint32_t>(frameBytes), 0U, 0U, 0U, 0U})
            Dword(strf, value);

        const QByteArray hdrl =
            List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));

        QByteArray frames;
        QByteArray index;
        uint32_t offset = 4; // from the "movi" type
        for (const QColor &colour : Frames) {
            QByteArray row;
            for (int32_t x = 0; x < Width; ++x) {
                row.append(static_cast<char>(colour.blue()));
                row.append(static_cast<char>(colour.green()));
                row.append(static_cast<char>(colour.red()));
            }
            row.resize(rowBytes, '\0');
            const QByteArray chunk = Chunk("00db", row.repeated(Height));
            index += "00db";
            Dword(index, 0x10); // AVIIF_KEYFRAME
            Dword(index, offset);
            Dword(index, static_cast<uint32_t>(frameBytes));
            offset += static_cast<uint32_t>(chunk.size());
            frames += chunk;
        }
        return Chunk("RIFF", "AVI " + hdrl + List("movi", frames) + Chunk("idx1", index));
    }

private:
    static void Dword(QByteArray &Into, uint32_t Value)
    {
        char bytes[4];
        qToLittleEndian(Value, bytes);
        Into.append(bytes, 4);
    }
    static void Word(QByteArray &Into, uint16_t Value)
    {
        char bytes[2];
        qToLittleEndian(Value, bytes);
        Into.append(bytes, 2);
    }
    static QByteArray Chunk(const char *Id, const QByteArray &Data)
    {
        QByteArray chunk(Id, 4);
        Dword(chunk, static_cast<uint32_t>(Data.size()));
        chunk += Data;
        if (Data.size() % 2)
            chunk += '\0';
        return chunk;
    }
    static QByteArray List(const char *Type, const QByteArray &Data)
    {
        return Chunk("LIST", QByteArray(Type, 4) + Data);
    }
};
