// Collect-program values sent over the session bus to the automation object, without waiting
// for each reply, into a real online data motor, next to as many calls of a method that does
// nothing (the cost of the bus itself). Every value must be stored.
#include "bench_support.h"
#include "widget_bench_main.h"

#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/connection.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "platform/ipc/session_bus.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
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

// Sends kCalls calls of Method over Connection from a thread of its own while the serving thread keeps
// answering; the number of calls that failed.
int64_t SendCalls(QDBusConnection &connection, const QString &Method,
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
            for (int64_t i = 0; i < kCalls; ++i) {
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

void BM_ExternalDataOverTheBus(benchmark::State &state)
{
    if (!SessionBusAvailable()) {
        state.SkipWithError("no session bus");
        return;
    }
    TAutomationServer server(BenchServerName());
    if (server.Start() != bprPublished) {
        state.SkipWithError("the bench server's name is taken");
        return;
    }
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
                    failed += SendCalls(client, QStringLiteral("ExternalData"), [&](int64_t i) {
                        return QList<QVariant>{channel, QStringLiteral("HR"), QStringLiteral("1/min"),
                                               kStart + static_cast<double>(first + i) * kStep,
                                               60.0 + static_cast<double>(i % 40)};
                    });
                });
            },
            [&] {
                wallEmptySeconds += SecondsOf([&] {
                    failed += SendCalls(client, QStringLiteral("SaveFileName"), [&](int64_t) {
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

} // namespace

BENCHMARK(BM_ExternalDataOverTheBus)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
