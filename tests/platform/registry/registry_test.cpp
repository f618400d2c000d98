/*
 * Checks the registry accessor TRegistry and its store from typed values down to the bytes of the
 * saved files. The usual path is to write through one accessor, let its end or CloseKey save, then
 * read back through a new TRegistryStore, so that the answers come from the file and not from the
 * memory of the store that wrote it. Accessors made without a store share their data, which some
 * tests use to change a key behind another accessor's back. The sandbox is declared first in each
 * test so that it outlives the accessors, whose destructors may still save.
 */
#include "platform/base/ui_services.h"
#include "platform/registry/registry.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Registry, EveryValueTypeSurvivesTheFileInAFreshProgramInstance)
{
    SettingsSandbox sandbox;
    // The length is given because the data begins with a zero byte; taken as a C string it would
    // be empty.
    const QByteArray bytes("\x00\x01\x7f\x80\xff", 5);
    {
        // This accessor lives in a block of its own because its end is what saves the values; the
        // file is looked for right after.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\Edition\\2.0\\General", true));
        // Backslashes and quotes have to be escaped in the file's text, and the letters outside
        // ASCII have to survive its encoding.
        reg.WriteString("Path", "C:\\GOX\\\"DATA\"\\ Läkare 日本");
        reg.WriteString("Empty", "");
        // An empty name addresses the key's default value, which the file writes as @ instead of a
        // quoted name.
        reg.WriteString("", "the default value");
        reg.WriteInteger("Negative", -42);
        // Both ends of the 32-bit range are written, to catch a sign or a top bit lost on the way
        // through text.
        reg.WriteInteger("Largest", std::numeric_limits<int32_t>::max());
        reg.WriteInteger("Smallest", std::numeric_limits<int32_t>::min());
        reg.WriteBool("On", true);
        reg.WriteBool("Off", false);
        reg.WriteFloat("Tenth", 0.1);
        // This is the double nearest to zero on the negative side, so any rounding or flushing on
        // the way would turn it into zero.
        reg.WriteFloat("Tiny", -4.9e-324);
        reg.WriteFloat("Infinite", std::numeric_limits<double>::infinity());
        reg.WriteDateTime("Analysis Delay", 45000.75);
        reg.WriteBinaryData("Bytes", bytes);
        reg.WriteBinaryData("NoBytes", QByteArray());
    }
    ASSERT_TRUE(QFileInfo::exists(sandbox.UserRegistryFile()));

    TRegistryStore freshInstance;
    TRegistry reg(freshInstance);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker\\Edition\\2.0\\General"));
    EXPECT_EQ(reg.ReadString("Path"), QString("C:\\GOX\\\"DATA\"\\ Läkare 日本"));
    EXPECT_EQ(reg.ReadString("Empty"), QString());
    // ReadString gives an empty string for a missing value too, so only the type proves that the
    // empty one was stored.
    EXPECT_EQ(reg.GetDataType("Empty"), rdString);
    EXPECT_EQ(reg.ReadString(""), QString("the default value"));
    EXPECT_EQ(reg.ReadInteger("Negative"), -42);
    EXPECT_EQ(reg.ReadInteger("Largest"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reg.ReadInteger("Smallest"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(reg.ReadBool("On"));
    EXPECT_FALSE(reg.ReadBool("Off"));
    // Booleans have no type of their own: they are stored as integers, and a file cannot tell the
    // two apart.
    EXPECT_EQ(reg.GetDataType("On"), rdInteger);
    // Exact comparison is fair here, as a float is kept as the 8 bytes of its double and never
    // goes through decimal digits.
    EXPECT_EQ(reg.ReadFloat("Tenth"), 0.1);
    EXPECT_EQ(reg.ReadFloat("Tiny"), -4.9e-324);
    EXPECT_TRUE(std::isinf(reg.ReadFloat("Infinite")));
    EXPECT_EQ(reg.GetDataType("Tenth"), rdBinary);
    EXPECT_EQ(reg.GetDataSize("Tenth"), 8);
    EXPECT_EQ(reg.ReadDateTime("Analysis Delay"), 45000.75);
    EXPECT_EQ(reg.ReadBinaryData("Bytes"), bytes);
    // A missing binary value would raise, so this also proves that a value of no bytes is kept as
    // a value.
    EXPECT_EQ(reg.ReadBinaryData("NoBytes"), QByteArray());
    // Asking for the type or size of a missing value does not raise, unlike reading it as a number
    // or as bytes; rdUnknown and -1 are the answers to test for.
    EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);
    EXPECT_EQ(reg.GetDataSize("Missing"), -1);
}

TEST(Registry, NamesAreFoundWithoutRegardToCaseAndKeepTheirFirstCase)
{
    SettingsSandbox sandbox;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Qyv\\Parameter Settings\\Glucose", true));
        reg.WriteInteger("Color", 255);
        // This must open the key made above and not a second one beside it, as the single name in
        // the listing below confirms.
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\qyv\\PARAMETER SETTINGS\\glucose", true));
        reg.WriteInteger("COLOR", 16711680); // the same value, keeping its name
        reg.WriteString("name", "Glucose");
    }
    TRegistryStore freshInstance;
    TRegistry reg(freshInstance);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\QYV\\parameter settings"));
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Glucose"}));
    ASSERT_TRUE(reg.OpenKeyReadOnly("GLUCOSE")); // relative to the open key
    // The path repeats the spelling the caller used, without the leading backslash, while
    // GetKeyNames gives the spelling the key was created with.
    EXPECT_EQ(reg.GetCurrentPath(), QString("software\\QYV\\parameter settings\\GLUCOSE"));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Color", "name"}));
    EXPECT_EQ(reg.ReadInteger("color"), 16711680);
    EXPECT_TRUE(reg.ValueExists("NAME"));
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\QYV"));
    // The section's heading keeps the case of the first OpenKey, although the key was opened again
    // in another case before the save.
    EXPECT_TRUE(ReadFileBytes(sandbox.UserRegistryFile())
                    .contains("[HKEY_CURRENT_USER\\Software\\Qyv\\Parameter Settings\\Glucose]"));
}

TEST(Registry, OpeningAMissingKeyForReadingCreatesNothing)
{
    SettingsSandbox sandbox;
    TRegistry reg;
    // All four calls must answer false without raising, and none may leave a key behind or a key
    // open.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker\\Missing"));
    EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\Maker\\Missing", false));
    EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Maker\\Missing"));
    EXPECT_FALSE(reg.DeleteKey("\\SOFTWARE\\Maker\\Missing"));
    EXPECT_FALSE(reg.GetKeyIsOpen());
    // Closing with no key open is allowed, and with nothing changed it must not save.
    reg.CloseKey();
    EXPECT_FALSE(QFileInfo::exists(sandbox.ConfigHome())) << "not even the folder";

    // With a file present it stays byte for byte as it was.
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey("\\SOFTWARE\\Maker", true));
        writer.WriteInteger("Kept", 1);
    }
    const QByteArray before = ReadFileBytes(sandbox.UserRegistryFile());
    // The time is compared as well as the bytes, because a rewrite with the same content would
    // pass the comparison of bytes alone.
    const QDateTime modified = QFileInfo(sandbox.UserRegistryFile()).lastModified();
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker\\Missing"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker"));
    EXPECT_EQ(reg.ReadInteger("Kept"), 1);
    reg.CloseKey();
    EXPECT_EQ(ReadFileBytes(sandbox.UserRegistryFile()), before);
    EXPECT_EQ(QFileInfo(sandbox.UserRegistryFile()).lastModified(), modified);
}

