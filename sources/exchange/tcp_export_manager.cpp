#include "sources/exchange/tcp_export_manager.h"

namespace {

constexpr int32_t kMessageNumbers = 2147483647;

} // namespace

TTcpExportManager::TTcpExportManager(QObject *Owner, TExportTcpTimings Timings, TExportLinkFactory LinkFactory)
    : TComponent(Owner), fExportThread(std::make_unique<TExportTcpThread>(Timings, std::move(LinkFactory)))
{
    fExportThread->Start();
}

TTcpExportManager::~TTcpExportManager() = default;

void TTcpExportManager::ExternalData(const TStaticPatient *aPatient, const QString &parameter,
                                     const QString &parameterUnit, TDateTime time, double value, bool idDelimiter)
{
    Queue(BuildExportMessage(currentMessageNo, aPatient, parameter, parameterUnit, time, value, idDelimiter));
}

void TTcpExportManager::ExternalData(const TStaticPatient *aPatient,
                                     const std::vector<TExportDataItem> &exportDataItems, TDateTime time, bool)
{
    Queue(BuildExportMessage(currentMessageNo, aPatient, exportDataItems, time));
}

void TTcpExportManager::Connect(const QString &host, int32_t port)
{
    FRemoteHost = host;
    FRemotePort = port;
    fExportThread->Connect(host, port);
}

void TTcpExportManager::Queue(QByteArray Text)
{
    fExportThread->RequestSend({currentMessageNo, std::move(Text)});
    // Counted in 64 bits: the last number plus one would overflow.
    currentMessageNo = static_cast<int32_t>((static_cast<int64_t>(currentMessageNo) + 1) % kMessageNumbers);
}
