/*
 * Checks the probing and loading of raw sensor files in each supported header version. A test
 * builds a header and records, writes them to the temporary folder, and compares the probed
 * header, the loaded samples and the messages shown. Sample times are stored in UTC: later
 * versions shift them by the bias from their header, while 1.1.0 depends on the machine's zone. A
 * file that isn't a raw file gives no result and no message; a damaged one gives the samples that
 * could be read and one message.
 */
#include "support/settings_sandbox.h"
#include "ulvar_fixture.h"
#include "ulvar_headers.h"

#include <ctime>

namespace {

// Local time in these tests is UTC unless a test sets a zone of its own.
class UlvarRawFiles : public UlvarFiles
{
protected:
    // Version 1.1.0 has no UTC and local time in its header, so its samples are shifted by the
    // machine's zone. Pinning that to UTC keeps the expected times the same on every machine.
    void SetUp() override
    {
        UlvarFiles::SetUp();
        SetZone("UTC0");
    }
    // tzset makes the C library take up the changed TZ; without it the earlier zone could stay in
    // force.
    void SetZone(const char *zone)
    {
        Sandbox.Set("TZ", QString::fromLatin1(zone));
        tzset();
    }
    void TearDown() override { UlvarFiles::TearDown(); }

    SettingsSandbox Sandbox;
};

// Records store the temperature in sixteenths of a degree: 37 °C is 592, and 8 more make 37.5 °C.
const int16_t kTemp37 = 37 * 16;

} // namespace

// The header has no program version, so the reader supplies a fixed text in its place. The records
// have no trailer either: state, time, temperature and six channels take 1 + 8 + 2 + 12 = 23
// bytes.
TEST_F(UlvarRawFiles, Version110HasSixChannelsAndNoProgramVersion)
{
    QByteArray file = Header110();
    file += RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {100, 200, 300, 400, 500, 600}, false);
    file += RawRecord(2, TicksOf(2020, 3, 1, 10, 0, 1), kTemp37 + 8, {101, 201, 301, 401, 501, 601}, false);
    const auto item = Item(QStringLiteral("s110.log"), file);

    const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(QStringLiteral("s110.log")));
    ASSERT_EQ(probe.Kind, ufkRaw);
    const TUlvarSensorHeader &h = probe.Sensor->GetHeader();
    EXPECT_EQ(h.ProgramVersion, QStringLiteral("Prior to 1.3.0.1276"));
    EXPECT_EQ(h.ChannelCount, 6);
    ASSERT_EQ(h.channelInfos.size(), 6u);
    EXPECT_EQ(h.channelInfos[4].ParmName, QStringLiteral("Glycerol"));
    EXPECT_EQ(h.channelInfos[4].T0, 36);
    EXPECT_EQ(h.SensorId, 4711);
    EXPECT_EQ(h.SensorType, 2);
    EXPECT_EQ(h.TransProcId, -3);
    // The number is above the range of a signed 32-bit integer, so reading it as signed would turn
    // it negative.
    EXPECT_EQ(h.SensorBatchNumber, 4000000000u);
    EXPECT_NEAR(h.SensorStartTime, At(2020, 3, 1, 8), kOneMs);
    EXPECT_NEAR(h.ExpireDate, At(2021, 6, 30, 0), kOneMs);
    // The run time is a fraction of a day, here 90 minutes out of 1440.
    EXPECT_NEAR(h.RunTime, 90.0 / 1440, kOneMs);
    EXPECT_EQ(h.NumberOfUsedTransducerSensors, 3);

    // The item carries just a path and a name, so loading reads the header from the file again and
    // doesn't depend on the probe before it.
    const auto samples = Reader.LoadRawSamples(*item);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    const TUlvarSample &s = (*samples)[1];
    EXPECT_EQ(s.State, 2);
    EXPECT_NEAR(s.Time, At(2020, 3, 1, 10, 0, 1), kOneMs);
    EXPECT_EQ(s.Temperature, kTemp37 + 8);
    EXPECT_EQ(s.chData[5], 601);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// The offset is looked up for the date of each sample. One offset for the whole file would put
