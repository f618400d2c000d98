/*
 * Tests how the main window starts external collect programs and what it does with the values they
 * deliver. The fixture registers a shell script that writes down its folder and arguments, so a
 * test can start it through the bedside part and read back what it was given. Other tests call the
 * bedside part's handlers directly with patients, connections and channels made here, and look at
 * the points of a series, the icon of an action or the texts shown. A program must be registered
 * before the start that should find it, and the manager's channels carry over from one step of a
 * test to the next.
 */
#include "care/dialogs/modal_runner.h"
#include "collect_program_key.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/connection.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/registry/registry.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/main_automation_host.h"
#include "shell/options/options_dialog.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/saved_files/recording_writer_lock.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The tests share two things through this class: OptionsPages, which the modal runner fills, and
// the one file at Output(), which each run of the recording script replaces. A test that starts
// the script twice has to remove that file in between, or RecordedArguments would return the lines
// of the first run at once.
class CollectProgramsTest : public MainWindowTest
{
protected:
    // A failure opens the options dialog: its page is noted and it closes at once.
    void SetUp() override
    {
        // The base goes first, so that the runner set below is the one in force during the test.
        MainWindowTest::SetUp();
        // The runner stands in for showing the dialog. It returns Rejected without waiting for
        // anyone, so the code that opened the dialog goes on as after a cancel.
        SetModalRunner([this](QDialog &Dialog) {
            // Other dialogs are rejected as well but leave no entry in OptionsPages. The index is
            // the page that was current when the dialog was run.
            if (const auto *options = dynamic_cast<TfrmOptions *>(&Dialog))
                OptionsPages << options->pgctrlOptions->currentIndex();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture and must not outlive it, so it is taken away
        // before the base cleans up.
        SetModalRunner(nullptr);
        MainWindowTest::TearDown();
    }
    // A collect program for the monitor: a script that writes its working folder and its
    // arguments, one a line between brackets, to Output, then stays (one that ended before it
    // reported that it runs would be a failed start).
    QString RegisterRecordingProgram(const QString &Monitor)
    {
        // The blank in the folder's name is deliberate: a start that split the path at blanks
        // would not find the program.
        const QString folder = Sandbox.Path() + QStringLiteral("/collect programs/");
        const QString program = folder + QStringLiteral("record.sh");
        // The lines go to a ".part" file that is then renamed, so whoever sees Output() finds all
        // of them and not just the first few. The quoted "$@" keeps an argument with blanks on one
        // line and prints an empty one as []. With exec the sleep takes over the shell's process,
        // so the process that was started is the one that stays.
        WriteFileBytes(program, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"" +
                                    Output().toUtf8() + ".part\" && mv \"" + Output().toUtf8() + ".part\" \"" +
                                    Output().toUtf8() + "\"\nexec sleep 60\n");
        // The script is started as a program file, which needs the execute right; the rights it
        // has already are kept.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        Register(QStringLiteral("Recorder"), Monitor, program);
        return folder;
    }
    // Writes one registration below CollectKey: Name holds the monitor ID that a connection is
    // matched with, and the value with the empty name, the key's default value, holds the
    // program's path. A second call with the same Key overwrites both, which is how a test moves
    // the recorder to another monitor. A failed ASSERT leaves only this function, not the test
    // that called it.
    static void Register(const QString &Key, const QString &Monitor, const QString &Program)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // With true the key is created if it does not exist yet.
        ASSERT_TRUE(registry.OpenKey(CollectKey + Key, true));
        registry.WriteString(QStringLiteral("Name"), Monitor);
        registry.WriteString(QString(), Program);
    }
    QString Output() const { return Sandbox.Path() + QStringLiteral("/arguments.txt"); }
    static TConnection Connection(int32_t Port, const QString &MonitorID)
    {
        TConnection connection;
        connection.SetCOMport(Port);
        connection.SetMonitorID(MonitorID);
        return connection;
    }
    static std::unique_ptr<TStaticPatient> Patient(const QString &Location, const QString &ID, const QString &Name)
    {
        auto patient = std::make_unique<TStaticPatient>();
        patient->SetDataLocation(Location);
        patient->SetPatientID(ID);
        patient->SetLastName(Name);
        return patient;
    }
    // Monitor connections around "Bed1": the one with port 2 and monitor "M1" is the only one a
    // patient moved there collects from (no port, no monitor ID, "-" or another bed rule out the rest).
    void AddMonitorConnectionsAroundBed1()
    {
        // The first four rows each break one condition, and the usable row comes last: code that
        // took the first row for Bed1, or stopped at a row that does not fit, would not reach port
        // 2.
        const struct
        {
            const char *Location;
            int32_t Port;
            const char *Monitor;
        } connections[] = {{"Bed1", 0, "M1"}, {"Bed1", 3, ""}, {"Bed1", 4, "-"}, {"Bed2", 5, "M1"}, {"Bed1", 2, "M1"}};
        for (const auto &c : connections) {
            auto connection = std::make_unique<TConnection>(Connection(c.Port, QString::fromLatin1(c.Monitor)));
            connection->SetMonitorLocation(QString::fromLatin1(c.Location));
            // The manager owns the connection from here on.
            Main->Bedside().PatientManager1().GetMonitorConnections().push_back(std::move(connection));
        }
    }
    // The patient has the new bed already, because the handler for a changed location is called
    // after the change and gets the old bed as an argument.
    static std::unique_ptr<TStaticPatient> PatientMovedToBed1()
    {
        auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));
        doe->SetPatientCode(QStringLiteral("{Doe}"));
        doe->SetPatientLocation(QStringLiteral("Bed1"));
        return doe;
    }
    // A channel the patient was collected on before the move; its index.
    int32_t CollectOnAnOldChannel(TStaticPatient &Moved)
    {
        // Only a channel is made and no program is started for it, so nothing closes it by itself:
        // the test frees it later in place of the program. Port 9 is used by none of the
        // connections around Bed1, so it cannot block the start at the new bed.
        TDataCollectChannel *old =
            Main->Bedside().PatientManager1().GetNewDataCollectChannel(&Moved, Connection(9, "M9"));
        return old ? old->GetChannelIndex() : -1;
    }
    // Gives a copy of the indexes, so that a caller can free channels while it walks through them.
    // A loop over the manager's own list would lose its footing as soon as a channel was removed
    // from it.
    std::vector<int32_t> ChannelIndexes() const
    {
        std::vector<int32_t> indexes;
        for (const auto &channel : Main->Bedside().PatientManager1().GetDataCollectChannels())
            indexes.push_back(channel->GetChannelIndex());
        return indexes;
    }
    // Waits up to 20 seconds for the script's file while events are still handled, then returns
    // its lines: element 0 is the working folder, and the arguments in their brackets start at
    // element 1. An empty argument is the line [], so SkipEmptyParts drops only the rest after the
    // last line break. After a time-out a single text comes back, which makes the comparison fail
    // with a readable reason.
    QStringList RecordedArguments()
    {
        if (!ProcessEventsUntil([&] { return QFileInfo::exists(Output()); }, 20000))
            return {QStringLiteral("(the program wrote nothing)")};
        return QString::fromUtf8(ReadFileBytes(Output())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The pages of the options dialogs in the order they were run. Clearing UI->Entries does not
    // empty it, so entries add up over the steps of a test unless it is cleared too.
    QList<int> OptionsPages;
};

} // namespace

