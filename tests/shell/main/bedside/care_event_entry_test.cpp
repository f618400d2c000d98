/*
 * Enters care events through the bedside of a real main window and checks what reaches the
 * patient's file, the loaded series and the window's update requests. A template is written to the
 * user data folder, and the history window made after it supplies the care input engines.
 * EnterCareEvents then opens a modal dialog and returns only when that closes, so each test arms a
 * zero timer beforehand, which works the dialog from inside its event loop. Events are processed
 * once more before the results are checked.
 */
#include "care/browse/care_events_switch.h"
#include "care/category_series/category_series.h"
#include "care/dialogs/care_event_dlg_multi.h"
#include "care/engine/care_input_engine.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_event_picks.h"
#include "care/options/option_item.h"
#include "core/browse/browse_variables.h"
#include "core/environment/settings_paths.h"
#include "platform/messages/messages.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/care/care_template_xml.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/series_update_counter.h"

#include <QTemporaryDir>
#include <QTimer>

namespace {

// An episodic template "Care" of one option "Drug" with the simple events A and B, and a patient
// whose folder takes the entries.
class CareEventEntryTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetCareEventsOn(true);
        // Has to be on disk before the history is made below, or the episodic engine would have no
        // top root. The final false goes with the episodic kind; the once-only template further
        // down passes true.
        WriteFileBytes(
            UserDataFolder + QStringLiteral("Care/Episodic/care.xml"),
            TemplateXml(QStringLiteral("care.vrl"),
                        OptionXml(QStringLiteral("Drug"), {},
                                  SetXml(SimpleEvent(QStringLiteral("A")) + SimpleEvent(QStringLiteral("B")))),
                        false));
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Patient.SetPatientID(QStringLiteral("123"));
        Patient.SetLastName(QStringLiteral("Li"));
        // The slash at the end matters: file names such as care.vrl are appended to the location
        // as they are.
        Patient.SetDataLocation(Temporary.path() + QStringLiteral("/"));
        Main->installEventFilter(&Updates);
    }
    void TearDown() override
    {
        // The counter is taken off first, so updates caused by the teardown are not counted. The
        // history was built on the main window and has to go before it.
        Main->removeEventFilter(&Updates);
        History.reset();
        MainWindowTest::TearDown();
    }
    // Walks from the first top root through its top-level option to that option's first entry,
    // here "Drug". It needs a top root to exist, and gives null if the entry is not an option
    // item.
    static TCategorization *CareEntryCategory(const TCareInputEngine &Engine)
    {
        auto *item = dynamic_cast<TOptionItem *>(Engine.GetTopRoots(0)->GetTopLevelOption()->GetOption(0));
        return item ? item->GetCategory() : nullptr;
    }
    // The patient's series of the template's categorization in the history's motor.
    TCategorySeries *LoadCareEntrySeries()
    {
        auto serie = std::make_unique<TCategorySeries>(nullptr);
        auto source = std::make_unique<TSingleFileVariable>();
        source->GetUniquePatientInformation().SetPatientID(Patient.GetPatientID());
        serie->GetDataSet()->SetVariable(std::move(source));
        serie->SetCategory(CareEntryCategory(*History->CareInputEngine));
        // The motor takes the ownership on the next line; the pointer stays usable as long as the
        // history keeps the series.
        TCategorySeries *loaded = serie.get();
        History->VeltrascanDataMotor1->AddSerie(std::move(serie), 0, false);
        return loaded;
    }
    // Picks the event of the option's first set in a new entry, as the tree does.
    static void EnterCareEventPick(TCareInputEngine &Engine, int32_t Pick)
    {
        TCategorization *category = CareEntryCategory(Engine);
        ASSERT_NE(category, nullptr);
        TCareEventOccurrences *selection = Engine.GetSelection(category);
        TCareEventOccurrencePoint *point = selection->Last();
        // An entry not yet filled in is used as it stands. Only when the last one already holds a
        // valid selection is a new one added, so that an earlier pick is not overwritten.
        if (point->GetSelectionIsValid()) {
            point = category->PrepareCareEventOccurrence().release();
            selection->Add(point);
        }
        auto *single = dynamic_cast<TCareEventSelection *>(point->GetCareEventSelections(0));
        // Pick is the event's position in the set: 0 is A and 1 is B.
        single->SetSelection(TAbstractPick::PickFactory(*category->GetCategoryItem(0, Pick), Pick));
    }
    static std::vector<TfrmCareEventDlgMulti *> CareEventDialogs()
    {
        std::vector<TfrmCareEventDlgMulti *> found;
        // Top-level widgets include hidden ones, so a dialog that was closed but not deleted is
        // still found. The tests use this to tell a kept dialog from one that is gone.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = dynamic_cast<TfrmCareEventDlgMulti *>(widget))
                found.push_back(dialog);
        return found;
    }

    QTemporaryDir Temporary;
    std::unique_ptr<TfrmSerieCanvas> History;
    TStaticPatient Patient;
    TSeriesUpdateCounter Updates;
};

} // namespace

