/*
 * Checks the stored form of a patient key against fixed bytes, in both directions: a key built in
 * memory must be written as exactly those bytes, and the bytes must be parsed into an equal key.
 * Reading depends on the static registry that maps record types to classes, which the fixture
 * fills before and empties after each test. History items are nested records that the parser
 * attaches to their key, and the key refuses any other kind of object.
 */
#include "core/model/identity_records.h"
#include "core/model/unique_patient_information.h"
#include "core/persist/velt_stream_parser.h"
#include "patient_test_support.h"
#include "sources/sources_registration.h"
#include "support/core/stream_bytes.h"
#include "support/raised_message.h"

#include <QBuffer>

namespace {

// Record -25 with empty texts, day 0.0, no history; an unknown integer item 77 inside.
constexpr const char *kEmptyNamesRecord = "E7 FF FF FF 4D 00 00 00 "
                                          "ED 07 00 00 04 00 00 00 02 00 00 00 "
                                          "E7 07 00 00 04 00 00 00 02 00 00 00 "
                                          "4D 00 00 00 04 00 00 00 05 00 00 00 "
                                          "EF 07 00 00 04 00 00 00 02 00 00 00 "
                                          "F0 07 00 00 04 00 00 00 02 00 00 00 "
                                          "F1 07 00 00 08 00 00 00 00 00 00 00 00 00 00 00 "
                                          "6E";

class PatientRecordStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied first, so that classes registered by other tests cannot influence what the
        // parser creates.
        TVeltStreamParser::ClearRegistry();
        ResetSourcesClassesRegistration();
        RegisterSourcesClasses();
    }
    void TearDown() override
    {
        TVeltStreamParser::ClearRegistry();
        ResetSourcesClassesRegistration();
    }

    std::vector<std::unique_ptr<TObject>> Parse(const QByteArray &file)
    {
        // QBuffer needs an array it may modify, so the constant parameter is copied.
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TVeltStreamParser parser;
        parser.OpenStream(&buffer, false);
        EXPECT_TRUE(parser.LastReadChecksumIsCorrect());
        // Moves the objects out, because the parser is destroyed on return.
        return std::move(parser.GetResultList());
    }
};

} // namespace

TEST_F(PatientRecordStream, KeyWithHistoryIsWrittenAsTheRecordOfTheFormat)
{
    TStaticPatient key;
    MakeSampleKey(key);
    // Never stored.
    key.SetDataLocation(QStringLiteral("/data/P1/"));
    // Set only to show that location, bed and registration number leave the written bytes
    // unchanged.
    key.SetPatientLocation(QStringLiteral("Bed 4"));
    key.SetPatientRegistrationNo(3);
    EXPECT_EQ(Written(true, [&](TVeltWriter &w) { key.SaveToStreamI(w); }).toHex(' '),
              Hex(kSampleKeyRecord).toHex(' '));
}

TEST_F(PatientRecordStream, ReadingTheRecordGivesAnEqualKey)
{
    auto objects = Parse(ChecksummedFile(Hex(kSampleKeyRecord)));
    ASSERT_EQ(objects.size(), 1u);
    const auto *read = dynamic_cast<const TStaticPatient *>(objects[0].get());
    ASSERT_NE(read, nullptr);
    TStaticPatient expected;
    MakeSampleKey(expected);
    ExpectSameKey(*read, expected);
    // What is not stored comes back as the default of a new key: no location, registration number
    // 0.
    EXPECT_TRUE(read->GetDataLocation().isEmpty());
    EXPECT_EQ(read->GetPatientRegistrationNo(), 0);
    ASSERT_EQ(read->GetHistory().size(), 2u);
    // The history keeps its order, oldest first: the identity of day 2.0, then the code of day
    // 3.0.
    EXPECT_NE(dynamic_cast<const THistoricStaticPatient *>(read->GetHistory()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const THistoricPatientCode *>(read->GetHistory()[1].get()), nullptr);
}

// Each item carries its length, so the unknown item 77 between ID and first name can be stepped
// over. Empty names stay empty; "Unknown" is not put in on reading.
TEST_F(PatientRecordStream, ReadingKeepsEmptyNamesAndSkipsUnknownItems)
{
    auto objects = Parse(ChecksummedFile(Hex(kEmptyNamesRecord)));
    ASSERT_EQ(objects.size(), 1u);
    const auto *read = dynamic_cast<const TStaticPatient *>(objects[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFirstName(), "");
    EXPECT_EQ(read->GetLastName(), "");
    EXPECT_EQ(read->GetPatientCode(), "");
    EXPECT_TRUE(read->GetHistory().empty());
}

TEST_F(PatientRecordStream, AnyOtherAttachedObjectRaises)
{
    TStaticPatient key;
    // A patient identity is a valid object but no history item, so attaching it raises and leaves
    // the history empty.
    EXPECT_EQ(MessageOf([&] { key.AttachObjectI(std::make_unique<TUniquePatientInformation>()); }),
              "Exception:Unknown object. Code kjads9834nsad8");
    EXPECT_TRUE(key.GetHistory().empty());

    // The same from a file: a patient identity record -23 nested in the key.
    const QByteArray identity = Hex("E9 FF FF FF 22 00 00 00 "
                                    "E5 07 00 00 01 00 00 00 00 "
                                    "E6 07 00 00 04 00 00 00 00 00 00 00 "
                                    "E7 07 00 00 04 00 00 00 02 00 00 00 "
                                    "DA");
    // The fixture registers the source classes only; the nested record -23 needs its own class
    // before the parser can create and attach it.
    RegisterIdentityRecords();
    // The length covers the nested record and the closing checksum byte: 42 + 1 = 43.
    QByteArray record = Hex("E7 FF FF FF") + Le32(static_cast<int32_t>(identity.size() + 1)) + identity;
    // The checksum is the sum of all bytes of the record, header included, modulo 256; the 8-bit
    // type does the wrapping.
    uint8_t sum = 0;
    for (const char b : record)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
    record.append(static_cast<char>(sum));
    QByteArray bytes = ChecksummedFile(record);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TVeltStreamParser parser;
    // The exception raised while attaching must come out of OpenStream unchanged.
    EXPECT_EQ(MessageOf([&] { parser.OpenStream(&buffer, false); }), "Exception:Unknown object. Code kjads9834nsad8");
}

// The loop checks that each class agrees with its own constant.
TEST_F(PatientRecordStream, EveryPrototypeAnswersItsRecordType)
{
    for (const int32_t type :
         {TStaticPatient::kRecordType, THistoricStaticPatient::kRecordType, THistoricPatientCode::kRecordType})
    {
        const std::unique_ptr<TObject> created = TVeltStreamParser::CreateObjectFromID(type);
        ASSERT_NE(created, nullptr) << type;
        EXPECT_EQ(dynamic_cast<IPersistIT &>(*created).RecordTypeI(), type);
    }
    // The numbers are written out here because stored files contain them: a changed constant would
    // still pass the loop above but fail these lines.
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-25)->ClassName(), "TStaticPatient");
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-26)->ClassName(), "THistoricStaticPatient");
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-27)->ClassName(), "THistoricPatientCode");
}
