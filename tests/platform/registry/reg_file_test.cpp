/*
 * Checks how registry values are turned into the text of a .reg file and read back. Some tests go
 * through TRegistry and the settings file inside a sandbox; others hand text straight to
 * ReadRegFile with an empty root key. TRegistry saves its changes when a key is closed or the
 * object goes away, so the file is examined only after that. Lines that make no sense are counted
 * and skipped, while a file of another kind is refused and left as it was.
 */
#include "platform/base/ui_services.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/registry.h"
#include "support/file_bytes.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(RegFile, EveryValueTypeIsWrittenInTheExportFormat)
{
    SettingsSandbox sandbox;
    {
        // The inner block ends reg's life, and with it the write to the file is done, before the
        // bytes are compared.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General", true));
        reg.WriteInteger("PresetLineWidthInDeciMM", 42);
        reg.WriteInteger("Minus one", -1);
        reg.WriteString("GOXData", "C:\\GOX\\GOXDATA.INI");
        reg.WriteString("Quote \"q\"", "say \"hi\"");
        reg.WriteString("Lab", "Läkare");
        reg.WriteString("", "default");
        reg.WriteBinaryData("Bytes", QByteArray("\x01\x02\xab", 3));
        // Floats and times are stored as the eight bytes of a double, lowest first: 1.0 is
        // 3FF0000000000000 and ends in f0,3f; half a day is 0.5 and ends in e0,3f.
        reg.WriteFloat("Max", 1.0);
        reg.WriteDateTime("Analysis Delay", 0.5);
        reg.WriteBool("Deidentify", true);
        reg.WriteString("Two lines", "a\r\nb");
    }
    // Each parent key gets a section of its own, even without values, and the values stand in the
    // order they were written, not sorted.
    const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE]\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB]\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel]\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0]\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General]\r\n"
                                "\"PresetLineWidthInDeciMM\"=dword:0000002a\r\n"
                                "\"Minus one\"=dword:ffffffff\r\n"
                                "\"GOXData\"=\"C:\\\\GOX\\\\GOXDATA.INI\"\r\n"
                                "\"Quote \\\"q\\\"\"=\"say \\\"hi\\\"\"\r\n"
                                "\"Lab\"=\"L\xc3\xa4kare\"\r\n"
                                "@=\"default\"\r\n"
                                "\"Bytes\"=hex:01,02,ab\r\n"
                                "\"Max\"=hex:00,00,00,00,00,00,f0,3f\r\n"
                                "\"Analysis Delay\"=hex:00,00,00,00,00,00,e0,3f\r\n"
                                "\"Deidentify\"=dword:00000001\r\n"
                                // A line break cannot stand inside quotes, so such a text is kept as its UTF-16 bytes.
                                "\"Two lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
                                "\r\n";
    EXPECT_EQ(ReadFileBytes(sandbox.UserRegistryFile()), expected);

    // A new store has nothing in memory yet, so the values read here come from the file. It is
    // declared before reg so that it outlives it.
    TRegistryStore freshInstance;
    TRegistry reg(freshInstance);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General"));
    // The ten bytes hold four characters and a closing zero, which is not part of the text read
    // back.
    EXPECT_EQ(reg.ReadString("Two lines"), QString("a\r\nb"));
    EXPECT_EQ(reg.ReadString("Quote \"q\""), QString("say \"hi\""));
}

