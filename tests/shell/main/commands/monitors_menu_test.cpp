/*
 * Triggers the monitor and patient actions of the main window and checks the menus, messages,
 * dialogs and files that result. Modal dialogs go to a runner installed by the fixture, which
 * passes them to PatientActionsRunner, a function that a test sets before it triggers the action.
 * Messages gather in UI and build up until its Entries are cleared, so tests clear them between
 * steps. Patients, connections and channels are put straight into the bedside's patient manager,
 * and events are checked by reading the saved files back.
 */
#include "care/browse/care_events_switch.h"
#include "care/dialogs/modal_runner.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/whole_file_save.h"
#include "platform/registry/registry.h"
#include "shell/actions/action_updater.h"
#include "shell/dialogs/event_dialog.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/new_patient_file.h"
#include "sources/readers/disc/writable_while_changed.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// The expected message begins with the path exactly as the test builds it, so a differently
// spelled path fails the comparison. It serves for damaged files as well as for a folder that has
// the file's name.
QString NotAnEventsFileText(const QString &FileName)
{
    return FileName + QStringLiteral(" is not an events file that can be read. It was left unchanged and the event was "
                                     "not added.");
}

class MonitorsMenuTest : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        PatientWindowTest::SetUp();
        // The runner captures this fixture, so it has to be taken out in TearDown before the
        // fixture is destroyed. It counts a dialog before answering it, so a rejected dialog
        // counts too.
        SetModalRunner([this](QDialog &Dialog) {
            ++PatientActionsDialogs;
            // With no answer set by the test, a dialog is treated as cancelled, so an unexpected
            // one cannot block the run waiting for a user.
            return PatientActionsRunner ? PatientActionsRunner(Dialog) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The runner and the care-events switch are set through free functions and not through the
        // window, so both are put back here lest a later test inherit them.
        SetModalRunner(nullptr);
        SetCareEventsOn(false);
        PatientWindowTest::TearDown();
    }
    QAction *PatientAction(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    // Patient 19 "Doe, John" at Bed1.
    TStaticPatient *ActivateDoe()
    {
        // The ID and the names set below make up "19 Doe, John", the text by which the expected
        // captions and messages name this patient. The bed decides which monitor connections
        // belong to the patient.
        TStaticPatient *doe = Activate(QStringLiteral("Doe"), 0);
        doe->SetPatientID(QStringLiteral("19"));
        doe->SetLastName(QStringLiteral("Doe"));
        doe->SetFirstName(QStringLiteral("John"));
        doe->SetPatientLocation(QStringLiteral("Bed1"));
        return doe;
    }
    void AddMonitorConnection(int32_t Port, const QString &Monitor, const QString &Location)
    {
        // The manager's list holds its connections by unique_ptr, so the fixture's connection is
        // copied to the heap and then moved in. The location is set first because the local
        // pointer is null after the move.
        auto connection = std::make_unique<TConnection>(Connection(Port, Monitor));
        connection->SetMonitorLocation(Location);
        Main->Bedside().PatientManager1().GetMonitorConnections().push_back(std::move(connection));
    }
    // The monitor entries of the menu: caption, ticked, enabled.
    static QStringList MonitorEntriesOf(const QMenu &Menu)
    {
        QStringList entries;
        // Entries are recognised by their type, which leaves out the placeholder and whatever else
        // the menu holds. An enabled, unticked entry reads "19 Doe, John (Bed1) M1 unticked"; a
        // disabled one gets " disabled" at the end and so would not match the expected lists.
        for (QAction *action : Menu.actions())
            if (dynamic_cast<TMonitorMenuItem *>(action))
                entries << QStringLiteral("%1 %2%3").arg(action->text(), action->isChecked() ? "ticked" : "unticked",
                                                         action->isEnabled() ? "" : " disabled");
        return entries;
    }
    // A collect program for M1 that appends its arguments, as one line, to StartsFile per start,
    // then stays (one that ended before it reported that it runs would be a failed start).
    void RegisterStartRecorder()
    {
        // The folder name contains a space, so a start works only if the path is passed on as one
        // piece.
        const QString program = Sandbox.Path() + QStringLiteral("/collect programs/starts.sh");
        // "$*" joins the arguments into a single line, so the number of lines equals the number of
        // starts. With exec, sleep takes over the shell's process, so ending the started process
        // leaves no sleeping child behind.
        WriteFileBytes(program, "#!/bin/sh\necho \"$*\" >> \"" + StartsFile().toUtf8() + "\"\nexec sleep 60\n");
        // Without the execute bit the system would refuse to run the script, and each expected
        // start would fail.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // A failed ASSERT only returns from this helper; the calling test carries on and then
        // fails at its own checks as well.
        ASSERT_TRUE(registry.OpenKey(
            QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Starts"), true));
        // Ties the program to the monitor name M1, the name that the tests give their connections.
        registry.WriteString(QStringLiteral("Name"), QStringLiteral("M1"));
        registry.WriteString(QString(), program);
    }
    // The file does not exist until the script has run once, so its absence is what the tests take
    // as "nothing was started".
    QString StartsFile() const { return Sandbox.Path() + QStringLiteral("/starts.txt"); }
    // Answers the event dialog with OK at Time and Text.
    void AnswerEventDialog(TDateTime Time, const QString &Text)
    {
        // Time and Text are captured by value because the runner is called later, when this helper
        // has returned and its parameters are gone.
        PatientActionsRunner = [this, Time, Text](QDialog &Dialog) {
            auto *event = dynamic_cast<TfrmEvent *>(&Dialog);
            if (!event)
                return int(QDialog::Rejected);
            // The hint is noted before the dialog is answered, so EventDialogHints has one element
            // per event dialog, in the order they opened.
            EventDialogHints << event->WhereKept;
            // The dialog is never run, so its result is put straight into its fields before
            // Accepted is returned.
            event->Time = Time;
            event->EventText = Text;
            return int(QDialog::Accepted);
        };
    }

    std::function<int(QDialog &)> PatientActionsRunner;
    // Counts dialogs of every kind that reach the runner, which lets a test prove with 0 that an
    // action opened nothing.
    int PatientActionsDialogs = 0;
    // What each event dialog said about where the event is kept.
    QStringList EventDialogHints;
};

// Each row gives the manager a single connection and checks both menus and Start All against it.
// Port 3 with M1 at Bed1 yields one entry and one start. Monitor "-", port 0 or another bed yields
// no entry, and Start All then reports that the bed has no monitor.
TEST_F(MonitorsMenuTest, MonitorEntriesAndStartAllFollowTheConnectionsOfThePatientsBed)
{
    RegisterStartRecorder();
    const struct
    {
        int32_t Port;
        const char *Monitor;
        const char *Location;
        // When true, a channel that already collects exists before the menus are filled: the entry
        // is ticked, and Start All leaves the monitor alone and says so.
        bool Collecting;
        QStringList Entries;
        // The number of lines the recording script must have written; 0 means that its file must
        // not exist at all.
        int Starts;
        QString Said; // by Start All
    } cases[] = {
        {3, "-", "Bed1", false, {}, 0, "19 Doe, John: no monitor is set up for bed Bed1."},
        {3, "M1", "Bed1", false, {"19 Doe, John (Bed1) M1 unticked"}, 1, ""},
        {0, "M1", "Bed1", false, {}, 0, "19 Doe, John: no monitor is set up for bed Bed1."},
        {3, "M1", "Bed2", false, {}, 0, "19 Doe, John: no monitor is set up for bed Bed1."},
        {3,
         "M1",
         "Bed1",
         true,
         {"19 Doe, John (Bed1) M1 ticked"},
         0,
         "19 Doe, John: the monitors of bed Bed1 collect already."},
    };
    // The patient is activated once for all rows; what changes from row to row is the connection
    // and its channel.
    TStaticPatient *doe = ActivateDoe();
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Port).arg(c.Monitor, c.Location).toStdString());
        UI->Entries.clear();
        // The script appends, so a line left from an earlier row would be counted as a start of
        // this one.
        QFile::remove(StartsFile());
        Main->Bedside().PatientManager1().GetMonitorConnections().clear();
        AddMonitorConnection(c.Port, QString::fromLatin1(c.Monitor), QString::fromLatin1(c.Location));
        if (c.Collecting) {
            TDataCollectChannel *channel = Main->Bedside().PatientManager1().GetNewDataCollectChannel(
                doe, *Main->Bedside().PatientManager1().GetMonitorConnections().front());
            ASSERT_NE(channel, nullptr);
            channel->SetIsCollectingData(true);
        }
        // The connections were changed behind the menus' back, so the action is triggered before
        // the entries are read.
        PatientAction("actionMonitors")->trigger();
        // The drop-down of the action and the separate popup must agree, entry for entry.
        for (QMenu *menu : {PatientAction("actionMonitors")->menu(), Main->Frame().PopupMenuMonitors()}) {
            EXPECT_EQ(MonitorEntriesOf(*menu), c.Entries) << menu->objectName().toStdString();
            // The placeholder is found by its object name, the menu's own name followed by
            // "Empty". It stays in the menu throughout and is merely shown or hidden, so exactly
            // one of placeholder and entries is on view.
            const auto *placeholder = menu->findChild<QAction *>(menu->objectName() + QStringLiteral("Empty"));
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->isVisible(), c.Entries.isEmpty()) << "the (Empty) placeholder";
        }
        PatientAction("actionMonitorsStartAll")->trigger();
        if (c.Starts > 0) {
            // The collect program may have made the file and not yet written its line.
            ASSERT_TRUE(ProcessEventsUntil([&] { return ReadFileBytes(StartsFile()).endsWith('\n'); }));
            const QStringList starts = QString::fromUtf8(ReadFileBytes(StartsFile())).split('\n', Qt::SkipEmptyParts);
            ASSERT_EQ(starts.size(), c.Starts);
            // The blank before the word makes sure that it is an argument of its own at the end of
            // the line and not the tail of a longer one.
            EXPECT_TRUE(starts.front().endsWith(QStringLiteral(" AUTOSTARTHIDE"))) << starts.front().toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(StartsFile()));
        }
        // A start that succeeds is silent. Otherwise there is one message, a heading followed by
        // the patient's line after a carriage return and line feed.
        EXPECT_EQ(UI->Texts(),
                  c.Said.isEmpty() ? QStringList() : QStringList{"Start All has no monitor to start:\r\n" + c.Said});
        // Freeing a channel shortens the list, so the front is looked up anew each time instead of
        // stepping through it. A channel left over would carry its collecting state into the next
        // row.
        while (!Main->Bedside().PatientManager1().GetDataCollectChannels().empty())
            Main->Bedside().PatientManager1().FreeChannel(
                Main->Bedside().PatientManager1().GetDataCollectChannels().front()->GetChannelIndex());
    }
}

