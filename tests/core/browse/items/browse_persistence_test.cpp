/*
 * Pins down the bytes that browse items write when saved and how a stream parser turns such bytes
 * back into items. The hex constants are identity records used in both directions: the saving
 * tests compare them with the output of SaveToStream, and the reading fixture joins them into a
 * file image. Reading depends on a static registry of prototypes, so the fixture resets it around
 * its tests. The last test hands objects to AttachObject directly, without a stream.
 */
#include "browse_test_support.h"
#include "core/browse/browse_folders.h"
#include "core/model/identity_records.h"
#include "core/persist/velt_stream_parser.h"
#include "support/core/stream_bytes.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Record -23 of an unregistered patient without identification, checksummed (42 bytes).
constexpr const char *kEmptyPatientChecksummed = "E9 FF FF FF 22 00 00 00 "
                                                 "E5 07 00 00 01 00 00 00 00 "
                                                 "E6 07 00 00 04 00 00 00 00 00 00 00 "
                                                 "E7 07 00 00 04 00 00 00 02 00 00 00 "
                                                 "DA";

// Record -24 with five empty strings, checksummed: length 5 x 12 + 1.
constexpr const char *kEmptyParameterChecksummed = "E8 FF FF FF 3D 00 00 00 "
                                                   "E8 07 00 00 04 00 00 00 02 00 00 00 "
                                                   "E9 07 00 00 04 00 00 00 02 00 00 00 "
                                                   "EA 07 00 00 04 00 00 00 02 00 00 00 "
                                                   "EB 07 00 00 04 00 00 00 02 00 00 00 "
                                                   "EC 07 00 00 04 00 00 00 02 00 00 00 "
                                                   "F5";

// Registered patient 2, identification "123", without checksums (8 + 39 bytes).
constexpr const char *kPatient123 = "E9 FF FF FF 27 00 00 00 "
                                    "E5 07 00 00 01 00 00 00 01 "
                                    "E6 07 00 00 04 00 00 00 02 00 00 00 "
                                    "E7 07 00 00 0A 00 00 00 02 00 00 00 31 00 32 00 33 00";

// Parameter G, Glucose, place A, no extra name, shown as Glucose, without checksums (8 + 92).
constexpr const char *kGlucoseA = "E8 FF FF FF 5C 00 00 00 "
                                  "E8 07 00 00 06 00 00 00 02 00 00 00 47 00 "
                                  "E9 07 00 00 12 00 00 00 02 00 00 00 47 00 6C 00 75 00 63 00 6F 00 73 00 65 00 "
                                  "EA 07 00 00 06 00 00 00 02 00 00 00 41 00 "
                                  "EB 07 00 00 04 00 00 00 02 00 00 00 "
                                  "EC 07 00 00 12 00 00 00 02 00 00 00 47 00 6C 00 75 00 63 00 6F 00 73 00 65 00";

// Sets the identities whose saved form is kPatient123 followed by kGlucoseA. No displayed name is
// set, yet the last string of kGlucoseA is Glucose, so the item has to derive it from the
// parameter name.
void MakeSmithsGlucose(TBrowseItem &item)
{
    SetPatient(item, true, 2, "123");
    TUniqueParameterInformation &parameter = item.GetUniqueParameterInformation();
    parameter.SetParameterID("G");
    parameter.SetParameterName("Glucose");
    parameter.SetMeasurementPlace("A");
}

// The flag selects the layout: an empty patient record takes 8 + 34 = 42 bytes with its checksum
// and would take 41 without.
QByteArray Saved(TBrowseItem &item, bool includeChecksum)
{
    return Written(includeChecksum, [&item](TVeltWriter &writer) { item.SaveToStream(writer); });
}

// Starts each test with a registry that knows the identity records but no browse kind. A test that
// wants items back has to register their kind itself.
class BrowseItemReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is static and outlives a test, so prototypes left by another test would
        // change what gets read.
        TVeltStreamParser::ClearRegistry();
        RegisterIdentityRecords();
    }
    // Keeps prototypes such as the TFolder registered below from reaching later tests.
    void TearDown() override { TVeltStreamParser::ClearRegistry(); }

    // A file without checksums whose fold 1 holds the header and the given records (225 bytes
    // of content for the browse record of the tests below).
    static QByteArray File(const QByteArray &records)
    {
        // The second field counts everything after it: 8 + 42 bytes of header record plus the 175
        // of BrowseRecord make 225, E1 in hex. Records of another size need another value here.
        return Hex("01 00 00 00 E1 00 00 00 "
                   "09 00 00 00 2A 00 00 00 01 00 00 00 "
                   "51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 20 "
                   "48 65 61 64 65 72 20 32 2E 30") +
               records;
    }

    // Fold -18 (167 bytes): the two identity records, an empty nested fold -18 and an item 44
    // the item does not know.
    static QByteArray BrowseRecord()
    {
        // A7 is 167 = 47 + 100 + 8 + 12: patient, parameter, empty fold and item 44. Changing a
        // part means changing this length and the one in File.
        return Hex("EE FF FF FF A7 00 00 00") + Hex(kPatient123) + Hex(kGlucoseA) + Hex("EE FF FF FF 00 00 00 00") +
               Hex("2C 00 00 00 04 00 00 00 07 00 00 00");
    }

    static std::vector<std::unique_ptr<TObject>> Read(const QByteArray &bytes)
    {
        // QBuffer works on a modifiable array it does not own, hence the copy. Being declared
        // first, it is destroyed after the buffer and the parser.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TVeltStreamParser parser;
        parser.OpenStream(&buffer, false);
        // The objects are moved out because the parser ends with this call.
        return std::move(parser.GetResultList());
    }
};

} // namespace

