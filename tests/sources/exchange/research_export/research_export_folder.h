#pragma once

#include "care/engine/care_data_file.h"
#include "care/occurrences/care_event_file_info.h"
#include "care/options/option_tree_root.h"
#include "care/pool/category_pool.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/saved_files/save_it.h"
#include "support/care/care_event_definitions.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <vector>

// The day of the analyzer fixture's samples (25 November 2018) and 10:00 on it.
constexpr double kSampleDay = 43429;
constexpr double kTen = kSampleDay + 10 / 24.0;
constexpr double kSecond = 1 / 86400.0;
inline const QString kPatientID = QStringLiteral("123456-7890");

// One entry of a care data file: its time and, per set of the categorization, the picks.
struct TCareEntry
{
    double Time;
    std::vector<std::vector<int32_t>> Picks;
};

// A patient folder of the analyzer fixture "Svensson, Karin" in a temporary tree, an analyzer
// reader, a category pool and an export; the export date is pinned and messages are recorded.
class ResearchExportTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        RegisterSeriesClasses();
        RegisterSeriesKinds();
        TSingleton::ReleaseInstance();
        Pool = std::make_unique<TCategoryPool>();
        Pool->SetOwnsPool(true);
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        SetClock(std::make_unique<TFixedClock>(kSampleDay + 1 + (12 * 3600 + 30 * 60 + 15.2) * kSecond));
        Reader.SetINIFilePath(Dir.path());
        ASSERT_TRUE(QDir().mkpath(Folder()));
        Export = std::make_unique<TSimpleXmlExport>(Pool.get());
    }
    void TearDown() override
    {
        Export.reset();
        SetClock(nullptr);
        SetUIServices(nullptr);
        Pool.reset();
        CareTest::TearDown();
    }

    // The patient folder, ending with "/".
    QString Folder() const { return Dir.filePath(QStringLiteral("12345678.$90")) + QLatin1Char('/'); }
    QString Output() const { return Dir.filePath(QStringLiteral("export.xml")); }

    void PutAnalyzerFile()
    {
        WriteFileBytes(Folder() + "PATIENT", ReadFileBytes(FixturePath("analyzer/12345678.$90/PATIENT")));
    }

    // A care data file below the folder with one list of Category holding the entries.
    void PutCareFile(const QString &Relative, const QString &Tag, const QString &PatientID, TCategorization &Category,
                     const std::vector<TCareEntry> &Entries)
    {
        TOptionTreeRoot root;
        auto list = std::make_unique<TCareEventOccurrences>();
        for (const TCareEntry &entry : Entries) {
            std::unique_ptr<TCareEventOccurrencePoint> point = Category.PrepareCareEventOccurrence();
            point->XValue = entry.Time;
            for (size_t set = 0; set < entry.Picks.size(); ++set)
                for (int32_t index : entry.Picks[set])
                    Pick(*point, static_cast<int32_t>(set), {index});
            list->Add(point.release());
        }
        root.AddSelection(std::move(list));
        TCareEventFileInfo info;
        info.PatientID = PatientID;
        info.TreeDisplayName = QStringLiteral("tree");
        const QString file = Folder() + Relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        WriteCareDataFile(file, Tag, info, root);
    }

    // A monitor recording in the folder.
    TSaveIt &StartRecording(const QString &Name, const QString &Monitor, const QString &MonitorID,
                            const QString &PatientID)
    {
        Recorder.FileName = Folder() + Name;
        Recorder.InitiateMonitorSaveFile(Monitor, MonitorID, PatientID, QStringLiteral("Svensson"));
        return Recorder;
    }

    void RunExport(bool IncludeDefinitions = false)
    {
        Export->ExportToFile(Output(), QStringLiteral("unused/"), QStringLiteral("unused/"), Folder(), Reader, nullptr,
                             IncludeDefinitions);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TCategoryPool> Pool;
    RecordingUIServices *UI = nullptr;
    TReadQyv600QyxFiles Reader;
    TSaveIt Recorder;
    std::unique_ptr<TSimpleXmlExport> Export;
};
