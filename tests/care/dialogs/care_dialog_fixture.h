#pragma once

#include "care/engine/care_data_file.h"
#include "care/engine/care_input_engine.h"
#include "care/events/categorization.h"
#include "care/input/care_display_layout.h"
#include "care/occurrences/care_event_picks.h"
#include "care/options/option_item.h"
#include "care/pool/category_pool.h"
#include "core/model/singleton.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "support/care/care_template_xml.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

// Each test has a fresh pool and engine, a template folder and a patient folder, a fixed clock
// and a recorder of what the user is shown.
class CareDialogTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        TSingleton::ReleaseInstance();
        ResetCareDisplayLayout();
        Pool = std::make_unique<TCategoryPool>();
        Pool->SetOwnsPool(true);
        Engine = std::make_unique<TCareInputEngine>();
        Engine->SetCategoryPool(Pool.get());
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        SetClock(std::make_unique<TFixedClock>(EncodeDate(2026, 3, 2) + EncodeTime(10, 14, 31, 0)));
        ASSERT_TRUE(QDir().mkpath(PatientFolder()));
    }
    void TearDown() override
    {
        SetClock(nullptr);
        SetUIServices(nullptr);
        Engine.reset();
        Pool.reset();
        TSingleton::ReleaseInstance();
        ResetCareDisplayLayout();
        CareTest::TearDown();
    }

    static void SetNow(TDateTime now) { SetClock(std::make_unique<TFixedClock>(now)); }

    // Ends with a separator, as the main window gives it.
    QString PatientFolder() const { return Folder.filePath(QStringLiteral("patient")) + QLatin1Char('/'); }

    void LoadTemplate(const QString &saveFileName, const QString &options, bool onceOnly = false)
    {
        const QString file = Folder.filePath(QStringLiteral("templates/") + saveFileName + QStringLiteral(".xml"));
        WriteFileBytes(file, TemplateXml(saveFileName, options, onceOnly));
        Engine->LoadTemplate(file);
    }

    // The categorization of the index-th option of the first root.
    TCategorization *Category(int32_t option) const
    {
        auto *item = dynamic_cast<TOptionItem *>(Engine->GetTopRoots(0)->GetTopLevelOption()->GetOption(option));
        return item ? item->GetCategory() : nullptr;
    }

    // Picks care event pick of the first set in a new entry of the categorization.
    TCareEventOccurrencePoint *Enter(TCategorization *category, int32_t pick = 0)
    {
        TCareEventOccurrences *selection = Engine->GetSelection(category);
        TCareEventOccurrencePoint *point = selection->Last();
        if (point->GetSelectionIsValid()) {
            point = category->PrepareCareEventOccurrence().release();
            selection->Add(point);
        }
        auto *single = dynamic_cast<TCareEventSelection *>(point->GetCareEventSelections(0));
        single->SetSelection(TAbstractPick::PickFactory(*category->GetCategoryItem(0, pick), pick));
        return point;
    }

    // The times of the entries of the file, list by list.
    static std::vector<TDateTime> FileTimes(const QString &fullFileName)
    {
        std::vector<TDateTime> times;
        TCareDataFileContent content = ReadCareDataFile(fullFileName);
        for (const std::unique_ptr<TObject> &record : content.Records)
            if (const auto *list = dynamic_cast<const TCareEventOccurrences *>(record.get()))
                for (int32_t i = 0; i < list->Count(); ++i)
                    times.push_back(list->GetItem(i)->XValue);
        return times;
    }

    static TDateTime At(int hour, int minute, int second = 0)
    {
        return EncodeDate(2026, 3, 2) + EncodeTime(hour, minute, second, 0);
    }

    QTemporaryDir Folder;
    std::unique_ptr<TCategoryPool> Pool;
    std::unique_ptr<TCareInputEngine> Engine;
    RecordingUIServices *UI = nullptr;
};
