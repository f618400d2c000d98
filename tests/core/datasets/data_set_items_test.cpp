/*
 * Checks the binary form of a data set byte by byte, in both directions. Writing tests build a set
 * in memory and compare its items with hand-written hex constants; reading tests wrap the same
 * kind of constants in a stream and inspect the set they fill. The constants are joined in the
 * order in which the items are written, so a change of order fails just as a change of value does.
 * Numbers are stored with the low byte first.
 */
#include "data_set_fixtures.h"

#include "core/browse/browse_item.h"
#include "core/datasets/video_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/infinite_points.h"
#include "core/points/std_dev_point.h"
#include "support/core/stream_bytes.h"

#include <gtest/gtest.h>

namespace {

// Items written out by hand: a string item is its identifier, the body length (element count
// × 2 + 4), the element size 2 and the UTF-16 elements; a Boolean item has length 1, a Double 8
// and an Integer 4.
constexpr const char *kCommonItems = "0B 00 00 00 08 00 00 00 02 00 00 00 47 00 6C 00 "       // 11 caption "Gl"
                                     "47 00 00 00 01 00 00 00 01 48 00 00 00 01 00 00 00 00 " // 71 day number, 72 value
                                     "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00 " // 73 ordinal, 74 elapsed
                                     "4B 00 00 00 01 00 00 00 00 4C 00 00 00 01 00 00 00 01 " // 75, 76: Y by value
                                     "4D 00 00 00 01 00 00 00 00 4E 00 00 00 01 00 00 00 00 " // 77, 78
                                     "4F 00 00 00 01 00 00 00 00 "                        // 79 ordinal values not set
                                     "11 00 00 00 08 00 00 00 00 00 00 00 00 00 E0 3F "   // 17 offset X 0.5
                                     "12 00 00 00 08 00 00 00 00 00 00 00 00 00 F0 BF ";  // 18 offset Y -1
// Both items are written only for a set with a defined sync point. The first holds a Double, the
// second an Integer.
constexpr const char *kSyncItems = "24 00 00 00 08 00 00 00 00 00 00 00 00 00 02 40 "     // 36 sync point 2.25
                                   "42 00 00 00 04 00 00 00 03 00 00 00 ";                // 66 sync ordinal 3
// Lengths follow the string rule: "G1" gives 2 × 2 + 4 = 8 and "Glu" gives 3 × 2 + 4 = 10, or 0A.
// An empty string is still written, with length 4 for the element size alone.
constexpr const char *kIdentityItems = "40 00 00 00 08 00 00 00 02 00 00 00 47 00 31 00 " // 64 parameter id "G1"
                                       "D4 00 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 " // 212 name "Glu"
                                       "D6 00 00 00 04 00 00 00 02 00 00 00 "                   // 214 extra name ""
                                       "D5 00 00 00 06 00 00 00 02 00 00 00 41 00 "             // 213 place "A"
                                       "27 00 00 00 04 00 00 00 02 00 00 00 "                   // 39 X unit ""
                                       "28 00 00 00 08 00 00 00 02 00 00 00 6D 00 4D 00 ";      // 40 Y unit "mM"
// An element is X and Y as Doubles and the ordinal as an Integer, 8 + 8 + 4 = 20 bytes. The length
// is therefore 4 + 2 × 20 = 44, or 2C.
constexpr const char *kPackedPoints = "0E 00 00 00 2C 00 00 00 14 00 00 00 " // group 14, 4 + 2 × 20, element 20
                                      "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 "  // (1, 2) #1
                                      "00 00 00 00 00 00 00 40 00 00 00 00 00 00 12 40 02 00 00 00 "; // (2, 4.5) #2
// Item 85 holds a single point without an element size in front: X 1.5, Y 0 and ordinal 7, which
// makes 20 bytes, or 14 in hex.
constexpr const char *kRecordDelimiter =
    "55 00 00 00 14 00 00 00 00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 00 07 00 00 00 ";

QByteArray Concat(std::initializer_list<const char *> parts)
{
    QByteArray bytes;
    for (const char *part : parts)
        bytes += Hex(part);
    return bytes;
}

// Builds the set that kCommonItems and kPackedPoints describe. The ordinals are set by hand
// because they are part of the stored bytes; a change here needs the same change in the constants.
TQyvDataSetPtr CommonDataSet()
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->SetSilentCaption("Gl");
    ds->SetOffSetX(0.5);
    ds->SetOffSetY(-1);
    auto a = Point(1, 2);
    a->OrdinalNo = 1;
    auto b = Point(2, 4.5);
    b->OrdinalNo = 2;
    ds->AppendPoint(std::move(a));
    ds->AppendPoint(std::move(b));
    return ds;
}

