/*
 * Exercises the patient key and its two kinds of history entry through their public methods:
 * setters, generated codes, comparison, Assign and the text of Information. A key owns its history
 * as heap objects. Replacing a non-empty patient code adds an entry by itself, while other entries
 * are attached by hand. Where a time stamp is compared, it is either set explicitly or taken from
 * a clock that a guard object holds at a fixed value for the length of the test.
 */
#include "patient_test_support.h"
#include "platform/base/exception.h"
#include "support/raised_message.h"

#include <QRegularExpression>

TEST(StaticPatient, NamesBecomeUnknownOnlyWhenEmptyOrBlank)
{
    struct Case
    {
        QString given;
        QString stored;
    };
    // Blanks count only for the decision, not for the stored text: three blanks become "Unknown",
    // but " Ann " keeps the blank on both sides.
    const Case cases[] = {
        {"", "Unknown"},
        {"   ", "Unknown"},
        {" Ann ", " Ann "},
        {"Ann", "Ann"},
    };
    for (const Case &c : cases) {
        TStaticPatient key;
        key.SetFirstName(c.given);
        key.SetLastName(c.given);
        EXPECT_EQ(key.GetFirstName(), c.stored) << c.given.toStdString();
        EXPECT_EQ(key.GetLastName(), c.stored) << c.given.toStdString();
    }
}

TEST(StaticPatient, DataLocationKeepsTheFolderWithItsFinalSlash)
{
    struct Case
    {
        QString given;
        QString stored;
    };
    // Everything behind the last slash is dropped, so "/data/P1/PATIENT" gives "/data/P1/". A bare
    // "PATIENT" has no slash and therefore leaves nothing.
    const Case cases[] = {
        {"/data/P1/", "/data/P1/"},
        {"/data/P1/PATIENT", "/data/P1/"},
        {"PATIENT", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        TStaticPatient key;
        // The earlier value makes the empty results meaningful: "PATIENT" and "" must clear
        // "/old/", not merely leave a new key's location untouched.
        key.SetDataLocation(QStringLiteral("/old/"));
        key.SetDataLocation(c.given);
        EXPECT_EQ(key.GetDataLocation(), c.stored) << c.given.toStdString();
    }
}

TEST(StaticPatient, OnlyAChangedNonEmptyCodeGoesIntoTheHistory)
{
    // The guard has to live until the last code change, because the history entry takes its stamp
    // from the clock. 40000.25 is exact in binary, so the stamp can be compared with EXPECT_EQ.
    const ClockGuard clock(40000.25);
    TStaticPatient key;
    // The first code replaces an empty one and the second call changes nothing, so neither leaves
    // an entry. Only the step from A to B does, and the entry holds the old code A, not the new
    // one.
    key.SetPatientCode(QStringLiteral("A"));
    EXPECT_TRUE(key.GetHistory().empty());
    key.SetPatientCode(QStringLiteral("A"));
    EXPECT_TRUE(key.GetHistory().empty());
    key.SetPatientCode(QStringLiteral("B"));
    ASSERT_EQ(key.GetHistory().size(), 1u);
    const auto *old = dynamic_cast<const THistoricPatientCode *>(key.GetHistory()[0].get());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetPatientCode(), "A");
    EXPECT_EQ(old->GetTimestamp(), 40000.25);
    EXPECT_EQ(key.GetPatientCode(), "B");
}

TEST(StaticPatient, GeneratedCodeIsABracedUpperCaseGuidStampedNow)
{
    const ClockGuard clock(41000.5);
    TStaticPatient key;
    // With false, a code is made only when the key has none, which is why the second call below
    // keeps the first one. With true, a new code is forced and the replaced one moves into the
    // history.
    key.GeneratePatientCode(false);
    const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(guid.match(key.GetPatientCode()).hasMatch()) << key.GetPatientCode().toStdString();
    EXPECT_EQ(key.GetGUIDTimestamp(), 41000.5);
    EXPECT_TRUE(key.GetHistory().empty());

    const QString first = key.GetPatientCode();
    key.GeneratePatientCode(false);
    EXPECT_EQ(key.GetPatientCode(), first);
    key.GeneratePatientCode(true);
    EXPECT_NE(key.GetPatientCode(), first);
    ASSERT_EQ(key.GetHistory().size(), 1u);
    EXPECT_EQ(dynamic_cast<const THistoricPatientCode &>(*key.GetHistory()[0]).GetPatientCode(), first);
}

TEST(StaticPatient, ActiveSuitableNameAndEquals)
{
    TStaticPatient key, other;
    key.SetPatientID(QStringLiteral("12345"));
    key.SetFirstName(QStringLiteral("Ann"));
    key.SetLastName(QStringLiteral("Li"));
    EXPECT_EQ(key.GetSuitableName(), "12345 Li, Ann");
    EXPECT_FALSE(key.GetActive());
    // A new key is inactive. A negative registration number activates it just as a positive one
    // does, so the sign must not be used to test for activity.
    key.SetPatientRegistrationNo(-1);
    EXPECT_TRUE(key.GetActive());
    key.SetPatientRegistrationNo(2);
    EXPECT_TRUE(key.GetActive());

    // Equality rests on the patient code alone and respects case: {ABC} and {abc} differ. Once the
    // codes match, the keys are equal although only one of them has an ID and names.
    key.SetPatientCode(QStringLiteral("{ABC}"));
    other.SetPatientCode(QStringLiteral("{abc}"));
    EXPECT_FALSE(key.Equals(nullptr));
    EXPECT_FALSE(key.Equals(&other));
    other.SetPatientCode(QStringLiteral("{ABC}"));
    EXPECT_TRUE(key.Equals(&other));
}