TEST(RegFile, AHandWrittenFileIsReadAsWritten)
{
    SettingsSandbox sandbox;
    // LF line ends, comments, blank lines, upper-case hex, a hex value continued over lines,
    // a key given twice, deletions, values of types this program never writes and a section of
    // the other root.
    WriteFileBytes(sandbox.UserRegistryFile(), "\xef\xbb\xbfWindows Registry Editor Version 5.00\n"
                                               "\n"
                                               "; written by hand\n"
                                               "[HKEY_CURRENT_USER\\Software\\Maker\\General]\n"
                                               "\"Language\"=dword:0000041D\n"
                                               "  \"Path\" = \"C:\\\\Data\\\\\"  \n"
                                               "@=\"Default\"\n"
                                               "\"Blob\"=hex:01,02,\\\n"
                                               "  03,04\n"
                                               "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"
                                               "\"Big\"=hex(b):01,00,00,00,00,00,00,00\n"
                                               "\"Lone\\backslash\"=\"a\\b\"\n"
                                               "\"Gone\"=\"soon\"\n"
                                               "\n"
                                               "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                               "\"Foreign\"=dword:00000001\n"
                                               "\n"
                                               "[hkey_current_user\\SOFTWARE\\maker\\general]\n"
                                               "\"Gone\"=-\n"
                                               "\"Added\"=dword:7\n"
                                               "\n"
                                               "[HKEY_CURRENT_USER\\Software\\Maker\\Removed\\Below]\n"
                                               "[-HKEY_CURRENT_USER\\Software\\Maker\\Removed]\n"
                                               "[HKEY_CURRENT_USER\\Software\\Maker\\Empty]\n");

    TRegistry reg;
    // The file first creates Removed with a key below it and then deletes it by the section with
    // the minus sign; a deletion takes the whole branch.
    EXPECT_FALSE(reg.KeyExists("\\Software\\Maker\\Removed"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Other"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Maker"));
    // Sub-key names come sorted, though General stands first in the file; the value names below
    // keep the file's order.
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Empty", "General"}));
    ASSERT_TRUE(reg.OpenKey("General", false));
    // Section names match in any letter case, so the later section deletes Gone from the same key
    // and puts Added at the end. In Lone\backslash the backslash is followed by neither a
    // backslash nor a quote and is kept.
    EXPECT_EQ(reg.GetValueNames(),
              QStringList({"Language", "Path", "", "Blob", "Expand", "Big", "Lone\\backslash", "Added"}));
    EXPECT_EQ(reg.ReadInteger("Language"), 1053);
    // The pairs have to be read from left to right: the file's last two backslashes give one, and
    // the quote after them then closes the text.
    EXPECT_EQ(reg.ReadString("Path"), QString("C:\\Data\\"));
    EXPECT_EQ(reg.ReadString(""), QString("Default"));
    EXPECT_EQ(reg.ReadBinaryData("Blob"), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(reg.ReadString("Expand"), QString("%A%"));
    // The type is reported as unknown, yet its raw bytes stay readable and are written back below.
    EXPECT_EQ(reg.GetDataType("Big"), rdUnknown);
    EXPECT_EQ(reg.ReadBinaryData("Big"), QByteArray("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(reg.ReadString("Lone\\backslash"), QString("a\\b"));
    EXPECT_EQ(reg.ReadInteger("Added"), 7);

    // Saving a change keeps what this program does not write itself, byte for byte.
    reg.WriteInteger("Language", 1033);
    reg.CloseKey();
    const QByteArray saved = ReadFileBytes(sandbox.UserRegistryFile());
    // The saved number is padded to eight digits: 1033 is 0x409. The line ends in the pattern make
    // sure that a whole line matches.
    EXPECT_TRUE(saved.contains("\r\n\"Language\"=dword:00000409\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\"Lone\\\\backslash\"=\"a\\\\b\"\r\n"));
    EXPECT_TRUE(saved.contains("[HKEY_CURRENT_USER\\Software\\Maker\\Empty]\r\n"));
    // The section of the other root was not taken in, so it is gone once the file has been saved.
    EXPECT_FALSE(saved.contains("Foreign"));
}

TEST(RegFile, LinesThatAreNotUnderstoodAreLeftOutAndTheRestIsRead)
{
    TRegistryKey root;
    const TRegFileReadResult result = ReadRegFile("Windows Registry Editor Version 5.00\r\r"
                                                  "\"Before\"=dword:00000001\r"
                                                  "[HKEY_CURRENT_USER\\Key]\r"
                                                  "\"Good\"=dword:00000002\r"
                                                  "\"TooLong\"=dword:123456789\r"
                                                  "\"NotHex\"=dword:0000000g\r"
                                                  "\"BadByte\"=hex:01,2g\r"
                                                  "\"Open=\"x\"\r"
                                                  "\"Unclosed\"=\"x\r"
                                                  "\"Trailing\"=\"x\" y\r"
                                                  "\"Unknown\"=qword:1\r"
                                                  "NoQuotes=1\r"
                                                  "[HKEY_CURRENT_USER\\Unclosed\r"
                                                  "\"AfterBadSection\"=dword:00000003\r"
                                                  "[HKEY_CURRENT_USER\\Key]\r"
                                                  "\"BadType\"=hex(zz):01\r"
                                                  "\"Last\"=hex:\r",
                                                  "HKEY_CURRENT_USER", root);
    EXPECT_TRUE(result.IsRegFile);
    // The twelve are Before, which has no section yet; TooLong, NotHex, BadByte, Open, Unclosed,
    // Trailing, Unknown and NoQuotes; the section line without its closing bracket;
    // AfterBadSection; and BadType. The blank line is not counted.
    EXPECT_EQ(result.SkippedLines, 12);
    const TRegistryKey *key = root.Find({"Key"});
    ASSERT_NE(key, nullptr);
    // AfterBadSection must not land in Key, the last good section: a bad section line ends the one
    // before it. An empty hex list is a valid value of no bytes.
    EXPECT_EQ(key->ValueNames(), QStringList({"Good", "Last"}));
    EXPECT_EQ(key->FindValue("Last")->Data, QByteArray());
    EXPECT_EQ(root.SubKeyNames(), QStringList({"Key"}));
}

TEST(RegFile, AUtf16ExportAndTheOlderHeaderAreRead)
{
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"S\"=\"Läkare\"\r\n");
    // FF FE is the byte order mark for UTF-16 with the low byte first, so ä, U+00E4, becomes E4
    // 00.
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xff));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    TRegistryKey root;
    EXPECT_EQ(ReadRegFile(utf16, "HKEY_CURRENT_USER", root).SkippedLines, 0);
    ASSERT_NE(root.Find({"K"}), nullptr);
    // Stored as S and found as s: value names ignore letter case.
    EXPECT_EQ(root.Find({"K"})->FindValue("s")->Text(), QString("Läkare"));

    TRegistryKey old;
    ReadRegFile("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"N\"=dword:00000001\r\n", "HKEY_CURRENT_USER", old);
    EXPECT_EQ(old.Find({"K"})->FindValue("N")->Integer(), 1);

    TRegistryKey empty;
    // An empty file counts as a registry file without keys, so it is not taken for a foreign one.
    EXPECT_TRUE(ReadRegFile("", "HKEY_CURRENT_USER", empty).IsRegFile);
    EXPECT_FALSE(empty.HasSubKeys());
}