TEST(BrowseItemPersistence, EmptyItemWithChecksums)
{
    TFolder folder;
    // Caption and path are set only to show that they leave no trace in the bytes.
    folder.SetCaption("Not stored");
    folder.SetPath("/not/stored/");
    // The length 70 is hex for 112 = 42 + 69 + 1. The checksum byte of the fold itself is counted,
    // just as in the nested records.
    const QByteArray expected =
        Hex("EE FF FF FF 70 00 00 00") + Hex(kEmptyPatientChecksummed) + Hex(kEmptyParameterChecksummed) + Hex("F9");
    EXPECT_EQ(Saved(folder, true).toHex(' '), expected.toHex(' '));
}

TEST(BrowseItemPersistence, IdentitiesWithoutChecksumsAndNoSons)
{
    TGroup group;
    MakeSmithsGlucose(group);
    // The son must not show up in the output: 93 hex is 147 = 47 + 100, which the two identity
    // records fill completely.
    group.AddSon(std::make_unique<TFolder>());
    const QByteArray expected = Hex("EE FF FF FF 93 00 00 00") + Hex(kPatient123) + Hex(kGlucoseA);
    EXPECT_EQ(Saved(group, false).toHex(' '), expected.toHex(' '));
}

TEST_F(BrowseItemReading, NoPrototypeForBrowseItemsSoTheirFoldsAreSkipped)
{
    // The identity records do have prototypes, but they lie inside the skipped fold, so they do
    // not reach the result either.
    EXPECT_TRUE(Read(File(BrowseRecord())).empty());
}

TEST_F(BrowseItemReading, AKindRegisteredAsPrototypeTakesItsIdentitiesAndSons)
{
    // One prototype serves both folds -18: the outer one becomes the result and the nested one its
    // son.
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TFolder>());
    std::vector<std::unique_ptr<TObject>> objects = Read(File(BrowseRecord()));
    // The nested folder belongs to its father and is not listed separately, and item 44 yields no
    // object.
    ASSERT_EQ(objects.size(), 1u);
    auto *folder = dynamic_cast<TFolder *>(objects[0].get());
    ASSERT_NE(folder, nullptr);

    TGroup expected;
    MakeSmithsGlucose(expected);
    EXPECT_TRUE(folder->GetUniquePatientInformation().Equals(&expected.GetUniquePatientInformation()));
    EXPECT_EQ(folder->GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 2);
    EXPECT_EQ(folder->GetUniqueParameterInformation().GetParameterID(), "G");
    EXPECT_EQ(folder->GetUniqueParameterInformation().GetDisplayedName(), "Glucose");
    EXPECT_EQ(folder->GetUniqueParameterInformation().GetMeasurementPlace(), "A");
    ASSERT_EQ(folder->GetSons().size(), 1u);
    EXPECT_EQ(folder->GetSons()[0]->ClassName(), "TFolder");
    EXPECT_EQ(folder->GetSons()[0]->GetFather(), folder);
}

TEST(BrowseItemPersistence, AttachObjectReplacesIdentitiesAndDropsOtherObjects)
{
    TFolder folder;
    auto patient = std::make_unique<TUniquePatientInformation>();
    patient->SetPatientID("123");
    // Taken before the move, so that comparing addresses shows the item keeps this very object and
    // not a copy.
    const TUniquePatientInformation *attached = patient.get();
    folder.AttachObject(std::move(patient));
    EXPECT_EQ(&folder.GetUniquePatientInformation(), attached);
    EXPECT_EQ(folder.GetPatientID(), "123");

    auto parameter = std::make_unique<TUniqueParameterInformation>();
    parameter->SetParameterName("Lactate");
    folder.AttachObject(std::move(parameter));
    EXPECT_EQ(folder.GetUniqueParameterInformation().GetParameterName(), "Lactate");

    // A parser object is neither an identity nor a browse item. Like null, it must be accepted
    // without becoming a son.
    folder.AttachObject(std::make_unique<TVeltStreamParser>());
    folder.AttachObject(nullptr);
    EXPECT_TRUE(folder.GetSons().empty());
}