// Covers the reasons Start All can give before any monitor is considered: no active patient at
// all, a patient without a bed, and a bed without a monitor. Several patients share one message,
// with a line for each in the order they were activated.
TEST_F(MonitorsMenuTest, StartAllWithNothingToStartSaysWhyForEachPatient)
{
    RegisterStartRecorder();
    PatientAction("actionMonitorsStartAll")->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{"Start All has no monitor to start: no patient is active."});

    // The connection is at Bed1, where neither patient lies: Doe's bed is cleared right after
    // activation and Roe is at Bed7. This shows that an unused monitor is not started for somebody
    // else.
    AddMonitorConnection(3, QStringLiteral("M1"), QStringLiteral("Bed1"));
    ActivateDoe()->SetPatientLocation(QString());
    TStaticPatient *roe = Activate(QStringLiteral("Roe"), 0);
    roe->SetPatientID(QStringLiteral("20"));
    roe->SetLastName(QStringLiteral("Roe"));
    roe->SetFirstName(QStringLiteral("Ann"));
    roe->SetPatientLocation(QStringLiteral("Bed7"));
    UI->Entries.clear();
    PatientAction("actionMonitorsStartAll")->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{"Start All has no monitor to start:\r\n19 Doe, John: the patient has no "
                                       "bed.\r\n20 Roe, Ann: no monitor is set up for bed Bed7."});
    // The recorder is registered for M1, so a wrongly started monitor would have had a program to
    // run and would show up here.
    EXPECT_FALSE(QFileInfo::exists(StartsFile()));
}

