/*
 * Feeds damaged copies of well-formed files to the reader and checks that it copes. The first test
 * builds raw and minute sensor files from headers and records, then bounds the number of samples
 * loaded by the file size and the messages shown by one. The second writes damaged XML and log
 * texts to one file and passes it to the header, point, log and tag readers, where getting through
 * without a crash or an unexpected exception is the whole check.
 */
#include "core/series/event_serie.h"
#include "support/seeded_damage.h"
#include "ulvar_fixture.h"
#include "ulvar_headers.h"

// Damaged sensor files of every version: whatever the damage, the load ends with the samples it
// could read and says so at most once.
TEST_F(UlvarFiles, SeededDamageNeverCrashesAndShowsAtMostOneMessage)
{
    struct Fixture
    {
        const char *Name;
        QByteArray Bytes;
        bool Minute;
    };
    // Appends twelve records one second apart to the header. The state alternates between 0 and 1
    // and the counts rise by 100 a record, so neighbouring records differ.
    auto raw = [](QByteArray header, bool crc, int channels) {
        for (int i = 0; i < 12; ++i)
            header +=
                RawRecord(static_cast<uint8_t>(i % 2), TicksOf(2020, 3, 1, 10, 0, i), 600,
                          std::vector<int16_t>(static_cast<size_t>(channels), static_cast<int16_t>(100 * i)), crc);
        return header;
    };
    // Twelve records one minute apart, with state bytes in the record when states is true.
    auto minute = [](QByteArray header, bool states) {
        for (int i = 0; i < 12; ++i)
            header += MinuteRecord(TicksOf(2020, 3, 1, 10, i), i, 1, 0, i / 2.0, 1, 0, states);
        return header;
    };
    // The flags must fit the version in the header: raw records carry a real CRC in 1.3.2 and
    // 1.3.3, a filler value before that, and minute records have state bytes in 1.3.3 alone.
    const Fixture fixtures[] = {
        {"r110.log", raw(Header110(), false, 6), false},
        {"r130.log", raw(Header130(SixChannels()), false, 6), false},
        {"r131.log", raw(Header131(false, QByteArray(57, 'u')), false, 6), false},
        {"r132.log", raw(Header132("1.3.2", false, SixChannels()), true, 6), false},
        {"r133.log", raw(Header132("1.3.3", false, SixChannels()), true, 6), false},
        {"m131.min", minute(Header131(true, QByteArray(57, 'u')), false), true},
        {"m132.min", minute(Header132("1.3.2", true, SixChannels()), false), true},
        {"m133.min", minute(Header132("1.3.3", true, SixChannels()), true), true},
    };
    // Raised before each use, so the fixtures run with the fixed seeds 51 to 58. Adding a fixture
    // in the middle shifts the seeds of those after it.
    uint32_t seed = 50;
    for (const Fixture &f : fixtures) {
        SCOPED_TRACE(f.Name);
        ForEachSeededDamage(f.Bytes, ++seed, 60, [&](const QByteArray &damaged, int round) {
            // Cleared every round, as the limit of one message holds for a single load.
            UI->Entries.clear();
            const auto item = Item(QString::fromLatin1(f.Name), damaged);
            Reader.ProbeSensorFile(FullName(QString::fromLatin1(f.Name)));
            // Stays 0 when a loader returns nothing. The sizes used below are the smallest
            // records: 1 + 8 + 2 + 4 = 15 bytes for state, time, temperature and trailer without
            // channels, and 8 + 4 * 8 + 4 = 44 for a minute record without state bytes.
            size_t count = 0;
            if (f.Minute) {
                if (const auto samples = Reader.LoadMinuteSamples(*item))
                    count = samples->size();
            } else if (const auto samples = Reader.LoadRawSamples(*item)) {
                count = samples->size();
            }
            // A record takes at least 15 bytes (44 in a minute file), however the damage reads.
            ASSERT_LE(count * (f.Minute ? 44 : 15), static_cast<size_t>(damaged.size())) << "round " << round;
            ASSERT_LE(UI->Entries.size(), 1) << "round " << round;
        });
    }
}

// Damaged Online files, storage headers and logs give what could be read, never a crash.
TEST_F(UlvarFiles, SeededDamageOfXmlFilesAndLogsNeverCrashes)
{
    // The second sample has no Lactate, so an incomplete sample is part of the input even before
    // the damage.
    const QByteArray online =
        "<?xml version=\"1.0\"?><D version=\"1.0\" xmlns=\"http://h.example/XMLSchema/2009/Online.xsd\">"
        "<Patient><PatientId>1</PatientId><LastName>L</LastName><FirstName>F</FirstName><Note>N</Note></Patient>"
        "<SensorSequence><Sample><Time>2020-03-01T10:00:00</Time><Glucose>5.5</Glucose><Lactate>1</Lactate></Sample>"
        "<Sample><Time>2020-03-01T10:01:00</Time><Glucose>6.5</Glucose></Sample></SensorSequence></D>";
    const QByteArray storage =
        "<?xml version=\"1.0\"?><OnlineMonitor version=\"1.0\" xmlns=\"http://h.example/XMLSchema/2009/Header.xsd\">"
        "<FirstName>F</FirstName><LastName>L</LastName><PatientId>1</PatientId><PatientNotes>N</PatientNotes>"
        "<Calibration><ReferenceTime>2020-03-01T10:00:00</ReferenceTime><Value>5</Value><Factor>1.5</Factor>"
        "<CalibrationType>Glucose</CalibrationType></Calibration></OnlineMonitor>";
    const QByteArray alarm = "Alarm UtcOffset 01:00:00;\r\nTime;Text\r\n3/1/2020 10:00:00 AM;High\r\n"
                             "3/1/2020 11:00:00 AM;Low \xC3\xA5\r\n";
    // The byte order mark is a literal of its own because a hex escape takes every hex digit that
    // follows: joined up, \xBF would swallow the digits of 2020. The line "more" has no time
    // stamp.
    const QByteArray service = "\xEF\xBB\xBF"
                               "2020-03-01T10:00:00:Pump:on\r\nmore\r\n2020-03-01T10:01:00 note\r\n";
    uint32_t seed = 500;
    const QString name = FullName(QStringLiteral("damaged.xml"));
    // Every kind of file goes through all the readers below, so each reader also meets files that
    // were not written for it.
    for (const QByteArray &file : {online, storage, alarm, service}) {
        ForEachSeededDamage(file, ++seed, 120, [&](const QByteArray &damaged, int) {
            WriteFileBytes(name, damaged);
            Reader.ReadOnlineHeader(name);
            // A conversion error is accepted from this call alone; an exception from any of the
            // others fails the test.
            try {
                Reader.ReadOnlinePoints(name, QStringLiteral("Glucose"));
            } catch (const EConvertError &) {
                // a damaged number ends the reading, as it should
            }
            Reader.ReadStorageHeader(name);
            Reader.ReadAlarmLog(name);
            Reader.ReadFlushLog(name);
            Reader.ReadServiceTags(name);
            Reader.ReadServiceLogEvents(name, QStringLiteral("Pump"));
        });
    }
}
