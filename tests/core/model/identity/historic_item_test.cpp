/*
 * Checks that a history item is stamped with the current time when it is made, and that this time
 * survives writing, reading and assignment. The tests fix the clock, feed hand-built bytes or set
 * the time, then compare exactly, which works because the chosen times have exact binary values.
 */
#include "core/model/historic_item.h"
#include "core/persist/velt_reader.h"
#include "identity_stream.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

namespace {

// A kind with a record type, as the patient key's history entries are.
class TTestHistoricItem : public THistoricItem
{
public:
    int32_t RecordType() const override { return -60; }
};

// Holds the clock at a given time for one scope. The destructor takes the fixed clock away again,
// even when an exception leaves the test early.
class ClockGuard
{
public:
    explicit ClockGuard(TDateTime now) { SetClock(std::make_unique<TFixedClock>(now)); }
    ~ClockGuard() { SetClock(nullptr); }
};

} // namespace

TEST(HistoricItem, StampedWithNowAndWrittenAsOneFoldWithItem2034)
{
    const ClockGuard clock(45000.5);
    TTestHistoricItem item;
    EXPECT_EQ(item.GetTimestamp(), 45000.5);
    EXPECT_TRUE(item.Information().isEmpty());
    // The fold length 16 is the 8-byte header of item 2034 plus its 8-byte double.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { item.SaveToStream(w); }).toHex(' '),
              Hex("C4 FF FF FF 10 00 00 00 F2 07 00 00 08 00 00 00 00 00 00 00 10 F9 E5 40").toHex(' '));
}

TEST(HistoricItem, ReadsItsTimestampAndSkipsOtherItems)
{
    // No guard here: the item carries the running time, so the later 1.0 can only come from the
    // stream.
    TTestHistoricItem item;
    TVeltReader reader;
    // Version 2.0 without checksums: item 2034, then an unknown integer item 5.
    QByteArray stream =
        Hex("01 00 00 00 00 00 00 00 "
            "09 00 00 00 2A 00 00 00 01 00 00 00 "
            "51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 20 48 65 61 64 65 72 "
            "20 32 2E 30 "
            "F2 07 00 00 08 00 00 00 00 00 00 00 00 00 F0 3F "
            "05 00 00 00 04 00 00 00 09 00 00 00");
    reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) { item.ReadItemFromStream(id, r); });
    EXPECT_EQ(item.GetTimestamp(), 1.0);
}

TEST(HistoricItem, AssignCopiesTheTimestamp)
{
    TTestHistoricItem source, copy;
    source.SetTimestamp(123.25);
    copy.Assign(source);
    EXPECT_EQ(copy.GetTimestamp(), 123.25);
}
