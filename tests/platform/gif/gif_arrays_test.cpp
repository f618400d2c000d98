/*
 * Pins down the containers and colour tables the GIF code is built on: a byte array and a matrix
 * indexed from one, a buffer that cuts added bytes into chunks of 255, a packer for codes of a few
 * bits, and the preset colour tables. The matrix exposes its elements as one byte array and the
 * packer collects its output in a byte buffer, so a change to a lower type can also fail the tests
 * of the upper ones. Access out of range is expected to raise EIndexOutOfBounds with one shared
 * message.
 */
#include "platform/gif/color_tbl.h"
#include "platform/gif/dyn_arr_b.h"
#include "platform/gif/gifdecl.h"

#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

namespace {

const QString OutOfBounds = QStringLiteral("Dynamic array index out of bounds");

} // namespace

TEST(GifArrays, BigByteArrayChecksEveryIndexFromOne)
{
    TBigByteArray bytes(3);
    EXPECT_EQ(bytes.Count(), 3);
    EXPECT_EQ(bytes.GetVal(1), 0);
    bytes.SetVal(3, 7);
    EXPECT_EQ(bytes.GetVal(3), 7);
    for (int64_t index : {int64_t(0), int64_t(4), int64_t(-1)}) {
        EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { bytes.GetVal(index); }), OutOfBounds) << index;
        EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { bytes.SetVal(index, 1); }), OutOfBounds) << index;
    }
    const TBigByteArray empty(0);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { empty.GetVal(1); }), OutOfBounds);
}

TEST(GifArrays, ABlockAboveTheBoundIsRefusedWithItsSize)
{
    // The largest size allowed is 268435456 bytes, so this is the smallest one refused, and the
    // message repeats it.
    EXPECT_EQ(MessageOf<ENotEnoughMemory>([] { TBigByteArray(MaxBigByteArraySize + 1); }),
              QStringLiteral("error in TBigByteArray.create: Not enough contiguous memory available\r\n requested "
                             "memory block: 268435457 bytes"));
    // Sizes whose product does not fit 64 bits are refused, not wrapped round.
    EXPECT_NE(MessageOf<ENotEnoughMemory>([] { TByteArray2D(int64_t(1) << 40, int64_t(1) << 40); }),
              "<nothing raised>");
}

TEST(GifArrays, MatrixHoldsRowsOneAfterTheOther)
{
    TByteArray2D matrix(3, 2);
    EXPECT_EQ(matrix.Count1(), 3);
    EXPECT_EQ(matrix.Count2(), 2);
    matrix.SetVal(1, 2, 9); // column 1, row 2: element 1 + (2 - 1) * 3
    EXPECT_EQ(matrix.Values().GetVal(4), 9);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { matrix.GetVal(4, 1); }), OutOfBounds);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { matrix.SetVal(1, 3, 0); }), OutOfBounds);

    TBigByteArray row(3);
    row.SetVal(1, 5);
    row.SetVal(3, 6);
    // The row 5 0 6 lands on elements 1 to 3, so the 9 stored at element 4 must survive.
    matrix.SetRow(1, row);
    const TByteArray2D copy = matrix.Copy();
    matrix.SetVal(1, 1, 0); // the copy is deep
    const TBigByteArray copied = copy.CopyRow(1);
    EXPECT_EQ(copied.Count(), 3);
    EXPECT_EQ(copied.GetVal(1), 5);
    EXPECT_EQ(copied.GetVal(3), 6);
    EXPECT_EQ(copy.GetVal(1, 2), 9);

    // Row 3 is one past the two rows, while the length of 3 fits; the message is therefore about
    // the index. The last check turns this round, with a valid row and a wrong length.
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { matrix.SetRow(3, row); }), OutOfBounds);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { copy.CopyRow(0); }), OutOfBounds);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { matrix.SetRow(1, TBigByteArray(2)); }),
              QStringLiteral("Row doesn't have equal number of elements as Matrix row"));
}

