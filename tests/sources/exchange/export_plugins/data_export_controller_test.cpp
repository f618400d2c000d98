/*
 * Runs the export controller with sample plug-in libraries copied into its plug-in folder. A
 * refresh loads the libraries found there and fills a list of menu entries; starting an entry
 * calls the plug-in with the database folder, and the sample writes what it received to
 * export.txt, where the test reads it back. Settings paths, an environment variable and the
 * developer mode are global to the process, so they are set for each test and put back. Entries
 * are made only by a refresh, so a test installs its files before it calls GetExportMenuItems.
 */
#include "core/environment/developer_mode.h"
#include "core/environment/settings_paths.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Whether the process has the library file mapped, loaded or not yet unloaded.
bool IsMapped(const QString &FullFileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // Linux keeps listing a removed file while it is mapped, with a mark after its name, so the
    // search still finds a library whose file is gone.
    return maps.readAll().contains(QFile::encodeName(FullFileName));
}

class DataExportController : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sandbox is a member and so already in place here, before the settings paths are
        // worked out anew.
        ResetSettingsPathsForTests();
        InitializeSettingsPaths(QStringLiteral("JUXvorel"));
        ASSERT_TRUE(QDir().mkpath(TDataExportController::PluginFolder()));
        // Tells the sample plug-in where to write its export file.
        FSandbox.Set("VOREL_SAMPLE_EXPORT_DIR", FExportDir.path());
    }
    void TearDown() override
    {
        // The entries are children of the controller. Deleting them takes them off its list of
        // children, so its own destructor does not delete them a second time.
        for (TExportMenuItem *item : FItems)
            delete item;
        ResetSettingsPathsForTests();
    }

    // Copies a sample build into the plug-in folder under the name As; answers its full name.
    QString Install(const char *Sample, const QString &As)
    {
        // The cleaned path can be compared directly with the full file names the entries report.
        const QString target = QDir::cleanPath(TDataExportController::PluginFolder() + As);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VOREL_SAMPLE_EXPORT_PLUGIN_DIR "/") + QLatin1String(Sample), target));
        return target;
    }
    QString ExportFile() const { return FExportDir.filePath(QStringLiteral("export.txt")); }

    SettingsSandbox FSandbox;
    QTemporaryDir FExportDir;
    TDataExportController FController;
    TExportMenuItemList FItems;
};

} // namespace

TEST_F(DataExportController, OffersOneEntryPerLoadablePlugin)
{
    EXPECT_EQ(FController.GetDatabasePath(), FSandbox.Home() + "/GOX/DATA/");
    // Of the four files two give entries. The extension counts in either case, so Legacy.E1 is
    // taken and comes first; junk.e1 has the right extension but cannot be loaded, and the .so is
    // a working library under the wrong extension.
    const QString sample = Install("sample_export.e1", "sample.e1");
    const QString legacy = Install("sample_export_legacy.e1", "Legacy.E1");
    WriteFileBytes(TDataExportController::PluginFolder() + "junk.e1", "no library");
    Install("sample_export.e1", "not_a_plugin.so");

    FController.GetExportMenuItems(FItems);
    ASSERT_EQ(FItems.size(), 2u);
    EXPECT_EQ(FItems[0]->GetFullFileName(), legacy);
    // A Windows-1252 name, and a description read only up to its length byte.
    EXPECT_EQ(FItems[0]->text(), QString::fromUtf8("Export för tests"));
    EXPECT_EQ(FItems[0]->toolTip(), "Short");
    EXPECT_EQ(FItems[1]->GetFullFileName(), sample);
    EXPECT_EQ(FItems[1]->text(), "Sample export");
    EXPECT_EQ(FItems[1]->toolTip(), QString::fromUtf8("Lists the database folder – café"));
    EXPECT_EQ(FItems[1]->statusTip(), FItems[1]->toolTip());
    EXPECT_EQ(FItems[1]->GetRegistrationNo(), 0);
    EXPECT_EQ(FItems[1]->parent(), &FController);

    // A second refresh loads nothing twice and replaces the entries.
    FController.GetExportMenuItems(FItems);
    EXPECT_EQ(FItems.size(), 2u);
    EXPECT_EQ(FController.GetPluginList().size(), 2u);
    // Counting the children shows that the replaced entries were destroyed and not merely dropped
    // from the list.
    EXPECT_EQ(FController.findChildren<TExportMenuItem *>().size(), 2);
}

