/*
 * Checks how the last name, first name and ID of a binary patient file are read and overwritten in
 * place. Each test puts a small file into the fixture's temporary folder, calls the static methods
 * ChangePersonalID or GetCurrentPersonalID on it and compares bytes or strings. The surrounding
 * bytes must survive every write, and a file too short for the three fields must not be written at
 * all.
 */
#include "analyzer_test_folder.h"

#include "sources/readers/analyzer/empty_patient_file.h"
#include "support/qstring_print.h"

#include <QFile>

namespace {

QByteArray IdentityHex(const char *text) { return QByteArray::fromHex(text); }

// Bytes 2 to 55 of a patient file: last name and first name in 21 bytes each, the ID in 12.
QByteArray IdentityBytes(const QString &file) { return ReadFileBytes(file).mid(2, 54); }

} // namespace

class PatientIdentityFields : public AnalyzerFolderTest
{};

TEST_F(PatientIdentityFields, ChangePersonalIDWritesTheThreeFieldsInPlace)
{
    struct Case
    {
        const char *ID;
        const char *First;
        const char *Last;
        const char *Bytes; // 54 bytes in hexadecimal
    };
    // Each field keeps its last byte zero, which leaves 20 characters for a name and 11 for the
    // ID. The 25 letters therefore end at T, and 123456789012345 becomes 123456-7890 once the dash
    // is in. Blanks around a name are removed, and non-ASCII letters take one byte, as C5 does for
    // the first letter of the second name.
    const Case cases[] = {
        {"1234567890", "Karin", " Svensson ",
         "5376656E73736F6E00000000000000000000000000"
         "4B6172696E00000000000000000000000000000000"
         "3132333435362D3738393000"},
        {"123456-7890", "", "ABCDEFGHIJKLMNOPQRSTUVWXY",
         "4142434445464748494A4B4C4D4E4F505152535400"
         "000000000000000000000000000000000000000000"
         "3132333435362D3738393000"},
        // Six characters get their dash; written back, "123456-" stays as it is.
        {"123456", "\xc3\x85sa", "L",
         "4C0000000000000000000000000000000000000000"
         "C57361000000000000000000000000000000000000"
         "3132333435362D0000000000"},
        {"123456-", "x", "y",
         "790000000000000000000000000000000000000000"
         "780000000000000000000000000000000000000000"
         "3132333435362D0000000000"},
        {"ABC", "x", "y",
         "790000000000000000000000000000000000000000"
         "780000000000000000000000000000000000000000"
         "414243000000000000000000"},
        {"123456789012345", "x", "y",
         "790000000000000000000000000000000000000000"
         "780000000000000000000000000000000000000000"
         "3132333435362D3738393000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ID);
        // Every case starts from a fresh empty patient file at the same path, so nothing of the
        // previous case can show through.
        const QByteArray original = EmptyAnalyzerPatientFile();
        const QString file = Put("p/PATIENT", original);
        ASSERT_TRUE(TReadQyv600QyxFiles::ChangePersonalID(file, c.ID, QString::fromUtf8(c.First), c.Last));
        const QByteArray written = ReadFileBytes(file);
        ASSERT_EQ(written.size(), 271);
        EXPECT_EQ(written.mid(2, 54).toHex().toUpper(), QByteArray(c.Bytes));
        // The two bytes before the fields and everything from byte 56 on (2 + 21 + 21 + 12) must
        // be untouched.
        EXPECT_EQ(written.left(2), original.left(2));
        EXPECT_EQ(written.mid(56), original.mid(56));
    }
}

TEST_F(PatientIdentityFields, AReadOnlyFileKeepsItsPermission)
{
    const QString file = Put("p/PATIENT", EmptyAnalyzerPatientFile());
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, readOnly));
    // The write has to succeed although the file is read-only, and the permission must be the same
    // afterwards.
    ASSERT_TRUE(TReadQyv600QyxFiles::ChangePersonalID(file, "1234567890", "Karin", "Svensson"));
    // Qt also reports the rights of the current user in separate flags. They are masked out,
    // because only owner, group and others were set above.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              readOnly);
    EXPECT_EQ(IdentityBytes(file).left(8), "Svensson");
    EXPECT_FALSE(TReadQyv600QyxFiles::ChangePersonalID(Dir.filePath("p/none"), "1", "2", "3"));
}

TEST_F(PatientIdentityFields, AFileTooShortForItsFieldsIsLeftAsItWas)
{
    // The fields end at byte 56; one byte less is a damaged file.
    const QByteArray damaged = EmptyAnalyzerPatientFile().left(55);
    const QString file = Put("p/PATIENT", damaged);
    EXPECT_FALSE(TReadQyv600QyxFiles::ChangePersonalID(file, "1234567890", "Karin", "Svensson"));
    EXPECT_EQ(ReadFileBytes(file), damaged);
    // 56 bytes are just enough, and the write must not lengthen the file.
    const QString whole = Put("q/PATIENT", EmptyAnalyzerPatientFile().left(56));
    EXPECT_TRUE(TReadQyv600QyxFiles::ChangePersonalID(whole, "1234567890", "Karin", "Svensson"));
    EXPECT_EQ(ReadFileBytes(whole).size(), 56);
}

TEST_F(PatientIdentityFields, GetCurrentPersonalIDReadsTheFields)
{
    QByteArray bytes = EmptyAnalyzerPatientFile();
    // The ID field is filled to its last byte, as 123456-78901. The reader takes 11 characters at
    // most, so the final 1 does not appear in the result.
    bytes.replace(2, 54,
                  IdentityHex("5376656E73736F6E00000000000000000000000000"
                              "4B6172696E00000000000000000000000000000000"
                              "3132333435362D3738393031"));
    const QString file = Put("p/PATIENT", bytes);
    // The question marks show that all three strings are really assigned by the call.
    QString id = "?", first = "?", last = "?";
    ASSERT_TRUE(TReadQyv600QyxFiles::GetCurrentPersonalID(file, id, first, last));
    EXPECT_EQ(id, "123456-7890"); // no zero within its first 11 bytes: 11 characters
    EXPECT_EQ(first, "Karin");
    EXPECT_EQ(last, "Svensson");

    // Writing back what was read must change nothing: an ID that already has its dash gets no
    // second one.
    ASSERT_TRUE(TReadQyv600QyxFiles::ChangePersonalID(file, id, first, last));
    ASSERT_TRUE(TReadQyv600QyxFiles::GetCurrentPersonalID(file, id, first, last));
    EXPECT_EQ(id, "123456-7890");

    // A file shorter than its fields reads what it has.
    ASSERT_TRUE(
        TReadQyv600QyxFiles::GetCurrentPersonalID(Put("p/short", IdentityHex("F10341424300")), id, first, last));
    // The six bytes are two leading bytes, then ABC and its zero. The other two fields lie behind
    // the end of the file and come back empty, which is no failure.
    EXPECT_EQ(last, "ABC");
    EXPECT_EQ(id, "");
    EXPECT_FALSE(TReadQyv600QyxFiles::GetCurrentPersonalID(Dir.filePath("p/none"), id, first, last));
    // A failed read clears the strings, so the values of the previous call do not linger.
    EXPECT_TRUE(id.isEmpty() && first.isEmpty() && last.isEmpty());
}
