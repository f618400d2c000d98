// Events of a patient's events file changed in a plot, as a person changes them: the file and
// the patient export follow the plot, and what cannot be written leaves plot and file alone.

#include "care/dialogs/modal_runner.h"
#include "care/pool/category_pool.h"
#include "core/controls/qyv_table.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/base/whole_file_save.h"
#include "plot/control/active_item.h"
#include "plot_window_fixture.h"
#include "shell/actions/action_updater.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/events_file.h"
#include "shell/main/frame/frame_part.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/patient_events_file.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"
#include "support/full_file_system.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <optional>

namespace {

// The day on which all stored events lie; times within it are fractions of a day.
constexpr double kStoredDay = 46000;

// Hour 12 gives 46000.5. The division must be by 24.0, as whole numbers would make every hour of
// the day 0.
double StoredAt(int Hour) { return kStoredDay + Hour / 24.0; }

// A test writes a file with PutEventsFile, shows it with OpenedEvents and acts through
// ClickMarker, Type or SelectSheetCell. StoredEvents and PlotEvents then describe file and plot in
// the same form, so the two lists can be compared directly.
class StoredEventsRoadTest : public PlotWindowHistoryFixture
{
protected:
    void SetUp() override
    {
        PlotWindowHistoryFixture::SetUp();
        // Qt gives shortcuts to the active window only, so without activation the Delete key and
        // Ctrl+Z would do nothing.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        // Only the event dialog is filled in; another dialog is rejected. NewText is read when the
        // dialog runs, so a test can change it between two edits.
        SetModalRunner([this](QDialog &Dialog) {
            auto *edit = dynamic_cast<TfrmAddEvent *>(&Dialog);
            if (!edit)
                return int(QDialog::Rejected);
            Dialog.show();
            DialogTitles << Dialog.windowTitle();
            // The dialog opens with the event's present text, and typing replaces it only when it
            // is selected.
            edit->GeteditEventText()->selectAll();
            QTest::keyClicks(edit->GeteditEventText(), NewText);
            QTest::mouseClick(edit->GetbtnOK(), Qt::LeftButton);
            // The answer is the dialog's own result after the click. If OK did not close it as
            // accepted, the edit counts as cancelled.
            return Dialog.result();
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture, so it has to go before the fixture does.
        SetModalRunner(nullptr);
        PlotWindowHistoryFixture::TearDown();
    }

    // A patient folder (the analyzer's patient file beside it) whose events file holds three
    // events, written as Add Event writes them.
    QString PutEventsFile(const QString &Folder)
    {
        EXPECT_TRUE(QDir().mkpath(Folder));
        // Names are simply appended to Folder, so it must end in a slash.
        WriteFileBytes(Folder + "PATIENT", ReadFileBytes(FixturePath("analyzer/12345678.$90/PATIENT")));
        QString file;
        // The event of hour 8 creates the file and the later two are added to it, hence the
        // different outcome for the first. Each call also gives back the file's path.
        for (const auto &[hour, text] : {std::pair{8, "Awake"}, std::pair{10, "Turned"}, std::pair{12, "Sedated"}})
            EXPECT_EQ(AddEventToEventsFile(*Main->DataBrowser().Readers().SaveIt1(),
                                           {Folder, "Svensson", "123456-7890", StoredAt(hour), text}, file),
                      hour == 8 ? TEventsFileOutcome::AddedToNewFile : TEventsFileOutcome::Added);
        return file;
    }
    // The file opened as the data browser opens it: a plot window of its event series.
    TPlotMDIChild *OpenedEvents(const QString &File)
    {
        const qsizetype windows = Main->Frame().Children().size();
        Main->OpenFile(File, true);
        EXPECT_EQ(Main->Frame().Children().size(), windows + 1);
        auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        Main->Frame().ActivateChild(child);
        // Markers get their pixels from the window's size and the arranged axes, so both are
        // settled before a test looks for a marker.
        child->resize(600, 420);
        QApplication::processEvents();
        child->Plot->ArrangeAllAxis();
        QApplication::processEvents();
        return child;
    }
    // Null when the first series is not an event series; the helpers below rely on it being one.
    static TEventSerie *EventsOf(const TPlotMDIChild &Child)
    {
        return dynamic_cast<TEventSerie *>(Child.Plot->GetSeries().Get(0));
    }
    // The pointer belongs to the data set and may not outlive a change of it, so it is looked up
    // again for each click.
    static TXYPoint *EventNamed(const TPlotMDIChild &Child, const QString &Text)
    {
        for (const auto &point : EventsOf(Child)->GetDataSet()->GetPoints())
            if (static_cast<TEventPoint &>(*point).GetText() == Text)
                return point.get();
        return nullptr;
    }
    // A pixel of the plot where a press finds the event's marker.
    static std::optional<QPoint> MarkerOf(TPlotMDIChild &Child, const TXYPoint *Event)
    {
        // Goes through the plot row by row and takes the first pixel whose hit test answers with
        // the event. The point is in the plot's coordinates, as the mouse functions need it.
        TQyvObjectPlot &plot = *Child.Plot;
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x)
                if (plot.PlotHitTest({x, y}).ActiveObject == Event)
                    return QPoint(x, y);
        return std::nullopt;
    }
    // Keys are sent to the native window, so that Qt passes them through its shortcuts before the
    // widget with the focus.
    QWindow *Screen() const { return Main->windowHandle(); }
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void ClickMarker(TPlotMDIChild &Child, const QString &Text, bool Twice)
    {
        const std::optional<QPoint> marker = MarkerOf(Child, EventNamed(Child, Text));
        ASSERT_TRUE(marker) << Text.toStdString();
        Main->Frame().RunActionUpdates();
        // A closed dialog gives the main window back its activation, as the desktop does.
        if (!Main->isActiveWindow()) {
            Main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        }
        QTest::mouseClick(Child.Plot, Qt::LeftButton, Qt::NoModifier, *marker);
        // As with a real mouse, a single click on the marker comes before the double click. The
        // first selects the event, the second opens it for editing.
        if (Twice)
            QTest::mouseDClick(Child.Plot, Qt::LeftButton, Qt::NoModifier, *marker);
        QApplication::processEvents();
    }
    void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // A shortcut works only while its action is enabled, so the actions are brought up to date
        // with the selection first.
        Main->Frame().RunActionUpdates();
        QTest::keyClick(Screen(), Key, Modifiers);
        QApplication::processEvents();
    }
    // The events of the file as its reader reads them: "hour text".
    QStringList StoredEvents(const QString &File)
    {
        // A reader of its own goes to the file on disk, apart from the one that the main window
        // keeps.
        TSaveIt saveIt;
        saveIt.FileName = File;
        const std::unique_ptr<TEventSerie> serie = ReadPatientEventsSerie(saveIt);
        // A file that cannot be read shows up as a readable difference in the comparison, not as a
        // crash.
        if (!serie)
            return {"<unreadable>"};
        // The hour is rounded because 10 / 24 has no exact double: the way back may give 9.9999,
        // which cutting off would turn into 9.
        QStringList events;
        for (const auto &point : serie->GetDataSet()->GetPoints())
            events << QStringLiteral("%1 %2")
                          .arg(qRound((point->XValue - kStoredDay) * 24))
                          .arg(static_cast<TEventPoint &>(*point).GetText());
        return events;
    }
    // The same form as StoredEvents, but taken from the points that the plot holds.
    static QStringList PlotEvents(const TPlotMDIChild &Child)
    {
        QStringList events;
        for (const auto &point : EventsOf(Child)->GetDataSet()->GetPoints())
            events << QStringLiteral("%1 %2")
                          .arg(qRound((point->XValue - kStoredDay) * 24))
                          .arg(static_cast<TEventPoint &>(*point).GetText());
        return events;
    }