// The second argument of Activate decides the outcome: the patient activated with 1 is refused
// with the fixed message and stays active, while the one activated with -1 goes without a message.
TEST_F(MonitorsMenuTest, AProgramsPatientIsDeactivatedAtOnceAnAnalyzersOneStaysWithTheFixedText)
{
    const struct
    {
        const char *Name;
        int32_t Position;
        QStringList Messages;
        bool StaysActive;
    } cases[] = {
        {"Analyzer", 1, {"This patient can not be deactivated in JUXvorel. This must be done in QYV 600."}, true},
        {"Own", -1, {}, false},
    };
    // Serves as a control that is listed in the chooser in both rows but not picked, and so has to
    // stay active throughout.
    const TStaticPatient *first = Activate(QStringLiteral("First"), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        TStaticPatient *patient = Activate(QString::fromLatin1(c.Name), c.Position);
        ASSERT_NE(patient, nullptr);
        // The chooser lists patients by this caption, so it is what the runner looks for to select
        // the right row.
        const QString caption = patient->GetSuitableName();
        QStringList listed;
        PatientActionsRunner = [&](QDialog &Dialog) {
            auto *chooser = dynamic_cast<TfrmIconDialog *>(&Dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // The loop goes through the whole list even after a match, so that the checks below
            // can also find the first patient in it.
            for (int i = 0; i < chooser->Getlview()->count(); ++i) {
                listed << chooser->Getlview()->item(i)->text();
                if (chooser->Getlview()->item(i)->text() == caption)
                    chooser->Getlview()->setCurrentRow(i);
            }
            return int(QDialog::Accepted);
        };
        PatientAction("actionJuxUnregisterPatient")->trigger();
        EXPECT_TRUE(listed.contains(caption)) << listed.join('|').toStdString();
        EXPECT_TRUE(listed.contains(QStringLiteral("First First, "))) << listed.join('|').toStdString();
        EXPECT_EQ(UI->Texts(), c.Messages);
        EXPECT_EQ(patient->GetActive(), c.StaysActive);
        EXPECT_TRUE(first->GetActive()) << "the first patient this program activated stays";
    }
}

// Registering the ID of a patient who is already active would normally end in a message. When that
// patient has no bed, the program asks for the location instead and stores it on the same patient.
TEST_F(MonitorsMenuTest, ActivatingAPatientWhoIsActiveWithoutABedAsksForTheBed)
{
    const auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    TPatientManager &patients = Main->Bedside().PatientManager1();
    patients.SetDatabasePath(Sandbox.Path() + QStringLiteral("/patients/"));
    // Makes Bed1 one of the choices in the location dialog; otherwise findText would return -1 and
    // no bed would be selected.
    patients.SetPatientLocations(-1, QStringLiteral("Bed1"));
    QStringList asked;
    QString bed; // what the location dialog is answered with
    PatientActionsRunner = [&](QDialog &Dialog) {
        asked << Dialog.windowTitle();
        // The two dialogs are answered differently. The location is set directly and accepted,
        // whereas the new-patient dialog gets real keystrokes and a click on OK, so its own
        // handling of the input decides the result.
        if (auto *location = dynamic_cast<TfrmPatientLocation *>(&Dialog)) {
            location->GetcboxLocation()->setCurrentIndex(location->GetcboxLocation()->findText(bed));
            return int(QDialog::Accepted);
        }
        auto *newPatient = dynamic_cast<TfrmNewPatient *>(&Dialog);
        if (!newPatient)
            return int(QDialog::Rejected);
        // Shown first because the simulated keys and the click are meant for visible widgets. The
        // runner replaces the modal loop, so nothing else would show the dialog.
        newPatient->show();
        QTest::keyClicks(newPatient->GetmeditPatientID(), QStringLiteral("1902281234"));
        QTest::mouseClick(newPatient->GetbtnOK(), Qt::LeftButton);
        return newPatient->result();
    };
    // Activated without a bed.
    TStaticPatient *patient = Activate(QStringLiteral("1902281234"), 0);
    ASSERT_NE(patient, nullptr);
    EXPECT_TRUE(patient->GetPatientLocation().isEmpty());

    // Forgets any dialogs from the activation above, so that the list holds only those of the
    // register action.
    asked.clear();
    bed = QStringLiteral("Bed1");
    PatientAction("actionJuxRegisterPatient")->trigger();
    // The order matters: the ID has to be entered before the program can find that its patient is
    // active and lacks a bed.
    EXPECT_EQ(asked, (QStringList{"New Patient", "Location"}));
    EXPECT_EQ(UI->Texts(), QStringList()) << "not \"already activated\"";
    EXPECT_EQ(patient->GetPatientLocation(), QStringLiteral("Bed1"));
    EXPECT_TRUE(patient->GetActive());
}

// Enters the later event first and then one an hour earlier, and expects the saved file to hold
// them by time, not by order of entry. The second entry also has to get past the read-only state
// left by the first.
TEST_F(MonitorsMenuTest, AnEventWithoutCareEventsGoesIntoANewReadOnlyEventsFileInTimeOrder)
{
    SetCareEventsOn(false);
    TStaticPatient *doe = ActivateDoe();
    // The event action works on the focused patient; activating one is not enough, so the focus is
    // set by hand.
    Main->Bedside().PatientManager1().SetFocusedPatient(doe);
    // TDateTime counts in days, so .5 is noon and 1.0 / 24 is one hour: Fever is at 12:00 and
    // Chill at 11:00.
    const TDateTime t = 46000.5;
    AnswerEventDialog(t, QStringLiteral("Fever"));
    PatientAction("actionJuxEvent")->trigger();
    const QString fileName = doe->GetDataLocation() + QStringLiteral("Events.vrl");
    ASSERT_TRUE(QFileInfo::exists(fileName));
    EXPECT_FALSE(PermissionBitsOf(fileName) & QFile::WriteOwner) << "read-only after the save";
    AnswerEventDialog(t - 1.0 / 24, QStringLiteral("Chill"));
    PatientAction("actionJuxEvent")->trigger();
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    // Whichever way the second save replaced the protected file, the owner must again be without
    // write permission.
    EXPECT_FALSE(PermissionBitsOf(fileName) & QFile::WriteOwner) << "read-only again";
    // The dialog says where the event goes and how the patient's events reach a plot.
    EXPECT_EQ(EventDialogHints.size(), 2);
    // value(0) returns an empty string when no dialog was recorded, so the test reports a mismatch
    // instead of reading past the end.
    EXPECT_EQ(
        EventDialogHints.value(0),
        QStringLiteral("The event is kept in \"Events.vrl\" of the patient's folder. To see the patient's events "
                       "in a plot, drag \"Events\" from the patient's folder in the data browser onto the plot."));

    // Reads the file back with the program's own reader, which shows that it is complete, of the
    // right kind and labelled with the patient's ID and name.
    TSaveIt reader;
    reader.FileName = fileName;
    reader.Open();
    EXPECT_EQ(reader.FileType, ftSingleEventSerie);
    EXPECT_EQ(reader.PatientID, QStringLiteral("19"));
    EXPECT_EQ(reader.PatientLastName, QStringLiteral("Doe"));
    ASSERT_EQ(reader.ResultList.size(), 1u);
    auto *events = dynamic_cast<TEventSerie *>(reader.ResultList.front().get());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetCaption(), QStringLiteral("Events"));
    const auto &points = events->GetDataSet()->GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0]->XValue, t - 1.0 / 24);
    EXPECT_EQ(static_cast<const TEventPoint &>(*points[0]).GetText(), QStringLiteral("Chill"));
    EXPECT_DOUBLE_EQ(points[1]->XValue, t);
    EXPECT_EQ(static_cast<const TEventPoint &>(*points[1]).GetText(), QStringLiteral("Fever"));
}

