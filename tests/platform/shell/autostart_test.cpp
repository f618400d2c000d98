/*
 * Checks how autostart entries are named, written, parsed, found and removed, using real .desktop
 * files in a sandboxed configuration folder. The tests that touch files create a SettingsSandbox
 * first, because AutostartFolder() is expected to lie under its ConfigHome(). Entries come either
 * from WriteAutostartEntry or, for hand-made variants, from WriteEntry, and are then read back
 * through the lookup functions.
 */
#include "platform/shell/autostart.h"

#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString OneShot = QStringLiteral("JUXvorel-RunOnce.desktop");

// Body continues the [Desktop Entry] group until it opens a group of its own, and has to bring its
// own line ends.
void WriteEntry(const QString &Name, const QByteArray &Body)
{
    WriteFileBytes(AutostartFolder() + Name, "[Desktop Entry]\nType=Application\n" + Body);
}

} // namespace

TEST(AutostartTest, TheFolderIsTheUsersAutostartFolderAndTheOneShotEntryIsNamedAfterTheProgram)
{
    SettingsSandbox sandbox;
    EXPECT_EQ(AutostartFolder(), sandbox.ConfigHome() + QStringLiteral("/autostart/"));
    EXPECT_EQ(RunOnceEntryFileName(QStringLiteral("JUXvorel")), OneShot);
}

// An unquoted command ends at the first space, a quoted one at its closing quote, and a quote left
// open gives an empty command. Escapes go in two passes: "/opt/a\\$b" first becomes "/opt/a\$b"
// and then /opt/a$b.
TEST(AutostartTest, TheExecCommandIsItsFirstWordWithQuotesAndEscapesResolved)
{
    const struct
    {
        const char *Exec;
        const char *Command;
    } cases[] = {
        {"/opt/vorel/juxvorel", "/opt/vorel/juxvorel"},
        {"/opt/vorel/juxvorel %F --x", "/opt/vorel/juxvorel"},
        {"\"/opt/my vorel/juxvorel\" %F", "/opt/my vorel/juxvorel"},
        // The string escape first (\\\\ to \\), then the quoting rule (\\" to ").
        {"\"/opt/a\\\\\"b/juxvorel\"", "/opt/a\"b/juxvorel"},
        {"\"/opt/a\\\\$b\"", "/opt/a$b"},
        {"\"/opt/unclosed", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExecCommandOf(QString::fromUtf8(c.Exec)), QString::fromUtf8(c.Command)) << c.Exec;
}

TEST(AutostartTest, TheOneShotEntryQuotesTheProgramsFullNameAndReadsBackAsIt)
{
    SettingsSandbox sandbox;
    // Space, double quote, dollar and backslash are the characters that need quoting or escaping
    // in an Exec value, so one path covers them all.
    const QString program = sandbox.Path() + QStringLiteral("/my \"odd\" $dir\\/juxvorel");
    ASSERT_TRUE(WriteAutostartEntry(OneShot, QStringLiteral("JUXvorel"), program));
    const QByteArray written = ReadFileBytes(AutostartFolder() + OneShot);
    EXPECT_TRUE(written.startsWith("[Desktop Entry]\nType=Application\nName=JUXvorel\nExec=\"")) << written.constData();
    // Takes everything after the first Exec= and trims the line end, so that ExecCommandOf gets
    // the raw value, still quoted and escaped.
    const QString execLine = QString::fromUtf8(written).section(QStringLiteral("Exec="), 1).trimmed();
    EXPECT_EQ(ExecCommandOf(execLine), program);
    EXPECT_EQ(QuotedExecCommand(QStringLiteral("/usr/bin/juxvorel")), QStringLiteral("\"/usr/bin/juxvorel\""));

    // The one-shot entry itself never counts as a registration for autostart.
    EXPECT_FALSE(IsRegisteredForAutostart(program, OneShot));
    RemoveAutostartEntry(OneShot);
    EXPECT_FALSE(QFileInfo::exists(AutostartFolder() + OneShot));
    // Removing an entry that is already gone must pass quietly.
    RemoveAutostartEntry(OneShot);
}

TEST(AutostartTest, ARegistrationIsAnEntryWhoseExecNamesTheProgramsPath)
{
    SettingsSandbox sandbox;
    const QString program = QStringLiteral("/opt/vorel/juxvorel");
    EXPECT_FALSE(IsRegisteredForAutostart(program, OneShot)) << "no folder at all";
    // Three near misses: a longer path that merely begins with the program's, a file without the
    // .desktop suffix, and an Exec line that belongs to another group.
    WriteEntry(QStringLiteral("other.desktop"), "Exec=/opt/vorel/juxvorel-helper\n");
    WriteEntry(QStringLiteral("notes.txt"), "Exec=/opt/vorel/juxvorel\n");
    WriteEntry(QStringLiteral("elsewhere.desktop"), "[Other Group]\nExec=/opt/vorel/juxvorel\n");
    EXPECT_FALSE(IsRegisteredForAutostart(program, OneShot));
    // Blanks around the equals sign, quotes and a trailing %F must not hide the match.
    WriteEntry(QStringLiteral("vorel.desktop"), "Name=Vorel\nExec = \"/opt/vorel/juxvorel\" %F\n");
    EXPECT_TRUE(IsRegisteredForAutostart(program, OneShot));
    EXPECT_EQ(AutostartEntryStarting(program, OneShot), QStringLiteral("vorel.desktop"));
    EXPECT_EQ(AutostartEntryStarting(QStringLiteral("/opt/other"), OneShot), QString());
}

TEST(AutostartTest, AFolderThatCannotBeWrittenGivesFalseAndNoEntry)
{
    SettingsSandbox sandbox;
    // A file where the folders should be.
    WriteFileBytes(sandbox.ConfigHome(), "not a folder");
    EXPECT_FALSE(WriteAutostartEntry(OneShot, QStringLiteral("JUXvorel"), QStringLiteral("/usr/bin/juxvorel")));
    EXPECT_FALSE(QFileInfo::exists(AutostartFolder() + OneShot));
    RemoveAutostartEntry(OneShot);
}