TEST(StaticPatient, AssignCopiesFieldsAndHistoryButNotLocationOrRegistration)
{
    TStaticPatient source;
    MakeSampleKey(source);
    source.SetDataLocation(QStringLiteral("/data/P1/"));
    source.SetPatientLocation(QStringLiteral("Bed 4"));
    source.SetPatientRegistrationNo(2);

    TStaticPatient target;
    // Two codes in a row give the target a history entry for T0 before the copy, so Assign is
    // tried on a key with contents of its own.
    target.SetPatientCode(QStringLiteral("T0"));
    target.SetPatientCode(QStringLiteral("T1"));
    target.SetPatientLocation(QStringLiteral("Bed 9"));
    target.SetPatientRegistrationNo(-3);
    target.Assign(source);
    ExpectSameKey(target, source);
    // The folder of the data is copied along. The patient's location and the registration number
    // stay with the target, here "Bed 9" and -3.
    EXPECT_EQ(target.GetDataLocation(), "/data/P1/");
    EXPECT_EQ(target.GetPatientLocation(), "Bed 9");
    EXPECT_EQ(target.GetPatientRegistrationNo(), -3);
    // Copies, not shared entries.
    EXPECT_NE(target.GetHistory()[0].get(), source.GetHistory()[0].get());
    // Emptying the source must leave the target's two entries alone, which holds only if Assign
    // copied the objects themselves.
    source.ClearHistory();
    EXPECT_EQ(target.GetHistory().size(), 2u);

    THistoricStaticPatient identity;
    identity.SetTimestamp(9.0);
    // An identity entry can be filled from a whole key. It takes over the ID and both names but
    // keeps its own stamp 9.0; between two entries of the same kind the stamp is copied too.
    identity.Assign(target);
    EXPECT_EQ(identity.GetPatientID(), "12");
    EXPECT_EQ(identity.GetFirstName(), "Ann");
    EXPECT_EQ(identity.GetLastName(), "Li");
    EXPECT_EQ(identity.GetTimestamp(), 9.0);

    THistoricPatientCode code;
    // A code entry accepts no key as its source and raises. MessageOf answers "<nothing raised>"
    // when the call returns normally, so any other text proves the exception.
    EXPECT_NE(MessageOf([&] { code.Assign(target); }), "<nothing raised>");
}

TEST(StaticPatient, HistoryEntriesCopyTheirOwnFieldsAndStamp)
{
    THistoricStaticPatient identity;
    identity.SetTimestamp(5.0);
    identity.SetPatientID(QStringLiteral("9"));
    identity.SetFirstName(QStringLiteral("F"));
    identity.SetLastName(QStringLiteral("L"));
    THistoricStaticPatient identityCopy;
    identityCopy.Assign(identity);
    EXPECT_EQ(identityCopy.GetTimestamp(), 5.0);
    EXPECT_EQ(identityCopy.Information(PointSettings()), identity.Information(PointSettings()));

    THistoricPatientCode code;
    code.SetTimestamp(6.0);
    code.SetPatientCode(QStringLiteral("{X}"));
    THistoricPatientCode codeCopy;
    codeCopy.Assign(code);
    EXPECT_EQ(codeCopy.GetTimestamp(), 6.0);
    EXPECT_EQ(codeCopy.GetPatientCode(), "{X}");
}

TEST(StaticPatient, InformationDescribesTheKeyAndItsHistoryNewestFirst)
{
    // Fixed date and time patterns keep the expected text independent of the machine's regional
    // settings; nn stands for minutes, as mm is the month.
    const FormatSettings settings = Pinned().ShortDate("yyyy/mm/dd").LongTime("hh:nn:ss");
    const TDateTime made = EncodeDate(2012, 3, 4) + EncodeTime(10, 20, 30, 0);
    TStaticPatient key;
    key.SetPatientCode(QStringLiteral("C1"));
    key.SetGUIDTimestamp(made);
    key.SetPatientID(QStringLiteral("12"));
    key.SetFirstName(QStringLiteral("Ann"));
    key.SetLastName(QStringLiteral("Li"));
    const QString current = "\r\nPatient\r\n\t Unique code: C1\r\n\t Created at 2012/03/04 10:20:30\r\n"
                            "\t Current ID: 12\r\n\t First Name: Ann\r\n\t Last Name: Li\r\n";
    EXPECT_EQ(key.Information(settings), current);

    auto identity = std::make_unique<THistoricStaticPatient>();
    identity->SetTimestamp(EncodeDate(2012, 1, 2) + EncodeTime(8, 0, 0, 0));
    identity->SetPatientID(QStringLiteral("7"));
    identity->SetFirstName(QStringLiteral("Y"));
    identity->SetLastName(QStringLiteral("X"));
    auto code = std::make_unique<THistoricPatientCode>();
    code->SetTimestamp(EncodeDate(2012, 2, 3) + EncodeTime(9, 30, 0, 0));
    code->SetPatientCode(QStringLiteral("C0"));
    // The key takes ownership of the entries. They are attached from old to new, January before
    // February, and Information lists them the other way round.
    key.AttachObjectI(std::move(identity));
    key.AttachObjectI(std::move(code));
    // The text of the key itself stays unchanged and the history follows it. A code entry is
    // introduced by "Copied at", an identity entry by "Changed at".
    EXPECT_EQ(key.Information(settings),
              current + "\r\n\t History:\r\n" +
                  "\t Copied at 2012/02/03 09:30:00 from\r\n\t\t Unique Code: C0\r\n\r\n\r\n" +
                  "\t Changed at 2012/01/02 08:00:00 from\r\n\t\t ID: 7\r\n\t\t First Name: Y\r\n\t\t Last Name: X\r\n"
                  "\r\n");
}
