#include "support/shell/program_fixture.h"

#include "shell/app/program_main.h"
#include "support/file_modes.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The program starts under the most permissive umask: what it makes for the user's data and
// settings must be the user's own all the same.
class FreshStartModesTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        FPermissive.emplace(0);
        ProgramTest::SetUp();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        FPermissive.reset();
    }

    // Every folder of Tree, Tree itself too, with its permission bits as stat(2) gives them.
    static QMap<QString, mode_t> FolderModes(const QString &Tree)
    {
        QMap<QString, mode_t> modes{{Tree, ModeBitsOf(Tree)}};
        QDirIterator walk(Tree, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString folder = walk.next();
            modes[folder] = ModeBitsOf(folder);
        }
        return modes;
    }

    std::optional<UmaskScope> FPermissive;
};

} // namespace

TEST_F(FreshStartModesTest, TheDataFoldersAndTheSettingsFileAreTheOwnersAlone)
{
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    recorded->QueueAnswer(mrYes); // "Are You sure that You want to quit?"
    // Once the start has shown the main window, the user closes it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (dynamic_cast<TfrmMain *>(widget) && widget->isVisible()) {
                closer.stop();
                widget->close();
            }
    });
    closer.start(200);
    EXPECT_EQ(RunProgram({}, std::move(ui)), 0) << recorded->Texts().join('|').toStdString();

    const QString userRegistry = Sandbox.UserRegistryFile();
    ASSERT_TRUE(QFile::exists(userRegistry)) << "the settings are stored at the close";
    EXPECT_EQ(ModeBitsOf(userRegistry), mode_t(0600));
    // The settings folder, the data home with the program's folders (templates, care events) and
    // the data folder in the home folder, each with all it holds.
    const QString data = Sandbox.DataHome() + QStringLiteral("/Qyv Zivazazaravaz");
    ASSERT_TRUE(QFileInfo(data + QStringLiteral("/JUXvorel")).isDir());
    ASSERT_TRUE(QFileInfo(Sandbox.Home() + QStringLiteral("/Data")).isDir());
    for (const QString &tree : {Sandbox.ConfigHome(), Sandbox.DataHome(), Sandbox.Home() + QStringLiteral("/Data")}) {
        const QMap<QString, mode_t> modes = FolderModes(tree);
        for (auto it = modes.begin(); it != modes.end(); ++it)
            EXPECT_EQ(it.value(), mode_t(0700)) << qPrintable(it.key());
    }
}
