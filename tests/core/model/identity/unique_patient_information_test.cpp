/*
 * Tests the patient identity record on its own and, together with the parameter record, through
 * the stream parser. The parser creates an object by record number from a static registry and
 * fills it from the items of the fold, so the fixture registers the records before each test and
 * clears the registry afterwards. Hand-written bytes check the format itself, and a write followed
 * by a read checks that both sides agree.
 */
#include "core/model/identity_records.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/persist/velt_stream_parser.h"
#include "identity_stream.h"
#include "platform/base/exception.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TUniquePatientInformation Patient(bool registered, int32_t number, const QString &id)
{
    TUniquePatientInformation p;
    p.SetFromRegisteredPatient(registered);
    p.SetFromRegisteredPatientNumber(number);
    p.SetPatientID(id);
    return p;
}

class IdentityParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing first drops whatever another test in the process registered, so each test
        // starts from the identity records alone.
        TVeltStreamParser::ClearRegistry();
        RegisterIdentityRecords();
    }
    void TearDown() override { TVeltStreamParser::ClearRegistry(); }

    // The objects the parser makes of a file.
    std::vector<std::unique_ptr<TObject>> Parse(const QByteArray &file)
    {
        // QBuffer needs a modifiable array that stays in place while it is open, so the argument
        // is copied first.
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TVeltStreamParser parser;
        parser.OpenStream(&buffer, false);
        // The list holds unique_ptr elements and cannot be copied; moving it hands the objects to
        // the caller, where they outlive the parser.
        return std::move(parser.GetResultList());
    }
};

} // namespace

TEST(UniquePatientInformation, WritesEveryItemInOneChecksummedFold)
{
    struct Case
    {
        TUniquePatientInformation record;
        const char *bytes;
    };
    // The fold lengths count the checksum byte: 9 + 12 + 12 + 1 = 34 for the empty record and 9 +
    // 12 + 16 + 1 = 38 for "AB", whose two characters take two bytes each.
    const Case cases[] = {
        {Patient(false, 0, QString()), kEmptyPatientRecord},
        {Patient(true, 7, QStringLiteral("AB")), kPatientRecordAB},
    };
    for (const Case &c : cases) {
        TUniquePatientInformation record;
        // Writing an assigned copy instead of the record itself makes the test fail also when
        // Assign drops a field.
        record.Assign(c.record);
        EXPECT_EQ(Written(true, [&](TVeltWriter &w) { record.SaveToStreamI(w); }).toHex(' '), Hex(c.bytes).toHex(' '));
    }
}

TEST(UniquePatientInformation, EqualityComparesAllThreeFieldsExactly)
{
    const TUniquePatientInformation base = Patient(true, 3, QStringLiteral("P-17"));
    EXPECT_TRUE(base.Equals(&base));
    const TUniquePatientInformation same = Patient(true, 3, QStringLiteral("P-17"));
    EXPECT_TRUE(base.Equals(&same));
    // Each entry departs from the base in one point: flag, number, letter case or a trailing
    // blank. The last shows that the identification, unlike the parameter texts, is not trimmed.
    const TUniquePatientInformation others[] = {
        Patient(false, 3, QStringLiteral("P-17")),
        Patient(true, 4, QStringLiteral("P-17")),
        Patient(true, 3, QStringLiteral("p-17")),
        Patient(true, 3, QStringLiteral("P-17 ")),
    };
    for (const auto &other : others)
        EXPECT_FALSE(base.Equals(&other)) << other.GetPatientID().toStdString();
}

TEST(UniquePatientInformation, AnotherClassIsEqualOnlyAsTheSameObject)
{
    // Both objects are freshly made, so it is the class and not a field set by the test that makes
    // them unequal.
    const TUniquePatientInformation patient;
    const TUniqueParameterInformation parameter;
    EXPECT_FALSE(patient.Equals(&parameter));
    EXPECT_FALSE(patient.Equals(nullptr));
}

TEST(UniquePatientInformation, AssignCopiesEveryFieldAndRefusesOtherClasses)
{
    TUniquePatientInformation copy;
    copy.Assign(Patient(true, 12, QStringLiteral("X1")));
    EXPECT_TRUE(copy.GetFromRegisteredPatient());
    EXPECT_EQ(copy.GetFromRegisteredPatientNumber(), 12);
    EXPECT_EQ(copy.GetPatientID(), QStringLiteral("X1"));

    TUniqueParameterInformation parameter;
    EXPECT_THROW(copy.Assign(parameter), EConvertError);
    EXPECT_THROW(parameter.Assign(copy), EConvertError);
}

