/*
 * Checks the reader that takes numbers, strings and lengths one after another from a byte array.
 * Each read moves the position on, so the order of the calls must match the layout of the bytes. A
 * read that asks for more than is left throws EUlvarReadError.
 */
#include "sources/readers/monitoring/ulvar_byte_reader.h"

#include <gtest/gtest.h>

TEST(UlvarByteReader, CountedStringsCarrySevenBitLengths)
{
    // The length c8 01 is 0x48 + (1 << 7) = 72 + 128 = 200. The second length is 5 for four
    // characters, because it counts bytes and Å takes two in UTF-8.
    QByteArray bytes = QByteArray::fromHex("c801") + QByteArray(200, 'x') + QByteArray::fromHex("05") + "Åsa!";
    TUlvarByteReader reader(bytes);
    EXPECT_EQ(reader.ReadCountedAscii(), QString(200, QLatin1Char('x')));
    EXPECT_EQ(reader.ReadCountedUtf8(), QStringLiteral("Åsa!"));
    EXPECT_TRUE(reader.AtEnd());

    const QByteArray lengthBytes = QByteArray::fromHex("7f"
                                                       "8001"
                                                       "ffffffff07"
                                                       "ffffffff0f");
    TUlvarByteReader lengths(lengthBytes);
    EXPECT_EQ(lengths.Read7BitLength(), 127);
    EXPECT_EQ(lengths.Read7BitLength(), 128);
    // Four ff bytes give 28 set bits and 07 adds three more, 31 in all; with 0f in the last place
    // bit 31 is set too, which a signed 32-bit length cannot hold.
    EXPECT_EQ(lengths.Read7BitLength(), INT32_MAX);
    EXPECT_THROW(lengths.Read7BitLength(), EUlvarReadError) << "beyond 32 bits";
}

TEST(UlvarByteReader, EveryReadChecksTheBytesLeft)
{
    const QByteArray bytes = QByteArray::fromHex("0a"
                                                 "616263");
    TUlvarByteReader counted(bytes);
    EXPECT_THROW(counted.ReadCountedUtf8(), EUlvarReadError) << "ten bytes announced, three there";
    const QByteArray twoBytes = QByteArray::fromHex("4100");
    TUlvarByteReader fixed(twoBytes);
    EXPECT_THROW(fixed.Read<int64_t>(), EUlvarReadError);
    EXPECT_EQ(fixed.Position(), 0) << "a failed read takes nothing";
    // The same two bytes, 41 00, are still there and read as little-endian 0x0041.
    EXPECT_EQ(fixed.Read<int16_t>(), 0x41);
    // Both bytes have the high bit set, so the length announces a third byte that does not exist.
    const QByteArray unfinished = QByteArray::fromHex("8080");
    TUlvarByteReader endless(unfinished);
    EXPECT_THROW(endless.Read7BitLength(), EUlvarReadError);
}

TEST(UlvarByteReader, FixedTextIsUtf16TrimmedAtBothEnds)
{
    // Eight bytes are four UTF-16 units: blank, U, V and a zero unit; the blank in front and the
    // zero at the end are both trimmed.
    const QByteArray bytes = QByteArray::fromHex("2000550056000000"
                                                 "4100");
    TUlvarByteReader reader(bytes);
    EXPECT_EQ(reader.ReadFixedUtf16(8), QStringLiteral("UV"));
    EXPECT_EQ(reader.ReadFixedUtf16(2), QStringLiteral("A"));
}

TEST(UlvarByteReader, TicksBecomeDayNumbers)
{
    // 0001-01-01 is day -693593; 1899-12-30 12:00 is day 0.5.
    EXPECT_EQ(TicksToDateTime(0, kUlvarDateTimeOffset), -693593.0);
    // A day has 864000000000 ticks of 100 ns, so the 432000000000 added below are half a day.
    const int64_t ticksAtEpoch = 693593LL * 864000000000LL;
    EXPECT_DOUBLE_EQ(TicksToDateTime(ticksAtEpoch + 432000000000LL, kUlvarDateTimeOffset), 0.5);
    EXPECT_DOUBLE_EQ(TicksToDuration(864000000000LL * 3 / 2), 1.5);
}