TEST_F(CollectProgramsTest, TheCollectProgramGetsItsFieldsAsSeparateArgumentsInItsOwnFolder)
{
    const QString folder = RegisterRecordingProgram(QStringLiteral("M1"));
    const auto other = Patient(QStringLiteral("/p/Other/"), QStringLiteral("7"), QStringLiteral("Other"));
    // The ports differ because a port in use is refused. These two channels take the indexes 1 and
    // 2, so the program started below belongs to channel 3.
    for (int32_t port : {5, 6})
        ASSERT_NE(Main->Bedside().PatientManager1().GetNewDataCollectChannel(other.get(), Connection(port, "M9")),
                  nullptr);
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));

    ASSERT_TRUE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), true))
        << UI->Texts().join('|').toStdString();
    // The order is working folder, channel index, window handle, data location, port, patient ID,
    // last name, monitor ID and, because the last parameter was true, the word for a hidden start.
    // The folder is compared without its final slash, since pwd prints none.
    EXPECT_EQ(RecordedArguments(),
              QStringList({folder.chopped(1), "[3]", "[" + QString::number(static_cast<quint64>(Main->winId())) + "]",
                           "[/p/Doe/]", "[2]", "[19]", "[Doe]", "[M1]", "[AUTOSTARTHIDE]"}));
    ASSERT_NE(Main->Bedside().PatientManager1().GetDataCollectChannelFromIndex(3), nullptr);
    EXPECT_TRUE(UI->Texts().isEmpty());

    // A name with a quote and a blank, and an empty monitor ID, arrive as they are.
    QFile::remove(Output());
    // The same key now stands for an empty monitor ID, which is what the connection below carries.
    Register(QStringLiteral("Recorder"), QString(), folder + QStringLiteral("record.sh"));
    // If the fields were joined into one command line, the quote and the blanks would split this
    // name, "--x" would pass for an option, and the empty patient ID would vanish and move the
    // later fields up by one.
    const auto odd = Patient(QStringLiteral("/p/O\"dd/"), QString(), QStringLiteral("O\"Brien \" --x"));
    ASSERT_TRUE(Main->Bedside().StartExternalCollect(odd.get(), Connection(3, QString()), false))
        << UI->Texts().join('|').toStdString();
    // The next channel is number 4. Empty fields keep their place as [], whereas the word for a
    // hidden start is left out altogether when the last parameter is false, so this list is one
    // shorter.
    EXPECT_EQ(RecordedArguments(),
              QStringList({folder.chopped(1), "[4]", "[" + QString::number(static_cast<quint64>(Main->winId())) + "]",
                           "[/p/O\"dd/]", "[3]", "[]", "[O\"Brien \" --x]", "[]"}));
}

