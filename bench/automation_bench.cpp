// Collect-program values sent over the session bus to the automation object, without waiting
// for each reply, into a real online data motor, next to as many calls of a method that does
// nothing (the cost of the bus itself). Every value must be stored.
// A collect program's Update over the bus, which re-reads every loaded series from its saved
// file through the series motor, next to opening the same files with the saved-file component.
#include "bench_support.h"
#include "day_curve_serie.h"
#include "widget_bench_main.h"

#include "core/browse/browse_item_list.h"
#include "core/browse/browse_variables.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/connection.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "platform/ipc/session_bus.h"
#include "platform/messages/messages.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTemporaryDir>
#include <atomic>
#include <deque>
#include <thread>

namespace {

constexpr int64_t kCalls = 100000;
// Replies the client leaves outstanding; the bus limits how many a connection may await.
constexpr size_t kWindow = 1000;
constexpr double kStart = 46000.0;
constexpr double kStep = 1.0 / 86400;

const QString kPatientID = QStringLiteral("7");

QString BenchServerName()
{
    return QStringLiteral("IVorel.Bench.Automation.P%1").arg(QCoreApplication::applicationPid());
}

// The main window's part: a collect-program value goes into the online data motor. The channel's
// patient is the only one, so the active-patient lookup is left out.
class MotorHost : public AutomationHost
{
public:
    MotorHost(TPatientManager &Manager, TVeltrascanDataMotor &Motor) : FManager(Manager), FMotor(Motor)
    {
        Manager.OnExternalData = [this](TObject *, TStaticPatient *, const QString &Parameter,
                                        const QString &ParameterUnit, TDateTime Time, double Value, bool) {
            NewRemoteDataPoint(kPatientID, Parameter, QString(), ParameterUnit, Time, Value);
        };
    }
    TPatientManager *PatientManager1() override { return &FManager; }
    void DoDelayedUpdateSeries(bool, bool) override {}
    void NewRemoteDataPoint(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                            const QString &ParameterUnit, TDateTime Time, double Value) override
    {
        FMotor.EnterNewPointToDataSet(Time, Value, Parameter, ParameterUnit, QString(), PatientID, MeasurementPlace,
                                      QString(), false);
    }

private:
    TPatientManager &FManager;
    TVeltrascanDataMotor &FMotor;
};

// Sends Count calls of Method over Connection from a thread of its own while the serving thread keeps
// answering; the number of calls that failed.
int64_t SendCalls(QDBusConnection &connection, const QString &Method, int64_t Count,
                  const std::function<QList<QVariant>(int64_t)> &Arguments)
{
    std::atomic<bool> done = false;
    std::atomic<int64_t> failed = 0;
    std::thread client([&] {
        {
            const QDBusMessage base =
                QDBusMessage::createMethodCall(BenchServerName(), QString::fromLatin1(kAutomationObjectPath),
                                               QString::fromLatin1(kAutomationInterface), Method);
            std::deque<QDBusPendingCall> pending;
            const auto awaitFirst = [&] {
                pending.front().waitForFinished();
                if (pending.front().isError())
                    ++failed;
                pending.pop_front();
            };
            for (int64_t i = 0; i < Count; ++i) {
                QDBusMessage call = base;
                call.setArguments(Arguments(i));
                pending.push_back(connection.asyncCall(call));
                if (pending.size() >= kWindow)
                    awaitFirst();
            }
            while (!pending.empty())
                awaitFirst();
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.join();
    return failed;
}

// Publishes the bench's own server; without a bus or with its name taken the bench is skipped.
bool StartBenchServer(benchmark::State &state, TAutomationServer &server)
{
    if (!SessionBusAvailable()) {
        state.SkipWithError("no session bus");
        return false;
    }
    if (server.Start() != bprPublished) {
        state.SkipWithError("the bench server's name is taken");
        return false;
    }
    return true;
}

void BM_ExternalDataOverTheBus(benchmark::State &state)
{
    TAutomationServer server(BenchServerName());
    if (!StartBenchServer(state, server))
        return;
    TPatientManager manager;
    TVeltrascanDataMotor motor;
    motor.SetRemoveUnusedSeries(false);
    auto item = std::make_unique<TSingleFileVariable>();
    item->GetUniqueParameterInformation().SetParameterName(QStringLiteral("HR"));
    item->GetUniquePatientInformation().SetPatientID(kPatientID);
    auto owned = std::make_unique<TSerie>(nullptr);
    owned->GetDataSet()->SetVariable(std::move(item));
    TSerie *serie = owned.get();
    motor.AddSerie(std::move(owned), 0, false);
    MotorHost host(manager, motor);
    SetAutomationHost(&host);
    TStaticPatient patient;
    patient.SetPatientCode(QStringLiteral("{B}"));
    patient.SetPatientID(kPatientID);
    const int32_t channel = manager.GetNewDataCollectChannel(&patient, TConnection())->GetChannelIndex();

    // One client for the whole run: the channel belongs to the program that called for it first.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "bench-client");
    TPairedSeconds serving;
    double wallSeconds = 0;
    double wallEmptySeconds = 0;
    int64_t sent = 0;
    int64_t failed = 0;
    for (auto _ : state) {
        const int64_t first = sent;
        serving.Time(
            [&] {
                wallSeconds += SecondsOf([&] {
                    failed += SendCalls(client, QStringLiteral("ExternalData"), kCalls, [&](int64_t i) {
                        return QList<QVariant>{channel, QStringLiteral("HR"), QStringLiteral("1/min"),
                                               kStart + static_cast<double>(first + i) * kStep,
                                               60.0 + static_cast<double>(i % 40)};
                    });
                });
            },
            [&] {
                wallEmptySeconds += SecondsOf([&] {
                    failed += SendCalls(client, QStringLiteral("SaveFileName"), kCalls, [&](int64_t) {
                        return QList<QVariant>{channel, QString(), 0};
                    });
                });
            });
        sent += kCalls;
        motor.DoUpdate(false);
    }
    SetAutomationHost(nullptr);
    QDBusConnection::disconnectFromBus("bench-client");
    if (failed != 0 || serie->GetDataSet()->Count() != sent) {
        state.SkipWithError("a call failed or a value was lost");
        return;
    }
    state.counters["values_per_second"] = static_cast<double>(sent) / wallSeconds;
    // The serving thread's processor time is what the program pays; the wall clock includes the
    // client and the bus daemon.
    state.counters["ratio_to_empty_calls"] = serving.Ratio();
    state.counters["wall_ratio_to_empty_calls"] = wallSeconds / wallEmptySeconds;
}

constexpr int kSavedSeries = 20;
constexpr int kPointsPerSavedSerie = 100000;
// The main window's deferred redraw of all series.
constexpr uint32_t kMsgUpdateSeries = 1128;

// The main window's part of Update: the request becomes one deferred redraw message, and its
// handling re-reads every loaded series, then refreshes what waits on the motor's work list.
class ReReadingHost : public QObject, public AutomationHost
{
public:
    explicit ReReadingHost(TSeriesMotor &Motor) : FMotor(Motor) {}
    TPatientManager *PatientManager1() override { return nullptr; }
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam) override
    {
        PostMessageCoalesced(this, kMsgUpdateSeries, ReadAgain, UpdateOnlySeriesWithChangedParam);
    }
    void NewRemoteDataPoint(const QString &, const QString &, const QString &, const QString &, TDateTime,
                            double) override
    {
    }

    int64_t ReReads = 0;

protected:
    bool event(QEvent *Event) override
    {
        if (Event->type() != TMessageEvent::EventType() || static_cast<TMessageEvent *>(Event)->Msg != kMsgUpdateSeries)
            return QObject::event(Event);
        const bool readAgain = static_cast<TMessageEvent *>(Event)->WParam != 0;
        if (readAgain) {
            FMotor.UpdateAllSeries(true);
            ++ReReads;
        }
        FMotor.DoUpdate(readAgain);
        return true;
    }

private:
    TSeriesMotor &FMotor;
};

// Saved single series in a temporary folder, opened as the data browser opens them: the disc
// browser's item of each file, its data through the tree view controller and the own-file reader,
// the shown series in Shown and a copy sharing its data set in the motor.
struct TOpenedSavedSeries
{
    TOpenedSavedSeries()
    {
        auto *reader = new TVeltrascanReader(&Owner);
        reader->SetSaveIt(new TSaveIt(&Owner));
        Browser = new TDiscBrowser(&Owner);
        Browser->SetFileInterprenter(new TFileInterprenter(&Owner));
        Browser->SetStartPath(Folder.path() + QLatin1Char('/'));
        Controller = new TTreeViewController(&Owner);
        Motor.SetRemoveUnusedSeries(false);
        Motor.SetTreeViewController(Controller);
        TSaveIt writer;
        writer.FileType = ftSingleSerie;
        for (int i = 0; i < kSavedSeries; ++i) {
            const std::unique_ptr<TSerie> serie = MakeDayCurveSerie(kPointsPerSavedSerie, QStringLiteral("S%1").arg(i));
            writer.FileName = Folder.filePath(QStringLiteral("S%1.vrl").arg(i));
            writer.SaveObject = serie.get();
            writer.Save();
            FileNames.push_back(writer.FileName);
        }
        for (const QString &fileName : FileNames) {
            if (!Browser->ExpandFile(nullptr, fileName, Items))
                return;
            TGetDataResultList results;
            TGetDataResultType type = gdrtSeries;
            if (!Controller->GetData(Items[Items.Count() - 1], results, true, type) || results.size() != 1)
                return;
            auto *serie = dynamic_cast<TSerieObject *>(results.front().get());
            if (!serie)
                return;
            results.front().release();
            Shown.emplace_back(serie);
            Motor.AddSerie(serie->Clone(serie->GetDataSet(), true), 0, false);
        }
    }
    bool EveryFileLoadedWhole() const
    {
        return Motor.GetCount() == kSavedSeries &&
               std::all_of(Shown.begin(), Shown.end(), [](const std::unique_ptr<TSerieObject> &serie) {
                   return serie->GetDataSet()->Count() == kPointsPerSavedSerie;
               });
    }

    QTemporaryDir Folder;
    QObject Owner;
    TDiscBrowser *Browser = nullptr;
    TTreeViewController *Controller = nullptr;
    TVeltrascanDataMotor Motor;
    TBrowseItemList Items;
    std::vector<std::unique_ptr<TSerieObject>> Shown;
    QStringList FileNames;
};

void BM_UpdateReReadsSavedSeries(benchmark::State &state)
{
    TAutomationServer server(BenchServerName());
    if (!StartBenchServer(state, server))
        return;
    TOpenedSavedSeries opened;
    if (!opened.EveryFileLoadedWhole()) {
        state.SkipWithError("a saved file did not open whole");
        return;
    }
    ReReadingHost host(opened.Motor);
    SetAutomationHost(&host);
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "bench-client");
    TSaveIt reference;
    TPairedSeconds serving;
    int64_t failed = 0;
    bool whole = true;
    for (auto _ : state) {
        serving.Time(
            [&] {
                failed += SendCalls(client, QStringLiteral("Update"), 1, [](int64_t) { return QList<QVariant>(); });
                QCoreApplication::sendPostedEvents(&host);
            },
            [&] {
                for (const QString &fileName : opened.FileNames) {
                    reference.FileName = fileName;
                    reference.MakeSureThatTheCurrentFileIsReRead();
                    reference.Open();
                }
            });
        whole = whole && opened.EveryFileLoadedWhole();
    }
    SetAutomationHost(nullptr);
    QDBusConnection::disconnectFromBus("bench-client");
    if (failed != 0 || host.ReReads != state.iterations() || !whole) {
        state.SkipWithError("an update failed, did not re-read or lost points");
        return;
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["ms_per_update"] = serving.Measured * 1e3 / calls;
    state.counters["ms_per_opening"] = serving.Reference * 1e3 / calls;
    state.counters["ratio_to_opening"] = serving.Ratio();
}

} // namespace

BENCHMARK(BM_ExternalDataOverTheBus)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateReReadsSavedSeries)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, &RegisterSeriesClasses); }