TEST_F(DataExportController, HandsThePluginTheDatabaseFolder)
{
    Install("sample_export.e1", "sample.e1");
    FController.GetExportMenuItems(FItems);
    ASSERT_EQ(FItems.size(), 1u);
    const QString folder = FSandbox.Path() + QString::fromUtf8("/Dåta/");
    FController.SetDatabasePath(folder);
    FController.StartExport(*FItems[0]);
    // The sample writes the length, a line break and the folder. The length counts encoded bytes,
    // not characters, which the å in the folder name brings out.
    const QByteArray bytes = QFile::encodeName(folder);
    EXPECT_EQ(ReadFileBytes(ExportFile()), QByteArray::number(bytes.size()) + "\n" + bytes);
}

TEST_F(DataExportController, RefusesWhatItCannotExport)
{
    Install("sample_export.e1", "sample.e1");
    // This build loads and gets its entry like the other; that it cannot export comes out only
    // when the export is started.
    Install("sample_export_no_export.e1", "without.e1");
    FController.GetExportMenuItems(FItems);
    ASSERT_EQ(FItems.size(), 2u);
    EXPECT_EQ(MessageOf([&] { FController.StartExport(*FItems[1]); }), "Exception: Not a correct plugin");

    // An entry made by hand, with a file name that no loaded plug-in has.
    TExportMenuItem gone(nullptr);
    gone.SetFullFileName(TDataExportController::PluginFolder() + "gone.e1");
    EXPECT_EQ(MessageOf([&] { FController.StartExport(gone); }), "Exception: Unknown export method. Code ads,n987134 ");

    // 255 bytes fit the buffer; 256 would have to be cut to another folder.
    const QString base = FSandbox.Path() + "/";
    // The 1 stands for the closing slash. With a base of 20 bytes, 234 letters are added: 20 + 234
    // + 1 = 255.
    FController.SetDatabasePath(base + QString(255 - base.size() - 1, QLatin1Char('d')) + "/");
    FController.StartExport(*FItems[0]);
    EXPECT_TRUE(ReadFileBytes(ExportFile()).startsWith("255\n"));
    // The file of the accepted export has to go first, so that its absence below proves the
    // plug-in was not called.
    QFile::remove(ExportFile());
    FController.SetDatabasePath(base + QString(256 - base.size() - 1, QLatin1Char('d')) + "/");
    EXPECT_TRUE(MessageOf([&] { FController.StartExport(*FItems[0]); }).contains("longer than 255 bytes"));
    EXPECT_FALSE(QFile::exists(ExportFile()));
}

TEST_F(DataExportController, AVanishedPluginIsRemovedAndUnloaded)
{
    const QString sample = Install("sample_export.e1", "sample.e1");
    FController.GetExportMenuItems(FItems);
    ASSERT_EQ(FItems.size(), 1u);
    EXPECT_TRUE(IsMapped(sample));
    // Linux lets a mapped library's file be removed and keeps the mapping, so only a real unload
    // makes the last check pass.
    ASSERT_TRUE(QFile::remove(sample));

    FController.GetExportMenuItems(FItems);
    EXPECT_TRUE(FItems.empty());
    EXPECT_TRUE(FController.GetPluginList().empty());
    EXPECT_FALSE(IsMapped(sample));
}

TEST_F(DataExportController, TheBuiltInEntryOnlyInDeveloperMode)
{
    FController.GetExportMenuItems(FItems);
    EXPECT_TRUE(FItems.empty());
    SetDeveloperMode(true);
    FController.GetExportMenuItems(FItems);
    // Switched back before the first ASSERT, which could leave the test early and carry the mode
    // into later tests. The entry stays usable with the mode off, as the export below shows.
    SetDeveloperMode(false);
    ASSERT_EQ(FItems.size(), 1u);
    EXPECT_EQ(FItems[0]->text(), "Copy Patients");
    // The built-in entry carries registration number 1, where the one from the sample plug-in has
    // 0.
    EXPECT_EQ(FItems[0]->GetRegistrationNo(), 1);
    EXPECT_NO_THROW(FController.StartExport(*FItems[0]));
    FController.ExportActivePlot();
}
