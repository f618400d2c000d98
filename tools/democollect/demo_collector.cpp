/*
 * Plays a collect program as a D-Bus client of the automation server. Start announces the channel,
 * opens the recording and starts FTimer; from then on each tick runs Round, which takes the next
 * values, appends them to the recording, feeds them to the server and asks for an update. Whether
 * FTimer is active is the whole difference between collecting and paused. FLastValues carries the
 * latest round over to Pause, which marks breaks, and FClosed lets Finish act once. The server's
 * signals and the window's buttons lead into the same Pause, Resume and Finish.
 */
#include "demo_collector.h"

#include "demo_recording.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusReply>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QString kObjectPath = QStringLiteral("/VeltrascanAutoObject");
const QString kInterface = QStringLiteral("IVorel.IVeltrascanAutoObject");

// Local wall-clock time as a day number (days since 1899-12-30), as the server expects.
double NowAsDayNumber()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Whole days plus the fraction of the day gone by: noon on 1900-01-01 is 2 + 43200000 /
    // 86400000 = 2.5.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

void Say(const QString &Line)
{
    std::fprintf(stdout, "%s\n", qPrintable(Line));
    // Standard output into a pipe is buffered in blocks; the flush lets a reader see the line at
    // once.
    std::fflush(stdout);
}

} // namespace

TDemoCollector::TDemoCollector(TDemoSettings Settings) : FSettings(std::move(Settings))
{
    connect(&FTimer, &QTimer::timeout, this, &TDemoCollector::Round);
}

TDemoCollector::~TDemoCollector() = default;

void TDemoCollector::RecordingFailed(const QString &Error)
{
    if (FRecordingFailed)
        return;
    // Once set, Round and Pause append nothing more. FRecording must exist by now, as the message
    // names its file.
    FRecordingFailed = true;
    std::fprintf(stderr, "democollect: cannot write the recording %s: %s\n", qPrintable(FRecording->GetFileName()),
                 qPrintable(Error));
}

bool TDemoCollector::Start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "democollect: no session bus\n");
        return false;
    }
    FServer = std::make_unique<QDBusInterface>(FSettings.Server, kObjectPath, kInterface, bus);
    // Connected before the first call, so that a signal sent in answer to it finds its slot.
    for (const char *name : {"Stop", "Show", "Abort"}) {
        // The leading 1 is what Qt's SLOT macro puts before a slot's signature; "Stop" becomes
        // "1OnStop(int)". The slots' names and int parameter must keep to this pattern, as a
        // mismatch shows only at run time.
        const QByteArray slot = QByteArray("1On") + name + "(int)";
        bus.connect(FSettings.Server, kObjectPath, kInterface, QString::fromLatin1(name), this, slot.constData());
    }
    if (!FSettings.NoWindow) {
        FWindow = std::make_unique<QWidget>();
        FWindow->setWindowTitle(QStringLiteral("Demo collect: %1 %2 (%3)")
                                    .arg(FSettings.PatientName, FSettings.PatientID, FSettings.MonitorID));
        auto *layout = new QVBoxLayout(FWindow.get());
        FStatus = new QLabel(QStringLiteral("Starting"), FWindow.get());
        layout->addWidget(FStatus);
        AddControls();
        // A hidden window is still built, so that OnShow has one to bring up.
        if (!FSettings.StartHidden)
            FWindow->show();
    }
    // The window handle of the command line is not needed on the bus: the server knows this
    // program by its bus name.
    if (!Call(QStringLiteral("ExternalMonitorAlive"), {FSettings.Channel, 0}))
        return false;
    // The recording exists before the server hears that collecting started: it then refreshes
    // the patient's folder, which lists it.
    FRecording = std::make_unique<TDemoRecording>(FSettings.PatientFolder, FSettings.MonitorID);
    QString error;
    if (!FRecording->Start(FSettings.PatientID, FSettings.PatientName, error)) {
        // Two writers would interleave their records in the one file.
        if (FRecording->IsWrittenByAnother()) {
            std::fprintf(stderr, "democollect: the recording %s is not collected a second time: %s\n",
                         qPrintable(FRecording->GetFileName()), qPrintable(error));
            // The channel was already reported alive, so it is given back before giving up.
            Call(QStringLiteral("ExternalMonitorClosing"), {FSettings.Channel});
            return false;
        }
        // Any other failure costs only the file: collecting goes on and the values reach the
        // server alone.
        RecordingFailed(error);
    } else if (!FRecording->BreakWhereTheLastWriterStopped(error)) {
        RecordingFailed(error);
    }
    if (!Call(QStringLiteral("SaveFileName"), {FSettings.Channel, FRecording->GetSaveFileName(), 0}) ||
        !Call(QStringLiteral("ExternalMonitorStateChange"), {FSettings.Channel, 2}))
        return false;
    // The first round comes one interval later; until then the window says "Starting".
    FTimer.start(FSettings.IntervalMs);
    return true;
}