TEST(Registry, ReadingAValueAsAnotherTypeRaises)
{
    SettingsSandbox sandbox;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\General", true));
    reg.WriteInteger("Integer", 7);
    reg.WriteString("String", "7");
    // Four bytes are as many as an integer takes, so the read has to be refused for the value's
    // type and not for its size.
    reg.WriteBinaryData("FourBytes", QByteArray(4, '\0'));
    reg.WriteFloat("Float", 1.5);

    struct Case
    {
        const char *Name;
        // The lambdas hold the accessor by reference, so the cases must be run while it is alive.
        std::function<void()> Read;
    };
    const Case cases[] = {
        {"string as integer", [&] { reg.ReadInteger("String"); }},
        {"binary as integer", [&] { reg.ReadBool("FourBytes"); }},
        {"integer as string", [&] { reg.ReadString("Integer"); }},
        {"integer as float", [&] { reg.ReadFloat("Integer"); }},
        {"4 bytes as float", [&] { reg.ReadFloat("FourBytes"); }},
        {"string as date-time", [&] { reg.ReadDateTime("String"); }},
        {"integer as binary", [&] { reg.ReadBinaryData("Integer"); }},
        {"string as binary", [&] { reg.ReadBinaryData("String"); }},
        {"missing integer", [&] { reg.ReadInteger("Missing"); }},
        {"missing float", [&] { reg.ReadFloat("Missing"); }},
        {"missing binary", [&] { reg.ReadBinaryData("Missing"); }},
    };
    // The case's name is added to the message because every failure here would otherwise point at
    // the same line.
    for (const Case &c : cases)
        EXPECT_THROW(c.Read(), ERegistryException) << c.Name;

    // EXPECT_THROW drops the exception it catches, so the message needs a try block of its own.
    try {
        reg.ReadInteger("String");
        FAIL() << "no error";
    } catch (const ERegistryException &e) {
        // The message has to name the value, the full path with its root, the type found and the
        // type asked for, so that a user can find the entry.
        EXPECT_EQ(e.Message(),
                  QString("The registry value \"String\" in HKEY_CURRENT_USER\\SOFTWARE\\Maker\\General is a "
                          "string, not an integer."));
    }
    EXPECT_EQ(reg.ReadString("Missing"), QString()) << "a missing string reads as empty";
    EXPECT_EQ(reg.ReadFloat("Float"), 1.5) << "the failed reads changed nothing";
}