// either the January or the July sample an hour off.
TEST_F(UlvarRawFiles, Version110TakesEachSamplesOwnSeasonFromTheZone)
{
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    QByteArray file = Header110();
    file += RawRecord(0, TicksOf(2020, 1, 15, 12), kTemp37, {1, 2, 3, 4, 5, 6}, false);
    file += RawRecord(0, TicksOf(2020, 7, 15, 12), kTemp37, {1, 2, 3, 4, 5, 6}, false);
    const auto samples = Reader.LoadRawSamples(*Item(QStringLiteral("zone.log"), file));
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_NEAR((*samples)[0].Time, At(2020, 1, 15, 13), kOneMs) << "winter: UTC + 1";
    EXPECT_NEAR((*samples)[1].Time, At(2020, 7, 15, 14), kOneMs) << "summer: UTC + 2";
}

// The record length follows from the channel count in the header: two channels make 1 + 8 + 2 + 4
// = 15 bytes. Assuming six would run the records into each other. The places of channels the file
// lacks stay zero.
TEST_F(UlvarRawFiles, Version130ReadsItsChannelCountAndIsFiltered)
{
    const std::vector<ChannelSpec> two = {{QStringLiteral("Ref"), 1, 0, 0, 37},
                                          {QStringLiteral("Glucose"), 2, 0, 0, 37}};
    QByteArray file = Header130(two);
    file += RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {500, 900}, false);
    file += RawRecord(0, TicksOf(2020, 3, 1, 10, 0, 1), kTemp37, {500, 900}, false);
    const auto item = Item(QStringLiteral("s130.log"), file);

    const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(QStringLiteral("s130.log")));
    ASSERT_EQ(probe.Kind, ufkRaw);
    EXPECT_EQ(probe.Sensor->GetHeader().ProgramVersion, QStringLiteral("1.3.0.1276"));
    EXPECT_EQ(probe.Sensor->GetHeader().ChannelCount, 2);
    // The bias is the header's local time less its UTC time, one hour here.
    EXPECT_NEAR(probe.Sensor->GetBias(), 1.0 / 24, kOneMs);

    const auto samples = Reader.LoadRawSamples(*item);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_NEAR((*samples)[0].Time, At(2020, 3, 1, 11), kOneMs) << "UTC plus the header's bias";
    EXPECT_EQ((*samples)[1].chData[1], 900);
    EXPECT_EQ((*samples)[1].chData[2], 0) << "no third channel";
    // Both records hold the same values, so the filter has nothing to smooth and must give them
    // back unchanged.
    EXPECT_NEAR((*samples)[1].filteredData[1], 900, 1e-3);
    // The filtered temperature is in degrees, unlike the raw one, which stays in sixteenths.
    EXPECT_NEAR((*samples)[1].TemperatureFiltered, 37, 1e-6);
}

// A header ending at 430 is followed by 22 filler bytes up to 452, where the records start. A
// header ending at exactly 425 has its records right behind it, and jumping to 452 there would
// lose the first one.
TEST_F(UlvarRawFiles, Version131StartsItsRecordsAt452UnlessTheHeaderEndsAt425)
{
    const QByteArray record1 = RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {1, 2, 3, 4, 5, 6}, false);
    const QByteArray record2 = RawRecord(0, TicksOf(2020, 3, 1, 10, 0, 1), kTemp37, {7, 8, 9, 10, 11, 12}, false);

    const QByteArray short430 = Header131(false, QByteArray(62, 'u'));
    ASSERT_EQ(short430.size(), 430);
    const auto at452 = Reader.LoadRawSamples(
        *Item(QStringLiteral("s430.log"), short430 + QByteArray(452 - 430, char(0xEE)) + record1 + record2));
    ASSERT_TRUE(at452);
    ASSERT_EQ(at452->size(), 2u);
    EXPECT_EQ((*at452)[0].chData[0], 1);
    EXPECT_EQ((*at452)[1].chData[5], 12);

    // Five bytes less in the unused string move the end of the header from 430 to 425.
    const QByteArray exact425 = Header131(false, QByteArray(57, 'u'));
    ASSERT_EQ(exact425.size(), 425);
    const auto item = Item(QStringLiteral("s425.log"), exact425 + record1 + record2);
    const auto at425 = Reader.LoadRawSamples(*item);
    ASSERT_TRUE(at425);
    ASSERT_EQ(at425->size(), 2u);
    EXPECT_EQ((*at425)[1].chData[0], 7);
    EXPECT_TRUE(UI->Entries.isEmpty());

    const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(QStringLiteral("s425.log")));
    ASSERT_EQ(probe.Kind, ufkRaw);
    // The identifiers were written with outer blanks, which the reader trims. The patient's "Å"
    // also shows that counted strings are decoded as more than plain ASCII.
    EXPECT_EQ(probe.Sensor->GetHeader().UlvarInstrumentId, QStringLiteral("UV-0042"));
    EXPECT_EQ(probe.Sensor->GetHeader().PatientId, QStringLiteral("P-17 Åsa"));
    EXPECT_EQ(probe.Sensor->GetHeader().ProgramVersion, QStringLiteral("1.3.1.1400"));
    EXPECT_NEAR(probe.Sensor->GetHeader().UtcTime, At(2020, 3, 1, 10), kOneMs);
    EXPECT_NEAR(probe.Sensor->GetHeader().LocalTime, At(2020, 3, 1, 11), kOneMs);
}

