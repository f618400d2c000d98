/*
 * Checks which paths the special folder ids give, first in a sandboxed home and then with HOME
 * unusable. Both tests change settings through SettingsSandbox and ask again, so an answer kept
 * from an earlier call would fail them. AccountHome reads the user database itself, to have a
 * fallback to compare with.
 */
#include "platform/user_folders/user_folders.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The account's home as the user database has it, or empty when that is the root.
QString AccountHome()
{
    // getpwuid gives null for a user id without an entry, so entry is tested before pw_dir.
    const passwd *entry = getpwuid(getuid());
    const QString home = entry && entry->pw_dir ? QDir::cleanPath(QFile::decodeName(entry->pw_dir)) : QString();
    return home == "/" ? QString() : home;
}

} // namespace

TEST(SpecialFolders, ApplicationDataIsTheDataHomeAndDocumentsTheDocumentsFolder)
{
    SettingsSandbox sandbox;
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), sandbox.DataHome());
    EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), sandbox.Home() + "/Documents");

    QDir().mkpath(sandbox.ConfigHome());
    QFile dirs(sandbox.ConfigHome() + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n");
    dirs.close();
    // The entry in user-dirs.dirs now wins over the default Documents, with $HOME replaced by the
    // sandbox's home.
    EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), sandbox.Home() + "/Dokument");

    sandbox.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), sandbox.Home() + "/.local/share");
    EXPECT_EQ(SpecialFolderPath(0x1c), QString()) << "a folder this program never asks for";
}

TEST(SpecialFolders, WithoutAHomeTheAccountsHomeStandsInAndNeverTheRoot)
{
    SettingsSandbox sandbox;
    // Unset, the root and a relative path all count as having no home.
    for (const std::optional<QString> &home :
         {std::optional<QString>(), std::optional<QString>("/"), std::optional<QString>("relative/home")})
    {
        sandbox.Set("HOME", home);
        const QString expected = AccountHome();
        EXPECT_EQ(UserHomeFolder(), expected);
        EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), expected);
        EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), expected);
        EXPECT_NE(SpecialFolderPath(CSIDL_APPDATA), QString("/"));
    }
}