// Replaces the events file with content that cannot be read as an event series and tries to add an
// event. Each time the bytes must stay as they were and the user must be told, since saving a new
// series over them would destroy the data.
TEST_F(MonitorsMenuTest, AnEventsFileThatIsNoReadableEventSeriesStaysByteForByte)
{
    SetCareEventsOn(false);
    TStaticPatient *doe = ActivateDoe();
    Main->Bedside().PatientManager1().SetFocusedPatient(doe);
    const QString fileName = doe->GetDataLocation() + QStringLiteral("Events.vrl");
    // A whole events file to cut short.
    AnswerEventDialog(46000.5, QStringLiteral("Fever"));
    PatientAction("actionJuxEvent")->trigger();
    // The program leaves the file read-only, so the write bit is added here to let the test put
    // its own bytes in below.
    QFile::setPermissions(fileName, PermissionBitsOf(fileName) | QFile::WriteOwner);
    const QByteArray whole = ReadFileBytes(fileName);
    // Makes sure that half of the file is a real fragment and that the third byte from the end
    // exists.
    ASSERT_GT(whole.size(), 40);
    QByteArray otherKind;
    {
        // Yields a properly saved file of another kind, so that the refusal has to come from the
        // type of the content and not from damage.
        TSerie serie(nullptr);
        TSaveIt writer;
        writer.FileName = Sandbox.Path() + QStringLiteral("/single.vrl");
        writer.FileType = ftSingleSerie;
        writer.SaveObject = &serie;
        writer.Save();
        otherKind = ReadFileBytes(writer.FileName);
    }
    QByteArray wrongChecksum = whole;
    // XOR with a non-zero value is bound to change the byte, so this copy differs from the intact
    // file in exactly one place while its length stays the same.
    wrongChecksum[wrongChecksum.size() - 3] = char(wrongChecksum[wrongChecksum.size() - 3] ^ 0x5a);
    const struct
    {
        const char *Case;
        QByteArray Bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"wrong checksum", wrongChecksum},
        {"a single series", otherKind},
        {"no file of ours", QByteArray("just some text\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        UI->Entries.clear();
        WriteFileBytes(fileName, c.Bytes);
        AnswerEventDialog(46001.5, QStringLiteral("Chill"));
        PatientAction("actionJuxEvent")->trigger();
        EXPECT_EQ(ReadFileBytes(fileName), c.Bytes);
        // Stops here when there is no message, because last() must not be called on an empty list.
        ASSERT_FALSE(UI->Texts().isEmpty());
        EXPECT_EQ(UI->Texts().last(), NotAnEventsFileText(fileName));
    }
    // A folder of that name is no events file either.
    QFile::remove(fileName);
    // The file had to be removed first, since a folder cannot be made where a file of that name
    // exists. The answer of the last row is still set and serves for this event too.
    QDir().mkpath(fileName);
    UI->Entries.clear();
    PatientAction("actionJuxEvent")->trigger();
    EXPECT_TRUE(QFileInfo(fileName).isDir());
    EXPECT_EQ(UI->Texts(), QStringList{NotAnEventsFileText(fileName)});
}

// The events file is a link to another patient's file. Adding an event must leave the target's
// bytes and permissions and the link itself untouched, or one patient's event would land in
// another's record.
TEST_F(MonitorsMenuTest, AnEventsFileLinkedOutOfItsFolderIsNotWrittenThrough)
{
    SetCareEventsOn(false);
    TStaticPatient *doe = ActivateDoe();
    Main->Bedside().PatientManager1().SetFocusedPatient(doe);
    // Another patient's events file, read-only as the program leaves it, and a link to it
    // planted as this patient's events file.
    const QString other = Sandbox.Path() + QStringLiteral("/other patient/Events.vrl");
    QDir().mkpath(QFileInfo(other).path());
    WriteFileBytes(other, ReadFileBytes(FixturePath("saved_files/events.vrl")));
    QFile::setPermissions(other, PermissionBitsOf(other) & ~QFileDevice::Permissions(QFile::WriteOwner));
    const QString fileName = doe->GetDataLocation() + QStringLiteral("Events.vrl");
    // QFile::link takes the target first and the name of the new link second. It fails when the
    // name is taken, so no event may have been saved for this patient before.
    ASSERT_TRUE(QFile::link(other, fileName));
    const QByteArray bytes = ReadFileBytes(other);
    const QFileDevice::Permissions mode = PermissionBitsOf(other);

    AnswerEventDialog(46000.5, QStringLiteral("Fever"));
    UI->Entries.clear();
    PatientAction("actionJuxEvent")->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{LinkOutOfItsFolderText(fileName)});
    EXPECT_EQ(ReadFileBytes(other), bytes);
    // The permissions are compared as well, because lifting the read-only state through the link
    // would alter the other file even if no byte were written.
    EXPECT_EQ(PermissionBitsOf(other), mode);
    // The link must not have been replaced by an ordinary file either.
    EXPECT_EQ(QFileInfo(fileName).symLinkTarget(), other);
}