// The steps build on each other, so their order matters: M1 is first unregistered, then has a
// program that is missing, then one that cannot be started, and last a working one. Each refusal
// shows two texts, the reason first and then that collecting did not start.
TEST_F(CollectProgramsTest, EachFailureIsShownFreesTheNewChannelAndSaysCollectingDidNotStart)
{
    const QString notStarted = QStringLiteral("Could not start collecting external data.");
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));

    // No registration for the monitor: the name of the file is empty.
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), false));
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("Can not find the exe-file ."), notStarted}));

    // One whose program is missing is not used either.
    Register(QStringLiteral("Gone"), QStringLiteral("M1"), Sandbox.Path() + QStringLiteral("/gone.sh"));
    UI->Entries.clear();
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), false));
    // The text names no file although the registration holds a path: a program that does not exist
    // counts as none found.
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("Can not find the exe-file ."), notStarted}));

    // A program file that exists but cannot be started.
    const QString unstartable = Sandbox.Path() + QStringLiteral("/unstartable.sh");
    WriteFileBytes(unstartable, "not executable");
    QFile::setPermissions(unstartable, QFile::ReadOwner | QFile::WriteOwner);
    // The registration "Gone" still stands for M1, so the search has to pass over it to reach this
    // one. That the text below is another one than before shows that it does.
    Register(QStringLiteral("Unstartable"), QStringLiteral("M1"), unstartable);
    UI->Entries.clear();
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), false));
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("Could not start the external collect program."), notStarted}));
    EXPECT_TRUE(Main->Bedside().PatientManager1().GetDataCollectChannels().empty()) << "the new channel is freed";

    // The port is in use by a channel already.
    RegisterRecordingProgram(QStringLiteral("M1"));
    const auto other = Patient(QStringLiteral("/p/Other/"), QStringLiteral("7"), QStringLiteral("Other"));
    // The other channel shares only port 2 with the start below; its patient and its monitor
    // differ. The port alone is thus enough for a refusal.
    ASSERT_NE(Main->Bedside().PatientManager1().GetNewDataCollectChannel(other.get(), Connection(2, "M9")), nullptr);
    UI->Entries.clear();
    const qsizetype optionsBefore = OptionsPages.size();
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), false));
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("Already collecting data."), notStarted}));
    // The one channel left is that of the other patient: the refused start neither added one nor
    // freed the one in its way.
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    EXPECT_EQ(OptionsPages.size(), optionsBefore) << "no setting mends a port in use: the options stay closed";

    // Without a patient there is no channel.
    UI->Entries.clear();
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(nullptr, Connection(3, QStringLiteral("M1")), false));
    EXPECT_EQ(UI->Texts().size(), 2);
    // Four entries of page 2: the unregistered monitor, the missing program, the program that
    // cannot be started and the start without a patient.
    EXPECT_EQ(OptionsPages, QList<int>(4, 2)) << "each other failure opens the options at the external devices";
}

