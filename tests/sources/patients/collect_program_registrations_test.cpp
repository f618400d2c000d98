/*
 * Checks how collect programs are found among the registrations in the registry. Register writes a
 * table of specifications into a sandboxed registry and creates the program files beside it; the
 * tests then read them back through the lookup for one monitor and through the full list. A
 * registration is usable when its Name is a text and its program file exists.
 */
#include "sources/patients/collect_program_registrations.h"

#include "core/model/connection.h"
#include "platform/registry/registry.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Ends with a backslash because Register appends the subkey's name directly.
const QString CollectKey = QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\");

// One subkey to be written. NameAsInteger has an effect only when Name is set, and the text of
// Name is then not written.
struct TRegistrationSpec
{
    const char *Key;
    const char *Name;   // nullptr: missing
    bool NameAsInteger; // the name written as another kind of value
    bool FilePresent;
    const char *SaveFileName; // nullptr: missing
};

// Writes the registrations into the sandbox's machine root; program files lie in the sandbox.
void Register(const SettingsSandbox &Sandbox, const std::vector<TRegistrationSpec> &Specs)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    for (const TRegistrationSpec &spec : Specs) {
        // A failed assertion leaves only this function; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(registry.OpenKey(CollectKey + QString::fromLatin1(spec.Key), true));
        // The path follows from the key: A gives A.exe in the sandbox folder. It is registered as
        // the key's default value even when the file is not created, which makes the unusable
        // case.
        const QString file =
            Sandbox.Path() + QStringLiteral("/") + QString::fromLatin1(spec.Key) + QStringLiteral(".exe");
        if (spec.FilePresent)
            WriteFileBytes(file, "#!/bin/sh\n");
        registry.WriteString(QString(), file);
        if (spec.Name && spec.NameAsInteger)
            registry.WriteInteger(QStringLiteral("Name"), 1);
        else if (spec.Name)
            registry.WriteString(QStringLiteral("Name"), QString::fromLatin1(spec.Name));
        if (spec.SaveFileName)
            registry.WriteString(QStringLiteral("SaveFileName"), QString::fromLatin1(spec.SaveFileName));
        registry.CloseKey();
    }
}

} // namespace

// Each case looks for monitor M1. In the first, B comes after A but lacks its file, so A wins, and
// its missing SaveFileName becomes ExtD rather than B's Kept. In the third, b is written first and
// still wins, because the order is that of the keys and not of writing.
TEST(CollectProgramRegistrationsTest, TheLastUsableRegistrationOfTheMonitorWins)
{
    const struct
    {
        const char *Case;
        std::vector<TRegistrationSpec> Specs;
        const char *ProgramKey; // nullptr: none found
        const char *SaveFileName;
    } cases[] = {
        {"a usable one beside one without its file",
         {{"A", "M1", false, true, nullptr}, {"B", "M1", false, false, "Kept"}},
         "A",
         "ExtD"},
        {"only one without its file", {{"B", "M1", false, false, nullptr}}, nullptr, ""},
        {"two usable ones: the later in the registry's order",
         {{"b", "M1", false, true, "Second"}, {"A", "M1", false, true, "First"}},
         "b",
         "Second"},
        {"a name of another kind", {{"A", "M1", true, true, nullptr}}, nullptr, ""},
        {"no name", {{"A", nullptr, false, true, nullptr}}, nullptr, ""},
        {"another monitor", {{"A", "M2", false, true, nullptr}}, nullptr, ""},
        {"no registrations at all", {}, nullptr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        // A new sandbox for each case keeps the registrations of earlier cases out.
        SettingsSandbox sandbox;
        Register(sandbox, c.Specs);
        TConnection connection;
        connection.SetMonitorID(QStringLiteral("M1"));
        // Both results start with a text, so a search that finds nothing must clear them to pass.
        QString saveFileName = QStringLiteral("left over");
        QString programFile = QStringLiteral("left over");
        FindExternalCollectProgram(connection, saveFileName, programFile);
        EXPECT_EQ(programFile, c.ProgramKey ? sandbox.Path() + "/" + c.ProgramKey + ".exe" : QString());
        EXPECT_EQ(saveFileName, QString::fromLatin1(c.SaveFileName));
    }
}

// Of four registrations two remain: B has no file and D has a number as its name. The key c is
// written first but listed after A, and its missing SaveFileName reads as ExtD.
TEST(CollectProgramRegistrationsTest, TheUsableRegistrationsComeInTheRegistrysOrder)
{
    SettingsSandbox sandbox;
    Register(sandbox, {{"c", "M3", false, true, nullptr},
                       {"A", "M1", false, true, "Own"},
                       {"B", "M2", false, false, nullptr},
                       {"D", "M4", true, true, nullptr}});
    QStringList seen;
    for (const TCollectProgramRegistration &registration : ReadCollectProgramRegistrations())
        seen << registration.Name + "|" + registration.SaveFileName;
    EXPECT_EQ(seen, QStringList({"M1|Own", "M3|ExtD"}));
}
