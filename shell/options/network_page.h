#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The peer the "Data export" group asks for.
struct TDataExportChoice
{
    bool ExportData = false;
    QString RemoteHost;
    // nullopt when the text is not a port (a whole number from 1 to 65535).
    std::optional<int32_t> RemotePort;
    // The port as the message names it: the number typed, else 0.
    int32_t PortAsTyped = 0;
};

// The options' "Network" page: the live TCP export's peer. The lists of monitored programs and
// connected clients are present but have no function.
class TOptionsNetworkPage : public QWidget
{
public:
    static inline const QString DefaultRemoteHost = QStringLiteral("localhost");

    explicit TOptionsNetworkPage(QWidget *Parent = nullptr);

    // The export as it runs; an empty host or no port shows the defaults.
    void Show(bool Active, const QString &Host, int32_t Port);
    TDataExportChoice Choice() const;
    // Shows what State says of the running export now and every second while the page lives.
    void FollowExportState(std::function<QString()> State);

    QGroupBox *gboxMonitored = nullptr;
    QLineEdit *editHost = nullptr;
    QTreeWidget *lviewMonitored = nullptr;
    QPushButton *btnAddHost = nullptr;
    QPushButton *btnRemoveHost = nullptr;
    QPushButton *btnRemoveAllHosts = nullptr;
    QGroupBox *gboxConnectedClients = nullptr;
    QTreeWidget *lviewClients = nullptr;
    QGroupBox *gboxDataExport = nullptr;
    QCheckBox *cboxExportData = nullptr;
    QLineEdit *editRemoteHost = nullptr;
    QLineEdit *editRemotePort = nullptr;
    QLabel *lblExportState = nullptr;

private:
    void UpdateHostButtons();
};