// Supplies the values behind kIdentityItems. The variable is what makes a set write its identity
// and units. The reference is filled before the item moves into the set, which then owns it.
void GiveIdentity(TQyvDataSet &ds)
{
    auto item = std::make_unique<TBrowseItem>();
    TUniqueParameterInformation &parameter = item->GetUniqueParameterInformation();
    parameter.SetParameterID("G1");
    parameter.SetParameterName("Glu");
    parameter.SetMeasurementPlace("A");
    ds.SetVariable(std::move(item));
    ds.SetUnitInUseY("mM");
}

QByteArray ItemsOf(const TQyvDataSet &ds)
{
    // No sequence is opened here, so the result is the bare items and can be compared with the
    // constants directly.
    return Written(false, [&](TVeltWriter &w) { ds.SaveDataSetItems(w); });
}

TEST(DataSetItems, WithoutVariableNoIdentityAndNoUnitsAreWritten)
{
    TQyvDataSetPtr ds = CommonDataSet();
    // The unit is set on purpose: without a variable it must leave no trace in the bytes.
    ds->SetUnitInUseY("mM");
    // Comparing spaced hex text instead of raw bytes makes a failure readable.
    EXPECT_EQ(ItemsOf(*ds).toHex(' '), Concat({kCommonItems, kPackedPoints}).toHex(' '));
}

TEST(DataSetItems, SyncPointIdentityUnitsPointsAndRecordDelimitersInTheirOrder)
{
    TQyvDataSetPtr ds = CommonDataSet();
    // Brings in items 36 and 66, which the set without a defined sync point does not write.
    ds->SetIsSyncPointDefined(true);
    ds->SetTheSyncPoint(2.25);
    ds->SetTheSyncPointOrdinal(3);
    GiveIdentity(*ds);
    // X 1.5 and ordinal 7 reappear in kRecordDelimiter, which comes after the packed points.
    auto delimiter = std::make_unique<TRecordDelimiterPoint>(1.5, 0);
    delimiter->OrdinalNo = 7;
    ds->AddControlPoint(std::move(delimiter));
    ds->AddControlPoint(std::make_unique<TControlPoint>(1.7, 0)); // not a delimiter: not written
    ds->AddReferencePoint(Point(9, 9));                           // never written
    EXPECT_EQ(ItemsOf(*ds).toHex(' '),
              Concat({kCommonItems, kSyncItems, kIdentityItems, kPackedPoints, kRecordDelimiter}).toHex(' '));
}

