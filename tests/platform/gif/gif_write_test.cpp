/*
 * Builds small GIF files from bitmaps or from raw palette indices, saves them to a temporary
 * folder and checks the bytes or what a reader makes of them. The helpers chain up: a bitmap
 * becomes a colour table and an index matrix, these go into a TGifFile as a sub-image, and the
 * saved file comes back as a byte array. Tests of the format compare bytes at computed offsets,
 * while tests of the compression parse the LZW codes or decode the file with giflib, with Qt or
 * with the class's own loader. Expected codes come from a separate linear-search encoder in the
 * test support.
 */
#include "gif_test_support.h"

#include "platform/base/ui_services.h"
#include "platform/gif/gifunit.h"

#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Where the image's LZW code size byte is in a file of one image with a global map of Count.
qsizetype CodeSizeOffset(int Count) { return 13 + 3 * qsizetype(Count) + 10; }

// The file is read back before the temporary folder goes out of scope and deletes it, so the
// caller gets bytes that depend on no path.
QByteArray SavedBytes(TGifFile &Gif)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.gif");
    Gif.SaveToFile(path);
    return ReadFileBytes(path);
}

// Takes the route of a real picture: BitmapToPixels chooses the colour table and its padding, so a
// test through here covers colour collection as well as writing.
QByteArray SavedBitmap(const QImage &Bitmap)
{
    TColorTable colors;
    TByteArray2D pixels;
    BitmapToPixels(Bitmap, colors, pixels);
    TGifFile gif;
    gif.AddSubImage(colors, pixels);
    return SavedBytes(gif);
}

// Bypasses BitmapToPixels, so the caller decides exactly which indices reach the LZW coder. Colors
// sets the table size and with it the code size.
QByteArray SavedIndices(int Width, int Height, const QByteArray &Indices, int Colors)
{
    TColorTable map;
    InitColorTable(map, Colors);
    TGifFile gif;
    gif.AddSubImage(map, MatrixOf(Width, Height, Indices));
    return SavedBytes(gif);
}

// A picture as a plot gives one: a white area, gray grid lines, a few coloured curves.
QImage PlotPicture(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::lightGray);
    for (int x = 0; x < Width; x += 40)
        painter.drawLine(x, 0, x, Height - 1);
    // Together with white and light gray these make six colours, as QPainter does not smooth lines
    // unless asked to. The picture therefore needs no colour reduction and can be compared exactly
    // after reading.
    const QColor curves[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta};
    for (int c = 0; c < 4; ++c) {
        painter.setPen(curves[c]);
        for (int x = 1; x < Width; ++x)
            painter.drawLine(x - 1, (x * (c + 1) * 7) % Height, x, ((x + 1) * (c + 1) * 7) % Height);
    }
    return image;
}

} // namespace

TEST(GifWrite, TwoPixelsGiveTheHandWrittenFile)
{
    QImage bitmap(2, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(0, 0, 0));
    bitmap.setPixel(1, 0, qRgb(255, 255, 255));
    // Codes 4 (clear), 0, 1, 5 (end) at 3 bits: 0x44 0x0A.
    const QByteArray expected = QByteArray::fromHex("474946383761"
                                                    "02000100"
                                                    "800000"
                                                    "000000FFFFFF"
                                                    "2C"
                                                    "00000000"
                                                    "02000100"
                                                    "00"
                                                    "02"
                                                    "02440A"
                                                    "00"
                                                    "3B");
    // Hex with spaces makes a failure show the differing byte. The codes pack from the lowest bit
    // up: 4 + (0 << 3) + (1 << 6) + (5 << 9) = 0x0A44, stored low byte first as 44 0A behind the
    // length byte 02.
    EXPECT_EQ(SavedBitmap(bitmap).toHex(' '), expected.toHex(' '));
}