namespace {

// A series of the history motor fed by the online values of one patient's parameter.
TSerieObject *OnlineSeries(TVeltrascanDataMotor &Motor, const QString &Parameter, const QString &PatientID)
{
    // The parameter's name and the patient's ID in this variable decide which values the series
    // takes: a value "HR" for patient 19 lands in a series made with these two.
    auto item = std::make_unique<TSingleFileVariable>();
    item->GetUniqueParameterInformation().SetParameterID(QStringLiteral("Qyv600Substance1"));
    item->GetUniqueParameterInformation().SetParameterName(Parameter);
    item->GetUniquePatientInformation().SetPatientID(PatientID);
    auto serie = std::make_unique<TSerie>(nullptr);
    serie->GetDataSet()->SetVariable(std::move(item));
    // The motor owns the series after the move below, so the plain pointer is taken first. It is
    // valid only as long as the motor keeps the series.
    TSerieObject *added = serie.get();
    Motor.AddSerie(std::move(serie), 0, false);
    return added;
}

} // namespace

TEST_F(CollectProgramsTest, AChannelsValueGoesToTheMotorThenToTheExportAndDelimitersRoundHalfToEven)
{
    TfrmSerieCanvas history(*Main);
    TVeltrascanDataMotor &motor = *history.VeltrascanDataMotor1;
    // This comes before the series is added: nothing else uses that series, and the test's pointer
    // to it would dangle if the motor removed it.
    motor.SetRemoveUnusedSeries(false);
    TSerieObject *series = OnlineSeries(motor, QStringLiteral("HR"), QStringLiteral("19"));
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));
    // The number at the start serves as the base, so the test does not depend on how many messages
    // were exported before.
    const int32_t exported = Main->Bedside().TcpExportManager1().GetcurrentMessageNo();

    // Without a patient nothing goes anywhere.
    Main->Bedside().PatientManager1ExternalData(&Main->Bedside().PatientManager1(), nullptr, "HR", "", 2.0, 80, false);
    EXPECT_EQ(Main->Bedside().TcpExportManager1().GetcurrentMessageNo(), exported);
    EXPECT_TRUE(series->GetDataSet()->GetPoints().empty());

    Main->Bedside().PatientManager1ExternalData(&Main->Bedside().PatientManager1(), doe.get(), "HR", "", 2.0, 80,
                                                false);
    ASSERT_EQ(series->GetDataSet()->GetPoints().size(), 1u);
    EXPECT_EQ(series->GetDataSet()->GetPoints().front()->YValue, 80);
    EXPECT_EQ(Main->Bedside().TcpExportManager1().GetcurrentMessageNo(), exported + 1);

    // A delimiter's level becomes a whole number. 2.5 lies halfway between 2 and 3 and goes to the
    // even 2, 3.5 goes to 4, and -2.5 goes to -2. 1e12 is beyond the range of int32_t and is held
    // at its largest value, 2147483647.
    const struct
    {
        double Value;
        double Level;
    } delimiters[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e12, 2147483647.0}};
    TDateTime time = 3.0;
    for (const auto &d : delimiters) {
        SCOPED_TRACE(d.Value);
        // Each delimiter gets a later time than the one before (3.01, 3.02 and so on), so the one
        // just sent is the last control point, which is what back() reads.
        time += 0.01;
        // The sender is the archive's patient manager this time, and its values take the same way.
        // The true at the end marks a delimiter, which goes to the control points and not to the
        // points.
        Main->Bedside().PatientManager1ExternalData(&Main->Bedside().PatientManagerArchive(), doe.get(), "HR", "", time,
                                                    d.Value, true);
        ASSERT_FALSE(series->GetDataSet()->GetControlPoints().empty());
        EXPECT_EQ(series->GetDataSet()->GetControlPoints().back()->YValue, d.Level);
    }
    // One message for the value and one for each of the four delimiters make five; the call
    // without a patient added none.
    EXPECT_EQ(Main->Bedside().TcpExportManager1().GetcurrentMessageNo(), exported + 5);
}