    // The data table opened, the cell of the events column at Row (rows counted from 1) selected.
    static void SelectSheetCell(TPlotMDIChild &Child, int Row)
    {
        Child.splitterEditor->setSizes({1, 200, 220});
        QApplication::processEvents();
        // setSizes does not signal a moved handle, so the window must be told that the table is
        // open before a cell is selected.
        Child.DataTableVisibilityMaybeChanged();
        QApplication::processEvents();
        Child.DataTable->DeselectAll();
        // The table counts from 0, so Row 2 is row 1 here; column 0 is X and column 1 the events.
        Child.DataTable->SelectCellRange({Row - 1, 1}, {Row - 1, 1});
    }

    QString NewText = QStringLiteral("Turned to the left");
    QStringList DialogTitles;
};

} // namespace

TEST_F(StoredEventsRoadTest, AnEditAndADeleteReachTheFileTheExportAndUndo)
{
    const QString folder = Sandbox.Path() + "/data/12345678.$90/";
    const QString file = PutEventsFile(folder);
    TPlotMDIChild *child = OpenedEvents(file);
    ASSERT_NE(EventsOf(*child), nullptr);
    ASSERT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));

    ClickMarker(*child, "Turned", true);
    EXPECT_EQ(DialogTitles, QStringList{"Edit Event"});
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "10 Turned to the left", "12 Sedated"}));
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file));
    // The stored file stays write-protected after the edit. For a superuser isWritable is true
    // whatever the mode says, so the owner's permission bit is looked at as well.
    EXPECT_FALSE(QFileInfo(file).isWritable() && QFile::permissions(file).testFlag(QFileDevice::WriteOwner));

    // Delete with one marker selected asks, then takes that event only.
    ClickMarker(*child, "Awake", false);
    // Still one title: a single click selects the marker and opens no dialog.
    EXPECT_EQ(DialogTitles, QStringList{"Edit Event"});
    ASSERT_EQ(child->Plot->GetActivePlotObjectsList().size(), 1U);
    EXPECT_EQ(child->Plot->GetActivePlotObjectsList().front()->ActiveObject, EventNamed(*child, "Awake"));
    // The question comes up while the key is handled, so its answer has to be waiting beforehand.
    UI->QueueAnswer(mrYes);
    Type(Qt::Key_Delete);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("Do you want to delete the event \"Awake\"?"));
    // The event went, but the series it belongs to stayed in the plot.
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 1);
    EXPECT_EQ(StoredEvents(file), (QStringList{"10 Turned to the left", "12 Sedated"}));
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file));

    // The patient export carries what the plot shows.
    {
        // The export is given the patient's folder and not the plot, so it finds the changes only
        // if they reached the file.
        TCategoryPool pool;
        TReadQyv600QyxFiles reader;
        reader.SetINIFilePath(Sandbox.Path());
        TSimpleXmlExport xmlExport(&pool);
        const QString output = Sandbox.Path() + "/export.xml";
        xmlExport.ExportToFile(output, "unused/", "unused/", folder, reader, nullptr, false);
        const QByteArray written = ReadFileBytes(output);
        EXPECT_TRUE(written.contains("<Event>Turned to the left</Event>")) << written.toStdString();
        EXPECT_TRUE(written.contains("<Event>Sedated</Event>"));
        EXPECT_FALSE(written.contains("<Event>Awake</Event>"));
        // The old text is the beginning of the new one, so the search includes the closing tag;
        // "Turned" alone would be found in "Turned to the left".
        EXPECT_FALSE(written.contains("<Event>Turned</Event>"));
    }

    // Ctrl+Z brings the deleted event back, into the file too.
    Type(Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the newest change only: "Awake" returns and the edited text stays
    // edited.
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "10 Turned to the left", "12 Sedated"}));
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file));
}

