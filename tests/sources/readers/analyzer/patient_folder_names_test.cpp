/*
 * Checks how patient IDs become folder names in two compatibility modes and how a folder name
 * gives back an ID. The mode can be passed in or left to a program-wide setting.
 */
#include "sources/readers/analyzer/patient_folder_names.h"

#include "platform/base/exception.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <utility>

TEST(PatientFolderNames, IDsBecomeFolderNamesInBothCompatibilities)
{
    struct Case
    {
        const char *ID;
        const char *Qyv600; // nullptr: refused
        const char *Plexa;
    };
    // Blanks around the ID and a dash at the 7th place go first. QYV600 then puts ".$" behind the
    // first eight characters and keeps at most two more, so 123456789012 loses its final 12.
    const Case cases[] = {
        {"123456-7890", "12345678.$90", "1234567890"},
        {"1234567890", "12345678.$90", "1234567890"},
        {" 123456-7890 ", "12345678.$90", "1234567890"},
        {"123456-78", "12345678.$", "12345678"},
        {"123456-", "123456.$", "123456"},
        {"123456", "123456.$", "123456"},
        {"ABC", "ABC.$", "ABC"},
        {"12345-67890", "12345-67.$89", "12345-67890"}, // the dash is not at the 7th place
        {"123456-789012", "12345678.$90", "123456789012"},
        {"..", "...$", nullptr},
        {".", "..$", nullptr},
        {"", ".$", nullptr},
        {"12/456-7890", nullptr, nullptr},
        {"123456-78\\0", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        for (auto [mode, expected] : {std::pair{compQYV600, c.Qyv600}, std::pair{compPLEXA, c.Plexa}}) {
            // A slash or backslash is refused in both modes. "", "." and ".." are refused only in
            // PLEXA mode, since the added ".$" makes ordinary names of them.
            if (expected)
                EXPECT_EQ(PatientIDToFolderName(c.ID, mode), expected) << c.ID << " mode " << int(mode);
            else
                EXPECT_THROW(PatientIDToFolderName(c.ID, mode), Exception) << c.ID << " mode " << int(mode);
        }
    }
}

TEST(PatientFolderNames, TheProgramWideCompatibilityDecidesByDefault)
{
    EXPECT_EQ(Compatibility(), compPLEXA);
    EXPECT_EQ(PatientIDToFolderName("123456-7890"), "1234567890");
    SetCompatibility(compQYV600);
    EXPECT_EQ(PatientIDToFolderName("123456-7890"), "12345678.$90");
    // The setting outlives the test, so the initial value is put back.
    SetCompatibility(compPLEXA);
}

TEST(PatientFolderNames, FolderNamesGiveBackTheID)
{
    EXPECT_EQ(FolderNameToPatientID("/data/12345678.$90/"), "1234567890");
    EXPECT_EQ(FolderNameToPatientID("/data/12345678.$90"), "1234567890");
    EXPECT_EQ(FolderNameToPatientID("1234567890/"), "1234567890");
    // Only the first dot and the first dollar sign are removed: "a.b.$c$" becomes "ab.$c$", then
    // "ab.c$".
    EXPECT_EQ(FolderNameToPatientID("/data/a.b.$c$/"), "ab.c$");
    EXPECT_EQ(FolderNameToPatientID("/data/123456.$/"), "123456");
}
