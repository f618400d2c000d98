#include "platform/ini/ini_file.h"

#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Lookup
{
    const char *Section;
    const char *Key;
    const char *Expected; // the default "<none>" when the key must be missing
};

// Expected is decoded as UTF-8 while the content is written as raw bytes, so a test can store text
// in another encoding and still state the result readably.
void ExpectValues(const QByteArray &content, std::initializer_list<Lookup> lookups)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("REAG001.INI");
    WriteFileBytes(path, content);
    const TIniFile ini(path);
    for (const Lookup &l : lookups)
        EXPECT_EQ(ini.ReadString(l.Section, l.Key, "<none>"), QString::fromUtf8(l.Expected))
            << "[" << l.Section << "] " << l.Key << " in " << content.toStdString();
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndTheFirstDuplicateWins)
{
    // The repeated [REAGENT] section does not override the first: Code stays 003 and not 7.
    ExpectValues(
        "[Reagent]\r\nCode=003\r\nname=Glycerol\r\nNAME=Second\r\n[other]\r\nCode=9\r\n[REAGENT]\r\nCode=7\r\n",
        {{"reagent", "CODE", "003"},
         {"Reagent", "Name", "Glycerol"},
         {"OTHER", "code", "9"},
         {"Reagent", "Missing", "<none>"},
         {"Missing", "Code", "<none>"}});
}

TEST(IniFile, ValuesAreRawTextAfterTheFirstEquals)
{
    // One pair of matching quotes is removed and the blanks inside it are kept, so two pairs leave
    // one. The last literal is split because the C would otherwise be read as another digit of
    // \xB0.
    ExpectValues("[S]\n"
                 "Formula = a=b+c \n"
                 "Quoted=\"  padded  \"\n"
                 "Single='x'\n"
                 "Twice=\"\"x\"\"\n"
                 "Half=\"open\n"
                 "Escapes=C:\\Data\\n\\t\n"
                 "\tTabbed\t=\tvalue\t\n"
                 "Empty=\n"
                 "NoEquals\n"
                 "=NoKey\n"
                 "Latin=\xB5mol/l \xB0"
                 "C\n",
                 {{"S", "Formula", "a=b+c"},
                  {"S", "Quoted", "  padded  "},
                  {"S", "Single", "x"},
                  {"S", "Twice", "\"x\""},
                  {"S", "Half", "\"open"},
                  {"S", "Escapes", "C:\\Data\\n\\t"},
                  {"S", "Tabbed", "value"},
                  {"S", "Empty", ""},
                  {"S", "NoEquals", "<none>"},
                  {"S", "", "<none>"},
                  {"S", "Latin", "µmol/l °C"}});
}

TEST(IniFile, EveryLineEndSeparatesLines)
{
    for (const char *end : {"\r\n", "\n", "\r"}) {
        const QByteArray e(end);
        // The blank line must not end section A, and the last line has no line end at all but
        // still counts.
        ExpectValues("[A]" + e + "One=1" + e + e + "Two=2" + e + "[B]" + e + "Three=3",
                     {{"A", "One", "1"}, {"A", "Two", "2"}, {"B", "Three", "3"}, {"A", "Three", "<none>"}});
    }
}

TEST(IniFile, KeysBeforeAnySectionAndAMissingFileGiveTheDefault)
{
    // A key above the first section cannot be reached through an empty section name either.
    ExpectValues("Code=1\n[R]\nCode=2\n", {{"", "Code", "<none>"}, {"R", "Code", "2"}});
    const TIniFile missing("/nonexistent/folder/REAG009.INI");
    EXPECT_EQ(missing.ReadString("Reagent", "Name", "009"), "009");
    EXPECT_FALSE(missing.SectionExists("Reagent"));
    EXPECT_FALSE(missing.ValueExists("Reagent", "Name"));
}