void TDemoCollector::AddControls()
{
    auto *buttons = new QHBoxLayout;
    FPauseResume = new QPushButton(QStringLiteral("Pause"), FWindow.get());
    auto *stop = new QPushButton(QStringLiteral("Stop"), FWindow.get());
    buttons->addWidget(FPauseResume);
    buttons->addWidget(stop);
    // Relies on Start having given the window a QVBoxLayout before calling this.
    static_cast<QVBoxLayout *>(FWindow->layout())->addLayout(buttons);
    connect(FPauseResume, &QPushButton::clicked, this, [this] { FTimer.isActive() ? Pause() : Resume(); });
    connect(stop, &QPushButton::clicked, this, [this] { Finish(); });
}

bool TDemoCollector::Call(const QString &Method, const QList<QVariant> &Arguments)
{
    // Blocks without handling events, so a stop or abort signal that arrives during a round waits
    // until the round is over. Start gives up when one of its opening calls fails; while
    // collecting, a failure is printed and the work goes on.
    const QDBusMessage reply = FServer->callWithArgumentList(QDBus::Block, Method, Arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "democollect: %s: %s\n", qPrintable(Method), qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

std::vector<TDemoValue> TDemoCollector::NextValues()
{
    // Round has checked that FRoundsDone is below the number of file rounds.
    if (!FSettings.FileRounds.empty())
        return FSettings.FileRounds[static_cast<size_t>(FRoundsDone)];
    const double time = NowAsDayNumber();
    // The curves follow the rounds fed, not the clock, so after a pause they go on where they
    // stopped. At 1000 ms, round 150 stands at 150 s, a quarter of the HR period: 75 + 15 * 1 =
    // 90.
    const double seconds = FRoundsDone * FSettings.IntervalMs / 1000.0;
    const double hr = 75.0 + 15.0 * std::sin(2.0 * std::numbers::pi * seconds / 600.0);
    const double spo2 = 96.0 + 3.0 * std::sin(2.0 * std::numbers::pi * seconds / 900.0);
    return {{time, QStringLiteral("HR"), QStringLiteral("1/min"), hr},
            {time, QStringLiteral("SpO2"), QStringLiteral("%"), spo2}};
}

void TDemoCollector::Feed(const TDemoValue &Value)
{
    if (FSettings.ByPatientID)
        Call(QStringLiteral("RemoteDataEntry"),
             {FSettings.PatientID, Value.Parameter, Value.Unit, Value.Time, Value.Value});
    else
        Call(QStringLiteral("ExternalData"), {FSettings.Channel, Value.Parameter, Value.Unit, Value.Time, Value.Value});
}

void TDemoCollector::Round()
{
    // The rounds of a values file take precedence over the Rounds setting.
    const int rounds = FSettings.FileRounds.empty() ? FSettings.Rounds : static_cast<int>(FSettings.FileRounds.size());
    // The end is noticed one tick after the last round: with 3 rounds, the fourth tick pauses.
    // Pause comes before Finish because Finish marks no breaks.
    if (rounds > 0 && FRoundsDone >= rounds) {
        Pause();
        if (FSettings.CloseWhenDone)
            Finish();
        return;
    }
    FLastValues = NextValues();
    // Counted after NextValues, which uses the count as its index starting at 0.
    ++FRoundsDone;
    QStringList shown;
    for (const TDemoValue &value : FLastValues) {
        QString error;
        if (!FRecordingFailed && !FRecording->AppendValue(value.Parameter, value.Unit, value.Time, value.Value, error))
            RecordingFailed(error);
        Feed(value);
        shown << QStringLiteral("%1 %2 %3").arg(value.Parameter).arg(value.Value, 0, 'f', 1).arg(value.Unit);
    }
    Call(QStringLiteral("Update"), {});
    if (FStatus)
        FStatus->setText(shown.join(QStringLiteral("\n")));
}

void TDemoCollector::Pause()
{
    // A second stop while paused must not write the breaks again.
    if (!FTimer.isActive())
        return;
    FTimer.stop();
    // One time for all the breaks, the same in the recording and on the server.
    const double time = NowAsDayNumber();
    for (const TDemoValue &value : FLastValues) {
        QString error;
        if (!FRecordingFailed && !FRecording->AppendBreak(value.Parameter, time, error))
            RecordingFailed(error);
        Call(QStringLiteral("RecordDelimiter"), {FSettings.Channel, value.Parameter, value.Unit, time, 0});
    }
    Call(QStringLiteral("ExternalMonitorStateChange"), {FSettings.Channel, 1});
    if (FStatus)
        FStatus->setText(QStringLiteral("Paused"));
    if (FPauseResume)
        FPauseResume->setText(QStringLiteral("Resume"));
}

void TDemoCollector::Resume()
{
    // After Finish the channel is closed and must not be reported as collecting again.
    if (FTimer.isActive() || FClosed)
        return;
    // A program that fed all its rounds has nothing left to feed.
    const int rounds = FSettings.FileRounds.empty() ? FSettings.Rounds : static_cast<int>(FSettings.FileRounds.size());
    if (rounds > 0 && FRoundsDone >= rounds)
        return;
    // State 2 goes out wherever feeding begins, here and in Start; Pause sends 1. FRoundsDone is
    // kept, so a values file continues with its next round.
    Call(QStringLiteral("ExternalMonitorStateChange"), {FSettings.Channel, 2});
    FTimer.start(FSettings.IntervalMs);
    if (FStatus)
        FStatus->setText(QStringLiteral("Collecting"));
    if (FPauseResume)
        FPauseResume->setText(QStringLiteral("Pause"));
}

void TDemoCollector::Finish()
{
    if (FClosed)
        return;
    // Set before the call, so that an abort after the Stop button does not report closing twice.
    FClosed = true;
    FTimer.stop();
    Call(QStringLiteral("ExternalMonitorClosing"), {FSettings.Channel});
    QCoreApplication::quit();
}

void TDemoCollector::OnStop(int Channel)
{
    if (Channel != FSettings.Channel)
        return;
    Say(QStringLiteral("Stop on channel %1").arg(Channel));
    // Only pauses: the program stays and can resume, unlike the window's Stop button, which ends
    // it.
    Pause();
}

void TDemoCollector::OnShow(int Channel)
{
    if (Channel != FSettings.Channel)
        return;
    Say(QStringLiteral("Show on channel %1").arg(Channel));
    // Without a window the printed line is the only answer.
    if (FWindow) {
        FWindow->show();
        // show() alone does not bring forward a window that is already visible.
        FWindow->raise();
        FWindow->activateWindow();
    }
}

void TDemoCollector::OnAbort(int Channel)
{
    if (Channel != FSettings.Channel)
        return;
    Say(QStringLiteral("Abort on channel %1").arg(Channel));
    Finish();
}