TEST_F(CollectProgramsTest, ValuesByChannelReachOnlyTheChannelsPatient)
{
    TfrmSerieCanvas history(*Main);
    TVeltrascanDataMotor &motor = *history.VeltrascanDataMotor1;
    motor.SetRemoveUnusedSeries(false);
    TSerieObject *series = OnlineSeries(motor, QStringLiteral("HR"), QStringLiteral("19"));
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));
    // The calls below carry only a channel index and no patient, so this channel is the one link
    // between a value and the series of patient 19.
    TDataCollectChannel *channel =
        Main->Bedside().PatientManager1().GetNewDataCollectChannel(doe.get(), Connection(1, "M1"));
    ASSERT_NE(channel, nullptr);

    // This is the only channel, so the next higher index belongs to none.
    Main->Bedside().NewDataPoint(channel->GetChannelIndex() + 1, "HR", "", 2.0, 70);
    EXPECT_TRUE(series->GetDataSet()->GetPoints().empty()) << "an unknown channel's value is dropped";
    Main->Bedside().NewDataPoint(channel->GetChannelIndex(), "HR", "", 2.0, 70);
    // The delimiter has an entry point of its own and ends up among the control points, so the
    // count of points below stays at one.
    Main->Bedside().NewDataDelimiterPoint(channel->GetChannelIndex(), "HR", "", 2.5, 3);
    ASSERT_EQ(series->GetDataSet()->GetPoints().size(), 1u);
    EXPECT_EQ(series->GetDataSet()->GetPoints().front()->YValue, 70);
    ASSERT_EQ(series->GetDataSet()->GetControlPoints().size(), 1u);
    EXPECT_EQ(series->GetDataSet()->GetControlPoints().front()->YValue, 3);
}

TEST_F(CollectProgramsTest, AFailureWhileEnteringAValueIsShownOnceAndNeverReachesTheSender)
{
    TfrmSerieCanvas history(*Main);
    TVeltrascanDataMotor &motor = *history.VeltrascanDataMotor1;
    motor.SetRemoveUnusedSeries(false);
    TSerieObject *series = OnlineSeries(motor, QStringLiteral("HR"), QStringLiteral("19"));
    // Whoever listens to the series fails on every new point.
    const TQyvDataSetChangedEvent failing(
        [](TObject *, TDSNotification Event, TObject *) {
            // Other notifications pass, so the failure comes from entering a value and not from
            // other changes to the series.
            if (Event == dsnPointAppended || Event == dsnPointAdded)
                throw Exception(QStringLiteral("The series cannot take the value."));
        },
        this);
    // The second argument is the listener to take off and the third the one to put on. The call at
    // the end of the test has them the other way round and so removes this listener while the
    // series still exists.
    series->GetDataSet()->SetEditingDataChangedCallback(nullptr, {}, failing);
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));

    // Both roads the automation server takes into the main window: by channel and by patient ID.
    const struct
    {
        const char *Name;
        std::function<void()> Enter;
    } roads[] = {
        {"by channel",
         [&] {
             Main->Bedside().PatientManager1ExternalData(&Main->Bedside().PatientManager1(), doe.get(), "HR", "1/min",
                                                         2.0, 80, false);
         }},
        {"by patient ID",
         [&] { Main->Frame().AsAutomationHost().NewRemoteDataPoint("19", "HR", QString(), "1/min", 3.0, 81); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.Name);
        UI->Entries.clear();
        // The caller stands for the sender of the value, so the exception has to be caught on the
        // way and turned into a text. The list below has exactly one entry, which would also show
        // a failure reported at two levels.
        EXPECT_NO_THROW(road.Enter());
        EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The series cannot take the value.")});
    }
    series->GetDataSet()->SetEditingDataChangedCallback(nullptr, failing, {});
}

