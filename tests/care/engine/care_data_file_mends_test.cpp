/*
 * Damages a stored care data file, or makes a write fail part way, and checks that the stored
 * bytes survive. Entries go into the template's root, AppendData or SaveData writes them to the
 * patient folder, and the files are then compared byte by byte or entry by entry. A hook in the
 * message service looks at the file at the moment the user is told of the damage, which fixes the
 * order of saving and reporting.
 */
#include "care/events/fixed_simple_care_event.h"
#include "engine_fixture.h"
#include "support/raised_message.h"

namespace {

// Runs a check when the user is told something, so a test sees the state at that moment.
class CheckingUIServices : public RecordingUIServices
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override
    {
        // Calling an empty std::function would throw, and the hook is set for a single append.
        if (OnShow)
            OnShow();
        RecordingUIServices::ShowMessage(text, type);
    }
    std::function<void()> OnShow;
};

// A care event whose definition cannot be written: the write of a file holding it fails part way.
class TUnwritableCareEvent : public TFixedSimpleCareEvent
{
public:
    // Throws from inside the writing of the file, so the failure comes after the save has begun.
    void SaveToXml(const TXmlNode &) const override { throw EInOutError(QStringLiteral("No space left on device")); }
};

class CareDataFileMends : public CareEngineTest
{
protected:
    void SetUp() override
    {
        CareEngineTest::SetUp();
        LoadTemplate(QStringLiteral("sed.xml"),
                     TemplateXml(QStringLiteral("sed.vrl"), OptionXml(QStringLiteral("Sed"))));
        Sed = OfferedCategory(0, 0);
        // The raw pointers are taken before ownership moves to SetUIServices. UI is redirected
        // too, so that the checks read the messages recorded by this object.
        auto ui = std::make_unique<CheckingUIServices>();
        Checking = ui.get();
        UI = ui.get();
        SetUIServices(std::move(ui));
    }

    void Append(const QString &patientID)
    {
        QStringList changedFiles;
        Engine->AppendData(PatientFolder(), patientID, changedFiles);
        // AppendData leaves the merged lists in the roots. Without clearing them, the next append
        // would write the stored entries a second time.
        Engine->ClearAllSelections();
    }

    // A list of one valid entry whose categorization cannot be written, added to the root.
    void AddUnwritableEntry(TOptionTreeRoot &root)
    {
        auto set = std::make_unique<TCareEventSet>();
        set->AddItem(std::make_unique<TUnwritableCareEvent>());
        // Kept in the fixture because the prepared point goes on pointing at its categorization
        // after this method returns.
        Unwritable = std::make_unique<TCategorization>(std::move(set));
        auto list = std::make_unique<TCareEventOccurrences>(true);
        TCareEventOccurrencePoint *point = Unwritable->PrepareCareEventOccurrence().release();
        list->Add(point);
        // The pick makes the entry valid. The cast holds because the set is not composite and so
        // has a single selection.
        static_cast<TCareEventSelection *>(point->GetCareEventSelections(0))
            ->SetSelection(TAbstractPick::PickFactory(*Unwritable->GetCategoryItem(0, 0), 0));
        root.AddSelection(std::move(list));
    }

    QStringList PatientFiles() const { return QDir(PatientFolder()).entryList(QDir::Files, QDir::Name); }

    TCategorization *Sed = nullptr;
    CheckingUIServices *Checking = nullptr;
    std::unique_ptr<TCategorization> Unwritable;
};

} // namespace

