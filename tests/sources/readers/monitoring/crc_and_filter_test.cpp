#include "sources/readers/monitoring/crc_check_sum_calculator.h"
#include "sources/readers/monitoring/transfer_function.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(CrcCheckSumCalculator, GivesTheIeeeCrc32OfTheAppendedBytes)
{
    TCrcCheckSumCalculator crc;
    EXPECT_EQ(crc.Checksum(), 0u) << "no bytes";
    for (const char c : QByteArray("123456789"))
        crc.AppendByte(static_cast<uint8_t>(c));
    EXPECT_EQ(crc.Checksum(), 0xCBF43926u);
    EXPECT_EQ(crc.Checksum(), 0xCBF43926u) << "asking leaves the buffer as it is";
    crc.Clear();
    crc.AppendByte('a');
    EXPECT_EQ(crc.Checksum(), 0xE8B7BE43u) << "Clear starts afresh";
}

TEST(CrcCheckSumCalculator, AppendsLittleEndianBytesAndAnswersTheValue)
{
    TCrcCheckSumCalculator crc;
    EXPECT_EQ(crc.AppendSmallInt(-2), -2);
    EXPECT_EQ(crc.AppendInt64(0x0102030405060708LL), 0x0102030405060708LL);
    EXPECT_EQ(crc.AppendDouble(1.5), 1.5);
    EXPECT_TRUE(crc.AppendBoolean(true));
    TCrcCheckSumCalculator bytes;
    for (const uint8_t b :
         {0xFE, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 1})
        bytes.AppendByte(b);
    EXPECT_EQ(crc.Checksum(), bytes.Checksum());
}

namespace {

TTransferFunction<3, 2> SampleFilter()
{
    return TTransferFunction<3, 2>(954.3145468, {1, 2, 1}, {-0.8910223606, 1.8868308705});
}

} // namespace

TEST(TransferFunction, PrimedFilterStaysOnAConstantInput)
{
    auto filter = SampleFilter();
    filter.Clear(1234);
    for (int n = 0; n < 200; ++n)
        ASSERT_NEAR(filter.Next(1234), 1234, 1e-3) << "step " << n;
    filter.Clear(-37.5);
    EXPECT_NEAR(filter.Next(-37.5), -37.5, 1e-6);
}

TEST(TransferFunction, StepFollowsTheDifferenceEquation)
{
    // y[n] = (x[n-2] + 2 x[n-1] + x[n]) / 954.3145468 + 1.8868308705 y[n-1] - 0.8910223606 y[n-2]
    // from rest, for a step to 1000, worked out step by step in double precision in that order:
    // the results are pinned to the bit, as stored filtered series are compared with them.
    auto filter = SampleFilter();
    const double expected[] = {1.0478725314972848, 5.120775835269915,  12.919850196264228,
                               24.006336545690335, 37.975511587536275, 54.454675054084};
    for (const double y : expected)
        EXPECT_EQ(filter.Next(1000), y);
    for (int n = 0; n < 5000; ++n)
        filter.Next(1000);
    EXPECT_NEAR(filter.Next(1000), 1000, 1e-3) << "a gain of one at zero frequency";
}

TEST(TransferFunction, PrimedFilterFollowsTheDifferenceEquationToTheBit)
{
    // Primed with 37.5 (a temperature of 600 sixteenths), then the inputs below; each value
    // worked out as in the step case.
    auto filter = SampleFilter();
    filter.Clear(37.5);
    const double inputs[] = {37.5, 40.0, 35.25, -3.0};
    const double expected[] = {37.500000000974595, 37.50261968414224, 37.50782455047837, 37.4678948246279};
    for (size_t n = 0; n < std::size(inputs); ++n)
        EXPECT_EQ(filter.Next(inputs[n]), expected[n]) << "step " << n;
}