// The bytes are spelled out rather than built by the header helpers, so a layout error shared by
// helpers and reader would still show. Numbers are little-endian: 5002 is 0x0250 = 592, or 37 °C
// in sixteenths. A one-channel record takes 1 + 8 + 2 + 2 + 4 = 17 bytes.
TEST_F(UlvarRawFiles, Version133WrittenOutByteForByte)
{
    // One channel, two records; every field as the instrument writes it.
    const QByteArray file = QByteArray::fromHex(
        "2d"
        "517976205a6976617a617a61726176617a"
        "2046696c65204865616465722076657273696f6e20312e332e330d0a"     // header string
        "550056003700200020002000200020002000200020002000200020002000" // instrument "UV7", 30 bytes
        "5000310020002000200020002000200020002000200020002000200020002000200020002000200020002000"
        "200020002000200020002000200020002000200020002000200020002000200020002000" // patient "P1", 80 bytes
        "0a312e332e332e32303030"                                                   // program version "1.3.3.2000"
        "00"                                                                       // the unused string, empty
        "0010f14dc7bdd708"                                                         // UtcTime 2020-03-01 10:00
        "0078b5afcfbdd708"                                                         // LocalTime 2020-03-01 11:00
        "07000000"
        "01000000"
        "ffffffff"         // SensorId 7, SensorType 1, TransProcId -1
        "0040688ab6bdd708" // SensorStartTime 2020-03-01 08:00
        "2a000000"         // SensorBatchNumber 42
        "008007015a3bd908" // ExpireDate 2021-06-30
        "0100"             // NumberOfUsedTransducerSensors 1
        "01000000"         // ChannelCount 1
        "07476c75636f7365" // "Glucose"
        "7b14ae47e17a843f"
        "000000000000e03f"
        "7b14ae47e17a943f"
        "0000000000804240" // 0.01 0.5 0.02 37
        "00000000"         // header trailer
        "00"
        "0010f14dc7bdd708"
        "5002"
        "b004"
        "cb377a54" // state 0, 10:00:00, 37 °C, 1200, CRC
        "01"
        "80a6894ec7bdd708"
        "5802"
        "ba04"
        "a20c5dbd" // state 1, 10:00:01, 37.5 °C, 1210, CRC
    );
    const auto item = Item(QStringLiteral("s133.log"), file);
    const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(QStringLiteral("s133.log")));
    ASSERT_EQ(probe.Kind, ufkRaw);
    EXPECT_EQ(probe.Sensor->GetHeader().UlvarInstrumentId, QStringLiteral("UV7"));
    EXPECT_EQ(probe.Sensor->GetHeader().PatientId, QStringLiteral("P1"));
    EXPECT_EQ(probe.Sensor->GetHeader().ProgramVersion, QStringLiteral("1.3.3.2000"));
    // The field is signed: four ff bytes must read as -1.
    EXPECT_EQ(probe.Sensor->GetHeader().TransProcId, -1);
    EXPECT_EQ(probe.Sensor->GetHeader().SensorBatchNumber, 42u);
    ASSERT_EQ(probe.Sensor->GetHeader().channelInfos.size(), 1u);
    EXPECT_EQ(probe.Sensor->GetHeader().channelInfos[0].ParmName, QStringLiteral("Glucose"));
    EXPECT_EQ(probe.Sensor->GetHeader().channelInfos[0].Offset, 0.5);

    const auto samples = Reader.LoadRawSamples(*item);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_TRUE(UI->Entries.isEmpty()) << "both trailers match";
    const TUlvarSample &first = (*samples)[0];
    EXPECT_NEAR(first.Time, At(2020, 3, 1, 11), kOneMs);
    EXPECT_EQ(first.chData[0], 1200);
    // Were the filter to start from zero, the first value would come out far below 1200.
    EXPECT_NEAR(first.filteredData[0], 1200, 1e-4) << "the first sample primes the filter";
    EXPECT_NEAR(first.TemperatureFiltered, 37, 1e-6);
    const TUlvarSample &second = (*samples)[1];
    EXPECT_EQ(second.State, 1);
    EXPECT_EQ(second.Temperature, 600);
    EXPECT_NEAR(second.Time, At(2020, 3, 1, 11, 0, 1), kOneMs);
    // The raw value steps from 1200 to 1210, and less than a tenth of that step may pass the
    // filter within one sample.
    EXPECT_GT(second.filteredData[0], 1200);
    EXPECT_LT(second.filteredData[0], 1201) << "a step is smoothed";
}

