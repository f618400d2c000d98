/*
 * Feeds single lines of an FTP directory listing to ParseFtpListLine, in the Unix and the DOS
 * layout, and compares the name and the directory flag it reads, or checks that the line is
 * rejected.
 */
#include "sources/exchange/ftp/ftp_listing.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(FtpListing, ReadsUnixAndDosLines)
{
    struct Case
    {
        const char *Line;
        bool Read;
        const char *Name;
        bool IsDirectory;
    };
    // A closing carriage return is dropped, while double blanks inside a name stay. A link gives
    // the name before " -> " and is no directory. The lone byte E9 is not valid UTF-8, yet gives
    // the same name as the pair C3 A9. The entries "." and "..", lines with too few fields and a
    // DOS line with neither <DIR> nor a size give nothing.
    const Case cases[] = {
        {"drwxr-xr-x   2 owner    group        4096 Dec 16 05:50 Sub\r", true, "Sub", true},
        {"-rw-r--r--   1 owner    group        5000 Dec 16  2025 with  two blanks.txt", true, "with  two blanks.txt",
         false},
        {"lrwxrwxrwx   1 owner    group           4 Dec 16 05:50 link -> data", true, "link", false},
        {"-rw-r--r--   1 owner    group           3 Dec 16 05:50 caf\xC3\xA9", true, "caf\xC3\xA9", false},
        {"-rw-r--r--   1 owner    group           3 Dec 16 05:50 caf\xE9", true, "caf\xC3\xA9", false},
        {"12-16-26  05:50AM       <DIR>          Old Data", true, "Old Data", true},
        {"12-16-26  05:50AM                 1234 report.txt", true, "report.txt", false},
        {"drwxr-xr-x   2 owner    group        4096 Dec 16 05:50 .", false, "", false},
        {"drwxr-xr-x   2 owner    group        4096 Dec 16 05:50 ..", false, "", false},
        {"total 12", false, "", false},
        {"-rw-r--r-- 1 owner group", false, "", false},
        {"12-16-26  05:50AM   large  report.txt", false, "", false},
        {"", false, "", false},
    };
    for (const Case &c : cases) {
        const std::optional<TFtpListEntry> entry = ParseFtpListLine(QByteArray(c.Line));
        ASSERT_EQ(entry.has_value(), c.Read) << c.Line;
        // A rejected line has no entry to compare; the assertion above has already settled that
        // this was expected.
        if (!entry)
            continue;
        EXPECT_EQ(entry->Name, QString::fromUtf8(c.Name)) << c.Line;
        EXPECT_EQ(entry->IsDirectory, c.IsDirectory) << c.Line;
    }
}
