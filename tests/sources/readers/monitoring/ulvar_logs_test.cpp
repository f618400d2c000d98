/*
 * Checks how the reader turns alarm, flush and service logs into event series. Each test writes a
 * small log into the temporary folder, reads it and compares the times and texts of the events.
 * The expected times depend on the process time zone, which the fixture sets before each test. Log
 * times are written with the machine's own locale, so the tests don't rely on one date format.
 */
#include "core/format/date_time_format.h"
#include "core/format/format_settings.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "support/settings_sandbox.h"
#include "ulvar_fixture.h"

#include <ctime>

namespace {

class UlvarLogs : public UlvarFiles
{
protected:
    // The zone is one hour ahead of UTC in winter and two in summer, so a wrong season shows up as
    // an error of a whole hour.
    void SetUp() override
    {
        UlvarFiles::SetUp();
        SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    }
    // The C library keeps the zone it has already worked out, so tzset must follow each change of
    // TZ.
    void SetZone(const char *zone)
    {
        Sandbox.Set("TZ", QString::fromLatin1(zone));
        tzset();
    }
    // A time as the machine's locale writes it in the logs.
    static QByteArray LocaleTime(TDateTime t)
    {
        return FormatDateTime(QStringLiteral("ddddd tt"), t, SystemFormatSettings()).toUtf8();
    }
    // Each call writes the same log.txt again, so a test can hold only one log at a time.
    QString Log(const QByteArray &bytes)
    {
        WriteFileBytes(FullName(QStringLiteral("log.txt")), bytes);
        return FullName(QStringLiteral("log.txt"));
    }
    struct Event
    {
        TDateTime Time;
        QString Text;
    };
    // Copies times and texts out, so the result outlives a serie that is only a temporary in the
    // caller's expression.
    static std::vector<Event> Events(const TEventSerie &serie)
    {
        std::vector<Event> events;
        for (int32_t i = 0; i < serie.GetDataSet()->Count(); ++i) {
            const auto *p = dynamic_cast<const TEventPoint *>(serie.GetDataSet()->Get(i));
            events.push_back({p->XValue, p->GetText()});
            EXPECT_EQ(p->YValue, 0);
        }
        return events;
    }

    SettingsSandbox Sandbox;
};

} // namespace

// Offsets are fractions of a day: 05:30:00 gives 5.5 / 24. A missing, empty or unreadable offset
// gives no value, which differs from an offset of zero.
TEST_F(UlvarLogs, UtcOffsetIsReadByItsMask)
{
    EXPECT_NEAR(*TUlvarReader::ParseUtcOffset(QStringLiteral("StartTime(UTC) x; UtcOffset 01:00:00;")), 1.0 / 24,
                kOneMs);
    EXPECT_NEAR(*TUlvarReader::ParseUtcOffset(QStringLiteral("UtcOffset 05:30:00; more; text")), 5.5 / 24, kOneMs);
    EXPECT_NEAR(*TUlvarReader::ParseUtcOffset(QStringLiteral("UtcOffset -03:00:00;")), -3.0 / 24, kOneMs);
    EXPECT_FALSE(TUlvarReader::ParseUtcOffset(QStringLiteral("Alarm log; started")));
    EXPECT_FALSE(TUlvarReader::ParseUtcOffset(QStringLiteral("a;b UtcOffset ;"))) << "an empty offset is none";
    EXPECT_FALSE(TUlvarReader::ParseUtcOffset(QStringLiteral("UtcOffset one hour;")));
}

// The first two lines are headings, and a line without a readable time gives no event. With an
// offset of one hour both 12:00 entries become 13:00. Without one the machine's zone decides by
// date: 13:00 in January, 14:00 in July.
TEST_F(UlvarLogs, AlarmLogTakesTheOffsetOfItsFirstLine)
{
    const QByteArray lines = LocaleTime(At(2020, 1, 15, 12)) + ";Glucose high\r\n" + "not a time;skipped\r\n" +
                             LocaleTime(At(2020, 7, 15, 12)) + ";Sensor error\r\n";
    const auto withOffset = Reader.ReadAlarmLog(Log("Alarm log UtcOffset 01:00:00;\r\nTime;Text\r\n" + lines));
    const std::vector<Event> a = Events(*withOffset);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NEAR(a[0].Time, At(2020, 1, 15, 13), kOneMs);
    EXPECT_EQ(a[0].Text, QStringLiteral("Glucose high"));
    EXPECT_NEAR(a[1].Time, At(2020, 7, 15, 13), kOneMs) << "the file's offset, whatever the season";

    const auto fromUtc = Reader.ReadAlarmLog(Log("Alarm log\r\nTime;Text\r\n" + lines));
    const std::vector<Event> b = Events(*fromUtc);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0].Time, At(2020, 1, 15, 13), kOneMs) << "winter: UTC + 1";
    EXPECT_NEAR(b[1].Time, At(2020, 7, 15, 14), kOneMs) << "summer: UTC + 2";
}