TEST(DataSetItems, CustomCalculationTextComesFirstAndOtherPointKindsAreGroupsOfTheirOwn)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->CustomCalcData = "x";
    ds->SetSilentCaption("Gl");
    // The variant without an event must store the same offset item as SetOffSetX.
    ds->SetOffsetXNoEvent(0.5);
    ds->SetOffSetY(-1);
    auto plain = Point(1, 2);
    plain->OrdinalNo = 1;
    auto sd = std::make_unique<TStdDevPoint>(2, 4.5);
    sd->OrdinalNo = 2;
    sd->StandardDev = 0.5;
    sd->StandardErrorOfTheMean = 0.25;
    sd->n = 3;
    sd->OfWhichInterploated = 1;
    ds->AppendPoint(std::move(plain));
    ds->AppendPoint(std::move(sd));
    // The lone plain point goes under 22 with its bare 20 bytes, whereas the two plain points of
    // CommonDataSet are packed under 14 with an element size. The other kind takes 44 bytes, or
    // 2C: the same 20, two Doubles (16) and two Integers (8).
    const QByteArray expected =
        Concat({"F5 07 00 00 06 00 00 00 02 00 00 00 78 00 ", // 2037 "x"
                kCommonItems,
                "16 00 00 00 14 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 " // group 22
                "15 00 00 00 2C 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 12 40 02 00 00 00 " // group 21
                "00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 D0 3F 03 00 00 00 01 00 00 00"});
    EXPECT_EQ(ItemsOf(*ds).toHex(' '), expected.toHex(' '));
}

TEST(DataSetItems, VideoDataSetAppendsItsFolderAndFileNames)
{
    TQyvDataSetPtr ds(new TVideoDataSet);
    auto &video = static_cast<TVideoDataSet &>(*ds);
    ds->SetSilentCaption("Gl");
    ds->SetOffsetXNoEvent(0.5);
    ds->SetOffSetY(-1);
    video.AVIFileNamePath = "/v/";
    video.AVIFileNamesOnly = QStringList{"a.avi", "b.avi"};
    // There are no points, so no point group appears between the common items and the video items.
    // The folder is item 233, with length 3 × 2 + 4 = 10. Each file name is an item 231 of its
    // own, with length 5 × 2 + 4 = 14.
    const QByteArray expected =
        Concat({kCommonItems, "E9 00 00 00 0A 00 00 00 02 00 00 00 2F 00 76 00 2F 00 "
                              "E7 00 00 00 0E 00 00 00 02 00 00 00 61 00 2E 00 61 00 76 00 69 00 "
                              "E7 00 00 00 0E 00 00 00 02 00 00 00 62 00 2E 00 61 00 76 00 69 00"});
    EXPECT_EQ(ItemsOf(*ds).toHex(' '), expected.toHex(' '));
}

// Reads hand-written items inside fold 1 of an unchecksummed stream; the ids the data set does
// not take are skipped as the series would.
QList<int32_t> ReadInto(TQyvDataSet &ds, const QByteArray &items)
{
    // The items are copied in as they stand, between the start and the end of one sequence, so the
    // reader meets them one level down.
    const QByteArray stream = Written(false, [&](TVeltWriter &w) {
        w.StartWriteSequence();
        w.AppendSingleData(items.constData(), static_cast<int32_t>(items.size()));
        w.StopWriteSequence();
    });
    QList<int32_t> notTaken;
    TVeltReader reader;
    reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) {
        // A false answer means the set has left the body unread; the callback notes the id and
        // steps over the body itself.
        if (!ds.ReadDataSetItem(id, r)) {
            notTaken.append(id);
            r.SkipItem();
        }
    });
    return notTaken;
}

