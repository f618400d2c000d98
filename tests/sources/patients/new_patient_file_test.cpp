/*
 * Checks how a new patient gets a folder and a patient file of 271 bytes. NewPatientFileBytes
 * fills the name and ID fields of a fixed template and leaves the other bytes alone, which the
 * first test compares field by field. The ID has several written forms, and the folder name
 * depends on the analyzer type passed in. CreateNewPatientFolder joins these steps: it trims the
 * ID, makes the missing folders and writes the file.
 */
#include "platform/base/exception.h"
#include "sources/patients/new_patient_file.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"
#include "support/qstring_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The empty patient file, byte by byte as the analyzer writes it.
QByteArray TemplateBytes()
{
    // fromHex passes over the blanks.
    return QByteArray::fromHex("F1030061746965 6E740000510000 3200"
                               "05006F04000400007900006572000007"
                               "00003200050068000032000500303030"
                               "30302D30303030002D002068F620 6275"
                               "6B006F72616C690030313A3030000100"
                               "010001000100 2D000400001C00313037"
                               "3230313032 2D30313A30300001000100"
                               "010001002D0072616C690030313A3030"
                               "00010000 30343A3030000100010001 00"
                               "0100BA34020000000000ED0300000A00"
                               "05000003000300010004000400010000"
                               "00320005000000003200050000000032"
                               "00050000000032000500000400040001"
                               "00000032000500000000320005000000"
                               "00320005000000003200050000040004"
                               "00010000003200050000000032000500"
                               "0000003200050000000032000500 00");
}

} // namespace

TEST(NewPatientFile, NamesAndDisplayIDFillTheirFieldsOfTheTemplate)
{
    ASSERT_EQ(TemplateBytes().size(), 271);
    const struct
    {
        const char *Last, *First, *ID;
        // Each field is padded with zero bytes. A last name of 25 letters is cut to 20, so that a
        // zero still ends the field. The hyphen of the ID sits at index 6 even when the ID is
        // shorter: "ABC" becomes ABC, three zeros, the hyphen and five zeros. Text takes one byte
        // per character: ü becomes FC, and Ł, which has no such byte, becomes a question mark.
        QByteArray LastField, FirstField, IDField; // 21, 21 and 12 bytes
    } cases[] = {
        {"Smith", "Anna", "1234567890", QByteArray("Smith") + QByteArray(16, '\0'),
         QByteArray("Anna") + QByteArray(17, '\0'), QByteArray("123456-7890") + '\0'},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "", "ABC", QByteArray("ABCDEFGHIJKLMNOPQRST") + '\0', QByteArray(21, '\0'),
         QByteArray("ABC") + QByteArray(3, '\0') + '-' + QByteArray(5, '\0')},
        {"M\xC3\xBCller", "\xC5\x81ucja", "1234567", QByteArray("M\xFCller") + QByteArray(15, '\0'),
         QByteArray("?ucja") + QByteArray(16, '\0'), QByteArray("123456-7") + QByteArray(4, '\0')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ID);
        const QByteArray bytes =
            NewPatientFileBytes(QString::fromUtf8(c.Last), QString::fromUtf8(c.First), QString::fromUtf8(c.ID));
        ASSERT_EQ(bytes.size(), 271);
        EXPECT_EQ(bytes.left(2), TemplateBytes().left(2));
        // The fields follow each other without gaps: 2 + 21 = 23, 23 + 21 = 44 and 44 + 12 = 56,
        // where the unchanged rest of the template begins.
        EXPECT_EQ(bytes.mid(2, 21), c.LastField);
        EXPECT_EQ(bytes.mid(23, 21), c.FirstField);
        EXPECT_EQ(bytes.mid(44, 12), c.IDField);
        EXPECT_EQ(bytes.mid(56), TemplateBytes().mid(56));
    }
}

TEST(NewPatientFile, IDFormsOfTheDialogs)
{
    const struct
    {
        const char *Text, *Display, *Wanted, *Old;
    } cases[] = {
        {"1234567890", "123456-7890", "123456-7890", "1234567890"},
        {"ABC", "ABC", "ABC", "ABC"},
        {"123456-7890X", "123456--7890X", "123456--789", "1234567890"},
        {"12 34*56/78", "12 34*-56/78", "123456-78", "12 34*56/7"},
        {"ab:c<d>e?f\\g|h", "ab:c<d->e?f\\g|h", "abcdef-gh", "ab:c<d>e?f"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(PatientIDDisplayForm(text), QString::fromUtf8(c.Display));
        EXPECT_EQ(WantedPatientIDForm(text), QString::fromUtf8(c.Wanted));
        EXPECT_EQ(OldPatientIDForm(text), QString::fromUtf8(c.Old));
    }
}

TEST(NewPatientFile, TheFolderOfTheIDGetsItsPatientFile)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/data/");
    // The blanks around the ID are trimmed. For compQYV600 the ten characters are split into
    // eight, ".$" and the last two, while compPLEXA below uses the ID unchanged as folder name.
    const QString folder = CreateNewPatientFolder(base, QStringLiteral(" 1234567890 "), QStringLiteral("Smith"),
                                                  QStringLiteral("Anna"), compQYV600);
    EXPECT_EQ(folder, base + QStringLiteral("12345678.$90"));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/Patient")),
              NewPatientFileBytes(QStringLiteral("Smith"), QStringLiteral("Anna"), QStringLiteral("1234567890")));
    EXPECT_EQ(CreateNewPatientFolder(base, QStringLiteral("1234567890"), {}, {}, compPLEXA),
              base + QStringLiteral("1234567890"));

    // A base folder that runs through a regular file cannot hold the patient.
    WriteFileBytes(dir.path() + QStringLiteral("/file"), "x");
    try {
        CreateNewPatientFolder(dir.path() + QStringLiteral("/file/data/"), QStringLiteral("ABC"), {}, {}, compPLEXA);
        // Reached only if the call returns normally; without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Could not create directory"))) << e.Message().toStdString();
    }
}

TEST(NewPatientFile, ThePatientFolderAndTheFoldersMadeForItAreTheOwnersAlone)
{
    QTemporaryDir dir;
    // With a umask of 0 the system takes no permission bits away, so the 0700 checked below must
    // come from the creating code itself.
    const UmaskScope permissive(0);
    const QString base = dir.path() + QStringLiteral("/data/");
    const QString folder = CreateNewPatientFolder(base, QStringLiteral("1234567890"), QStringLiteral("Smith"),
                                                  QStringLiteral("Anna"), compPLEXA);
    EXPECT_EQ(ModeBitsOf(folder), mode_t(0700));
    // The base folder did not exist before the call, so it counts among the folders made for the
    // patient and gets the same mode.
    EXPECT_EQ(ModeBitsOf(base), mode_t(0700));
}