// Tables come out with 2, 16 or 256 entries, so 5 colours take 16 and 200 take 256. The low three
// bits of the packed byte hold the exponent less one: 0xB3 ends in 3, and 2 to the power 3 + 1 is
// 16. Two entries still get code size 2, the smallest that GIF allows.
TEST(GifWrite, ColourCountsDecideTableSizeAndCodeSize)
{
    struct Case
    {
        int Colors;
        int TableSize;
        uint8_t Packed;
        int CodeSize;
    };
    for (const Case &c : {Case{2, 2, 0x80, 2}, Case{5, 16, 0xB3, 4}, Case{200, 256, 0xF7, 8}, Case{1, 2, 0x80, 2}}) {
        SCOPED_TRACE(c.Colors);
        // Colour i is (i, 2i, 255 - i), met in order along one row.
        QImage bitmap(c.Colors, 1, QImage::Format_RGB32);
        for (int i = 0; i < c.Colors; ++i)
            bitmap.setPixel(i, 0, qRgb(i, (2 * i) & 255, 255 - i));
        const QByteArray bytes = SavedBitmap(bitmap);
        // Stops here if the file is too short, because the reads below index into it directly. For
        // 16 entries the code size byte is at 13 + 48 + 10 = 71.
        ASSERT_GT(bytes.size(), CodeSizeOffset(c.TableSize));
        EXPECT_EQ(uint8_t(bytes[10]), c.Packed);
        // Goes through the whole table and not just the used colours. With 5 colours, entry 4 must
        // be (4, 8, 251) and entries 5 to 15 must be black.
        for (int i = 0; i < c.TableSize; ++i) {
            const QByteArray entry = bytes.mid(13 + 3 * i, 3);
            QByteArray wanted(3, '\0'); // the padding is black
            if (i < c.Colors)
                wanted = QByteArray(1, char(i)) + char((2 * i) & 255) + char(255 - i);
            ASSERT_EQ(entry.toHex(), wanted.toHex()) << "entry " << i;
        }
        // The image separator must follow the map directly, at 13 + 48 = 61 for 16 entries, which
        // shows that the padding was written in full and no more.
        EXPECT_EQ(uint8_t(bytes[13 + 3 * c.TableSize]), 0x2C);
        EXPECT_EQ(int(bytes[CodeSizeOffset(c.TableSize)]), c.CodeSize);
    }
}

TEST(GifWrite, ColoursAreNumberedInTheOrderFirstMet)
{
    // Rows top to bottom, pixels left to right.
    QImage bitmap(2, 2, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgb(10, 20, 30));
    bitmap.setPixel(1, 0, qRgb(40, 50, 60));
    bitmap.setPixel(0, 1, qRgb(70, 80, 90));
    bitmap.setPixel(1, 1, qRgb(10, 20, 30));
    TColorTable colors;
    TByteArray2D pixels;
    BitmapToPixels(bitmap, colors, pixels);
    // Three distinct colours are too many for a table of 2, so the next size used is 16.
    EXPECT_EQ(colors.Count, 16);
    EXPECT_EQ(colors.Entries[0], MakeRGB(10, 20, 30));
    EXPECT_EQ(colors.Entries[1], MakeRGB(40, 50, 60));
    EXPECT_EQ(colors.Entries[2], MakeRGB(70, 80, 90));
    EXPECT_EQ(colors.Entries[3], MakeRGB(0, 0, 0));
    // GetVal counts from 1 and takes the column first, while QImage counts from 0: GetVal(1, 2) is
    // the bitmap's pixel (0, 1). The last pixel repeats the first colour and must reuse index 0
    // instead of getting a new entry.
    EXPECT_EQ(pixels.GetVal(1, 1), 0);
    EXPECT_EQ(pixels.GetVal(2, 1), 1);
    EXPECT_EQ(pixels.GetVal(1, 2), 2);
    EXPECT_EQ(pixels.GetVal(2, 2), 0);
}

TEST(GifWrite, MoreThan256ColoursAreReducedAndStillWritten)
{
    QImage bitmap(64, 64, QImage::Format_RGB32);
    // Red and green alone tell x and y apart, so all 4096 pixels differ in colour, and none of the
    // sums passes 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            bitmap.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    TColorTable colors;
    TByteArray2D pixels;
    BitmapToPixels(bitmap, colors, pixels);
    EXPECT_EQ(colors.Count, 256);
    EXPECT_EQ(pixels.Count1(), 64);
    EXPECT_EQ(pixels.Count2(), 64);
    // The same bitmap gives the same file.
    EXPECT_EQ(SavedBitmap(bitmap), SavedBitmap(bitmap));
}