// With nobody focused, neither action may open a dialog or send a request. Three of the four
// combinations show the message; demographics with care events off stays silent. Afterwards a
// focused patient shows that the same actions do send requests, so the earlier silence was not for
// lack of a working recorder.
TEST_F(MonitorsMenuTest, WithoutAFocusedPatientEventsAndDemographicsOnlySaySo)
{
    const QString noPatient = QStringLiteral("Events can only be added to active patients. Please activate a patient.");
    QStringList requests;
    Main->RequestRecorder = [&](const QString &Request, const QVariant &) { requests << Request; };
    const struct
    {
        bool CareEventsOn;
        const char *Action;
        QStringList Messages;
    } cases[] = {
        {true, "actionJuxEvent", {noPatient}},
        {true, "actionJuxPatientDemographics", {noPatient}},
        {false, "actionJuxEvent", {noPatient}},
        {false, "actionJuxPatientDemographics", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Action);
        SetCareEventsOn(c.CareEventsOn);
        UI->Entries.clear();
        PatientAction(c.Action)->trigger();
        EXPECT_EQ(UI->Texts(), c.Messages);
    }
    EXPECT_EQ(PatientActionsDialogs, 0) << "nothing opens";
    EXPECT_TRUE(requests.isEmpty()) << requests.join('|').toStdString();

    // With one, the care-event entry comes for the patient: episodic, then once-only.
    SetCareEventsOn(true);
    Main->Bedside().PatientManager1().SetFocusedPatient(ActivateDoe());
    PatientAction("actionJuxEvent")->trigger();
    PatientAction("actionJuxPatientDemographics")->trigger();
    // The recorder keeps the name of a request but not its argument, so the two entries look alike
    // here.
    EXPECT_EQ(requests, (QStringList{"EnterCareEvents", "EnterCareEvents"}));
    EXPECT_EQ(Main->Frame().HelpContext(), 1072);
}