TEST_F(CareDataFileMends, AnEpisodicFileThatDoesNotReadCleanlyIsKeptWholeAndReportedAfterTheSave)
{
    struct Case
    {
        const char *what;
        std::function<QByteArray(QByteArray)> damage;
        std::function<QString(const QString &)> report;
    };
    const QString file = DataFile(QStringLiteral("sed.vrl"));
    const Case cases[] = {
        {"a flipped byte",
         [](QByteArray bytes) {
             // Changes one bit and keeps the length, so the damage shows up as a checksum error.
             bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x40);
             return bytes;
         },
         [&](const QString &) { return file + QStringLiteral(" has a checksum error."); }},
        {"a cut-off end", [](QByteArray bytes) { return bytes.left(bytes.size() - 30); },
         [](const QString &readError) { return readError; }},
    };
    for (const Case &c : cases) {
        // Clears what the previous case left. Otherwise sed(1).vrl would be taken and the damaged
        // file would get another number.
        for (const QString &name : PatientFiles())
            QFile::remove(DataFile(name));
        UI->Entries.clear();
        Enter(Sed, 1);
        Enter(Sed, 2);
        Append(QStringLiteral("p1"));
        const QByteArray damaged = c.damage(ReadFileBytes(file));
        WriteFileBytes(file, damaged);
        QString readError;
        // Loading the damaged file directly yields the text that the append is expected to report
        // for a cut-off file.
        try {
            Engine->LoadData(file);
        } catch (const Exception &e) {
            readError = e.Message();
        }
        // Drops whatever the failed load may have put into the roots, so that entry 3 is the sole
        // new one.
        Engine->ClearAllSelections();

        Enter(Sed, 3);
        QStringList atReport;
        // Reads the file while the message is being shown. Seeing "Sed: 3" there proves that the
        // new file was already in place.
        Checking->OnShow = [&] { atReport = FileEntries(file); };
        QStringList changedFiles;
        Engine->AppendData(PatientFolder(), QStringLiteral("p1"), changedFiles);
        // The hook refers to a local of this round and must not outlive it.
        Checking->OnShow = nullptr;

        EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("sed(1).vrl"))), damaged) << c.what << ": every byte kept";
        EXPECT_EQ(FileEntries(file), QStringList{QStringLiteral("Sed: 3")}) << c.what << ": the new entries alone";
        EXPECT_EQ(changedFiles, QStringList{file}) << c.what;
        ASSERT_EQ(UI->Entries.size(), 1) << c.what;
        EXPECT_EQ(UI->Entries[0].Text, c.report(readError)) << c.what;
        EXPECT_FALSE(UI->Entries[0].Text.isEmpty()) << c.what;
        EXPECT_EQ(UI->Entries[0].Type, mtError) << c.what;
        EXPECT_EQ(atReport, QStringList{QStringLiteral("Sed: 3")})
            << c.what << ": reported once the new file is written";
        Engine->ClearAllSelections();
    }
}

TEST_F(CareDataFileMends, ASaveThatFailsHalfwayLeavesTheOldFileIntact)
{
    Enter(Sed, 1);
    Append(QStringLiteral("p1"));
    const QString file = DataFile(QStringLiteral("sed.vrl"));
    const QByteArray before = ReadFileBytes(file);

    Enter(Sed, 2);
    AddUnwritableEntry(*Engine->GetTopRoots(0));
    QStringList changedFiles;
    EXPECT_EQ(MessageOf([&] { Engine->AppendData(PatientFolder(), QStringLiteral("p1"), changedFiles); }),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(ReadFileBytes(file), before);
    // Also rules out a renamed copy: a failed save must not move the old file aside.
    EXPECT_EQ(PatientFiles(), QStringList{QStringLiteral("sed.vrl")}) << "no half-written file is left";
    // Needed before the next AddUnwritableEntry, which replaces the categorization that the old
    // entry still points at.
    Engine->ClearAllSelections();

    Engine->SetOnceOnlyData(true);
    Enter(Sed, 3);
    Engine->SaveData(PatientFolder(), QStringLiteral("p1"));
    const QByteArray onceOnly = ReadFileBytes(file);
    // Shows that the save really rewrote the file; otherwise the comparison after the failure
    // would prove nothing.
    ASSERT_NE(onceOnly, before);
    AddUnwritableEntry(*Engine->GetTopRoots(0));
    EXPECT_EQ(MessageOf([&] { Engine->SaveData(PatientFolder(), QStringLiteral("p1")); }),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(ReadFileBytes(file), onceOnly);
    EXPECT_EQ(PatientFiles(), QStringList{QStringLiteral("sed.vrl")});
}