TEST(DataSetItems, ReadingTakesTheDataSetsOwnItems)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // Gives the identity items somewhere to go; the test after this one covers a set that lacks
    // it.
    ds->SetCustomUniqueParameterInformation(std::make_unique<TUniqueParameterInformation>());
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*ds);
    const QList<int32_t> notTaken =
        ReadInto(*ds, Concat({"F5 07 00 00 06 00 00 00 02 00 00 00 78 00 ", kCommonItems, kSyncItems, kIdentityItems,
                              kPackedPoints, kRecordDelimiter}));
    // The caption (11), the packed points (14) and the record delimiters (85) are left to the
    // caller.
    EXPECT_EQ(notTaken, (QList<int32_t>{11, 14, 85}));
    EXPECT_EQ(ds->CustomCalcData, "x");
    // Item 71 is true, 72 false, 73 true and 74 false, which leaves date-time and ordinal for X;
    // for Y, 75 is false and 76 true.
    EXPECT_EQ(ds->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
    EXPECT_EQ(ds->GetSupportedAxisFormats_Y(), (TTheSerieAxisCapabilities{sacValue}));
    EXPECT_FALSE(ds->GetOrdinalValuesHasBeenSet());
    EXPECT_EQ(ds->GetOffSetX(), 0.5);
    EXPECT_EQ(ds->GetOffSetY(), -1);
    // One event for each of the two offset items, 17 and 18; the other items raise none that the
    // subscriber records.
    EXPECT_EQ(subscriber.Events, (QStringList{"OffsetChanged", "OffsetChanged"}));
    EXPECT_TRUE(ds->GetIsSyncPointDefined());
    EXPECT_EQ(ds->GetTheSyncPoint(), 2.25);
    EXPECT_EQ(ds->GetTheSyncPointOrdinal(), 3);
    const TUniqueParameterInformation &parameter = *ds->GetCustomUniqueParameterInformation();
    EXPECT_EQ(parameter.GetParameterID(), "G1");
    EXPECT_EQ(parameter.GetParameterName(), "Glu");
    EXPECT_EQ(parameter.GetMeasurementPlace(), "A");
    EXPECT_EQ(parameter.GetParamExtraName(), "");
    // The stored units in use become the source units, and the units in use while empty.
    EXPECT_EQ(ds->GetUnitInDataSourceY(), "mM");
    EXPECT_EQ(ds->GetUnitInUseY(), "mM");
}

TEST(DataSetItems, IdentityItemsWithoutAPlaceToGoAreSkipped)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // An empty list means the set took the items itself, even those it had no object to store in.
    // The units do not depend on that object and are kept.
    EXPECT_TRUE(ReadInto(*ds, Hex(kIdentityItems)).isEmpty());
    EXPECT_EQ(ds->GetCustomUniqueParameterInformation(), nullptr);
    EXPECT_EQ(ds->GetUnitInDataSourceY(), "mM");
}

TEST(DataSetItems, TheStoredOrdinalFlagOverridesTheFormatSetterRule)
{
    // Setting the X formats to exactly {sacOrdinal} normally raises the ordinal flag. The items
    // below lead to just that set of formats, yet the false stored in item 79, read after them,
    // decides.
    TQyvDataSetPtr ds(new TQyvDataSet);
    // 71 false, 72 false, 73 true, 74 false: exactly {ordinal}; then 79 false.
    ReadInto(*ds, Hex("47 00 00 00 01 00 00 00 00 48 00 00 00 01 00 00 00 00 "
                      "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00 "
                      "4F 00 00 00 01 00 00 00 00"));
    EXPECT_EQ(ds->GetSupportedAxisFormats_X(), TTheSerieAxisCapabilities{sacOrdinal});
    EXPECT_FALSE(ds->GetOrdinalValuesHasBeenSet());
}

TEST(DataSetItems, VideoDataSetReadsItsFileNamesInOrder)
{
    TQyvDataSetPtr ds(new TVideoDataSet);
    // Item 231 may repeat: each one adds a name to the list, so the order in the stream is the
    // order in the list.
    ReadInto(*ds, Hex("E9 00 00 00 0A 00 00 00 02 00 00 00 2F 00 76 00 2F 00 "
                      "E7 00 00 00 0E 00 00 00 02 00 00 00 61 00 2E 00 61 00 76 00 69 00 "
                      "E7 00 00 00 0E 00 00 00 02 00 00 00 62 00 2E 00 61 00 76 00 69 00"));
    const auto &video = static_cast<const TVideoDataSet &>(*ds);
    EXPECT_EQ(video.AVIFileNamePath, "/v/");
    EXPECT_EQ(video.AVIFileNamesOnly, (QStringList{"a.avi", "b.avi"}));
}

} // namespace