TEST(RegFile, TooDeepAKeyInAFileIsLeftOut)
{
    QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER";
    for (int i = 0; i < MaxKeyDepth + 1; ++i)
        text += "\\k";
    text += "]\r\n\"V\"=dword:00000001\r\n";
    TRegistryKey root;
    // The section line and the value under it are both skipped, and none of the upper keys is
    // created either.
    EXPECT_EQ(ReadRegFile(text, "HKEY_CURRENT_USER", root).SkippedLines, 2);
    EXPECT_FALSE(root.HasSubKeys());
}

TEST(RegFile, AFileThatIsNoRegistryFileIsReportedOnceAndNeverOverwritten)
{
    SettingsSandbox sandbox;
    const QByteArray foreign = "[General]\nLanguage=1053\n";
    WriteFileBytes(sandbox.UserRegistryFile(), foreign);
    auto owned = std::make_unique<RecordingUIServices>();
    // The move below hands the object over, so this pointer is the way to its entries, and it must
    // not be used after the reset at the end.
    RecordingUIServices *ui = owned.get();
    SetUIServices(std::move(owned));

    TRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\General"));
    EXPECT_FALSE(reg.KeyExists("\\General"));
    // Opening with create succeeds in memory; it is the save in CloseKey that fails.
    ASSERT_TRUE(reg.OpenKey("\\General", true));
    reg.WriteInteger("Language", 1033);
    EXPECT_THROW(reg.CloseKey(), ERegistryException);
    EXPECT_EQ(ReadFileBytes(sandbox.UserRegistryFile()), foreign);
    // Several accesses and a failed save have gone by, yet the user was told once.
    ASSERT_EQ(ui->Entries.size(), 1);
    EXPECT_EQ(ui->Entries[0].Text, QString("The settings file \"%1\" is not a registry file; its settings are not used "
                                           "and it is not overwritten.")
                                       .arg(sandbox.UserRegistryFile()));
    SetUIServices(nullptr);
}
