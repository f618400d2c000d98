// The Network key: the peer of the TCP export.

#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/main_form.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/exchange/tcp_export_manager.h"

// Restores the export from the stored peer. A key that cannot be opened and a key lacking the host
// or the port end the same way, with the export inactive.
void TVorelStateControl::LoadNetworkSettings()
{
    TTcpExportManager &exporter = FMain.Bedside().TcpExportManager1();
    std::optional<QString> host;
    std::optional<int32_t> port;
    if (OpenForReading(RegPathNetwork)) {
        const TSettingsReads reads(*Registry);
        host = reads.String(QStringLiteral("Host"));
        port = reads.Integer(QStringLiteral("Port"));
        // The key is closed before connecting, so Connect does not run with the shared Registry
        // still open on it.
        Registry->CloseKey();
    }
    // Half a peer is no peer: the export stays inactive.
    if (!host || !port) {
        exporter.SetActive(false);
        return;
    }
    try {
        // The export is activated before it connects; an Exception from either call takes the
        // activation back and goes no further, so a peer out of reach does not stop the loading of
        // settings.
        exporter.SetActive(true);
        exporter.Connect(*host, *port);
    } catch (const Exception &) {
        exporter.SetActive(false);
    }
}

void TVorelStateControl::StoreNetworkSettings()
{
    if (!OpenForWriting(RegPathNetwork))
        return;
    const TTcpExportManager &exporter = FMain.Bedside().TcpExportManager1();
    if (exporter.GetActive()) {
        Registry->WriteString(QStringLiteral("Host"), exporter.GetRemoteHost());
        Registry->WriteInteger(QStringLiteral("Port"), exporter.GetRemotePort());
    } else {
        // Emptying the key makes the next load find no host and leave the export inactive.
        EmptyOpenKey(false);
    }
    Registry->CloseKey();
}