TEST_F(StoredEventsRoadTest, OneEventsFileInTwoPlotsTakesAnEditInEachAndBothShowIt)
{
    const QString file = PutEventsFile(Sandbox.Path() + "/data/12345678.$90/");
    TPlotMDIChild *first = OpenedEvents(file);
    TPlotMDIChild *second = OpenedEvents(file);
    ASSERT_NE(first, second);

    ClickMarker(*first, "Turned", true);
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "10 Turned to the left", "12 Sedated"}));
    // Nothing was done in the second window; the change in the first one brought it up to date.
    EXPECT_EQ(PlotEvents(*second), StoredEvents(file)) << "the other plot shows the file";

    NewText = QStringLiteral("Sedated lightly");
    Main->Frame().ActivateChild(second);
    ClickMarker(*second, "Sedated", true);
    // No message appears because the second plot already held the first edit. An outdated plot
    // would have had its change refused, as in the next test.
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    const QStringList both = {"8 Awake", "10 Turned to the left", "12 Sedated lightly"};
    EXPECT_EQ(StoredEvents(file), both);
    EXPECT_EQ(PlotEvents(*first), both);
    EXPECT_EQ(PlotEvents(*second), both);
}

TEST_F(StoredEventsRoadTest, AnEditOfAnOutdatedCopyIsRefusedSaysWhyAndShowsTheFile)
{
    const QString file = PutEventsFile(Sandbox.Path() + "/data/12345678.$90/");
    TPlotMDIChild *child = OpenedEvents(file);
    // Another program takes the event out of the file; the plot still shows it.
    TSaveIt other;
    // The first list names the events to take out and the second, empty here, those to put in. The
    // call goes straight to the file, past the main window, so the open plot hears nothing of it.
    ASSERT_EQ(ChangeEventsInEventsFile(other, file, {{StoredAt(10), "Turned"}}, {}), TEventsFileOutcome::Changed);
    ASSERT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));

    ClickMarker(*child, "Turned", true);
    ASSERT_EQ(UI->Entries.size(), 1);
    // The file has no "Turned" at hour 10 any more, so there is nothing that the edit could
    // replace.
    EXPECT_TRUE(UI->Entries[0].Text.contains("outdated copy")) << UI->Entries[0].Text.toStdString();
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "12 Sedated"})) << "nothing written";
    // The refusal also reloads the plot, which loses the event that is gone from the file.
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file)) << "the plot shows the file now";
}

