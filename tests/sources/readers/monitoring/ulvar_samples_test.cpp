/*
 * Tests two static functions of TUlvarReader on samples built in memory, without any file. The
 * filter tests pass a list to RemoveImplausibleSamples, which shortens it in place and reports
 * through UI, and then check both the list and the text. The last test recomputes
 * CountsToConcentration from its formula for six channels, unfiltered and filtered.
 */
#include "core/format/sysutils_format.h"
#include "ulvar_fixture.h"

#include <cmath>

namespace {

// Samples stamped a day apart from 2020-01-01 on.
TUlvarSampleList Samples(int count)
{
    TUlvarSampleList list(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list[static_cast<size_t>(i)].Time = At(2020, 1, 1, 0) + i;
        list[static_cast<size_t>(i)].State = static_cast<uint8_t>(i % 200);
    }
    return list;
}

} // namespace

TEST_F(UlvarFiles, PlausibilityFilterKeepsFrom2009OnAndUpToFiveYearsAhead)
{
    // The upper limit counts from the current time, so the clock is fixed: 1825 days (5 * 365)
    // later is 2025-05-31 12:00. Two entries lie exactly on a limit and stay; the other two lie
    // one second outside and go.
    SetClock(std::make_unique<TFixedClock>(At(2020, 6, 1, 12)));
    TUlvarMinuteSampleList list(4);
    list[0].Time = At(2009, 1, 1, 0);
    list[1].Time = At(2009, 1, 1, 0) - 1.0 / 86400;
    list[2].Time = At(2020, 6, 1, 12) + 1825;
    list[3].Time = At(2020, 6, 1, 12) + 1825 + 1.0 / 86400;
    TUlvarReader::RemoveImplausibleSamples(list);
    // Done before the ASSERT, which would leave the test early and skip it.
    SetClock(nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Time, At(2009, 1, 1, 0));
    EXPECT_EQ(list[1].Time, At(2020, 6, 1, 12) + 1825);
    EXPECT_EQ(UI->Texts(),
              QStringList{QStringLiteral("Corrupt file. 2 bad points found. First : 1 Last: 3 out of total 4")});
}

TEST_F(UlvarFiles, PlausibilityFilterNamesTheRemovedPositions)
{
    TUlvarSampleList list = Samples(100);
    list[3].Time = At(2008, 5, 1, 0);
    list[10].Time = At(2199, 5, 1, 0);
    TUlvarReader::RemoveImplausibleSamples(list);
    ASSERT_EQ(list.size(), 98u);
    // State carries the original index: 3 and 10 are gone, so old 4 moves to 3 and old 11 to 9.
    EXPECT_EQ(list[3].State, 4) << "the order of the rest is kept";
    EXPECT_EQ(list[9].State, 11);
    EXPECT_EQ(UI->Texts(),
              QStringList{QStringLiteral("Corrupt file. 2 bad points found. First : 3 Last: 10 out of total 100")});

    UI->Entries.clear();
    TUlvarSampleList sound = Samples(10);
    TUlvarReader::RemoveImplausibleSamples(sound);
    EXPECT_EQ(sound.size(), 10u);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST(UlvarConcentration, ChannelsAreMeasuredAgainstTheirReference)
{
    TUlvarSample s;
    s.Temperature = 36 * 16 + 8; // 36.5 °C
    s.TemperatureFiltered = 36.0;
    s.chData = {100, 300, 500, 1000, 1300, 1700};
    s.filteredData = {110.0, 310.0, 505.0, 1010.0, 1320.0, 1690.0};
    const TChannelInfo c{QStringLiteral("X"), 0.01, 0.25, 0.02, 37.0};
    struct Case
    {
        int Channel;
        double Raw;      // counts minus the reference, unfiltered
        double Filtered; // the same from the filtered values
    };
    // Channels 0 and 3 are taken as they are; 1 and 2 subtract channel 0, 4 and 5 subtract channel
    // 3. Channel 5 gives 1700 - 1000 = 700 raw and 1690 - 1010 = 680 filtered.
    const Case cases[] = {{0, 100, 110}, {1, 200, 200}, {2, 400, 395}, {3, 1000, 1010}, {4, 300, 310}, {5, 700, 680}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Channel);
        EXPECT_DOUBLE_EQ(TUlvarReader::CountsToConcentration(s, k.Channel, false, c),
                         std::exp(-(36.5 - 37.0) * 0.02) * k.Raw * 0.01 + 0.25);
        EXPECT_DOUBLE_EQ(TUlvarReader::CountsToConcentration(s, k.Channel, true, c),
                         std::exp(-(36.0 - 37.0) * 0.02) * k.Filtered * 0.01 + 0.25);
    }
    EXPECT_THROW(TUlvarReader::CountsToConcentration(s, 6, false, c), Exception);
}