TEST(GifWrite, OneColourIsPaddedWhereTheImageItselfRefusesIt)
{
    TGifFile gif;
    // The constructor takes the count as given and does not round it up. The padding to 2 happens
    // on the way from a bitmap, as the white image below shows: its table is white followed by
    // black.
    EXPECT_EQ(MessageOf<EGifException>([&] { TGifSubImage(1, &gif); }),
              QStringLiteral("Exception:Number of colors (1) wrong; must be a power of 2"));
    EXPECT_EQ(MessageOf<EGifException>([&] { TGifSubImage(24, &gif); }),
              QStringLiteral("Exception:Number of colors (24) wrong; must be a power of 2"));
    QImage blank(30, 20, QImage::Format_RGB32);
    blank.fill(qRgb(255, 255, 255));
    const QByteArray bytes = SavedBitmap(blank);
    EXPECT_EQ(bytes.mid(13, 6).toHex(), QByteArray("ffffff000000"));
}

TEST(GifWrite, OtherGlobalCountsAreRefusedAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.gif");
    WriteFileBytes(path, "the picture before");
    TColorTable four;
    InitColorTable(four, 4);
    TGifFile gif;
    // Four is a power of 2, so adding the image succeeds and the refusal comes only on saving. The
    // explicit length 2 is needed because the first index is a zero byte, which would otherwise
    // end the string.
    gif.AddSubImage(four, MatrixOf(2, 1, QByteArray("\x00\x03", 2)));
    EXPECT_EQ(MessageOf<EGifException>([&] { gif.SaveToFile(path); }),
              QStringLiteral("Exception:unexpected number of colors"));
    // A save that fails must not have truncated or replaced what was at the path.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("the picture before"));
}

TEST(GifWrite, AnUnwritablePathRaisesTheFileError)
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so creation fails even for a user whom
    // permissions would not stop.
    const QString blocker = dir.filePath("plain");
    WriteFileBytes(blocker, "x");
    TGifFile gif;
    const QString message = MessageOf<EInOutError>([&] { gif.SaveToFile(blocker + "/picture.gif"); });
    // Only the start is compared, so whatever text follows the path is left open.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1/picture.gif\".").arg(blocker)))
        << qPrintable(message);
    EXPECT_EQ(ReadFileBytes(blocker), QByteArray("x"));
}

TEST(GifWrite, TheHourglassShowsWhileWriting)
{
    auto recorder = std::make_unique<RecordingUIServices>();
    // Ownership moves to SetUIServices below, so a plain pointer is kept for reading the counters.
    // They must be read before the services are reset at the end.
    RecordingUIServices *ui = recorder.get();
    SetUIServices(std::move(recorder));
    TGifFile gif;
    SavedBytes(gif);
    // A count of 1 with depth 0 means the hourglass was shown once and taken away again.
    EXPECT_EQ(ui->HourglassCount, 1);
    EXPECT_EQ(ui->HourglassDepth, 0);
    SetUIServices(nullptr);
}

TEST(GifWrite, LaterImagesGetLocalMapsAndTheScreenGrows)
{
    TColorTable two, sixteen;
    InitColorTable(two, 2);
    InitColorTable(sixteen, 16);
    TGifFile gif;
    gif.AddSubImage(two, MatrixOf(1, 3, QByteArray("\x00\x01\x00", 3)));
    gif.AddSubImage(sixteen, MatrixOf(4, 1, QByteArray("\x0F\x01\x02\x03", 4)));
    // The first image's two colours set the global map and the depth of 1 bit, and the 16 colours
    // added later do not change it. The screen takes the largest extent in each direction: width 4
    // from the second image, height 3 from the first.
    EXPECT_EQ(gif.BitsPerPixel, 1);
    EXPECT_FALSE(gif.GetSubImage(1).HasLocalColorMap);
    EXPECT_TRUE(gif.GetSubImage(2).HasLocalColorMap);
    EXPECT_EQ(gif.ScreenDescriptor.ScreenWidth, 4);
    EXPECT_EQ(gif.ScreenDescriptor.ScreenHeight, 3);
    const QByteArray bytes = SavedBytes(gif);
    // The second image: 0x2C, 9 bytes ending in the packed field 128 + 3, 48 bytes of map.
    const qsizetype second = bytes.indexOf(QByteArray::fromHex("2C0000000004000100"), 20);
    ASSERT_GT(second, 0);
    EXPECT_EQ(uint8_t(bytes[second + 9]), 0x83);
    EXPECT_EQ(bytes.mid(second + 10 + 9 * 3, 3).toHex(), QByteArray("ff0000")); // entry 9 of 16 is red
    EXPECT_EQ(int(bytes[second + 10 + 48]), 4);

    // Reading the file back shows that each image is drawn with its own map: index 15 of the local
    // map and index 1 of the global one both give white.
    TGifFile read;
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath("two.gif"), bytes);
    read.LoadFromFile(dir.filePath("two.gif"));
    ASSERT_EQ(read.SubImages.size(), 2u);
    EXPECT_EQ(read.GetSubImage(2).Pixels.GetVal(1, 1), 15);
    EXPECT_EQ(read.GetSubImage(2).AsBitmap().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(read.GetSubImage(1).AsBitmap().pixel(0, 1), qRgb(255, 255, 255));
}