TEST(GifArrays, ByteBufferChunksBy255AndReadsAcrossChunks)
{
    TByteBuffer buffer;
    // 300 bytes fill one chunk of 255 and leave 45 in the second.
    for (int i = 0; i < 300; ++i)
        buffer.AddByte(uint8_t(i));
    EXPECT_EQ(buffer.StringCount(), 2);
    EXPECT_EQ(buffer.GetString(1).size(), 255);
    EXPECT_EQ(buffer.GetString(2).size(), 45);
    // From here the chunk of 45 takes nothing more, and "abc" becomes chunk 3.
    buffer.Finish();
    buffer.AddString(QByteArray("abc"));
    buffer.AddByte('d'); // after a whole chunk a new one begins
    EXPECT_EQ(buffer.StringCount(), 4);
    EXPECT_EQ(buffer.GetString(3), QByteArray("abc"));
    EXPECT_EQ(buffer.GetString(4), QByteArray("d"));
    EXPECT_EQ(buffer.TotalSize(), 304);
    EXPECT_EQ(buffer.FirstByte(), 0);
    EXPECT_EQ(buffer.LastByte(), 'd');

    // Takes 'd' and with it chunk 4, which must not stay behind empty.
    buffer.DeleteLastByte();
    buffer.DeleteLastByte(); // takes "c" from the closed chunk "abc", which is then filled again
    buffer.AddByte('x');
    EXPECT_EQ(buffer.StringCount(), 3);
    EXPECT_EQ(buffer.GetString(3), QByteArray("abx"));

    buffer.Reset();
    uint8_t value = 0;
    int read = 0;
    while (buffer.GetNextByte(value))
        ++read;
    // The 304 bytes less two deleted plus one added, read in one run over all three chunks.
    EXPECT_EQ(read, 303);
    EXPECT_EQ(value, 'x');
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { buffer.GetString(4); }), OutOfBounds);

    buffer.Clear();
    EXPECT_EQ(buffer.TotalSize(), 0);
    EXPECT_EQ(buffer.StringCount(), 0);
    EXPECT_FALSE(buffer.GetNextByte(value));
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { buffer.LastByte(); }), OutOfBounds);
}

TEST(GifArrays, EncodedBytesPackLeastSignificantBitFirst)
{
    TEncodedBytes encoded;
    // At 3 bits each, 4, 0, 1 and the closing 5 give 4 + (0 << 3) + (1 << 6) + (5 << 9) = 0x0A44,
    // stored low byte first as 44 0A. The code 1 sits in bits 6 to 8 and so crosses the byte
    // boundary.
    for (int code : {4, 0, 1})
        encoded.AppendCode(uint32_t(code), 3);
    encoded.Finish(5, 3);
    ASSERT_EQ(encoded.Value.StringCount(), 1);
    EXPECT_EQ(encoded.Value.GetString(1), QByteArray("\x44\x0A"));
}

TEST(GifColorTables, InitialTablesAndLookup)
{
    TColorTable table;
    InitBlackWhite(table);
    EXPECT_EQ(table.Count, 2);
    EXPECT_EQ(table.Entries[1], MakeRGB(255, 255, 255));

    InitStandard16(table);
    EXPECT_EQ(table.Count, 16);
    const TRGBEntry expected[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(table.Entries[i], expected[i]) << i;

    InitColorTable(table, 256);
    EXPECT_EQ(table.Count, 256);
    EXPECT_EQ(table.Entries[77], MakeRGB(77, 77, 77));
    InitColorTable(table, 4); // only the count
    EXPECT_EQ(table.Count, 4);
    EXPECT_EQ(table.Entries[77], MakeRGB(77, 77, 77));

    // A colour value's low byte is red.
    EXPECT_EQ(ColorToRGB(0x00302010), MakeRGB(0x10, 0x20, 0x30));
    // Entry 2 still holds the gray level 2 from the table of 256, since shrinking changed nothing
    // but the count.
    EXPECT_EQ(FindColorIndex(table, MakeRGB(2, 2, 2)), 2);
    EXPECT_EQ(FindColorIndex(table, MakeRGB(77, 77, 77)), -1); // beyond Count
    table.Entries[3] = table.Entries[1];
    EXPECT_EQ(FindColorIndex(table, table.Entries[1]), 1); // the first of equal entries
}
