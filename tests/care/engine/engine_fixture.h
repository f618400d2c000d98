#pragma once

#include "care/engine/care_input_engine.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool.h"
#include "platform/base/ui_services.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

// An option offering a categorization "name" whose sets are given as "CareEventSet" elements.
inline QString OptionWithSetsXml(const QString &name, const QString &sets)
{
    return QStringLiteral(
               "<OptionItem><ShortName>%1</ShortName><HintText>enter %1</HintText>"
               "<Category><CategoryName>%1</CategoryName><CategoryDescription>%1 record</CategoryDescription>"
               "<DataArray>false</DataArray><CareEventSets>%2</CareEventSets>"
               "<Visualizers/><ExportNodeName>data</ExportNodeName></Category></OptionItem>")
        .arg(name, sets);
}

// A "CareEventSet" element holding these care-event elements.
inline QString SetXml(const QString &items, bool composite = false)
{
    return QStringLiteral("<CareEventSet><Composite>%1</Composite><Orthogonal>false</Orthogonal>"
                          "<Items>%2</Items></CareEventSet>")
        .arg(composite ? QStringLiteral("true") : QStringLiteral("false"), items);
}

// An option offering a categorization "name" of one non-composite set of simple care events
// with the given short names.
inline QString OptionXml(const QString &name, const QStringList &events = {QStringLiteral("A"), QStringLiteral("B")})
{
    QString items;
    for (const QString &event : events)
        items += QStringLiteral("<SimpleCareEvent><ShortName>%1</ShortName><Description>%1 given</Description>"
                                "<ExportAs>%1</ExportAs></SimpleCareEvent>")
                     .arg(event);
    return OptionWithSetsXml(name, SetXml(items));
}

// A template file text with these options below "Options".
inline QByteArray TemplateXml(const QString &saveFileName, const QString &options, bool onceOnly = false)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n<CareInputEngine><MetaDataStructure>"
                          "<SaveFileName>%1</SaveFileName><TreeDisplayName>%1 data</TreeDisplayName>"
                          "<OnceOnlyData>%2</OnceOnlyData></MetaDataStructure><Options>%3</Options></CareInputEngine>")
        .arg(saveFileName, onceOnly ? QStringLiteral("true") : QStringLiteral("false"), options)
        .toUtf8();
}

// Each test has a fresh pool, an engine wired to it, a template folder and a patient folder, and
// records what is shown to the user.
class CareEngineTest : public CareTest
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
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        ASSERT_TRUE(QDir().mkpath(PatientFolder()));
    }
    void TearDown() override
    {
        SetUIServices(nullptr);
        Engine.reset();
        Pool.reset();
        CareTest::TearDown();
    }

    QString TemplateFile(const QString &name) const { return Folder.filePath(QStringLiteral("templates/") + name); }
    // Ends with a separator, as the entry dialog gives it.
    QString PatientFolder() const { return Folder.filePath(QStringLiteral("patient")) + QLatin1Char('/'); }
    QString DataFile(const QString &name) const { return PatientFolder() + name; }

    // Writes a template and loads it.
    void LoadTemplate(const QString &fileName, const QByteArray &xml)
    {
        WriteFileBytes(TemplateFile(fileName), xml);
        Engine->LoadTemplate(TemplateFile(fileName));
    }

    // The categorization the index-th option of the root offers.
    TCategorization *OfferedCategory(int32_t root, int32_t option) const;
    // Enters one entry of the categorization at time x, picking care event pick of its set.
    TCareEventOccurrencePoint *Enter(TCategorization *category, double x, int32_t pick = 0);
    // The entries of the file: for every list, its categorization name and the entries' times.
    QStringList FileEntries(const QString &fullFileName) const;

    QTemporaryDir Folder;
    std::unique_ptr<TCategoryPool> Pool;
    std::unique_ptr<TCareInputEngine> Engine;
    RecordingUIServices *UI = nullptr;
};