TEST(GifWrite, RandomIndicesFillTheTableAndGiflibReadsThemBack)
{
    const QByteArray indices = RandomIndices(200 * 200, 256, 102);
    const QByteArray bytes = SavedIndices(200, 200, indices, 256);
    QTemporaryDir dir;
    const QString path = dir.filePath("random.gif");
    WriteFileBytes(path, bytes);
    const auto read = ReadWithGiflib(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width, 200);
    EXPECT_EQ(read->Height, 200);
    EXPECT_EQ(read->ColorCount, 256);
    EXPECT_TRUE(read->Pixels == indices);

    // The sub-blocks start right behind the code size byte. At 8 bits, code 256 clears the table
    // and 257 ends the data.
    const std::vector<TCodeAtWidth> codes = ParseCodes(JoinSubBlocks(bytes, CodeSizeOffset(256) + 1), 8);
    ASSERT_FALSE(codes.empty());
    // The width is compared with itself, so only the code is checked here.
    EXPECT_EQ(codes.back(), (TCodeAtWidth{257, codes.back().Width}));
    int clearsAt12 = 0;
    // The opening clear and the closing end code are left out. A later clear must still be written
    // at 12 bits, and the code after it must be back at 9, or a decoder loses its place in the bit
    // stream.
    for (size_t i = 1; i + 1 < codes.size(); ++i) {
        if (codes[i].Code == 256) {
            EXPECT_EQ(codes[i].Width, 12);
            EXPECT_EQ(codes[i + 1].Width, 9);
            ++clearsAt12;
        }
    }
    // A table takes about 3,800 new codes to fill, nearly one per code written. Even at two pixels
    // per code, 40,000 pixels would fill it five times.
    EXPECT_GE(clearsAt12, 5);
}

TEST(GifWrite, QtReadsWhatIsWritten)
{
    if (!QImageReader::supportedImageFormats().contains("gif"))
        GTEST_SKIP() << "Qt has no GIF reader here";
    const QImage plot = PlotPicture(300, 120);
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.gif");
    WriteFileBytes(path, SavedBitmap(plot));
    QImage read(path, "GIF");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), plot.size());
    int differ = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x)
            differ += (read.pixel(x, y) & 0xFFFFFF) != (plot.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);

    const QByteArray indices = RandomIndices(200 * 200, 256, 7);
    WriteFileBytes(path, SavedIndices(200, 200, indices, 256));
    read = QImage(path, "GIF");
    ASSERT_EQ(read.size(), QSize(200, 200));
    differ = 0;
    // Indices run row by row, so index 401 is pixel (1, 2). The 256-entry map is gray with red
    // equal to the index, which lets the red value stand for the index.
    for (int i = 0; i < indices.size(); ++i)
        differ += qRed(read.pixel(i % 200, i / 200)) != uint8_t(indices[i]);
    EXPECT_EQ(differ, 0);
}