TEST_F(CollectProgramsTest, TheActiveConnectionsActionShowsTheChannelsState)
{
    QAction *action = Main->Frame().Action(QStringLiteral("actionJuxActiveMonitorConnections"));
    ASSERT_NE(action, nullptr);
    // Reads the icon number from the action's property: 37 when all is well and 38 when there is a
    // problem.
    const auto image = [&] { return action->property("ImageIndex").toInt(); };
    EXPECT_EQ(Main->Bedside().CollectChannelsVisualizer1().GetPopup(), Main->Frame().PopupMenuActiveConnections());
    EXPECT_EQ(Main->Bedside().PatientManager1().GetCollectChannelsVisualizer(),
              &Main->Bedside().CollectChannelsVisualizer1());

    // The handler is called once by hand to bring the action to its state without channels, so the
    // checks do not rely on an earlier notification.
    Main->Bedside().CollectChannelsVisualizer1SystemOKChanged(&Main->Bedside().CollectChannelsVisualizer1());
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(image(), 37);

    // A channel whose program does not collect yet is a problem.
    const auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));
    TDataCollectChannel *channel =
        Main->Bedside().PatientManager1().GetNewDataCollectChannel(doe.get(), Connection(1, "M1"));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(action->isEnabled());
    // The expected icon follows the visualizer's own flag, so this holds whether or not the new
    // channel has been counted as a problem yet.
    EXPECT_EQ(image(), Main->Bedside().CollectChannelsVisualizer1().GetSystemOK() ? 37 : 38);
    channel->SetProblemFlag(true);
    channel->SetVisualWarning(true);
    // The flash steps below need both: a system that is not OK, which gives icon 38, and the
    // problem flag, without which a flash leaves the icon alone.
    Main->Bedside().CollectChannelsVisualizer1().SetSystemOK(false);
    Main->Bedside().CollectChannelsVisualizer1().SetSystemProblemFlag(true);
    EXPECT_EQ(image(), 38);
    QList<int> flashes;
    for (int flash = 0; flash < 3; ++flash) {
        // The handler is called directly, so the test does not wait for a timer. Each call swaps
        // the icons 38 and 39, and starting from 38 three calls give 39, 38, 39.
        Main->Bedside().CollectChannelsVisualizer1ProblemFlash(&Main->Bedside().CollectChannelsVisualizer1());
        flashes << image();
    }
    EXPECT_EQ(flashes, QList<int>({39, 38, 39}));

    // Without the problem flag a flash changes nothing; the last channel gone, the action is off.
    Main->Bedside().CollectChannelsVisualizer1().SetSystemProblemFlag(false);
    Main->Bedside().CollectChannelsVisualizer1().SetSystemOK(true);
    Main->Bedside().CollectChannelsVisualizer1ProblemFlash(&Main->Bedside().CollectChannelsVisualizer1());
    EXPECT_EQ(image(), 37);
    Main->Bedside().PatientManager1().FreeChannel(channel->GetChannelIndex());
    Main->Bedside().CollectChannelsVisualizer1().SetSystemOK(true);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(image(), 37);
}

TEST_F(CollectProgramsTest, AMoveAbortsThePatientsProgramsThenStartsHiddenThoseOfItsNewBed)
{
    RegisterRecordingProgram(QStringLiteral("M1"));
    AddMonitorConnectionsAroundBed1();
    const auto doe = PatientMovedToBed1();
    const int32_t oldIndex = CollectOnAnOldChannel(*doe);
    ASSERT_NE(oldIndex, -1);
    // Its program closes a moment after it was asked to abort.
    QTimer::singleShot(100, [&] { Main->Bedside().PatientManager1().FreeChannel(oldIndex); });

    // The handler waits for the old channel to go and keeps handling events meanwhile; otherwise
    // the timer above could not fire during the call. When it returns, the old channel is gone and
    // the new program is started, so the checks can follow directly.
    Main->Bedside().PatientManager1PatientLocationChanged(&Main->Bedside().PatientManager1(), doe.get(),
                                                          QStringLiteral("Bed0"));
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannelFromIndex(oldIndex), nullptr);
    ASSERT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().front()->GetMonitorCOMPort(), 2);
    const QStringList recorded = RecordedArguments();
    // Nine lines are the working folder and eight arguments, with the port at index 4 and the word
    // for a hidden start at index 8. The size is asserted first because these indexes would
    // otherwise reach past the end.
    ASSERT_EQ(recorded.size(), 9) << recorded.join('|').toStdString();
    EXPECT_EQ(recorded[4], QStringLiteral("[2]"));
    EXPECT_EQ(recorded[8], QStringLiteral("[AUTOSTARTHIDE]"));
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
}