// Three damaged records stand between two sound ones. Each is dropped by itself and reading goes
// on at the next record, since the record length is known from the header. However many are lost,
// the load shows one message.
TEST_F(UlvarRawFiles, Version132DropsRecordsWhoseTrailerDiffersAndSaysSoOnce)
{
    const std::vector<ChannelSpec> channels = SixChannels();
    QByteArray file = Header132("1.3.2", false, channels);
    file += RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {10, 20, 30, 40, 50, 60}, true);
    for (int i = 1; i <= 3; ++i) {
        QByteArray bad =
            RawRecord(0, TicksOf(2020, 3, 1, 10, 0, i), kTemp37, {9999, 9999, 9999, 9999, 9999, 9999}, true);
        // Byte 0 is the state and bytes 1 to 8 are the time. The trailer was made before the flip,
        // so it no longer matches.
        bad[5] = char(bad[5] ^ 0x40); // a flipped bit in the time
        file += bad;
    }
    file += RawRecord(0, TicksOf(2020, 3, 1, 10, 0, 4), kTemp37, {10, 20, 30, 40, 50, 60}, true);
    // State 1, time 8, temperature 2, six channels 12 and trailer 4 add up to 27 bytes.
    ASSERT_EQ(RawRecord(0, 0, 0, {1, 2, 3, 4, 5, 6}, true).size(), 27) << "a six-channel record";

    const auto item = Item(QStringLiteral("s132.log"), file);
    const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(QStringLiteral("s132.log")));
    ASSERT_EQ(probe.Kind, ufkRaw);
    EXPECT_EQ(probe.Sensor->GetHeader().UlvarInstrumentId, QStringLiteral("UV-0042")) << "trimmed at both ends";
    EXPECT_EQ(probe.Sensor->GetHeader().PatientId, QStringLiteral("Patient 17"));

    const auto samples = Reader.LoadRawSamples(*item);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_NEAR((*samples)[1].Time, At(2020, 3, 1, 11, 0, 4), kOneMs);
    // The damaged records hold 9999 in every channel, so even one of them reaching the filter
    // would pull this value away from 10.
    EXPECT_NEAR((*samples)[1].filteredData[0], 10, 1e-4) << "the damaged records never reached the filter";
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Corrupt file")});
}