TEST_F(MonitorsMenuTest, AbortAllNeedsAChannelAndAsksFirstSetupOpensTheExternalDevices)
{
    QAction *abortAll = PatientAction("actionMonitorsStopCollectingAllData");
    // The enabled state is worked out by an update pass and not when a channel appears, so the
    // pass is run before each look at it.
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(abortAll->isEnabled());
    TStaticPatient *doe = ActivateDoe();
    ASSERT_NE(Main->Bedside().PatientManager1().GetNewDataCollectChannel(doe, Connection(3, QStringLiteral("M1"))),
              nullptr);
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(abortAll->isEnabled());

    // The question is asked while trigger runs, so its answer has to be queued beforehand.
    UI->QueueAnswer(mrCancel);
    abortAll->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{"Are You sure that you want to abort all monitor connections?"});
    EXPECT_FALSE(Main->Bedside().PatientManager1().GetAbortProcessActive()) << "Cancel aborts nothing";
    UI->QueueAnswer(mrYes);
    abortAll->trigger();
    EXPECT_TRUE(Main->Bedside().PatientManager1().GetAbortProcessActive());

    QList<QVariant> pages;
    // Keeps the argument of the options request alone, so other requests cannot disturb the
    // comparison with the single page 2.
    Main->RequestRecorder = [&](const QString &Request, const QVariant &Argument) {
        if (Request == QLatin1String("ShowOptionsDlg"))
            pages << Argument;
    };
    PatientAction("actionMonitorsSetUp")->trigger();
    EXPECT_EQ(pages, QList<QVariant>{2});
}

