// Reading GIF87a and GIF89a files into a TGifFile. No count or length in the file is trusted:
// each is checked against the bytes that are left before it is used.

#include "gifunit.h"

#include "platform/base/byte_order.h"
#include "platform/base/exception.h"

#include <QFile>
#include <array>
#include <cstring>

namespace {

// The file's bytes with a read position; running short of them raises, naming the file.
class TGifReader
{
public:
    TGifReader(QByteArray Bytes, QString FileName) : FBytes(std::move(Bytes)), FFileName(std::move(FileName)) {}

    const QString &FileName() const { return FFileName; }
    bool AtEnd() const { return FPos >= FBytes.size(); }
    qsizetype Left() const { return FBytes.size() - FPos; }

    // The other reading methods end up here, so this is the one place that checks the length and
    // moves the position. It raises before moving, and compares with what is left rather than
    // adding to FPos, so a large Count cannot overflow.
    QByteArray Take(qsizetype Count)
    {
        if (Count > Left())
            throw EGifException(QStringLiteral("The GIF file \"%1\" ends too early.").arg(FFileName));
        QByteArray part = FBytes.mid(FPos, Count);
        FPos += Count;
        return part;
    }
    // A record of fixed size.
    template <size_t N>
    std::array<uint8_t, N> Fixed()
    {
        const QByteArray part = Take(N);
        std::array<uint8_t, N> bytes;
        std::memcpy(bytes.data(), part.constData(), N);
        return bytes;
    }
    // As many as are left, up to Count.
    QByteArray TakeUpTo(qsizetype Count) { return Take(std::min(Count, Left())); }
    uint8_t Byte() { return Fixed<1>()[0]; }

private:
    QByteArray FBytes;
    QString FFileName;
    qsizetype FPos = 0;
};

// A byte in two upper-case hexadecimal digits.
QString Hex2(uint8_t Value) { return QString::number(Value, 16).toUpper().rightJustified(2, u'0'); }

// The low byte comes first: 2C 01 is 300. Offset + 2 must not exceed N, as nothing here checks it.
template <size_t N>
uint16_t Word(const std::array<uint8_t, N> &Bytes, size_t Offset)
{
    return ReadLittleEndian<uint16_t>(Bytes.data() + Offset);
}

void ReadColorMap(TGifReader &Reader, TColorTable &Map, int Count)
{
    // Taken whole before the first entry is set, so a file that ends inside the map leaves Map
    // unchanged. Count must not exceed the table's 256 entries.
    const QByteArray bytes = Reader.Take(qsizetype(Count) * 3);
    for (int i = 0; i < Count; ++i)
        Map.Entries[i] = MakeRGB(uint8_t(bytes[3 * i]), uint8_t(bytes[3 * i + 1]), uint8_t(bytes[3 * i + 2]));
    Map.Count = uint16_t(Count);
}

void ReadHeader(TGifReader &Reader, TGifFile &Gif)
{
    const QByteArray header = Reader.Take(6);
    Gif.Header.Signature = header.left(3);
    Gif.Header.Version = header.mid(3);
    if (Gif.Header.Signature != "GIF")
        throw EGifException(QStringLiteral("The file \"%1\" is not a GIF file.").arg(Reader.FileName()));
    // The version letter is accepted in either case; the digits must be 87 or 89.
    static const QByteArray versions[] = {"87a", "89a", "87A", "89A"};
    if (std::find(std::begin(versions), std::end(versions), Gif.Header.Version) == std::end(versions))
        throw EGifException(QStringLiteral("Exception:Gif Version must be 87a or 89a"));
}

void ReadScreenDescriptor(TGifReader &Reader, TGifFile &Gif)
{
    const auto bytes = Reader.Fixed<7>();
    Gif.ScreenDescriptor.ScreenWidth = Word(bytes, 0);
    Gif.ScreenDescriptor.ScreenHeight = Word(bytes, 2);
    Gif.ScreenDescriptor.PackedFields = uint8_t(bytes[4]);
    Gif.ScreenDescriptor.BackgroundColorIndex = uint8_t(bytes[5]);
    Gif.ScreenDescriptor.PixelAspectRatio = uint8_t(bytes[6]);
    // Needs the raw fields above. LoadFromFile looks at HasGlobalColorMap and the map's Count only
    // afterwards.
    Gif.DecodeScreenDescriptor();
}

QList<QByteArray> ReadSubBlocks(TGifReader &Reader)
{
    QList<QByteArray> blocks;
    // Each block is a length byte and that many bytes, and a zero length ends the list: 03 a b c
    // 00 gives one block of three. Unlike in ReadRasterData, a file that ends inside the list
    // raises.
    for (uint8_t length = Reader.Byte(); length != 0; length = Reader.Byte())
        blocks.append(Reader.Take(length));
    return blocks;
}

// The caller has already consumed the introducer, so the next byte is the label that selects the
// layout.
TExtension ReadExtension(TGifReader &Reader)
{
    TExtension extension;
    TExtensionRecord &rec = extension.ExtRec;
    const uint8_t label = Reader.Byte();
    switch (label) {
    case 0xF9:
        rec.Kind = ekGraphicControl;
        // The size byte, four data bytes and the terminator; as the terminator is included, no
        // sub-blocks are read here.
        rec.FixedBytes = Reader.Take(6);
        break;
    case 0x01:
        rec.Kind = ekPlainText;
        // The size byte and the twelve bytes it announces; the text follows in sub-blocks.
        rec.FixedBytes = Reader.Take(13);
        rec.SubBlocks = ReadSubBlocks(Reader);
        break;
    case 0xFF:
        rec.Kind = ekApplication;
        // The size byte and eleven bytes of application identifier and authentication code, then
        // the application's own sub-blocks.
        rec.FixedBytes = Reader.Take(12);
        rec.SubBlocks = ReadSubBlocks(Reader);
        break;
    case 0xFE:
        rec.Kind = ekComment;
        rec.SubBlocks = ReadSubBlocks(Reader);
        break;
    default:
        throw EGifException(QStringLiteral("Exception:Unrecognized extension block.\r\nCode = $") + Hex2(label));
    }
    return extension;
}

// The raster data up to the block terminator; data cut short by the end of the file are kept.
void ReadRasterData(TGifReader &Reader, TByteBuffer &Data)
{
    while (!Reader.AtEnd()) {
        const uint8_t length = Reader.Byte();
        if (length == 0)
            return;
        // If a block announces 200 bytes and 50 are left, those 50 are added and the loop ends at
        // the end of the file.
        Data.AddString(Reader.TakeUpTo(length));
    }
}

// Reads one image after its separator, in file order: descriptor, optional local colour map, code
// size, raster data. PixelsSoFar carries the running total from image to image.
std::unique_ptr<TGifSubImage> ReadImage(TGifReader &Reader, TGifFile &Gif, int64_t &PixelsSoFar)
{
    auto image = std::make_unique<TGifSubImage>(Gif.GlobalColorMap.Count, &Gif);
    const auto bytes = Reader.Fixed<9>();
    TImageDescriptor &d = image->ImageDescriptor;
    d.ImageLeftPos = Word(bytes, 0);
    d.ImageTopPos = Word(bytes, 2);
    d.ImageWidth = Word(bytes, 4);
    d.ImageHeight = Word(bytes, 6);
    d.PackedFields = uint8_t(bytes[8]);
    // Must run before HasLocalColorMap and BitsPerPixel are used below.
    image->DecodeStatusbyte();
    // Added as int, so a left of 40000 and a width of 30000 count as 70000 and do not wrap round
    // in 16 bits.
    if (int(d.ImageLeftPos) + d.ImageWidth > MaxGifSide || int(d.ImageTopPos) + d.ImageHeight > MaxGifSide)
        throw EGifException(
            QStringLiteral("The GIF file \"%1\" holds an image of %2 x %3 pixels at (%4, %5), outside 65535 x 65535.")
                .arg(Reader.FileName())
                .arg(d.ImageWidth)
                .arg(d.ImageHeight)
                .arg(d.ImageLeftPos)
                .arg(d.ImageTopPos));
    // With 3 bits per pixel the map has 8 entries, 24 bytes in the file.
    if (image->HasLocalColorMap)
        ReadColorMap(Reader, image->LocalColorMap, 1 << image->BitsPerPixel);

    // All images of a file together stay within the bound of one byte array.
    PixelsSoFar += int64_t(d.ImageWidth) * d.ImageHeight;
    // Checked before the pixels are allocated. Of two images of 12000 x 12000 the first passes
    // with 144000000, and the second raises at 288000000, above the bound of 268435456.
    CheckBigByteArraySize(PixelsSoFar);
    image->Pixels = TByteArray2D(d.ImageWidth, d.ImageHeight);

    image->LZWCodeSize = Reader.Byte();
    ReadRasterData(Reader, image->CompressedRasterData);
    // Comes last, once the pixel array, the code size and the compressed data are all in place.
    image->DecodeRasterData();
    return image;
}

} // namespace

