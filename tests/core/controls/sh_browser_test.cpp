/*
 * Runs the folder dialog without a user and checks what it hands back. The fixture creates a deep
 * folder and a plain file under a temporary root and sets up a browser with a status line. Execute
 * waits until the dialog closes, so the tests look at the open dialog from OnInitialized and
 * schedule its end there. A last test checks the mapping from root folder constants to paths.
 */
#include "core/controls/sh_browser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QPushButton *OkButton(QDialog *dialog) { return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok); }

class SHBrowserTest : public ::testing::Test
{
protected:
    SHBrowserTest()
    {
        // The long names make the path wider than the status line, so it has to be elided.
        deep = root.path() + "/a_rather_long_folder_name_for_eliding/and_another_long_folder_name/target";
        EXPECT_TRUE(QDir().mkpath(deep));
        file = root.path() + "/plain.txt";
        QFile(file).open(QIODevice::WriteOnly);
        browser.SetFlags({bfStatusText});
        browser.SetShowPathInStatusArea(true);
        browser.SetTitle("Choose the data folder");
    }

    QTemporaryDir root;
    QString deep;
    QString file;
    TSHBrowser browser;
};

TEST_F(SHBrowserTest, StartsAtDirectoryAndReturnsTheConfirmedFolder)
{
    browser.SetDirectory(deep);
    QString selectedAtStart;
    bool okAtStart = false;
    bool okOnFile = true;
    QString status;
    int statusRoom = 0;
    std::vector<QString> reported;
    browser.OnSelectionChanged = [&](QObject *, QDialog *, const QString &Directory) { reported.push_back(Directory); };
    browser.OnInitialized = [&](QObject *, QDialog *dialog) {
        selectedAtStart = browser.GetSelectedDirectory();
        okAtStart = OkButton(dialog)->isEnabled();
        auto *statusLine = dialog->findChild<QLabel *>("StatusText");
        status = statusLine->text();
        // Measured inside the handler, because after Execute the dialog handle is null.
        statusRoom = dialog->contentsRect().width() * 3 / 4;
        // A plain file can be selected but turns OK off; the folder is selected again so that
        // accepting returns it.
        browser.SetSelectedDirectory(file);
        okOnFile = OkButton(dialog)->isEnabled();
        browser.SetSelectedDirectory(deep);
        // The zero timer fires once events are processed, after this handler has returned; without
        // it Execute would keep waiting.
        QTimer::singleShot(0, dialog, &QDialog::accept);
    };
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(selectedAtStart, deep);
    EXPECT_TRUE(okAtStart);
    EXPECT_FALSE(okOnFile);
    EXPECT_EQ(browser.GetDirectory(), deep);
    EXPECT_EQ(browser.GetDisplayName(), "target");
    EXPECT_EQ(browser.GetDialogHandle(), nullptr);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), deep);

    // Elided in the middle: the start and the last folder stay, the middle gives way.
    EXPECT_TRUE(status.contains(QChar(0x2026))) << status.toStdString();
    EXPECT_TRUE(status.startsWith('/')) << status.toStdString();
    EXPECT_TRUE(status.endsWith("target")) << status.toStdString();
    // Two pixels of tolerance for rounding.
    EXPECT_LE(QFontMetrics(QFont()).horizontalAdvance(status), statusRoom + 2);
}

TEST_F(SHBrowserTest, CancelLeavesDirectory)
{
    browser.SetDirectory(deep);
    browser.OnInitialized = [&](QObject *, QDialog *dialog) { QTimer::singleShot(0, dialog, &QDialog::reject); };
    EXPECT_FALSE(browser.Execute());
    EXPECT_EQ(browser.GetDirectory(), deep);
}

TEST(SHBrowserRoot, FoldersWithoutACounterpartOpenAtHome)
{
    for (TSHFolders folder : {foControlPanel, foPrinters, foRecycleBin, foNetwork, foNetworkNeighborhood})
        EXPECT_EQ(RootFolderPath(folder), QDir::homePath()) << folder;
    EXPECT_EQ(RootFolderPath(foDesktopExpanded), QDir::rootPath());
}

} // namespace
