/*
 * Checks the reading of minute files, which hold glucose and lactate values with their calibration
 * factors. Each test joins a header and hand-made records into one file, loads it and compares the
 * samples and the messages shown. A file of another kind gives no result, while damaged records
 * only go missing from the result.
 */
#include "ulvar_fixture.h"
#include "ulvar_headers.h"

// Version 1.3.3 records carry two calibration states that 1.3.2 records lack, which takes them
// from 44 to 46 bytes. Reading with the wrong size would shift every record after the first, so
// the second 1.3.3 sample is the one checked.
TEST_F(UlvarFiles, MinuteRecordsOfEachVersion)
{
    const QByteArray noStates = MinuteRecord(TicksOf(2020, 3, 1, 10), 5.5, 1.25, 0, 1.5, 0.75, 0, false);
    const QByteArray withStates = MinuteRecord(TicksOf(2020, 3, 1, 10, 1), 6.5, 2.25, 3, 2.5, 1.75, 4, true);
    ASSERT_EQ(noStates.size(), 44);
    ASSERT_EQ(withStates.size(), 46);

    const auto m132 =
        Reader.LoadMinuteSamples(*Item(QStringLiteral("a.min"), Header132("1.3.2", true, SixChannels()) + noStates));
    ASSERT_TRUE(m132);
    ASSERT_EQ(m132->size(), 1u);
    EXPECT_NEAR((*m132)[0].Time, At(2020, 3, 1, 11), kOneMs) << "UTC plus the header's bias";
    EXPECT_EQ((*m132)[0].GlucoseMinuteValue, 5.5);
    EXPECT_EQ((*m132)[0].GlucoseCalibrationFactor, 1.25);
    EXPECT_EQ((*m132)[0].LactateMinuteValue, 1.5);
    EXPECT_EQ((*m132)[0].LactateCalibrationFactor, 0.75);

    const auto m133 = Reader.LoadMinuteSamples(
        *Item(QStringLiteral("b.min"), Header132("1.3.3", true, SixChannels()) + withStates + withStates));
    ASSERT_TRUE(m133);
    ASSERT_EQ(m133->size(), 2u);
    const TUlvarMinuteSample &s = (*m133)[1];
    EXPECT_NEAR(s.Time, At(2020, 3, 1, 11, 1), kOneMs);
    EXPECT_EQ(s.GlucoseMinuteValue, 6.5);
    EXPECT_EQ(s.GlucoseCalibrationFactor, 2.25);
    EXPECT_EQ(s.GlucoseCalibrationState, 3);
    EXPECT_EQ(s.LactateMinuteValue, 2.5);
    EXPECT_EQ(s.LactateCalibrationFactor, 1.75);
    EXPECT_EQ(s.LactateCalibrationState, 4);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// The filler between 435 and 459 must be skipped: a reader starting where the header ends would
// take it for a record. With the header ending at 432 there is no gap, and the record follows at
// once.
TEST_F(UlvarFiles, Minute131StartsItsRecordsAt459UnlessTheHeaderEndsAt432)
{
    const QByteArray record = MinuteRecord(TicksOf(2020, 3, 1, 10), 5.5, 1.25, 0, 1.5, 0.75, 0, false);
    const QByteArray header435 = Header131(true, QByteArray(60, 'u'));
    ASSERT_EQ(header435.size(), 435);
    const auto at459 = Reader.LoadMinuteSamples(
        *Item(QStringLiteral("a.min"), header435 + QByteArray(459 - 435, char(0xEE)) + record + record));
    ASSERT_TRUE(at459);
    EXPECT_EQ(at459->size(), 2u);

    const QByteArray header432 = Header131(true, QByteArray(57, 'u'));
    ASSERT_EQ(header432.size(), 432);
    const auto at432 = Reader.LoadMinuteSamples(*Item(QStringLiteral("b.min"), header432 + record));
    ASSERT_TRUE(at432);
    ASSERT_EQ(at432->size(), 1u);
    EXPECT_EQ((*at432)[0].LactateMinuteValue, 1.5);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// The file holds a damaged, a good and another damaged record, then 30 of the 44 bytes of a last
// one. The good record survives between its damaged neighbours, and three losses still give a
// single message.
TEST_F(UlvarFiles, DamagedMinuteRecordsAreDroppedWithOneMessage)
{
    QByteArray bad = MinuteRecord(TicksOf(2020, 3, 1, 10), 5.5, 1.25, 0, 1.5, 0.75, 0, false);
    // The bit is flipped after the record was built, so its trailer no longer fits its contents.
    bad[12] = char(bad[12] ^ 0x01);
    const QByteArray good = MinuteRecord(TicksOf(2020, 3, 1, 10, 1), 7, 1, 0, 2, 1, 0, false);
    const auto samples = Reader.LoadMinuteSamples(
        *Item(QStringLiteral("a.min"), Header132("1.3.2", true, SixChannels()) + bad + good + bad + good.left(30)));
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 1u);
    EXPECT_EQ((*samples)[0].GlucoseMinuteValue, 7);
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Corrupt file")});

    EXPECT_FALSE(Reader.LoadMinuteSamples(*Item(QStringLiteral("raw.log"), Header132("1.3.2", false, SixChannels()))))
        << "a raw file is no minute file";
}