TEST_F(StoredEventsRoadTest, TheSpreadsheetsDeleteReachesTheFile)
{
    const QString file = PutEventsFile(Sandbox.Path() + "/data/12345678.$90/");
    TPlotMDIChild *child = OpenedEvents(file);
    ASSERT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
    // The second row of the table, the events' cell.
    SelectSheetCell(*child, 2);
    // No answer is queued for this deletion, unlike the one with the Delete key in the plot.
    child->actionTableDelete->trigger();
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "12 Sedated"}));
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file));
    // Undone, the deletion gives the file its event back as well.
    Type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(StoredEvents(file), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
    EXPECT_EQ(PlotEvents(*child), StoredEvents(file));
}

TEST_F(StoredEventsRoadTest, AFileThatCannotTakeTheChangeLeavesPlotAndFileAsTheyWere)
{
    // Spoil makes the file unable to take a change, and Message is the expected text with %1 for
    // the file's path.
    struct TUnwritableCase
    {
        const char *Name;
        std::function<void(const QString &File)> Spoil;
        const char *Message;
    };
    // Both cases work on this file system of limited room. Where it cannot be set up, the test is
    // skipped with the reason.
    FullFileSystem full;
    if (!full.RefusedReason().isEmpty())
        GTEST_SKIP() << full.RefusedReason().toStdString();
    const TUnwritableCase cases[] = {
        {"damaged",
         [](const QString &File) {
             QByteArray bytes = ReadFileBytes(File);
             // An XOR with a value other than 0 always changes the byte, so the content is damaged
             // while the length stays the same.
             bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x5A);
             // The events file is write-protected, so the owner's write permission is added before
             // the damaged bytes can be written.
             QFile::setPermissions(File, QFile::permissions(File) | QFileDevice::WriteOwner);
             WriteFileBytes(File, bytes);
         },
         "%1 is not an events file that can be read. It was left unchanged, and so was the event."},
        {"no room", [&](const QString &) { full.Fill(); },
         "Could not save %1. The file was left unchanged, and so was the event."},
    };
    // The case that fills the file system has to come last, since PutEventsFile needs room for its
    // own files.
    for (const TUnwritableCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = PutEventsFile(full.Path() + "/" + c.Name + "/");
        TPlotMDIChild *child = OpenedEvents(file);
        ASSERT_EQ(PlotEvents(*child).size(), 3);
        // The file is spoiled only after the plot has read it, so the plot shows three events that
        // the file can no longer change.
        c.Spoil(file);
        // Taken after the spoiling, so "unchanged" means that a damaged file stays damaged in just
        // the same way.
        const QByteArray before = ReadFileBytes(file);
        UI->Entries.clear();
        ClickMarker(*child, "Turned", true);
        const QString message = QString::fromLatin1(c.Message).arg(file);
        // The list is filtered because other texts may stand beside the message, which itself must
        // come exactly once.
        EXPECT_EQ(UI->Texts().filter(message).size(), 1) << UI->Texts().join("|").toStdString();
        EXPECT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
        EXPECT_EQ(ReadFileBytes(file), before);
        // The Delete key and the spreadsheet alike.
        UI->Entries.clear();
        // This answers the question whether to delete; the message about the file follows after
        // it.
        UI->QueueAnswer(mrYes);
        ClickMarker(*child, "Awake", false);
        Type(Qt::Key_Delete);
        EXPECT_EQ(UI->Texts().filter(message).size(), 1) << UI->Texts().join("|").toStdString();
        UI->Entries.clear();
        // Row 3 is "Sedated", so each of the three ways of changing is tried on a different event.
        SelectSheetCell(*child, 3);
        child->actionTableDelete->trigger();
        EXPECT_EQ(UI->Texts().filter(message).size(), 1) << UI->Texts().join("|").toStdString();
        EXPECT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
        EXPECT_EQ(ReadFileBytes(file), before);
    }
}

