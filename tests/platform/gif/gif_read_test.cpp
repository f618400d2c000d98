/*
 * Feeds GIF files to the reader and checks pixels, colour maps, extensions, delays and the exact
 * messages of refused input. The bytes come from a file laid out by hand, a small builder of 1 x 1
 * images, giflib and the writer of TGifFile itself, so the reader is measured against sources both
 * inside and outside the codec. Most tests patch or cut such bytes at fixed offsets, write them to
 * a temporary folder and load them from there. The GifDecode tests skip the file and call the
 * decompressor or the interlace step directly.
 */
#include "gif_test_support.h"

#include "platform/gif/gif_lzw.h"
#include "platform/gif/gifunit.h"

#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A GIF89a file of a 3 x 5 interlaced image with a local map of 4 colours, after a graphic
// control extension (delay 10) and a comment. Its rows are 0 1 2 / 3 3 3 / 1 1 1 / 2 2 0 /
// 0 0 0, sent in the order 0, 4, 2, 1, 3. The codes (LZW code size 2) are 4 0 1 2 at 3 bits,
// 0 9 1 11 3 13 2 8 at 4 bits (9 is the entry a decoder has yet to make) and the end 5 at 5 bits.
const QByteArray HandMade89a = QByteArray::fromHex("474946383961"             // GIF89a
                                                   "03000500800000"           // screen 3 x 5, global map of 2
                                                   "000000FFFFFF"             // black, white
                                                   "21F904000A000000"         // graphic control, delay 10
                                                   "21FE0361626300"           // comment "abc"
                                                   "2C0000000003000500C1"     // 3 x 5 at (0, 0), interlaced, map of 4
                                                   "102030405060708090A0B0C0" // the local map
                                                   "02"                       // LZW code size
                                                   "074404193B2D580000"       // one sub-block, terminator
                                                   "3B");

// Many of these bytes are zero and would end a C string at once, so the length 15 has to be passed
// wherever this is read.
const char HandMadeRows[] = "\x00\x01\x02"
                            "\x03\x03\x03"
                            "\x01\x01\x01"
                            "\x02\x02\x00"
                            "\x00\x00\x00";

// A GIF89a file of 1 x 1 images, each after a graphic control extension of the given delay, or
// none for nullopt.
QByteArray ImagesWithDelays(const std::vector<std::optional<int>> &Delays)
{
    // This head is 19 bytes: 6 of signature, 7 of screen descriptor and 6 for two colours. Without
    // an extension the first image therefore starts at byte 19, with its left at 20, its width at
    // 24 and its height at 26. Tests below patch these offsets, so a change to the head moves them
    // all.
    QByteArray bytes = QByteArray::fromHex("474946383961"
                                           "01000100800000"
                                           "000000FFFFFF");
    for (const auto &delay : Delays) {
        // The delay is written low byte first, so 300 becomes 2C 01; it has to fit 16 bits.
        if (delay)
            bytes +=
                QByteArray::fromHex("21F90400") + char(*delay & 0xFF) + char(*delay >> 8) + QByteArray::fromHex("0000");
        // At 3 bits each the codes pack to 4 + (0 << 3) + (5 << 6) = 0x0144, which gives the data
        // bytes 44 01 after their length 02.
        bytes += QByteArray::fromHex("2C"
                                     "000000000100010000"
                                     "02"
                                     "024401"
                                     "00"); // codes 4 0 5
    }
    return bytes + QByteArray::fromHex("3B");
}

// Writes the bytes to a file of the fixture's folder and reads it into Gif.
class GifRead : public ::testing::Test
{
protected:
    QString Path(const QString &Name = QStringLiteral("read.gif")) const { return FDir.filePath(Name); }
    void Load(TGifFile &Gif, const QByteArray &Bytes)
    {
        WriteFileBytes(Path(), Bytes);
        Gif.LoadFromFile(Path());
    }
    // Uses a new TGifFile each time, so no earlier load can affect the result. When the load
    // succeeds the result is "<nothing raised>".
    QString LoadMessage(const QByteArray &Bytes)
    {
        TGifFile gif;
        return MessageOf<Exception>([&] { Load(gif, Bytes); });
    }

    // Each test gets its own fixture and so its own folder, which is deleted with it.
    QTemporaryDir FDir;
};