// The end of the file straight after the header is a normal end, not a cut record. The result is
// an empty list rather than none, which would mean that the file is no raw file.
TEST_F(UlvarRawFiles, HeaderOnlyFileGivesNoSamplesAndNoMessage)
{
    const auto samples =
        Reader.LoadRawSamples(*Item(QStringLiteral("empty.log"), Header132("1.3.2", false, SixChannels())));
    ASSERT_TRUE(samples);
    EXPECT_TRUE(samples->empty());
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// Twenty bytes are less than a whole six-channel record with or without a trailer (27 or 23), so
// each version meets the end of the file inside its second record.
TEST_F(UlvarRawFiles, RecordCutShortIsDroppedAndTheSamplesBeforeStay)
{
    for (const char *version : {"1.1.0", "1.3.0", "1.3.3"}) {
        SCOPED_TRACE(version);
        // The recorder is shared by the rounds of the loop, so messages of the round before must
        // go first.
        UI->Entries.clear();
        const bool crc = QByteArray(version) == "1.3.3";
        QByteArray file = QByteArray(version) == "1.1.0"   ? Header110()
                          : QByteArray(version) == "1.3.0" ? Header130(SixChannels())
                                                           : Header132(version, false, SixChannels());
        file += RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {1, 2, 3, 4, 5, 6}, crc);
        file += RawRecord(0, TicksOf(2020, 3, 1, 10, 0, 1), kTemp37, {1, 2, 3, 4, 5, 6}, crc).left(20);
        const auto samples = Reader.LoadRawSamples(*Item(QStringLiteral("cut.log"), file));
        ASSERT_TRUE(samples);
        EXPECT_EQ(samples->size(), 1u);
        EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Corrupt file")});
    }
}

// The version line is intact, so the file is taken for a raw file and the load gives an empty list
// and a message. Probing needs the whole header and reports no sensor file at all.
TEST_F(UlvarRawFiles, DamagedHeaderEndsTheLoadWithAMessage)
{
    const QByteArray header = Header132("1.3.3", false, SixChannels());
    const auto samples = Reader.LoadRawSamples(*Item(QStringLiteral("h.log"), header.left(header.size() - 10)));
    ASSERT_TRUE(samples);
    EXPECT_TRUE(samples->empty());
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Corrupt file")});
    EXPECT_EQ(Reader.ProbeSensorFile(FullName(QStringLiteral("h.log"))).Kind, ufkNone) << "no header to show";
}