// Opens the popup through the action twice, first with the toolbar shown and then with it hidden,
// and counts how often it really came up: the count goes to 1 and stays there.
TEST_F(MonitorsMenuTest, ActiveConnectionsDropsDownItsMenuOnlyWhileTheJuxBarShows)
{
    QAction *connections = PatientAction("actionJuxActiveMonitorConnections");
    EXPECT_FALSE(connections->isEnabled()) << "off until a channel exists";
    Main->Frame().RunActionUpdates();
    for (const char *idle : {"actionMonitorsButton", "actionJuxCategory", "actionJuxTemplates"})
        EXPECT_TRUE(PatientAction(idle)->isEnabled()) << idle;

    // As the channels' visualizer does once a channel exists.
    connections->setEnabled(true);
    // A toolbar counts as visible only while its window is shown too, so showing the bar alone
    // would not do.
    Main->show();
    int shown = 0;
    const auto triggerAndClose = [&] {
        // The timer is set before the trigger so that it can fire inside the event loop of an open
        // popup. Without the close, a popup that blocks would keep trigger from returning.
        QTimer::singleShot(0, [&] {
            if (QApplication::activePopupWidget() == Main->Frame().PopupMenuActiveConnections()) {
                ++shown;
                Main->Frame().PopupMenuActiveConnections()->close();
            }
        });
        connections->trigger();
        // Lets the timer fire even when no popup opened, so that it cannot go off later and be
        // counted for the next call.
        QCoreApplication::processEvents();
    };
    Main->Frame().toolbarJUX()->show();
    triggerAndClose();
    EXPECT_EQ(shown, 1);
    Main->Frame().toolbarJUX()->hide();
    triggerAndClose();
    EXPECT_EQ(shown, 1) << "a hidden bar drops down nothing";
}

} // namespace

