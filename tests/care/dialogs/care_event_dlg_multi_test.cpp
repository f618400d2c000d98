/*
 * Checks how the care event dialog takes entries from the input engine, stamps them with the
 * chosen time and saves them to the patient folder. A test loads a template, calls SetupDialog
 * with the engine, mode and folder, makes entries and then runs the add handlers. The outcome is
 * read from the saved file, from the copied points the dialog keeps for its caller and from its
 * list of changed files. Episodic and once-only mode share one dialog class but differ in buttons,
 * time and copies.
 */
#include "care/dialogs/care_event_dlg_multi.h"
#include "care/input/data_input_tree.h"
#include "care/input/display_handler.h"
#include "care/input/display_handler_option_item.h"
#include "care/input/pool_choice_components.h"
#include "care_dialog_fixture.h"
#include "core/environment/developer_mode.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>

namespace {

// Two events, so that a test can tell pick 0 from pick 1.
QString Events() { return SimpleEvent(QStringLiteral("A")) + SimpleEvent(QStringLiteral("B")); }

// Two plain options and one data array, episodic.
QString EpisodicOptions()
{
    // The order sets the indexes used with Category(): 0 is Drug, 1 is Pos and 2 is Lines.
    return OptionXml(QStringLiteral("Drug"), {}, SetXml(Events())) +
           OptionXml(QStringLiteral("Pos"), {}, SetXml(Events())) +
           OptionXml(QStringLiteral("Lines"), {}, SetXml(Events()), true);
}

// The dialog is a member, so it is built before SetUp creates the engine and destroyed after
// TearDown has released engine and pool. It gets the engine only through SetupDialog.
class CareEventDlgMultiTest : public CareDialogTest
{
protected:
    void SetUpEpisodic()
    {
        // The template is loaded before SetupDialog, which is given the engine to work on;
        // FormShow comes last, as when the dialog opens.
        LoadTemplate(QStringLiteral("episodes.vrl"), EpisodicOptions());
        Dialog.PatientID = QStringLiteral("123");
        Dialog.SetupDialog(Engine.get(), false, PatientFolder());
        Dialog.FormShow();
    }
    // The data file has the template's save file name, placed in the patient folder.
    QString EpisodesFile() const { return PatientFolder() + QStringLiteral("episodes.vrl"); }

