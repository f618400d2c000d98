#include "files_fixture.h"

#include "core/browse/file_system_facade.h"
#include "platform/shell/open_document.h"
#include "sources/readers/files/windows_file_reader.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString ProgramMessage = QStringLiteral("\"%1\" is a program; programs are not started from the data browser.");

// Opening an item of the Windows-file reader: documents go to the desktop's default handler
// (whose answer is the result), programs and desktop launchers are refused with a message,
// folders and a switched-off reader open nothing; no data is ever delivered.
TEST(WindowsFileReader, OpeningAnItem)
{
    struct Case
    {
        const char *Name;
        bool Automatic;
        bool HandlerAnswer;
        std::function<void(const QString &FullFileName, TSimulatedFileSystem &)> Prepare;
        bool Opened;
        bool Result;
        bool Refused;
    };
    const auto nothing = [](const QString &, TSimulatedFileSystem &) {};
    const Case cases[] = {
        {"report.pdf", false, true, nothing, false, false, false},
        {"report.pdf", true, true, nothing, true, true, false},
        {"report.pdf", true, false, nothing, true, false, false},
        {"setup.sh", true, true,
         [](const QString &FullFileName, TSimulatedFileSystem &) {
             QFile(FullFileName)
                 .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         false, false, true},
        {"run.bin", true, true,
         [](const QString &FullFileName, TSimulatedFileSystem &FileSystem) {
             TFileAttributes attributes;
             attributes.Executable = true;
             FileSystem.SetAttributes(FullFileName, attributes);
         },
         false, false, true},
        {"editor.desktop", true, true, nothing, false, false, true},
        {"Launcher.DESKTOP", true, true, nothing, false, false, true},
        {"folder", true, true,
         [](const QString &FullFileName, TSimulatedFileSystem &) {
             QFile::remove(FullFileName);
             WriteFileBytes(FullFileName + "/inside", "x");
         },
         false, false, false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        TTempFiles files;
        const QString fullName = files.Add(name);
        TSimulatedFileSystem fileSystem;
        c.Prepare(fullName, fileSystem);
        TFileSystemOverride useIt(fileSystem);
        TRecordedUI recorded;
        QList<QUrl> opened;
        TDocumentOpenerOverride opener([&opened, &c](const QUrl &Url) {
            opened << Url;
            return c.HandlerAnswer;
        });

        TWindowsFileReader reader;
        reader.SetAutomaticallyOpenFileFromExtension(c.Automatic);
        TUnknownFile item;
        item.SetPath(files.Path());
        item.SetFileName(name);
        TGetDataResultList data;
        TGetDataResultType type = gdrtPlot;
        EXPECT_EQ(reader.GetData(&item, data, type), c.Result) << c.Name;
        EXPECT_TRUE(data.empty()) << c.Name;
        EXPECT_EQ(type, gdrtPlot) << c.Name;
        EXPECT_EQ(opened, c.Opened ? QList<QUrl>{QUrl::fromLocalFile(fullName)} : QList<QUrl>{}) << c.Name;
        EXPECT_EQ(recorded.UI->Texts(), c.Refused ? QStringList{ProgramMessage.arg(name)} : QStringList{}) << c.Name;
    }
}

// The real disc reports the execute permission of a file, never of a folder.
TEST(WindowsFileReader, TheDiscReportsTheExecutePermission)
{
    TTempFiles files;
    const QString script = files.Add(QStringLiteral("script"));
    const QString document = files.Add(QStringLiteral("document"));
    files.Add(QStringLiteral("folder/inside"));
    for (QFileDevice::Permission bit : {QFileDevice::ExeOwner, QFileDevice::ExeGroup, QFileDevice::ExeOther}) {
        ASSERT_TRUE(QFile(script).setPermissions(QFileDevice::ReadOwner | bit));
        EXPECT_TRUE(TDiskFileSystem().GetFileAttributes(script)->Executable) << bit;
    }
    EXPECT_FALSE(TDiskFileSystem().GetFileAttributes(document)->Executable);
    EXPECT_FALSE(TDiskFileSystem().GetFileAttributes(files.Path() + "folder")->Executable);
}

} // namespace