TEST(Registry, AKeyOpenedForReadingOrNoKeyAtAllRefusesWrites)
{
    SettingsSandbox sandbox;
    TRegistry reg;
    // Without an open key there is nothing to write to, and even a plain question such as
    // ValueExists raises instead of answering false.
    EXPECT_THROW(reg.WriteInteger("Value", 1), ERegistryException);
    EXPECT_THROW(reg.ValueExists("Value"), ERegistryException);
    // The key is created first so that the read-only open succeeds; the refusals after it then
    // come from the mode of opening and not from a missing key.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", true));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker"));
    EXPECT_THROW(reg.WriteString("Value", "x"), ERegistryException);
    EXPECT_THROW(reg.DeleteAllValues(), ERegistryException);
    // Opening for writing again lifts the read-only state, so the next refusal is due to the name
    // alone.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", false));
    // A name stands within a single line of the saved file, so line feeds and carriage returns are
    // refused in the names of values and keys alike.
    EXPECT_THROW(reg.WriteString("Two\nLines", "x"), ERegistryException);
    EXPECT_THROW(reg.OpenKey("\\SOFTWARE\\Bad\rName", true), ERegistryException);
    EXPECT_EQ(reg.GetCurrentPath(), QString("SOFTWARE\\Maker")) << "a failed open keeps the open key";
}