    TfrmCareEventDlgMulti Dialog;
};

TEST_F(CareEventDlgMultiTest, ResetDateTimeShowsNowRoundedToTheMinute)
{
    struct Case
    {
        TDateTime Now;
        QDate Date;
        QTime Time;
    };
    // Half a minute rounds up: 10:14:30 gives 10:15, while 10:14:29 gives 10:14. At 23:59:45 the
    // rounding passes midnight, so the date must move to 3 March together with the time.
    const Case cases[] = {
        {At(10, 14, 31), QDate(2026, 3, 2), QTime(10, 15)},
        {At(10, 14, 29), QDate(2026, 3, 2), QTime(10, 14)},
        {At(10, 14, 30), QDate(2026, 3, 2), QTime(10, 15)},
        {At(23, 59, 45), QDate(2026, 3, 3), QTime(0, 0)},
    };
    for (const Case &c : cases) {
        SetNow(c.Now);
        Dialog.ResetDateTime();
        EXPECT_EQ(Dialog.GetdtDate()->date(), c.Date) << c.Now;
        EXPECT_EQ(Dialog.GetdtTime()->time(), c.Time) << c.Now;
        EXPECT_DOUBLE_EQ(Dialog.ChosenTime(),
                         QDateToDateTime(c.Date) + EncodeTime(c.Time.hour(), c.Time.minute(), 0, 0));
    }
}

TEST_F(CareEventDlgMultiTest, OnceOnlyModeSavesWithoutTimeOrAddAndNew)
{
    LoadTemplate(QStringLiteral("facts.vrl"), OptionXml(QStringLiteral("Blood"), {}, SetXml(Events())), true);
    Engine->SetOnceOnlyData(true);
    Dialog.PatientID = QStringLiteral("123");
    Dialog.SetupDialog(Engine.get(), true, PatientFolder());
    Dialog.FormShow();

    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Once-only Care Event"));
    EXPECT_FALSE(Dialog.GetgrpTime()->isVisibleTo(&Dialog));
    EXPECT_FALSE(Dialog.GetbbtnAddAndNew()->isVisibleTo(&Dialog));
    EXPECT_EQ(Dialog.GetbbtnAdd()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(Dialog.GetbbtnAdd()->isDefault());
    EXPECT_TRUE(Dialog.OnceOnlyData);

    // The saved file must hold this one entry and carry the once-only tag. No copies are kept in
    // this mode, unlike in episodic mode.
    Enter(Category(0), 1);
    Dialog.bbtnAddClick();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    const QString file = PatientFolder() + QStringLiteral("facts.vrl");
    EXPECT_EQ(ReadCareDataFile(file).TagString, kOnceOnlyCareDataTag);
    EXPECT_EQ(FileTimes(file).size(), 1u);
    EXPECT_TRUE(Dialog.GetListWithCopiedPoints().empty());
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(CareEventDlgMultiTest, EpisodicModeShowsTimeAndAddAndNew)
{
    SetUpEpisodic();
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Episodic Care Event"));
    EXPECT_TRUE(Dialog.GetgrpTime()->isVisibleTo(&Dialog));
    EXPECT_TRUE(Dialog.GetbbtnAddAndNew()->isVisibleTo(&Dialog));
    EXPECT_EQ(Dialog.GetbbtnAdd()->text(), QStringLiteral("Add and Close"));
    EXPECT_FALSE(Dialog.GetbtnAddRandomForAll()->isVisibleTo(&Dialog));
    EXPECT_EQ(Dialog.GetDataInputTree()->objectName(), QStringLiteral("DataInputTree1"));
    EXPECT_EQ(Dialog.GetDataInputTree()->GetTreeFont().GetSize(), 12);
    EXPECT_EQ(Dialog.GetsbxInputBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(TDataInputTree::GetMaxWidth(), Dialog.GetDataInputTree()->minimumWidth());
}

TEST_F(CareEventDlgMultiTest, AddRandomForAllShowsOnlyInDeveloperMode)
{
    // Set before the dialog is set up and shown, so that the button's visibility is worked out
    // with the mode on.
    SetDeveloperMode(true);
    SetUpEpisodic();
    EXPECT_TRUE(Dialog.GetbtnAddRandomForAll()->isVisibleTo(&Dialog));
    Dialog.btnAddRandomForAllClick();
    // The mode is global, so it is switched off before the first ASSERT, which could leave the
    // test early and hand it on to others.
    SetDeveloperMode(false);
    ASSERT_GT(Engine->GetTopRoots(0)->SelectionCount(), 0);
    EXPECT_NE(Dialog.GetDataInputTree()->GetTopDisplayHandler()->GetSons(0)->GetSelections(), nullptr);
}

TEST_F(CareEventDlgMultiTest, EachAddKeepsItsOwnTimeAndCopies)
{
    SetUpEpisodic();
    // The first entry through the tree's own control, as the user makes it.
    TAbstractDisplayHandler *drug = Dialog.GetDataInputTree()->GetTopDisplayHandler()->GetSons(0);
    // The row is opened and the handlers are updated before its choice controls are looked up.
    drug->SetCollapsed(false);
    Dialog.GetDataInputTree()->UpdateDisplayHandlers();
    auto *handler = dynamic_cast<TDisplayHandler_TOptionItem *>(drug);
    ASSERT_NE(handler, nullptr);
    // Index 1 is the control of the second event; the check of the copied point further down
    // expects pick 1.
    auto *choice = dynamic_cast<TPoolComponent_SimpleChoice *>(handler->GetPoolComponents().at(1));
    ASSERT_NE(choice, nullptr);
    Dialog.GetdtTime()->setTime(QTime(9, 30));
    choice->GetSelectComponent()->click();
    // Saves the entry with the chosen 9:30 and then resets the time from the clock: 10:14:31 is
    // shown as 10:15.
    Dialog.bbtnAddAndNewClick();
    EXPECT_EQ(Dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(Dialog.GetdtTime()->time(), QTime(10, 15)) << "the time is reset";

    // The clock moves on, yet the entry must carry the chosen 11:45 and not the 11:00 of the
    // clock.
    SetNow(At(11, 0, 10));
    Enter(Category(0), 0);
    Dialog.GetdtTime()->setTime(QTime(11, 45));
    Dialog.bbtnAddAndNewClick();

    // Nothing new was entered, so this add only closes the dialog: file and copies stay at two
    // entries.
    Dialog.bbtnAddClick();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);

    EXPECT_EQ(FileTimes(EpisodesFile()), (std::vector<TDateTime>{At(9, 30), At(11, 45)}));
    const auto &copies = Dialog.GetListWithCopiedPoints();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_DOUBLE_EQ(copies[0]->XValue, At(9, 30));
    EXPECT_DOUBLE_EQ(copies[1]->XValue, At(11, 45));
    const TAbstractPick *pick = nullptr;
    EXPECT_TRUE(copies[0]->GetCareEventSelections(0)->IsSelected(1, pick));
    EXPECT_EQ(copies[0]->Categorization, Category(0));
    // Both adds wrote the same file, which must be listed once.
    EXPECT_EQ(Dialog.changedFiles, QStringList{EpisodesFile()}) << "the files of every add";

    // Taking hands the copies over to the caller and leaves the dialog's own list empty.
    std::vector<std::unique_ptr<TCareEventOccurrencePoint>> taken = Dialog.TakeCopiedPoints();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(Dialog.GetListWithCopiedPoints().empty());
}

TEST_F(CareEventDlgMultiTest, AnEmptyDataLocationSavesNothing)
{
    // One dialog goes through both modes, so the second pass also shows that nothing is left from
    // the first. The blank template removes the roots of the pass before.
    for (const bool onceOnly : {false, true}) {
        SCOPED_TRACE(onceOnly);
        Engine->CreateBlankTemplate();
        LoadTemplate(QStringLiteral("data.vrl"), OptionXml(QStringLiteral("Drug"), {}, SetXml(Events())), onceOnly);
        Engine->SetOnceOnlyData(onceOnly);
        Dialog.SetupDialog(Engine.get(), onceOnly, QString());
        Enter(Category(0));
        // Once-only mode does not offer this button, so only the episodic pass uses it.
        if (!onceOnly)
            Dialog.bbtnAddAndNewClick();
        Dialog.bbtnAddClick();
        EXPECT_FALSE(QFileInfo::exists(PatientFolder() + QStringLiteral("data.vrl")));
        EXPECT_TRUE(Dialog.GetListWithCopiedPoints().empty());
        EXPECT_TRUE(Dialog.changedFiles.isEmpty());
    }
}

TEST_F(CareEventDlgMultiTest, ASecondSetupStartsWithEmptyLists)
{
    SetUpEpisodic();
    // Leaves one copied point and one changed file behind, so that the next setup has something to
    // clear.
    Enter(Category(0));
    Dialog.bbtnAddAndNewClick();
    ASSERT_EQ(Dialog.GetListWithCopiedPoints().size(), 1u);
    ASSERT_FALSE(Dialog.changedFiles.isEmpty());
    Dialog.reject();

    // The next patient, on the dialog kept after Cancel.
    Engine->ClearAllSelections();
    // SetupDialog must empty both lists, or the first patient's entries would be handed on with
    // those of the second.
    Dialog.PatientID = QStringLiteral("456");
    Dialog.SetupDialog(Engine.get(), false, PatientFolder());
    EXPECT_TRUE(Dialog.GetListWithCopiedPoints().empty());
    EXPECT_TRUE(Dialog.changedFiles.isEmpty());
}

TEST_F(CareEventDlgMultiTest, OnlyValidEntriesAreCopied)
{
    SetUpEpisodic();
    // Laying the tree out gave the data array its prepared, still empty entry.
    TCareEventOccurrences *lines = Engine->GetExistingSelection(Category(2));
    // Makes sure that the empty entry exists; without it the counts below would prove nothing.
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->First()->GetSelectionIsValid());

    // Only the entry for Pos is valid. The prepared one for Lines must reach neither the copies
    // nor the file.
    Enter(Category(1));
    Dialog.bbtnAddClick();
    ASSERT_EQ(Dialog.GetListWithCopiedPoints().size(), 1u);
    EXPECT_EQ(Dialog.GetListWithCopiedPoints()[0]->Categorization, Category(1));
    EXPECT_EQ(FileTimes(EpisodesFile()).size(), 1u);
}

TEST_F(CareEventDlgMultiTest, PatientLineJoinsBedIdAndNames)
{
    // Each part is followed by a blank even when it is empty, so without a bed name the line
    // starts with a blank before the ID.
    Dialog.BedName = QString();
    Dialog.PatientID = QStringLiteral("123");
    Dialog.PatientLastName = QStringLiteral("Doe");
    Dialog.PatientFirstName = QStringLiteral("Jo");
    Dialog.FormShow();
    EXPECT_EQ(Dialog.GetlblPatient()->text(), QStringLiteral(" 123 Doe Jo"));
}

TEST_F(CareEventDlgMultiTest, AFailedSaveIsShownAndKeepsTheDialogOpen)
{
    LoadTemplate(QStringLiteral("facts.vrl"), OptionXml(QStringLiteral("Blood"), {}, SetXml(Events())), true);
    // A root without a file to save into makes the save raise.
    Engine->CreateNewRoot(QString(), QStringLiteral("unsaved"));
    Engine->SetOnceOnlyData(true);
    Dialog.SetupDialog(Engine.get(), true, PatientFolder());
    // A valid entry is made first, so there is something to lose if the dialog closed after the
    // failed save.
    Enter(Category(0));
    Dialog.bbtnAddClick();
    EXPECT_EQ(Dialog.result(), 0) << "what was entered is still there to save again";
    ASSERT_EQ(UI->Entries.size(), 1);
    // The save's exception does not leave the click handler; its text reaches the user as one
    // error message.
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("No local save file name is set"));
    EXPECT_EQ(UI->Entries[0].Type, mtError);
}

} // namespace