TEST_F(CollectProgramsTest, AMoveStartsNothingWhenTheWindowClosedDuringItsWait)
{
    RegisterRecordingProgram(QStringLiteral("M1"));
    AddMonitorConnectionsAroundBed1();
    const auto doe = PatientMovedToBed1();
    // While the move waits for the old program, the user closes the main window; only a close
    // that went through keeps the new bed's program from starting.
    const struct
    {
        const char *Name;
        TModalResult Answer;
        bool Closed;
        // The number of channels expected after the move: one for the new bed's program, or none.
        size_t Started;
    } cases[] = {{"the close cancelled", mrCancel, false, 1}, {"the window closed", mrYes, true, 0}};
    // The cancelled close comes first, because the window has to be still open for it; after the
    // second case it is closed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case leaves a channel on port 2. Left standing, it would block that port and
        // upset the count in the next case.
        for (const int32_t channel : ChannelIndexes())
            Main->Bedside().PatientManager1().FreeChannel(channel);
        const int32_t oldIndex = CollectOnAnOldChannel(*doe);
        ASSERT_NE(oldIndex, -1);
        UI->Entries.clear();
        // This runs inside the handler's wait. Freeing the old channel is what lets the wait end,
        // and the answer is queued before the close event because the question comes up while that
        // event is handled.
        QTimer::singleShot(100, [&] {
            Main->Bedside().PatientManager1().FreeChannel(oldIndex);
            UI->QueueAnswer(c.Answer);
            QCloseEvent event;
            // sendEvent returns only after the window has handled the event, so the close is
            // decided before the move goes on. It also leaves the event with the caller, which is
            // why it may live on the stack.
            QCoreApplication::sendEvent(Main.get(), &event);
        });

        Main->Bedside().PatientManager1PatientLocationChanged(&Main->Bedside().PatientManager1(), doe.get(),
                                                              QStringLiteral("Bed0"));
        EXPECT_EQ(Main->Frame().GetCloseDone(), c.Closed);
        EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Are You sure that You want to quit?")});
        // Asserted, not just expected, because front() below needs a channel to be there.
        ASSERT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), c.Started);
        if (c.Started) {
            EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().front()->GetMonitorCOMPort(), 2);
        }
    }
}

TEST_F(CollectProgramsTest, AMonitorEntryStartsItsProgramOnceAndTheEntriesLeaveThePopup)
{
    RegisterRecordingProgram(QStringLiteral("M1"));
    auto doe = Patient(QStringLiteral("/p/Doe/"), QStringLiteral("19"), QStringLiteral("Doe"));
    Main->Bedside().PatientManager1().GetMonitorConnections().push_back(
        std::make_unique<TConnection>(Connection(2, "M1")));
    // Builds a new entry for each click, since a click takes its entry out of the pop-up and frees
    // it. The guard turns null when the entry is deleted, so the last check need not touch the
    // entry itself.
    const auto click = [&](int32_t ConnectionNo) {
        auto *entry = new TMonitorMenuItem(QStringLiteral("M1"), Main->Frame().PopupMenuMonitors());
        entry->ConnectionNo = ConnectionNo;
        entry->Patient = doe.get();
        Main->Frame().PopupMenuMonitors()->addAction(entry);
        const QPointer<TMonitorMenuItem> guard(entry);
        Main->Bedside().MonitorMenuItemClick(*entry);
        EXPECT_FALSE(Main->Frame().PopupMenuMonitors()->actions().contains(entry)) << "the entry leaves the pop-up";
        // The entry is deleted later and not within its own click, and such deletions wait for the
        // event loop. None runs here, so they are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << "and is freed";
    };
    click(0);
    ASSERT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    // value(1) gives an empty string if the list is too short, as it is after a time-out, so the
    // check fails without an index out of range.
    EXPECT_EQ(RecordedArguments().value(1), QStringLiteral("[1]"));
    // Collecting already: the program is asked to show itself, nothing new starts.
    click(0);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    // A connection number the manager does not have starts nothing.
    click(5);
    // The manager has a single connection, number 0, so 5 lies past the end of its list.
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
}

namespace {

// Opens the named pipe for writing once Ms have passed, unless cancelled first: a reader that
// waits on it then wakes, so that a test of it fails on its time and does not hang.
class PipeUnblocker
{
public:
    PipeUnblocker(const QString &Fifo, int Ms)
        : FThread([this, name = QFile::encodeName(Fifo), Ms] {
              std::unique_lock lock(FLock);
              // With a condition wait_for returns the condition's value: true means cancelled in
              // time and the pipe is left alone, false means that Ms have passed.
              if (FWake.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return FCancelled; }))
                  return;
              // O_NONBLOCK keeps this thread from hanging in its turn: if nobody has the pipe open
              // for reading, the open fails at once. If a reader is waiting in its own open, this
              // one succeeds and releases it.
              const int descriptor = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
              if (descriptor >= 0)
                  ::close(descriptor);
          })
    {
    }
    // Sets the flag under the lock, so the thread cannot miss it between its check and its sleep,
    // and then joins, since destroying a std::thread that is still joinable ends the program. A
    // scope that is left early therefore does not wait out the full Ms.
    ~PipeUnblocker()
    {
        {
            const std::lock_guard lock(FLock);
            FCancelled = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    // The thread's function holds a pointer to this object, so a copy would make no sense.
    PipeUnblocker(const PipeUnblocker &) = delete;
    PipeUnblocker &operator=(const PipeUnblocker &) = delete;

private:
    std::mutex FLock;
    std::condition_variable FWake;
    bool FCancelled = false;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the lock, the condition and the flag, which have to exist by then.
    std::thread FThread;
};

} // namespace