TEST_F(StoredEventsRoadTest, AnEventsFileLinkedOutOfItsFolderIsNotWrittenThrough)
{
    // Another patient's events file, and a link to it planted as this patient's events file.
    const QString other = PutEventsFile(Sandbox.Path() + "/data/99999999.$99/");
    const QString folder = Sandbox.Path() + "/data/12345678.$90/";
    QDir().mkpath(folder);
    const QString link = folder + PatientEventsFileName;
    ASSERT_TRUE(QFile::link(other, link));
    // Content and permissions are noted before the link is opened, so the comparison at the end
    // covers the opening too.
    const QByteArray bytes = ReadFileBytes(other);
    const QFileDevice::Permissions mode = QFile::permissions(other);
    TPlotMDIChild *child = OpenedEvents(link);
    // Reading through the link works and the events are shown; it is the writing that is refused.
    ASSERT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
    const QString message = LinkOutOfItsFolderText(link) + " The file was left unchanged, and so was the event.";

    UI->Entries.clear();
    ClickMarker(*child, "Turned", true);
    EXPECT_EQ(UI->Texts().filter(message).size(), 1) << UI->Texts().join("|").toStdString();
    UI->Entries.clear();
    UI->QueueAnswer(mrYes);
    ClickMarker(*child, "Awake", false);
    Type(Qt::Key_Delete);
    EXPECT_EQ(UI->Texts().filter(message).size(), 1) << UI->Texts().join("|").toStdString();

    EXPECT_EQ(PlotEvents(*child), (QStringList{"8 Awake", "10 Turned", "12 Sedated"}));
    EXPECT_EQ(ReadFileBytes(other), bytes);
    // A write would first have to lift the file's write protection, and the unchanged permissions
    // show that this was not left behind.
    EXPECT_EQ(QFile::permissions(other), mode);
    // Replacing the link with a new file would also leave the other patient's bytes as they were,
    // so the link itself is checked to be still in place.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), other);
}