TEST(GifWrite, DataOf255BytesMakeOneFullSubBlock)
{
    // Grow a row of random indices until its compressed data are exactly 255 bytes long.
    const QByteArray pool = RandomIndices(400, 256, 5);
    // Without repeated pairs, n pixels give n + 2 codes of 9 bits, so the hit is expected near n =
    // 224: 226 * 9 = 2034 bits, which round up to 255 bytes.
    for (int n = 150; n <= 400; ++n) {
        TGifFile gif;
        TColorTable gray;
        InitGrayScale(gray);
        gif.AddSubImage(gray, MatrixOf(n, 1, pool.left(n)));
        gif.GetSubImage(1).EncodeRasterData();
        if (gif.GetSubImage(1).CompressedRasterData.TotalSize() != 255)
            continue;
        const QByteArray bytes = SavedBytes(gif);
        const qsizetype data = CodeSizeOffset(256) + 1;
        // After the code size byte come one length byte, 255 data bytes, the zero terminator and
        // the trailer: 792 + 1 + 255 + 1 + 1 = 1050. An extra sub-block would make the file
        // longer.
        ASSERT_EQ(bytes.size(), data + 1 + 255 + 1 + 1);
        EXPECT_EQ(uint8_t(bytes[data]), 255);
        EXPECT_EQ(bytes.right(2).toHex(), QByteArray("003b"));
        return;
    }
    // Without this the test would pass without having checked anything if no length fitted.
    FAIL() << "no row length gives 255 bytes";
}

TEST(GifWrite, HashedLookupGivesTheCodesOfALinearSearch)
{
    struct Picture
    {
        const char *Name;
        int Width;
        int Height;
        QByteArray Indices;
        int Colors;
    };
    QByteArray plot;
    {
        TColorTable colors;
        TByteArray2D pixels;
        BitmapToPixels(PlotPicture(240, 160), colors, pixels);
        // QByteArray copies the values here, so the indices outlive the matrix, which ends with
        // this block.
        plot = QByteArray(reinterpret_cast<const char *>(pixels.Values().Address()), 240 * 160);
    }
    QByteArray stripes(90 * 90, '\0');
    // Runs of 7 do not divide the row of 90, so the stripes shift from row to row.
    for (int i = 0; i < stripes.size(); ++i)
        stripes[i] = char((i / 7) % 2);
    const Picture pictures[] = {
        {"random 8 bits", 120, 120, RandomIndices(120 * 120, 256, 11), 256},
        {"random 4 bits", 150, 100, RandomIndices(150 * 100, 16, 12), 16},
        {"plot", 240, 160, plot, 16},
        {"stripes", 90, 90, stripes, 2},
        {"one colour", 100, 100, QByteArray(100 * 100, '\0'), 2},
        {"one pixel", 1, 1, QByteArray(1, '\1'), 2},
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.Name);
        TColorTable map;
        InitColorTable(map, p.Colors);
        TGifFile gif;
        gif.AddSubImage(map, MatrixOf(p.Width, p.Height, p.Indices));
        TGifSubImage &image = gif.GetSubImage(1);
        image.EncodeRasterData();
        QByteArray data;
        for (int i = 1; i <= image.CompressedRasterData.StringCount(); ++i)
            data.append(image.CompressedRasterData.GetString(i));
        const auto expected = LinearSearchCodes(p.Indices, image.LZWCodeSize);
        // Compares the codes and their widths first, then repacks the expected codes to compare
        // the bytes, which also covers the unused bits at the end.
        EXPECT_TRUE(ParseCodes(data, image.LZWCodeSize) == expected);
        std::vector<int> codes;
        for (const TCodeAtWidth &c : expected)
            codes.push_back(c.Code);
        EXPECT_EQ(data.toHex(), PackCodes(codes, image.LZWCodeSize).toHex());
    }
}

TEST(GifWrite, PixelsOutsideTheCodeSizeAreRefused)
{
    TColorTable two;
    InitColorTable(two, 2);
    TGifFile gif;
    // Code size 2 leaves 0 to 3 for pixels. A 4 would be read as the clear code, so encoding must
    // stop with an error.
    gif.AddSubImage(two, MatrixOf(2, 1, QByteArray("\x01\x04", 2)));
    EXPECT_EQ(MessageOf<EGifException>([&] { gif.GetSubImage(1).EncodeRasterData(); }),
              QStringLiteral("A pixel value of 4 does not fit the LZW code size 2."));
}