TEST_F(CareEventEntryTest, TwoEpisodicEntriesAreSavedAndTheSeriesUpdatedOnce)
{
    ASSERT_TRUE(GetCareEventsOn());
    ASSERT_GT(History->CareInputEngine->TopRootCount(), 0);
    // Both entries get the same time: the series keeps them in the order they reach it.
    SetClock(std::make_unique<TFixedClock>(EncodeDate(2026, 3, 2) + EncodeTime(10, 14, 0, 0)));
    // Loaded before the entry, so that there is a series in the history for the new entries to
    // reach.
    TCategorySeries *series = LoadCareEntrySeries();
    QString shownFor;
    size_t copied = 0;
    // Runs once the dialog's event loop turns. If no dialog is up it returns early, and the empty
    // shownFor and the zero count then fail the checks below.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<TfrmCareEventDlgMulti *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The bed name is joined on without a space. The patient has no bed, so the text ends
        // after the last name: "123 Li".
        shownFor = dialog->PatientID + QStringLiteral(" ") + dialog->PatientLastName + dialog->BedName;
        for (int32_t pick : {0, 1}) {
            EnterCareEventPick(*History->CareInputEngine, pick);
            dialog->bbtnAddAndNewClick();
        }
        copied = dialog->GetListWithCopiedPoints().size();
        // OK is pressed with nothing picked since the last "add and new", so it must not add a
        // third entry.
        dialog->bbtnAddClick();
    });
    Main->Bedside().EnterCareEvents(Patient, false);
    QApplication::processEvents();

    EXPECT_EQ(shownFor, QStringLiteral("123 Li"));
    EXPECT_EQ(copied, 2u);
    EXPECT_EQ(Updates.Count, 1);
    EXPECT_NE(ReadFileBytes(Patient.GetDataLocation() + QStringLiteral("care.vrl")), QByteArray("<missing>"));
    EXPECT_TRUE(CareEventDialogs().empty()) << "the dialog goes after OK";
    const auto &points = series->GetDataSet()->GetPoints();
    ASSERT_EQ(points.size(), 2u);
    std::vector<int32_t> picks;
    for (const auto &point : points) {
        const auto *entry = dynamic_cast<const TCareEventOccurrencePoint *>(point.get());
        ASSERT_NE(entry, nullptr);
        const TAbstractPick *pick = nullptr;
        // Asks whether event 1, which is B, is selected, so an entry of A gives 0 and one of B
        // gives 1.
        picks.push_back(entry->GetCareEventSelections(0)->IsSelected(1, pick) ? 1 : 0);
    }
    // A was entered first and B second, both at 10:14. An entry with an equal time goes in front
    // of those already there, which gives 1, 0.
    EXPECT_EQ(picks, (std::vector<int32_t>{1, 0})) << "the last entry first";
    // Takes the fixed clock away again, so that later tests do not run at 10:14.
    SetClock(nullptr);
}

// Cancelling differs from OK in what stays behind: the dialog object is kept, no update is sent
// and no data file is written.
TEST_F(CareEventEntryTest, ACancelledEntryKeepsTheDialogAndChangesNothing)
{
    QTimer::singleShot(0, [] {
        if (auto *dialog = dynamic_cast<TfrmCareEventDlgMulti *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    Main->Bedside().EnterCareEvents(Patient, false);
    QApplication::processEvents();
    EXPECT_EQ(Updates.Count, 0);
    EXPECT_EQ(CareEventDialogs().size(), 1u);
    EXPECT_EQ(ReadFileBytes(Patient.GetDataLocation() + QStringLiteral("care.vrl")), QByteArray("<missing>"));
}

TEST_F(CareEventEntryTest, ADamagedOnceOnlyFileAsksAndOnlyYesGoesOn)
{
    WriteFileBytes(UserDataFolder + QStringLiteral("Care/OnceOnly/facts.xml"),
                   TemplateXml(QStringLiteral("facts.vrl"),
                               OptionXml(QStringLiteral("Blood"), {}, SetXml(SimpleEvent(QStringLiteral("A")))), true));
    // The history window loads the templates it finds when it is made.
    History.reset();
    // The old history is released before this line because the assignment alone would build the
    // new one while the old one still existed on the same window.
    History = std::make_unique<TfrmSerieCanvas>(*Main);
    ASSERT_GT(History->CareInputEngineOnceOnly->TopRootCount(), 0);
    WriteFileBytes(Patient.GetDataLocation() + QStringLiteral("facts.vrl"), "not a care data file at all");
    const struct
    {
        TModalResult Answer;
        bool DialogShown;
    } cases[] = {{mrNo, false}, {mrCancel, false}, {mrYes, true}};
    // The damaged file is written once for the three passes, so No and Cancel must leave it
    // damaged for the question to come up again. Yes stands last, as it is the answer that goes
    // on.
    for (const auto &c : cases) {
        UI->Entries.clear();
        // Queued ahead of the call, because the question is asked inside EnterCareEvents.
        UI->QueueAnswer(c.Answer);
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (auto *dialog = dynamic_cast<TfrmCareEventDlgMulti *>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        Main->Bedside().EnterCareEvents(Patient, true);
        // After No or Cancel no dialog ran, so the timer may still be waiting. It has to fire
        // here, while the variable it refers to exists; it then finds no dialog and shown stays
        // false.
        QApplication::processEvents();
        EXPECT_EQ(shown, c.DialogShown) << c.Answer;
        const QStringList texts = UI->Texts();
        // The text is compared letter by letter with what the program says, its spelling included.
        // Other messages may stand beside it.
        EXPECT_TRUE(texts.contains(QStringLiteral(
            "There was an error in the data file. If you continue, all data (of this kind) for this patient will be "
            "lost. Do you want to continue and loose this patients data?")))
            << texts.join("|").toStdString();
    }
}
