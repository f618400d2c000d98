#pragma once

#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include "platform/base/ui_services.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary analyzer data folder, a component whose reagent folder it is, and recorded messages.
class AnalyzerFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<RecordingUIServices>();
        Messages = ui.get();
        SetUIServices(std::move(ui));
        Reader.SetINIFilePath(Dir.path());
    }
    void TearDown() override { SetUIServices(nullptr); }

    // The hand-made patient file.
    static QByteArray HandMadePatient() { return ReadFileBytes(FixturePath("analyzer/12345678.$90/PATIENT")); }
    // Writes a file below the temporary folder and answers its full name.
    QString Put(const QString &Relative, const QByteArray &Bytes)
    {
        const QString path = Dir.filePath(Relative);
        WriteFileBytes(path, Bytes);
        return path;
    }

    QTemporaryDir Dir;
    RecordingUIServices *Messages = nullptr;
    TReadQyv600QyxFiles Reader;
};
