#pragma once

#include "care/browse/care_event_reader.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/file_interprenter.h"
#include "platform/base/ui_services.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/file_filter_reader.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/files/windows_file_reader.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

// The readers built so far, in the main window's order, behind a real interpreter.
struct TDiscReaders
{
    explicit TDiscReaders(QObject *Owner)
    {
        Interprenter = new TFileInterprenter(Owner);
        new TImageReader(Owner);
        new TCareEventReader(Owner);
        new TFileFilterReader(Owner);
        AnalyzerFiles = new TReadQyv600QyxFiles(Owner);
        auto *analyzer = new TQyv600Reader(Owner);
        analyzer->SetPriorityLevel(1);
        analyzer->SetFolderIsPatient(true);
        analyzer->SetReadQyv600QyxFiles(AnalyzerFiles);
        auto *richText = new TRichTextReader(Owner);
        richText->SetPriorityLevel(1);
        auto *windows = new TWindowsFileReader(Owner);
        windows->SetPriorityLevel(255);
    }

    TFileInterprenter *Interprenter = nullptr;
    TReadQyv600QyxFiles *AnalyzerFiles = nullptr;
};

// A sandboxed home (trash, templates), a data folder to browse, recorded messages and a disc
// browser over the real readers.
class DiscBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        // Below the data home, whose trash the deletes go to.
        Root = Sandbox.DataHome() + QStringLiteral("/work/");
        ASSERT_TRUE(QDir().mkpath(Root));
        Readers.AnalyzerFiles->SetINIFilePath(Root);
        Browser->SetFileInterprenter(Readers.Interprenter);
        Browser->SetStartPath(Root);
    }
    void TearDown() override { SetUIServices(nullptr); }

    // Writes a file below the data folder and answers its full name.
    QString Put(const QString &Relative, const QByteArray &Bytes = QByteArrayLiteral("x"))
    {
        WriteFileBytes(Root + Relative, Bytes);
        return Root + Relative;
    }
    // An analyzer patient folder below the data folder, from the hand-made patient file.
    QString PutPatientFolder(const QString &Name)
    {
        Put(Name + QStringLiteral("/PATIENT"),
            ReadFileBytes(FixturePath(QStringLiteral("analyzer/12345678.$90/PATIENT"))));
        return Root + Name + QStringLiteral("/");
    }
    // The top folder of the branch (owned by the browser).
    TBrowseItem *Top()
    {
        TBrowseItemList top;
        Browser->Browse(nullptr, top);
        return top.IsEmpty() ? nullptr : top[0];
    }
    // The son of Father whose caption is Caption, browsing Father first.
    TBrowseItem *Son(TBrowseItem *Father, const QString &Caption)
    {
        TBrowseItemList sons;
        Browser->Browse(Father, sons);
        for (TBrowseItem *son : sons.Items())
            if (son->GetCaption() == Caption)
                return son;
        return nullptr;
    }
    static QStringList Entries(const QString &Folder)
    {
        return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    SettingsSandbox Sandbox;
    QString Root;
    RecordingUIServices *UI = nullptr;
    QObject Owner;
    TDiscReaders Readers{&Owner};
    TDiscBrowser *Browser = new TDiscBrowser(&Owner);
};