// A named pipe, a link or a folder where the recording belongs is refused at once with what it
// is, and a lock held by a process that is no collect program names that process: no program
// starts, no channel is left, and the options are not opened (nothing there would mend it).
TEST_F(CollectProgramsTest, ARecordingThatIsNoFileOrThatAnotherProcessLocksIsRefusedWithTheReason)
{
    RegisterRecordingProgram(QStringLiteral("M1"));
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // With false the key is not created: it has to exist from the registration above, and only
        // one value is added to it.
        ASSERT_TRUE(registry.OpenKey(CollectKey + QStringLiteral("Recorder"), false));
        // This value names the recording without its ending: "ExtD" leads to ExtD.vrl in the
        // patient's data location.
        registry.WriteString(QStringLiteral("SaveFileName"), QStringLiteral("ExtD"));
    }
    const QString folder = Sandbox.Path() + QStringLiteral("/Doe/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString recording = folder + QStringLiteral("ExtD.vrl");
    const auto doe = Patient(folder, QStringLiteral("19"), QStringLiteral("Doe"));
    const QString notStarted = QStringLiteral("Could not start collecting external data.");
    WriteFileBytes(Sandbox.Path() + QStringLiteral("/elsewhere.vrl"), "");

    const struct
    {
        const char *Kind;
        // Puts the obstacle in the recording's place and tells whether that worked, so a case
        // cannot pass without its obstacle.
        std::function<bool()> Make;
        QString Reason;
    } cases[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(recording).constData(), 0600) == 0; },
         QStringLiteral("it is a named pipe, not a file")},
        {"a link", [&] { return QFile::link(Sandbox.Path() + QStringLiteral("/elsewhere.vrl"), recording); },
         QStringLiteral("it is a symbolic link, not a file")},
        {"a folder", [&] { return QDir().mkdir(recording); }, QStringLiteral("it is a folder, not a file")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        // Clears away what the case before left. QFile::remove takes a pipe or the link itself,
        // not the link's target, and rmdir takes the empty folder; the call that does not fit
        // simply fails.
        QFile::remove(recording);
        QDir().rmdir(recording);
        ASSERT_TRUE(c.Make());
        UI->Entries.clear();
        OptionsPages.clear();
        // The 10 seconds are well above the 2 seconds allowed below: a start that hangs on the
        // pipe is released after 10 seconds and then fails the time check, and the run does not
        // stand still.
        const PipeUnblocker unblocker(recording, 10000);
        QElapsedTimer answered;
        answered.start();
        EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), true));
        EXPECT_LT(answered.elapsed(), 2000) << "answered at once";
        EXPECT_EQ(UI->Texts(),
                  QStringList({QStringLiteral("The recording %1 cannot be written: %2.").arg(recording, c.Reason),
                               notStarted}));
        EXPECT_TRUE(Main->Bedside().PatientManager1().GetDataCollectChannels().empty());
        EXPECT_TRUE(OptionsPages.isEmpty());
    }

    QFile::remove(recording);
    QDir().rmdir(recording);
    WriteFileBytes(recording, "");
    QProcess holder;
    // flock holds an exclusive lock on the recording for as long as the sleep runs. It is a
    // process that the main window did not start, and its name and process ID are expected in the
    // text below.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), recording, QStringLiteral("sleep"), "30"});
    ASSERT_TRUE(holder.waitForStarted());
    // waitForStarted only tells that the process runs, not that it has its lock yet. Starting
    // before that would find the recording free.
    ASSERT_TRUE(ProcessEventsUntil([&] { return TRecordingWriterLock::IsTakenByAWriter(recording); }));
    UI->Entries.clear();
    EXPECT_FALSE(Main->Bedside().StartExternalCollect(doe.get(), Connection(2, QStringLiteral("M1")), true));
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("The recording %1 is being written by process %2 (flock); a "
                                                       "second collect program would mix its values into it.")
                                            .arg(recording)
                                            .arg(holder.processId()),
                                        notStarted}));
    EXPECT_TRUE(Main->Bedside().PatientManager1().GetDataCollectChannels().empty());
    holder.kill();
    holder.waitForFinished();
}