TEST(Registry, SubkeysAreListedInNameOrderAndValuesInCreationOrder)
{
    SettingsSandbox sandbox;
    {
        TRegistry reg;
        // The names are created out of order and in mixed case, so that neither creation order nor
        // plain character order gives the expected list.
        for (const char *name : {"b", "C", "a", "Ä"})
            ASSERT_TRUE(reg.CreateKey(QString("\\Parameter Settings\\") + QString::fromUtf8(name)));
        ASSERT_TRUE(reg.OpenKey("\\Parameter Settings", false));
        for (const char *name : {"Zeta", "alpha", "Mu"})
            reg.WriteInteger(name, 1);
        // The order ignores case: by character codes C (67) would come before a (97).
        EXPECT_EQ(reg.GetKeyNames(), QStringList({"a", "b", "C", "Ä"}));
        EXPECT_EQ(reg.GetValueNames(), QStringList({"Zeta", "alpha", "Mu"}));
        EXPECT_TRUE(reg.HasSubKeys());
    }
    TRegistryStore freshInstance;
    TRegistry reg(freshInstance);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Parameter Settings"));
    // The fresh store must give both orders again, which for the values means that the file lists
    // them as they were created.
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"a", "b", "C", "Ä"}));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Zeta", "alpha", "Mu"}));
}

TEST(Registry, DeletesAValueAllValuesOfAKeyAndAKeyTree)
{
    SettingsSandbox sandbox;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\Monitor Settings", true));
        reg.WriteInteger("Monitor COM Port0", 1);
        reg.WriteInteger("Monitor COM Port1", 2);
        reg.WriteString("Video Device Driver Name", "v");
        // A path without a leading backslash starts at the open key, and both missing levels are
        // created in one call.
        ASSERT_TRUE(reg.OpenKey("Sub\\Deeper", true));
        reg.WriteInteger("Leaf", 3);
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\Network", true));
        reg.WriteString("Host", "localhost");
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\Monitor Settings", false));
        // The first delete finds the value in spite of the case; the second shows that deleting
        // what is gone answers false and does not raise.
        EXPECT_TRUE(reg.DeleteValue("monitor com port1"));
        EXPECT_FALSE(reg.DeleteValue("monitor com port1"));
        EXPECT_EQ(reg.GetValueNames(), QStringList({"Monitor COM Port0", "Video Device Driver Name"}));
        reg.DeleteAllValues();
        EXPECT_TRUE(reg.GetValueNames().isEmpty());
        EXPECT_TRUE(reg.HasSubKeys()) << "values only";
        // A path with a leading backslash starts at the root, so this works while another key is
        // open.
        EXPECT_TRUE(reg.DeleteKey("\\SOFTWARE\\Maker\\Network"));
        EXPECT_TRUE(reg.DeleteKey("Sub")); // relative, with all below it
        EXPECT_FALSE(reg.HasSubKeys());
    }
    TRegistryStore freshInstance;
    TRegistry reg(freshInstance);
    // A key without values or subkeys is still a key and must survive the save; only DeleteKey
    // removes it.
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\Maker\\Monitor Settings"));
    EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Maker\\Monitor Settings\\Sub"));
    EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Maker\\Network"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Maker\\Monitor Settings"));
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
    // Each key on the way has a section of its own, even without values, and the deleted keys
    // leave no trace. Lines end in CR LF, with an empty line after each section.
    EXPECT_EQ(ReadFileBytes(sandbox.UserRegistryFile()),
              QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE]\r\n\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\Maker]\r\n\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\Maker\\Monitor Settings]\r\n\r\n"));
}

TEST(Registry, WritesToAKeyDeletedWhileOpenAreRefused)
{
    SettingsSandbox sandbox;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Maker\\Gone", true));
    reg.WriteInteger("Before", 1);
    // The second accessor works on the same store and removes the parent, so the key held open
    // above disappears with the tree.
    TRegistry other;
    ASSERT_TRUE(other.DeleteKey("\\Maker"));
    // The accessor still counts as open, so the question is answered with false, whereas a write
    // raises and does not quietly bring the key back.
    EXPECT_FALSE(reg.ValueExists("Before"));
    EXPECT_THROW(reg.WriteInteger("After", 2), ERegistryException);
    // Closing must neither raise nor save the deleted key again.
    reg.CloseKey();
    EXPECT_FALSE(reg.KeyExists("\\Maker"));
}