// Copies the pixels in storage order, one row after the other from the top, so they compare
// directly with indices given row by row. Interlacing must already be undone by then.
QByteArray Rows(const TGifSubImage &Image)
{
    return QByteArray(reinterpret_cast<const char *>(Image.Pixels.Values().Address()),
                      qsizetype(Image.Pixels.Values().Count()));
}

} // namespace

TEST_F(GifRead, HandMadeGif89aWithExtensionsAndAnInterlacedImage)
{
    TGifFile gif;
    Load(gif, HandMade89a);
    EXPECT_EQ(gif.Header.Version, QByteArray("89a"));
    EXPECT_EQ(gif.ScreenDescriptor.ScreenWidth, 3);
    EXPECT_EQ(gif.ScreenDescriptor.ScreenHeight, 5);
    EXPECT_TRUE(gif.HasGlobalColorMap);
    EXPECT_EQ(gif.GlobalColorMap.Count, 2);
    ASSERT_EQ(gif.SubImages.size(), 1u);
    // Sub-images are numbered from one, while the extension list below is indexed from zero.
    TGifSubImage &image = gif.GetSubImage(1);
    EXPECT_TRUE(image.Interlaced);
    EXPECT_TRUE(image.HasLocalColorMap);
    EXPECT_EQ(image.BitsPerPixel, 2);
    EXPECT_EQ(image.LZWCodeSize, 2);
    EXPECT_EQ(image.LocalColorMap.Entries[3], MakeRGB(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(Rows(image).toHex(' '), QByteArray(HandMadeRows, 15).toHex(' '));
    ASSERT_EQ(image.Extensions.size(), 2u);
    EXPECT_EQ(image.Extensions[0].ExtRec.Kind, ekGraphicControl);
    EXPECT_EQ(image.Extensions[1].ExtRec.Kind, ekComment);
    EXPECT_EQ(image.Extensions[1].ExtRec.SubBlocks, QList<QByteArray>{"abc"});
    EXPECT_EQ(image.AnimateInterval(), 10);

    const QImage &bitmap = gif.AsBitmap();
    EXPECT_EQ(bitmap.format(), QImage::Format_Indexed8);
    // The local map of 4 colours has to win over the global one of 2.
    EXPECT_EQ(bitmap.colorCount(), 4);
    EXPECT_EQ(bitmap.pixel(2, 0), qRgb(0x70, 0x80, 0x90));
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(&gif.AsBitmap(), &bitmap); // kept

    // Qt's own reader sees the same picture in the same bytes.
    if (QImageReader::supportedImageFormats().contains("gif")) {
        const QImage qt(Path(), "GIF");
        ASSERT_EQ(qt.size(), QSize(3, 5));
        // The mask drops the alpha byte, so only red, green and blue are compared.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(qt.pixel(x, y) & 0xFFFFFF, bitmap.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
}

TEST_F(GifRead, AllFourVersionSpellingsAreRead)
{
    for (const char *version : {"87a", "89a", "87A", "89A"}) {
        QByteArray bytes = ImagesWithDelays({std::nullopt});
        // Bytes 3 to 5, right after "GIF", hold the version.
        bytes.replace(3, 3, version);
        TGifFile gif;
        Load(gif, bytes);
        EXPECT_EQ(gif.SubImages.size(), 1u) << version;
    }
}

TEST_F(GifRead, AFileGiflibWrote)
{
    // Unequal sides make swapped dimensions show up, and a fixed seed repeats the same picture in
    // every run.
    const QByteArray indices = RandomIndices(97 * 61, 16, 3);
    ASSERT_TRUE(WriteWithGiflib(Path("giflib.gif"), 97, 61, indices, 16));
    TGifFile gif;
    gif.LoadFromFile(Path("giflib.gif"));
    ASSERT_EQ(gif.SubImages.size(), 1u);
    EXPECT_EQ(gif.GlobalColorMap.Count, 16);
    EXPECT_EQ(gif.GetSubImage(1).Pixels.Count1(), 97);
    EXPECT_TRUE(Rows(gif.GetSubImage(1)) == indices);

    // 60000 random pixels of 256 values need far more codes than a table of 4096 entries can take,
    // so the reader has to get past a full table.
    const QByteArray gray = RandomIndices(300 * 200, 256, 4);
    ASSERT_TRUE(WriteWithGiflib(Path("giflib.gif"), 300, 200, gray, 256));
    // Loads into the object that already holds the first picture: sub-image 1 must now be the new
    // one, not the old one with another added behind it.
    gif.LoadFromFile(Path("giflib.gif"));
    EXPECT_TRUE(Rows(gif.GetSubImage(1)) == gray);
}

TEST_F(GifRead, WhatIsWrittenReadsBackTheSame)
{
    const QByteArray indices = RandomIndices(123 * 45, 256, 8);
    TColorTable gray;
    InitGrayScale(gray);
    TGifFile written;
    written.AddSubImage(gray, MatrixOf(123, 45, indices));
    written.SaveToFile(Path());
    TGifFile read;
    read.LoadFromFile(Path());
    // With no extensions in the file the writer is expected to choose the older version.
    EXPECT_EQ(read.Header.Version, QByteArray("87a"));
    EXPECT_TRUE(Rows(read.GetSubImage(1)) == indices);
}

TEST_F(GifRead, RefusedFilesGiveTheirMessages)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        QString Message;
    };
    const QString path = Path();
    QByteArray version88 = HandMade89a;
    version88.replace(3, 3, "88a");
    QByteArray label42 = HandMade89a;
    label42[28] = 0x42; // the comment's label
    QByteArray notGif = HandMade89a;
    notGif[0] = 'J';
    QByteArray outside = ImagesWithDelays({std::nullopt});
    // Left 1 plus width 65535 reaches 65536, one past the limit, although a width of 65535 at left
    // 0 would pass this check.
    outside.replace(20, 6, QByteArray::fromHex("01000000FFFF")); // left 1, width 65535
    QByteArray unknownBlock = ImagesWithDelays({std::nullopt});
    // Byte 19 is where the kind of the next block is read, so the image separator moves on by one
    // and 99 is met first.
    unknownBlock.insert(19, char(0x99));
    // Each cut falls inside the part it is named for. The header ends after 6 bytes, the screen
    // descriptor after 13 and the global map after 19; 30 bytes stop just before the comment's
    // text, and the image descriptor covers bytes 34 to 43.
    const Case cases[] = {
        {"version 88a", version88, "Exception:Gif Version must be 87a or 89a"},
        {"extension label 42", label42, "Exception:Unrecognized extension block.\r\nCode = $42"},
        {"no GIF", notGif, QStringLiteral("The file \"%1\" is not a GIF file.").arg(path)},
        {"header cut", HandMade89a.left(4), QStringLiteral("The GIF file \"%1\" ends too early.").arg(path)},
        {"screen cut", HandMade89a.left(12), QStringLiteral("The GIF file \"%1\" ends too early.").arg(path)},
        {"global map cut", HandMade89a.left(15), QStringLiteral("The GIF file \"%1\" ends too early.").arg(path)},
        {"descriptor cut", HandMade89a.left(40), QStringLiteral("The GIF file \"%1\" ends too early.").arg(path)},
        {"comment cut", HandMade89a.left(30), QStringLiteral("The GIF file \"%1\" ends too early.").arg(path)},
        {"outside", outside,
         QStringLiteral("The GIF file \"%1\" holds an image of 65535 x 1 pixels at (1, 0), outside 65535 x 65535.")
             .arg(path)},
        {"unknown block", unknownBlock, QStringLiteral("The GIF file \"%1\" holds an unknown block ($99).").arg(path)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadMessage(c.Bytes), c.Message) << c.Name;
    // The unchanged bytes load, so the refusals above come from the changes alone.
    EXPECT_EQ(LoadMessage(HandMade89a), "<nothing raised>");
}

TEST_F(GifRead, AFailedReadKeepsWhatTheFileHeld)
{
    TGifFile gif;
    Load(gif, HandMade89a);
    // This file declares two images and the held one has a single image, so a partial takeover
    // would show in the count.
    QByteArray bad = ImagesWithDelays({10, 10});
    bad.replace(3, 3, "88a");
    EXPECT_NE(MessageOf<EGifException>([&] { Load(gif, bad); }), "<nothing raised>");
    ASSERT_EQ(gif.SubImages.size(), 1u);
    EXPECT_EQ(gif.GetSubImage(1).Pixels.Count1(), 3);
    // The kept image must still point back at the object that holds it.
    EXPECT_EQ(gif.GetSubImage(1).FGifFile, &gif);
}

TEST_F(GifRead, AnimateIntervalOfAFile)
{
    struct Case
    {
        const char *Name;
        std::vector<std::optional<int>> Delays;
        QString Result; // the interval, or the message
    };
    // A single image gives 0 even with a delay of 25, because there is nothing to change to. From
    // two images on, each needs a delay and all delays must agree.
    const Case cases[] = {
        {"one image", {25}, "0"},
        {"two equal", {12, 12}, "12"},
        {"two different", {12, 30}, "Multiple subimages; animation time intervals not equal"},
        {"one without", {12, std::nullopt}, "Multiple subimages; no animation time interval found"},
        {"none at all", {}, "0"},
    };
    for (const Case &c : cases) {
        TGifFile gif;
        Load(gif, ImagesWithDelays(c.Delays));
        QString result;
        try {
            result = QString::number(gif.AnimateInterval());
        } catch (const EGifException &e) {
            result = e.Message();
        }
        EXPECT_EQ(result, c.Result) << c.Name;
    }
}

TEST_F(GifRead, RasterDataCutShortKeepTheRowsDecoded)
{
    // The first two data bytes hold the codes 4 0 1 2 0: row 0 and the first pixel of row 4.
    const qsizetype data = HandMade89a.indexOf(QByteArray::fromHex("0744"));
    ASSERT_GT(data, 0);
    TGifFile gif;
    // The index is that of the length byte, so data + 3 keeps this byte and two of the 7 it
    // promises. The short block is no error here, unlike a cut in the descriptor or a comment.
    Load(gif, HandMade89a.left(data + 3));
    ASSERT_EQ(gif.SubImages.size(), 1u);
    // Rows the decoder never reached read as zero. The one pixel decoded for row 4 is index 0 too,
    // so it cannot be told apart from them.
    EXPECT_EQ(Rows(gif.GetSubImage(1)).toHex(' '),
              QByteArray::fromHex("000102 000000 000000 000000 000000").toHex(' '));
}

TEST_F(GifRead, DeclaredSizesAreBoundedBeforeAllocating)
{
    // A 31-byte promise of 65535 x 65535 pixels.
    QByteArray huge = ImagesWithDelays({std::nullopt});
    // Width and height both become 65535. Their product 4294836225 does not fit a signed 32-bit
    // integer, so the message also proves that the size is computed in a wider type.
    huge.replace(24, 4, QByteArray::fromHex("FFFFFFFF"));
    // 31 bytes end with the length of the first sub-block, before any code, so the refusal rests
    // on the declared size alone.
    EXPECT_EQ(LoadMessage(huge.left(31)),
              QStringLiteral("error in TBigByteArray.create: Not enough contiguous memory available\r\n requested "
                             "memory block: 4294836225 bytes"));
    // Many images of a file together are bounded too: 5 images of 8192 x 8192 are 320 MB.
    QByteArray many = QByteArray::fromHex("474946383761"
                                          "01000100800000"
                                          "000000FFFFFF");
    // Each image is 8192 * 8192 = 67108864 pixels, a quarter of the 268435456 bytes one array may
    // have. None is too big by itself; four add up to exactly that figure and the fifth goes
    // beyond it.
    for (int i = 0; i < 5; ++i)
        many += QByteArray::fromHex("2C"
                                    "0000000000200020"
                                    "00"
                                    "02"
                                    "00");
    EXPECT_TRUE(LoadMessage(many + "\x3B").startsWith("error in TBigByteArray.create"))
        << qPrintable(LoadMessage(many));

    // No columns: an empty image, as the format allows.
    QByteArray empty = ImagesWithDelays({std::nullopt});
    // Width 0 and height 5. Both dimensions are kept although there are no pixels, and the bitmap
    // is a null image.
    empty.replace(24, 4, QByteArray::fromHex("00000500"));
    TGifFile gif;
    Load(gif, empty);
    ASSERT_EQ(gif.SubImages.size(), 1u);
    EXPECT_EQ(gif.GetSubImage(1).Pixels.Count1(), 0);
    EXPECT_EQ(gif.GetSubImage(1).Pixels.Count2(), 5);
    EXPECT_TRUE(gif.AsBitmap().isNull());
}

TEST(GifDecode, BadCodeStreamsGiveTheirMessages)
{
    struct Case
    {
        const char *Name;
        int CodeSize;
        std::vector<int> Codes;
        const char *Message;
    };
    // Codes 4 (clear), 5 (end), 6... for code size 2. A table is full after 4090 entries.
    std::vector<int> overflow = {4};
    // The first 0 after the clear adds nothing and the other 4090 fill slots 6 to 4095, so the 1
    // that follows meets a full table.
    overflow.insert(overflow.end(), 4091, 0);
    overflow.push_back(1);
    std::vector<int> fullThenClear = overflow;
    // Puts a clear where the excess code stood. It empties the table in time, and the codes 2 and
    // 5 after it are packed at the starting width of 3 bits again.
    fullThenClear.back() = 4;
    fullThenClear.insert(fullThenClear.end(), {2, 5});
    // Clear and end depend on the code size: 2 and 3 for size 1, 512 and 513 for size 9. After 4 0
    // the next free slot is 6, so 7 names an entry that cannot exist yet. Right after a clear even
    // 6 is refused, as there is no previous string to build it from.
    const Case cases[] = {
        {"code size 1", 1, {2, 0, 3}, "Bad code Size"},
        {"code size 10", 10, {1024, 0, 1025}, "Bad code Size"},
        {"end after clear", 2, {4, 5}, "Exception:Bad code"},
        {"end at the start", 2, {5}, "Exception:Bad code"},
        {"above the next slot", 2, {4, 0, 7}, "Exception:Bad code"},
        {"a new code first", 2, {4, 6}, "Exception:Bad code"},
        {"table full, no clear", 2, overflow, "Exception:Code size overflow"},
        {"table full, then clear", 2, fullThenClear, "<nothing raised>"},
        {"code size 9", 9, {512, 300, 5, 513}, "<nothing raised>"},
    };
    for (const Case &c : cases) {
        TByteBuffer data;
        data.AddString(PackCodes(c.Codes, c.CodeSize));
        // 10000 pixels leave room for the 4092 of the longest stream, so the outcome depends on
        // the codes and not on a full picture.
        TByteArray2D pixels(100, 100);
        EXPECT_EQ(MessageOf<EGifException>([&] { DecompressPixels(c.CodeSize, data, pixels, false); }),
                  QString::fromUtf8(c.Message))
            << c.Name;
    }
}

TEST(GifDecode, InterlacedRowOrder)
{
    struct Case
    {
        int Height;
        std::vector<int> Rows;
    };
    for (const Case &c :
         {Case{1, {0}}, Case{2, {0, 1}}, Case{5, {0, 4, 2, 1, 3}}, Case{11, {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}}})
    {
        std::vector<int> rows;
        // The passes start at rows 0, 4, 2 and 1 and step by 8, 8, 4 and 2, so 11 rows give 0 8,
        // then 4, then 2 6 10, then the odd ones. Passes without a row are skipped: for 2 rows, 1
        // follows 0 directly. A negative result marks the end.
        for (int row = 0; row >= 0; row = NextInterlacedRow(row, c.Height))
            rows.push_back(row);
        EXPECT_EQ(rows, c.Rows) << c.Height;
    }
}

TEST_F(GifRead, DamagedFilesNeverCrashOrHang)
{
    QByteArray written;
    {
        TColorTable sixteen;
        InitStandard16(sixteen);
        TGifFile gif;
        gif.AddSubImage(sixteen, MatrixOf(40, 30, RandomIndices(40 * 30, 16, 9)));
        gif.AddSubImage(sixteen, MatrixOf(7, 9, RandomIndices(7 * 9, 16, 10)));
        gif.SaveToFile(Path("written.gif"));
        written = ReadFileBytes(Path("written.gif"));
    }
    // Three different layouts to damage: interlaced with a comment and a local map, several tiny
    // images with and without delays, and the writer's own output with longer code streams.
    const QByteArray originals[] = {HandMade89a, ImagesWithDelays({4, 4, std::nullopt}), written};
    // Each original gets its own seed, 1020 to 1022, so a failing round can be repeated.
    uint32_t seed = 1020;
    for (const QByteArray &original : originals) {
        ForEachSeededDamage(original, seed++, 400, [&](const QByteArray &damaged, int round) {
            TGifFile gif;
            // A damaged file may load or raise an Exception that has a text; another type of
            // exception escapes and fails the test. Whatever loads is also turned into bitmaps and
            // asked for its interval, since damage may only matter there.
            try {
                Load(gif, damaged);
                for (const auto &image : gif.SubImages)
                    image->AsBitmap();
                gif.AnimateInterval();
            } catch (const Exception &e) {
                EXPECT_FALSE(e.Message().isEmpty()) << round;
            }
        });
    }
}
