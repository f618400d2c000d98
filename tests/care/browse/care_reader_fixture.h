/*
 * Produces real care data files for browse tests and reads them back. LoadTemplate gives the input
 * engine its options, Offered takes a categorization from them, Enter records picks in the
 * engine's occurrences, SaveEpisodic appends these to the patient folder, and BrowseFile and
 * Expand turn the files into browse items. A test follows that order, since each step works on
 * what the earlier ones left. Engine and reader share the one category pool held by the fixture.
 */
#pragma once

#include "care/browse/care_browse_items.h"
#include "care/browse/care_event_reader.h"
#include "care/browse/care_events_switch.h"
#include "care/engine/care_input_engine.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_event_selections.h"
#include "care/options/option_item.h"
#include "care/pool/category_pool.h"
#include "core/browse/browse_folders.h"
#include "core/model/singleton.h"
#include "platform/base/ui_services.h"
#include "support/care/care_template_xml.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// A reader that counts the whole reads of files.
class TCountingCareEventReader : public TCareEventReader
{
public:
    using TCareEventReader::DoBrowse;
    using TCareEventReader::DoBrowseFile;
    using TCareEventReader::DoGetData;
    int WholeReads = 0;

protected:
    void ParseFile(TVeltStreamParser &Parser, const QString &FullFileName, bool Scan) override
    {
        // A scan passes through uncounted. Counting comes before the base call, so a read that
        // ends in an exception still counts. Nothing resets the number, so a test compares two
        // moments.
        if (!Scan)
            ++WholeReads;
        TCareEventReader::ParseFile(Parser, FullFileName, Scan);
    }
};

// Care data files written by the input engine into a patient folder, and a reader over the
// same pool with care events on.
class CareReaderTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        TSingleton::ReleaseInstance();
        Pool = std::make_unique<TCategoryPool>();
        Pool->SetOwnsPool(true);
        Engine = std::make_unique<TCareInputEngine>();
        Engine->SetCategoryPool(Pool.get());
        Reader.SetCategoryPool(Pool.get());
        SetUIServices(std::make_unique<RecordingUIServices>());
        ASSERT_TRUE(QDir().mkpath(PatientFolder()));
        SetCareEventsOn(true);
        Father.SetPath(PatientFolder());
    }
    void TearDown() override
    {
        SetCareEventsOn(false);
        Father.FreeSons();
        SetUIServices(nullptr);
        // The engine was given the pool as a plain pointer, so it goes before the pool does.
        Engine.reset();
        Pool.reset();
        TSingleton::ReleaseInstance();
        CareTest::TearDown();
    }

    // The closing slash is needed because DataFile joins the name straight on, as in "patient/"
    // plus "a.dat".
    QString PatientFolder() const { return Folder.filePath(QStringLiteral("patient")) + QLatin1Char('/'); }
    QString DataFile(const QString &name) const { return PatientFolder() + name; }

    void LoadTemplate(const QString &saveFileName, const QString &options, bool onceOnly = false)
    {
        const QString file = Folder.filePath(QStringLiteral("templates/") + saveFileName + QStringLiteral(".xml"));
        WriteFileBytes(file, TemplateXml(saveFileName, options, onceOnly));
        Engine->SetOnceOnlyData(onceOnly);
        Engine->LoadTemplate(file);
    }

    // The categorization the option offers, of the first root.
    TCategorization *Offered(int32_t option) const
    {
        // A template has to be loaded first, since the roots are followed without a null check. An
        // option of another type gives nullptr.
        auto *item = dynamic_cast<TOptionItem *>(Engine->GetTopRoots(0)->GetTopLevelOption()->GetOption(option));
        return item ? item->GetCategory() : nullptr;
    }

    // One entry at x: in the first set the given pick, or the care event at index pick; in
    // every further set its first care event.
    void Enter(TCategorization *category, double x, int32_t pick, std::unique_ptr<TAbstractPick> given = nullptr)
    {
        TCareEventOccurrences *selection = Engine->GetSelection(category);
        // A failure leaves Enter but not the calling test, which then goes on without the entry.
        ASSERT_NE(selection, nullptr);
        TCareEventOccurrencePoint *point = selection->Last();
        // A last point without a valid selection is filled in place. Once it is valid, a new point
        // is prepared and added, and release() gives up the hold on it here. A second Enter for
        // the same category thus adds an entry and leaves the first as it was.
        if (point->GetSelectionIsValid()) {
            point = category->PrepareCareEventOccurrence().release();
            selection->Add(point);
        }
        point->XValue = x;
        auto *single = static_cast<TCareEventSelection *>(point->GetCareEventSelections(0));
        single->SetSelection(given ? std::move(given)
                                   : TAbstractPick::PickFactory(*category->GetCategoryItem(0, pick), pick));
        for (int32_t s = 1; s < category->CareEventSetCount(); ++s)
            static_cast<TCareEventSelection *>(point->GetCareEventSelections(s))
                ->SetSelection(TAbstractPick::PickFactory(*category->GetCategoryItem(s, 0), 0));
    }

    void SaveEpisodic()
    {
        QStringList changed;
        Engine->AppendData(PatientFolder(), QStringLiteral("P1"), changed);
    }

    // The items the reader makes of a file, below Father.
    TBrowseItemList BrowseFile(const QString &name)
    {
        TBrowseItemList list;
        Reader.DoBrowseFile(&Father, DataFile(name), list);
        return list;
    }

    // Taking the reader as an argument lets a test expand items with a reader other than the
    // fixture's. An item that is no TDiscBrowseItem reaches DoBrowse as nullptr.
    static TBrowseItemList Expand(TCountingCareEventReader &reader, TBrowseItem *item)
    {
        TBrowseItemList list;
        EXPECT_TRUE(reader.DoBrowse(dynamic_cast<TDiscBrowseItem *>(item), list));
        return list;
    }
    TBrowseItemList Expand(TBrowseItem *item) { return Expand(Reader, item); }

    static QStringList Captions(const TBrowseItemList &list)
    {
        QStringList captions;
        for (const TBrowseItem *item : list.Items())
            captions << item->ClassName() + QLatin1Char(':') + item->GetCaption();
        return captions;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TCategoryPool> Pool;
    std::unique_ptr<TCareInputEngine> Engine;
    TCountingCareEventReader Reader;
    TFolder Father;
};