TEST(Registry, TwoProgramInstancesSavingOneAfterTheOtherKeepBothChanges)
{
    SettingsSandbox sandbox;
    {
        TRegistry setup;
        ASSERT_TRUE(setup.OpenKey("\\Base\\Shared", true));
        setup.WriteInteger("Old", 1);
        setup.WriteInteger("Both", 0);
        ASSERT_TRUE(setup.OpenKey("\\Base\\Doomed", true));
        setup.WriteInteger("x", 1);
    }
    // Two stores in one process stand in for two running programs: each has its own copy of the
    // data and they meet only in the file.
    TRegistryStore first;
    TRegistryStore second;
    TRegistry a(first);
    TRegistry b(second);
    // Both instances have read the file before either saves.
    ASSERT_TRUE(a.OpenKey("\\Base\\General", true));
    ASSERT_TRUE(b.OpenKey("\\Base\\Color", true));

    a.WriteString("Language", "1053");
    ASSERT_TRUE(a.OpenKey("\\Base\\Shared", false));
    // Changes stay pending when an accessor moves to another key, so this instance has saved
    // nothing until its CloseKey below.
    a.WriteInteger("FromA", 10);
    a.WriteInteger("Both", 1);
    a.DeleteValue("Old");

    b.WriteInteger("Color 1", 255);
    ASSERT_TRUE(b.OpenKey("\\Base\\Shared", false));
    b.WriteInteger("FromB", 20);
    b.WriteInteger("Both", 2);
    ASSERT_TRUE(b.DeleteKey("\\Base\\Doomed")); // saves the second instance's changes
    a.CloseKey();                               // then the first's
    // The second instance has nothing left to save here. Were its changes written once more, Both
    // would end as 2 and not 1.
    b.CloseKey();

    TRegistryStore later;
    TRegistry reg(later);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Base\\General"));
    EXPECT_EQ(reg.ReadString("Language"), QString("1053"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Base\\Color"));
    EXPECT_EQ(reg.ReadInteger("Color 1"), 255);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Base\\Shared"));
    // The order shows how a save merges. The file held Old and Both; the second instance added
    // FromB, then the first removed Old and added FromA to what the file held by then.
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Both", "FromB", "FromA"}));
    EXPECT_EQ(reg.ReadInteger("Both"), 1) << "the last save wins for the same value";
    // The first instance read this key before it was deleted, and its later save must not put it
    // back.
    EXPECT_FALSE(reg.KeyExists("\\Base\\Doomed"));

    // The second instance sees the first one's save when it next opens a key.
    ASSERT_TRUE(b.OpenKeyReadOnly("\\Base\\General"));
    EXPECT_EQ(b.ReadString("Language"), QString("1053"));
    // The lock file beside the settings must be gone once the saves are done.
    EXPECT_FALSE(QFileInfo::exists(sandbox.UserRegistryFile() + ".lock"));
}

TEST(Registry, AFailedSaveRaisesAndKeepsTheChangesForTheNextOne)
{
    SettingsSandbox sandbox;
    // A regular file where the settings folder belongs.
    WriteFileBytes(sandbox.ConfigHome(), "not a folder");
    // The blocked folder does not matter until the save, so opening and writing succeed in memory.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", true));
    reg.WriteInteger("Kept", 5);
    // The save fails with an exception, yet the key must end up closed, so that the accessor can
    // be used again.
    EXPECT_THROW(reg.CloseKey(), ERegistryException);
    EXPECT_FALSE(reg.GetKeyIsOpen());
    ASSERT_TRUE(QFile::remove(sandbox.ConfigHome()));

    // Opening without leave to create succeeds only because the store still holds the key; nothing
    // has reached the disk.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", false));
    // Nothing new was written since the failure, so this close has to save the change left over
    // from it.
    reg.CloseKey();
    TRegistryStore freshInstance;
    TRegistry check(freshInstance);
    ASSERT_TRUE(check.OpenKeyReadOnly("\\SOFTWARE\\Maker"));
    EXPECT_EQ(check.ReadInteger("Kept"), 5);
}

TEST(Registry, AFailedSaveAtTheAccessorsEndIsShownOnce)
{
    SettingsSandbox sandbox;
    WriteFileBytes(sandbox.ConfigHome(), "not a folder");
    auto owned = std::make_unique<RecordingUIServices>();
    // Ownership moves to the UI services on the next line, so this plain pointer is good only
    // until they are replaced at the end.
    RecordingUIServices *ui = owned.get();
    SetUIServices(std::move(owned));
    {
        // No CloseKey is called, which leaves the save to the destructor. The failure is then
        // shown to the user as an error message instead of being raised.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", true));
        reg.WriteInteger("Lost", 5);
    }
    // Exactly one entry is expected, and the check has to stop the test, as the lines below read
    // the first entry.
    ASSERT_EQ(ui->Entries.size(), 1);
    EXPECT_TRUE(ui->Entries[0].Text.startsWith("Could not create the folder")) << ui->Entries[0].Text.toStdString();
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    SetUIServices(nullptr);
}

TEST(Registry, TheLocalMachineRootLivesInItsOwnFile)
{
    SettingsSandbox sandbox;
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Monitor", true));
    reg.WriteString("Name", "Demo monitor");
    // Written second, the default value also comes second in the file: it gets no special place
    // before the named ones.
    reg.WriteString("", "/usr/bin/collect");
    // The accessor lives on, so the close is needed to get the values into the file before it is
    // read.
    reg.CloseKey();
    EXPECT_EQ(ReadFileBytes(sandbox.MachineConfig()),
              QByteArray(
                  "Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB]\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan]\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect]\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0]\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Monitor]\r\n"
                  "\"Name\"=\"Demo monitor\"\r\n"
                  "@=\"/usr/bin/collect\"\r\n\r\n"));
    // After the change of root the same path must not be found, and asking for it must not create
    // the user's file.
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Qyv Zivazazaravaz AB"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.UserRegistryFile()));
}

TEST(Registry, FileLocationsFollowTheEnvironment)
{
    SettingsSandbox sandbox;
    EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), sandbox.UserRegistryFile());
    EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), sandbox.MachineConfig());
    // With the variables removed, the defaults apply: .config under the home folder, as the XDG
    // convention has it, and /etc/xdg for the machine.
    sandbox.Set("XDG_CONFIG_HOME", std::nullopt);
    sandbox.Set("VOREL_MACHINE_CONFIG", std::nullopt);
    EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), sandbox.Home() + "/.config/Qyv Zivazazaravaz AB/user.reg");
    EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), QString("/etc/xdg/Qyv Zivazazaravaz AB/machine.reg"));
}

TEST(Registry, TheUsersSettingsFileAndItsFoldersAreTheUsersOwnTheMachinesStayReadable)
{
    SettingsSandbox sandbox;
    // An empty mask takes no permission bits away, so the modes below are exactly the ones the
    // saving code asked for.
    const UmaskScope permissive(0);
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // The accessor ends with each turn of the loop, which saves one root's file before the
        // next is begun.
        TRegistry reg;
        reg.SetRootKey(root);
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker\\Edition\\2.0\\General", true));
        reg.WriteInteger("Saved", 1);
    }
    EXPECT_EQ(ModeBitsOf(sandbox.UserRegistryFile()), mode_t(0600));
    EXPECT_EQ(ModeBitsOf(QFileInfo(sandbox.UserRegistryFile()).path()), mode_t(0700));
    // The settings folder is itself created by the save, so it has to be closed to others just
    // like the folder inside it.
    EXPECT_EQ(ModeBitsOf(sandbox.ConfigHome()), mode_t(0700));
    // The machine's file leaves its permissions to the mask: 0666 here, and 0644 under the common
    // mask of 022.
    EXPECT_EQ(ModeBitsOf(sandbox.MachineConfig()), mode_t(0666));
}
