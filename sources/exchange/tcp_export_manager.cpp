/*
 * Builds a message from collected values and hands it to the sending thread, and words that
 * thread's state for the person. Both ExternalData overloads build their text with
 * currentMessageNo and pass it to Queue, which sends the same number along and only then advances
 * it. Building and queueing therefore have to stay paired: a second build before Queue would give
 * two messages one number.
 */
#include "sources/exchange/tcp_export_manager.h"

#include <QCoreApplication>

namespace {

// The modulus of the numbering: numbers advance up to 2147483646, and the next one is 0.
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
    // Kept here as well as in the thread, because StatusText names the peer from these two fields.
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

QString TTcpExportManager::StatusText() const
{
    const auto tr = [](const char *Text) { return QCoreApplication::translate("TTcpExportManager", Text); };
    if (!GetActive())
        return tr("The export is off.");
    // One status is taken for the whole text, so its sentences describe the same moment. Whole
    // seconds are shown: 1999 ms of silence reads as 1 s.
    const TExportTcpStatus status = Status();
    const QString peer = QStringLiteral("%1:%2").arg(FRemoteHost).arg(FRemotePort);
    QString text;
    if (!status.Connected)
        text = tr("Not connected to %1: %2 messages wait for the connection.").arg(peer).arg(status.Queued);
    else if (status.ReadNothingForMs > 0)
        text = tr("Connected to %1, but it has read nothing for %2 s: %3 messages wait.")
                   .arg(peer)
                   .arg(status.ReadNothingForMs / 1000)
                   .arg(status.Waiting);
    else
        text = tr("Connected to %1.").arg(peer);
    // Losses are added whether or not the connection stands now, but an inactive export has
    // returned before this.
    if (status.Lost > 0)
        text += QLatin1Char(' ') +
                tr("%1 messages may have been lost since the start (each loss is in the log%2).")
                    .arg(status.Lost)
                    .arg(status.LastLoss.isEmpty() ? QString() : tr("; the last: %1").arg(status.LastLoss));
    return text;
}