// A sample keeps six channel values, but the record length must still count all seven: 1 + 8 + 2 +
// 14 + 4 = 29 bytes. Counting six would start the second record too early.
TEST_F(UlvarRawFiles, ChannelsBeyondSixAreReadAndSkipped)
{
    std::vector<ChannelSpec> seven = SixChannels();
    seven.push_back({QStringLiteral("Pyruvate"), 1, 0, 0, 37});
    QByteArray file = Header132("1.3.3", false, seven);
    file += RawRecord(0, TicksOf(2020, 3, 1, 10), kTemp37, {1, 2, 3, 4, 5, 6, 7}, true);
    file += RawRecord(0, TicksOf(2020, 3, 1, 10, 0, 1), kTemp37, {11, 12, 13, 14, 15, 16, 17}, true);
    const auto samples = Reader.LoadRawSamples(*Item(QStringLiteral("seven.log"), file));
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_EQ((*samples)[1].chData[0], 11) << "the seventh value was skipped, not taken for the next record";
    EXPECT_EQ((*samples)[1].chData[5], 16);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// Files longer than one read: records across the reader's blocks, and a header of many channels
// longer than the first bytes read for it. Each sample's values tell which record it came from.
TEST_F(UlvarRawFiles, LongFilesAndLongHeadersAreReadWhole)
{
    struct Case
    {
        const char *Name;
        int Channels;
        int Records;
        int Damaged; // a record whose trailer does not match, or -1
        bool CutTail;
    };
    // Six-channel records take 27 bytes, so 30000 of them fill several blocks. With 2100 channels
    // the channel descriptions alone pass 64 KiB, at 34 bytes each. For the last case, 9709
    // records (262143 bytes) are the most that fit into 256 KiB, and 19418 is twice that.
    for (const Case &c : {Case{"six channels, 30000 records", 6, 30000, 25000, false},
                          Case{"2100 channels, a header past 64 KiB", 2100, 80, 70, true},
                          Case{"six channels, sound, ending where a block of 256 KiB ends", 6, 19418, -1, false}})
    {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        std::vector<ChannelSpec> channels;
        for (int i = 0; i < c.Channels; ++i)
            channels.push_back({QStringLiteral("C"), 1, 0, 0, 37});
        QByteArray file = Header132("1.3.3", false, channels);
        for (int r = 0; r < c.Records; ++r) {
            // Ticks are 100 ns long, so 10000000 of them put the records one second apart. Each
            // channel holds the record's number, taken modulo 30000 to stay within int16_t, so a
            // sample that comes from the wrong place is noticed.
            QByteArray record =
                RawRecord(0, TicksOf(2020, 3, 1, 10) + int64_t{10000000} * r, kTemp37,
                          std::vector<int16_t>(static_cast<size_t>(c.Channels), static_cast<int16_t>(r % 30000)), true);
            // Bytes 11 and 12 are the first channel value, behind state, time and temperature. The
            // flip there breaks the match with the trailer.
            if (r == c.Damaged)
                record[12] = char(record[12] ^ 0x01);
            file += record;
        }
        // Adds 30 bytes of a record that would be 4215 bytes long, so the file ends inside a
        // record.
        if (c.CutTail)
            file += RawRecord(0, 0, kTemp37, std::vector<int16_t>(static_cast<size_t>(c.Channels)), true).left(30);

        const QString name = QString::fromLatin1("long%1.log").arg(c.Channels);
        const auto item = Item(name, file);
        const TUlvarSensorProbe probe = Reader.ProbeSensorFile(FullName(name));
        ASSERT_EQ(probe.Kind, ufkRaw);
        EXPECT_EQ(probe.Sensor->GetHeader().ChannelCount, c.Channels);
        const auto samples = Reader.LoadRawSamples(*item);
        ASSERT_TRUE(samples);
        // Only the damaged record is missing from the count; the cut one was never part of
        // Records.
        ASSERT_EQ(samples->size(), static_cast<size_t>(c.Records - (c.Damaged >= 0 ? 1 : 0)));
        for (size_t i = 0; i < samples->size(); ++i) {
            // From the damaged record on, sample numbers lag record numbers by one: with record
            // 25000 dropped, sample 25000 comes from record 25001.
            const int record = static_cast<int>(i) + (c.Damaged >= 0 && static_cast<int>(i) >= c.Damaged ? 1 : 0);
            ASSERT_EQ((*samples)[i].chData[5], record % 30000) << "sample " << i;
            ASSERT_NEAR((*samples)[i].Time, At(2020, 3, 1, 11) + record / 86400.0, kOneMs) << "sample " << i;
        }
        // The second case has both a damaged and a cut record and still expects one message. The
        // last case expects none: finding nothing after a full block is a normal end.
        EXPECT_EQ(UI->Texts(),
                  c.Damaged >= 0 || c.CutTail ? QStringList{QStringLiteral("Corrupt file")} : QStringList{});
    }
}

// Each of these loads gives no result at all, and none shows a message, since meeting some other
// file is no error. The version must be a known one, the line end belongs to the header string,
// and a minute file is recognised by the probe as its own kind.
TEST_F(UlvarRawFiles, MissingFilesAndOtherHeadersAreNoRawFiles)
{
    TUlvarSensor missing;
    missing.SetPath(Dir.path() + QLatin1Char('/'));
    missing.SetFileName(QStringLiteral("none.log"));
    EXPECT_FALSE(Reader.LoadRawSamples(missing));
    EXPECT_EQ(Reader.ProbeSensorFile(FullName(QStringLiteral("none.log"))).Kind, ufkNone);

    FileBytes other;
    other.Counted(QByteArray("Qyv Zivazazaravaz File Header version 1.3.4\r\n"));
    EXPECT_FALSE(Reader.LoadRawSamples(*Item(QStringLiteral("other.log"), other.Bytes)));
    EXPECT_EQ(Reader.ProbeSensorFile(FullName(QStringLiteral("other.log"))).Kind, ufkNone);
    FileBytes noCrLf;
    noCrLf.Counted(QByteArray("Qyv Zivazazaravaz File Header version 1.3.3"));
    EXPECT_FALSE(Reader.LoadRawSamples(*Item(QStringLiteral("nocrlf.log"), noCrLf.Bytes)));

    const auto minute = Item(QStringLiteral("m.min"), Header132("1.3.3", true, SixChannels()));
    EXPECT_FALSE(Reader.LoadRawSamples(*minute)) << "a minute file is no raw file";
    EXPECT_EQ(Reader.ProbeSensorFile(FullName(QStringLiteral("m.min"))).Kind, ufkMinute);
    EXPECT_TRUE(UI->Entries.isEmpty());
}