TEST_F(IdentityParserTest, ReadsHandWrittenRecordsIntoObjects)
{
    const auto objects =
        Parse(ChecksummedFile(Hex(kEmptyPatientRecord) + Hex(kPatientRecordAB) + Hex(kParameterRecordGlu)));
    ASSERT_EQ(objects.size(), 3u);

    const auto *empty = dynamic_cast<const TUniquePatientInformation *>(objects[0].get());
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->GetFromRegisteredPatient());
    EXPECT_EQ(empty->GetFromRegisteredPatientNumber(), 0);
    EXPECT_TRUE(empty->GetPatientID().isEmpty());

    const auto *ab = dynamic_cast<const TUniquePatientInformation *>(objects[1].get());
    ASSERT_NE(ab, nullptr);
    const TUniquePatientInformation expected = Patient(true, 7, QStringLiteral("AB"));
    EXPECT_TRUE(ab->Equals(&expected));

    const auto *glu = dynamic_cast<const TUniqueParameterInformation *>(objects[2].get());
    ASSERT_NE(glu, nullptr);
    EXPECT_EQ(glu->GetParameterID(), QStringLiteral("G"));
    EXPECT_EQ(glu->GetParameterName(), QStringLiteral("Glu"));
    EXPECT_TRUE(glu->GetMeasurementPlace().isEmpty());
    EXPECT_TRUE(glu->GetParamExtraName().isEmpty());
    // Item 2028 follows 2025, so the stored shown name wins over the name's copy.
    EXPECT_EQ(glu->GetDisplayedName(), QStringLiteral("Glucose"));
}

TEST_F(IdentityParserTest, UnknownItemsInsideTheRecordAreSkipped)
{
    // Item 3000 (an integer) before the identification: skipped, the rest still read.
    const QByteArray record = Hex("E9 FF FF FF 1B 00 00 00 "
                                  "B8 0B 00 00 04 00 00 00 05 00 00 00 "
                                  "E7 07 00 00 06 00 00 00 02 00 00 00 5A 00 "
                                  "1D");
    // The record length 27 is 12 bytes for item 3000, 14 for the identification and 1 for the
    // checksum. Items 2021 and 2022 are absent, which the parser accepts.
    const auto objects = Parse(ChecksummedFile(record));
    ASSERT_EQ(objects.size(), 1u);
    const auto *patient = dynamic_cast<const TUniquePatientInformation *>(objects[0].get());
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->GetPatientID(), QStringLiteral("Z"));
}

TEST_F(IdentityParserTest, RegisteringTwiceKeepsOnePrototypeEach)
{
    // SetUp has registered the records once already; after this second call both numbers must
    // still create their class.
    RegisterIdentityRecords();
    EXPECT_NE(dynamic_cast<TUniquePatientInformation *>(TVeltStreamParser::CreateObjectFromID(-23).get()), nullptr);
    EXPECT_NE(dynamic_cast<TUniqueParameterInformation *>(TVeltStreamParser::CreateObjectFromID(-24).get()), nullptr);
}

TEST_F(IdentityParserTest, RecordsWrittenByTheParserReadBackEqual)
{
    // Ω does not exist in Windows-1252, so the records compare equal only if the text is stored in
    // a wider form.
    TUniquePatientInformation patient = Patient(true, 2, QStringLiteral("Ä-Ω"));
    TUniqueParameterInformation parameter;
    parameter.SetParameterID(QStringLiteral("LAC"));
    parameter.SetParameterName(QStringLiteral("Lactate"));
    parameter.SetMeasurementPlace(QStringLiteral("Brain"));
    parameter.SetParamExtraName(QStringLiteral("2"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TVeltStreamParser().SaveToStream(&buffer, {&patient, &parameter});

    const auto objects = Parse(bytes);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(patient.Equals(objects[0].get()));
    EXPECT_TRUE(parameter.Equals(objects[1].get()));
    // Equals ignores the displayed name, so it is checked apart; the test never set it directly,
    // it comes from SetParameterName.
    EXPECT_EQ(static_cast<const TUniqueParameterInformation &>(*objects[1]).GetDisplayedName(),
              QStringLiteral("Lactate"));
}