// The limit counts UTF-8 bytes, not characters: 127 two-byte letters make 254 bytes. The log line
// has no line end, so this also covers a last line that just stops.
TEST_F(UlvarLogs, AlarmTextIsCutAtACharacterBoundary)
{
    const QString longText = QString(200, QChar(0x00E5)); // 400 bytes of "å"
    const auto serie =
        Reader.ReadAlarmLog(Log("h\r\nh\r\n" + LocaleTime(At(2020, 1, 15, 12)) + ";" + longText.toUtf8()));
    const std::vector<Event> e = Events(*serie);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Text, QString(127, QChar(0x00E5))) << "254 bytes; the 255th would split a character";
}

// The first line selects the mode. An offset of three hours turns 12:00 into 15:00, a UTC heading
// without one gives 14:00 by the summer zone, and otherwise times stand as written and the first
// line counts as an event.
TEST_F(UlvarLogs, FlushLogModesFollowItsFirstLine)
{
    const QByteArray line = LocaleTime(At(2020, 7, 15, 12)) + ";Flush\r\n";
    struct Case
    {
        const char *Name;
        QByteArray First;
        size_t Count;
        TDateTime Time; // of the last event
    };
    const Case cases[] = {
        {"offset", "StartTime(UTC) 2020; UtcOffset 03:00:00;\r\n", 1, At(2020, 7, 15, 15)},
        {"UTC", "StartTime(UTC) 2020;\r\n", 1, At(2020, 7, 15, 14)},
        {"plain", LocaleTime(At(2020, 7, 15, 9)) + ";First flush\r\n", 2, At(2020, 7, 15, 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Event> e = Events(*Reader.ReadFlushLog(Log(c.First + line)));
        ASSERT_EQ(e.size(), c.Count);
        EXPECT_NEAR(e.back().Time, c.Time, kOneMs);
    }
    const std::vector<Event> plain = Events(*Reader.ReadFlushLog(Log(cases[2].First + line)));
    EXPECT_NEAR(plain[0].Time, At(2020, 7, 15, 9), kOneMs) << "the first line is an event";
    EXPECT_EQ(plain[0].Text, QStringLiteral("First flush"));
}

namespace {

// An event line is a time, a colon, a tag and a closing colon; a line without a time continues the
// event before it. The last entry opens a tag but never closes it.
const QByteArray kServiceLog = "\xEF\xBB\xBF"
                               "2020-03-01T10:00:00:Pump:started\r\n"
                               "  pressure 1.2\r\n"
                               "2020-03-01T10:01:00:PUMP:stopped\r\n"
                               "continued\r\n"
                               "2020-03-01T10:02:00 untagged note\r\n"
                               "2020-03-01T10:03:00:Valve:open\r\n"
                               "2020-03-01T10:04:00: Pump: blank\r\n"
                               "2020-03-01T10:05:00:NoClosing\r\n";

} // namespace

// Pump and PUMP count as one tag, listed in the spelling met first. The leading blank makes a tag
// of its own, and the unclosed one isn't listed.
TEST_F(UlvarLogs, ServiceTagsAreSortedAndDistinctRegardlessOfCase)
{
    EXPECT_EQ(Reader.ReadServiceTags(Log(kServiceLog)),
              (QStringList{QStringLiteral(" Pump"), QStringLiteral("Pump"), QStringLiteral("Valve")}));
}

// An empty tag selects all six timed lines, including the unclosed one. A given tag must match
// exactly, case and blanks included; a dropped event takes its continuation along, so "continued"
// never lands on the Pump event before it.
TEST_F(UlvarLogs, ServiceEventsOfATagKeepUntaggedLinesAndDropOtherSpellings)
{
    const std::vector<Event> all = Events(*Reader.ReadServiceLogEvents(Log(kServiceLog), QString()));
    ASSERT_EQ(all.size(), 6u);
    EXPECT_NEAR(all[0].Time, At(2020, 3, 1, 10), kOneMs);
    EXPECT_EQ(all[0].Text, QStringLiteral("Pump:startedpressure 1.2")) << "continuations appended as they stand";
    EXPECT_EQ(all[1].Text, QStringLiteral("PUMP:stoppedcontinued"));
    EXPECT_EQ(all[2].Text, QStringLiteral("untagged note"));

    const std::vector<Event> pump = Events(*Reader.ReadServiceLogEvents(Log(kServiceLog), QStringLiteral("Pump")));
    ASSERT_EQ(pump.size(), 2u);
    EXPECT_EQ(pump[0].Text, QStringLiteral("Pump:startedpressure 1.2"));
    EXPECT_EQ(pump[1].Text, QStringLiteral("untagged note"));

    const std::vector<Event> upper = Events(*Reader.ReadServiceLogEvents(Log(kServiceLog), QStringLiteral("PUMP")));
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_EQ(upper[0].Text, QStringLiteral("PUMP:stoppedcontinued")) << "its continuation stays with it";
    EXPECT_EQ(upper[1].Text, QStringLiteral("untagged note"));

    const std::vector<Event> blank = Events(*Reader.ReadServiceLogEvents(Log(kServiceLog), QStringLiteral(" Pump")));
    ASSERT_EQ(blank.size(), 2u);
    EXPECT_NEAR(blank[1].Time, At(2020, 3, 1, 10, 4), kOneMs);
    EXPECT_EQ(blank[1].Text, QStringLiteral("Pump: blank")) << "event points keep their text without outer blanks";
}