// Everything is read into a local TGifFile that is taken over only at the end, so an exception on
// the way leaves this object as it was.
void TGifFile::LoadFromFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    TGifReader reader(file.readAll(), FileName);
    file.close();

    TGifFile loaded;
    // Makes sure the list holds only images read from the file.
    loaded.SubImages.clear();
    ReadHeader(reader, loaded);
    ReadScreenDescriptor(reader, loaded);
    if (loaded.HasGlobalColorMap)
        ReadColorMap(reader, loaded.GlobalColorMap, loaded.GlobalColorMap.Count);

    std::vector<TExtension> extensions; // those read since the last image belong to the next
    int64_t pixels = 0;
    // A file that ends where a block would begin lacks only its trailer: what it holds is kept.
    while (!reader.AtEnd()) {
        const uint8_t introducer = reader.Byte();
        // Bytes after the trailer are ignored.
        if (introducer == GifTrailer)
            break;
        if (introducer == GifExtensionIntroducer) {
            extensions.push_back(ReadExtension(reader));
        } else if (introducer == GifImageSeparator) {
            auto image = ReadImage(reader, loaded, pixels);
            image->Extensions = std::move(extensions);
            // A moved-from vector is only guaranteed to be valid, not empty; clearing it keeps
            // this image's extensions from turning up on the next one.
            extensions.clear();
            loaded.SubImages.push_back(std::move(image));
        } else {
            throw EGifException(
                QStringLiteral("The GIF file \"%1\" holds an unknown block ($%2).").arg(FileName, Hex2(introducer)));
        }
    }
    TakeOver(loaded);
}