// Enters two events in reverse order of time and exports the patient, expecting both in the XML,
// earliest first. This ties the events file written by the event action to what the export reads.
TEST_F(MonitorsMenuTest, TheExportOfTheActivePatientHoldsTheEventsEnteredForIt)
{
    SetCareEventsOn(false);
    TStaticPatient *doe = ActivateDoe();
    Main->Bedside().PatientManager1().SetFocusedPatient(doe);
    WriteFileBytes(doe->GetDataLocation() + QStringLiteral("Patient"),
                   NewPatientFileBytes(QStringLiteral("Doe"), QStringLiteral("John"), QStringLiteral("19")));
    AnswerEventDialog(46000.5, QStringLiteral("Fever"));
    PatientAction("actionJuxEvent")->trigger();
    AnswerEventDialog(46000.25, QStringLiteral("Chill"));
    PatientAction("actionJuxEvent")->trigger();

    TRecordingDialogServices &dialogs = InstallRecordingDialogServices();
    const QString exported = Sandbox.Path() + QStringLiteral("/Doe export.xml");
    // Answers the export's question for a file name, so the path has to be set before the action
    // is triggered.
    dialogs.FileAnswer = exported;
    PatientAction("actionFileExportGeneralXML")->trigger();
    SetDialogServices(nullptr);

    const QByteArray written = ReadFileBytes(exported);
    // The fractions of day 46000 become clock times: .25 is 06:00 and .5 is 12:00 on 2025-12-09.
    // Tabs and line ends are part of the comparison.
    EXPECT_TRUE(written.contains("\t\t\t<Events>\r\n"
                                 "\t\t\t\t<Time>2025-12-09T06:00:00</Time>\r\n"
                                 "\t\t\t\t<Event>Chill</Event>\r\n"
                                 "\t\t\t\t<Time>2025-12-09T12:00:00</Time>\r\n"
                                 "\t\t\t\t<Event>Fever</Event>\r\n"
                                 "\t\t\t</Events>\r\n"))
        << written.toStdString();
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The active patient was exported to ") + exported});
}
