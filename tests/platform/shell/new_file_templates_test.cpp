/*
 * Checks where the templates folder is looked up, which of its files become kinds of new file, and
 * how a new file is made from a template. Each test builds its own folders inside a
 * SettingsSandbox, so the order of the tests does not matter.
 */
#include "platform/shell/new_file_templates.h"

#include "support/file_bytes.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Flattens each kind to Caption|Extension|ShellNewPath, so one list comparison checks the fields,
// the count and the order together.
QStringList Describe(const std::vector<TNewFileTemplate> &Templates)
{
    QStringList lines;
    for (const TNewFileTemplate &kind : Templates)
        lines << kind.Caption + "|" + kind.Extension + "|" + kind.ShellNewPath;
    return lines;
}

} // namespace

TEST(NewFileTemplates, EveryVisibleFileOfTheTemplatesFolderIsOneKind)
{
    SettingsSandbox sandbox;
    const QString folder = sandbox.Home() + "/Templates/";
    WriteFileBytes(folder + "Text Document.txt", "text");
    WriteFileBytes(folder + "Sheet.tar.gz", "gz");
    WriteFileBytes(folder + "Makefile", "all:");
    WriteFileBytes(folder + ".directory", "hidden");
    WriteFileBytes(folder + "Sub/inner.txt", "not a kind");
    EXPECT_EQ(NewFileTemplatesFolder(), folder);
    // The files were written in another order, so this also checks the sorting by name. The
    // extension starts at the last dot: Sheet.tar.gz gives Sheet.tar and .gz, while Makefile has
    // none.
    EXPECT_EQ(Describe(NewFileTemplates()),
              QStringList({"Makefile||" + folder + "Makefile", "Sheet.tar|.gz|" + folder + "Sheet.tar.gz",
                           "Text Document|.txt|" + folder + "Text Document.txt"}));
}

TEST(NewFileTemplates, TheUsersDirectoriesFileNamesTheFolder)
{
    SettingsSandbox sandbox;
    const struct
    {
        const char *Line;
        QString Folder;
    } cases[] = {
        {"XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"", sandbox.Home() + "/Vorlagen/"},
        {"XDG_TEMPLATES_DIR=\"/srv/templates\"", "/srv/templates/"},
        {"XDG_TEMPLATES_DIR=\"$HOME/\"", ""},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"", sandbox.Home() + "/Templates/"},
    };
    for (const auto &c : cases) {
        // Each pass replaces the same file. The last case, which falls back to Templates, stays in
        // force for the check after the loop.
        WriteFileBytes(sandbox.ConfigHome() + "/user-dirs.dirs", QByteArray("# written by hand\n") + c.Line + "\n");
        EXPECT_EQ(NewFileTemplatesFolder(), c.Folder) << c.Line;
    }
    // Templates turned off, or a missing folder: no kinds.
    EXPECT_TRUE(NewFileTemplates().empty());
}

TEST(NewFileTemplates, ANewFileIsACopyOfItsTemplate)
{
    SettingsSandbox sandbox;
    const QString folder = sandbox.Path() + "/";
    // The length is passed because the literal would otherwise end at \x00. 18 is the 17
    // characters written out plus the literal's closing zero.
    const QByteArray bytes("PK\x03\x04 any bytes \x00\xFF", 18);
    WriteFileBytes(folder + "template.odt", bytes);
    ASSERT_TRUE(CreateFileFromTemplate(folder + "template.odt", folder + "New.odt"));
    EXPECT_EQ(ReadFileBytes(folder + "New.odt"), bytes);
    // A template that cannot be read gives an empty file.
    ASSERT_TRUE(CreateFileFromTemplate(folder + "missing.odt", folder + "Empty.odt"));
    EXPECT_EQ(ReadFileBytes(folder + "Empty.odt"), QByteArray());
    // A file that cannot be written leaves nothing.
    EXPECT_FALSE(CreateFileFromTemplate(folder + "template.odt", folder + "template.odt/inside"));
}
