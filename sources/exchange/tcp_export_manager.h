#pragma once

#include "platform/base/tobject.h"
#include "sources/exchange/export_tcp_thread.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TStaticPatient;

// Sends every collected value as a small XML message to one TCP peer. Messages are built and
// numbered on the main thread and queued for the sending thread, which owns the connection.
// A message counts as sent once the connection accepted its bytes: the peer acknowledges
// nothing, so messages written just before it vanished can be lost.
class TTcpExportManager : public TComponent
{
public:
    // The port offered when none is stored.
    static constexpr int32_t kDefaultPort = 12000;

    explicit TTcpExportManager(QObject *Owner = nullptr, TExportTcpTimings Timings = {},
                               TExportLinkFactory LinkFactory = CreateTcpExportLink);
    ~TTcpExportManager() override;
    QString ClassName() const override { return QStringLiteral("TTcpExportManager"); }

    // Queues the message of one value (a record delimiter's value is its level).
    void ExternalData(const TStaticPatient *aPatient, const QString &parameter, const QString &parameterUnit,
                      TDateTime time, double value, bool idDelimiter);
    // Queues one message of several values taken at one time; the flag is not used.
    void ExternalData(const TStaticPatient *aPatient, const std::vector<TExportDataItem> &exportDataItems,
                      TDateTime time, bool idDelimiter);
    // The peer for the following passes; Disconnect asks for none.
    void Connect(const QString &host, int32_t port);
    void Disconnect() { Connect(QString(), 0); }

    // While inactive, messages still queue (within the bound) but nothing is sent.
    bool GetActive() const { return fExportThread->GetActive(); }
    void SetActive(bool Value) { fExportThread->SetActive(Value); }
    const QString &GetRemoteHost() const { return FRemoteHost; }
    int32_t GetRemotePort() const { return FRemotePort; }

    // The number the next message gets.
    int32_t GetcurrentMessageNo() const { return currentMessageNo; }
    void SetcurrentMessageNo(int32_t Value) { currentMessageNo = Value; }
    int32_t QueueCount() const { return fExportThread->QueueCount(); }
    // The messages the queue's bounds dropped (each episode of drops is said once in the log).
    int64_t DroppedCount() const { return fExportThread->DroppedCount(); }
    // The messages written into connections that closed before they may have arrived.
    int64_t MayHaveBeenLostCount() const { return fExportThread->MayHaveBeenLostCount(); }
    TExportTcpStatus Status() const { return fExportThread->Status(); }
    // The export's state in a line for the person: off, connected or waiting, and what was lost.
    QString StatusText() const;
    // Has the sending thread run one pass now and waits for it (tests).
    void RunOnePass() { fExportThread->RunOnePass(); }

private:
    void Queue(QByteArray Text);

    std::unique_ptr<TExportTcpThread> fExportThread;
    int32_t currentMessageNo = 0;
    QString FRemoteHost;
    int32_t FRemotePort = 0;
};
