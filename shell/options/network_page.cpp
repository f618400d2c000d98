/*
 * Builds the network page and carries the data export settings into its fields and back. Show puts
 * defaults in place of a missing host or port, and Choice reads the fields again, judging the port
 * without correcting what was typed. The host buttons are switched by what is typed and selected.
 * The export state is text from a function the caller hands over, polled by a timer for as long as
 * the page exists.
 */
#include "shell/options/network_page.h"

#include "sources/exchange/tcp_export_manager.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The largest number a 16-bit TCP port can hold.
constexpr int32_t HighestPort = 65535;

QTreeWidget *NewNetworkList(QWidget &Parent, const char *Name, const QStringList &Columns)
{
    auto *list = new QTreeWidget(&Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(Columns);
    return list;
}

QPushButton *NewNetworkButton(QWidget &Parent, const char *Name, const QString &Caption)
{
    auto *button = new QPushButton(Caption, &Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

} // namespace

TOptionsNetworkPage::TOptionsNetworkPage(QWidget *Parent) : QWidget(Parent)
{
    gboxMonitored = new QGroupBox(tr("Monitored JUXvorels:"), this);
    gboxMonitored->setObjectName(QStringLiteral("gboxMonitored"));
    auto *hostLabel = new QLabel(tr("Host:"), gboxMonitored);
    editHost = new QLineEdit(gboxMonitored);
    editHost->setObjectName(QStringLiteral("editHost"));
    hostLabel->setBuddy(editHost);
    lviewMonitored = NewNetworkList(*gboxMonitored, "lviewMonitored", {tr("Host"), tr("IP-address"), tr("Status")});
    btnAddHost = NewNetworkButton(*gboxMonitored, "btnAddHost", tr("Add"));
    btnRemoveHost = NewNetworkButton(*gboxMonitored, "btnRemoveHost", tr("Remove"));
    btnRemoveAllHosts = NewNetworkButton(*gboxMonitored, "btnRemoveAllHosts", tr("Remove All"));
    auto *monitored = new QGridLayout(gboxMonitored);
    monitored->addWidget(hostLabel, 0, 0);
    monitored->addWidget(editHost, 0, 1);
    monitored->addWidget(btnAddHost, 0, 2);
    monitored->addWidget(lviewMonitored, 1, 0, 3, 2);
    monitored->addWidget(btnRemoveHost, 1, 2);
    monitored->addWidget(btnRemoveAllHosts, 2, 2);
    // The buttons follow their fields and do nothing; "Remove All" is never offered.
    btnRemoveAllHosts->setEnabled(false);
    connect(editHost, &QLineEdit::textChanged, this, [this] { UpdateHostButtons(); });
    connect(lviewMonitored, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateHostButtons(); });
    // The signals report only changes, so the first state has to be set by hand. The field, the
    // list and both buttons must exist by then.
    UpdateHostButtons();

    gboxConnectedClients = new QGroupBox(tr("Connected Clients:"), this);
    gboxConnectedClients->setObjectName(QStringLiteral("gboxConnectedClients"));
    lviewClients =
        NewNetworkList(*gboxConnectedClients, "lviewClients", {tr("Client"), tr("IP-address"), tr("Status")});
    (new QVBoxLayout(gboxConnectedClients))->addWidget(lviewClients);

    gboxDataExport = new QGroupBox(tr("Data export"), this);
    gboxDataExport->setObjectName(QStringLiteral("gboxDataExport"));
    cboxExportData = new QCheckBox(tr("Export Data"), gboxDataExport);
    cboxExportData->setObjectName(QStringLiteral("cboxExportData"));
    editRemoteHost = new QLineEdit(gboxDataExport);
    editRemoteHost->setObjectName(QStringLiteral("editRemoteHost"));
    editRemotePort = new QLineEdit(gboxDataExport);
    editRemotePort->setObjectName(QStringLiteral("editRemotePort"));
    auto *exportForm = new QFormLayout(gboxDataExport);
    exportForm->addRow(cboxExportData);
    exportForm->addRow(tr("Remote Host"), editRemoteHost);
    exportForm->addRow(tr("Remote Port"), editRemotePort);
    lblExportState = new QLabel(gboxDataExport);
    lblExportState->setObjectName(QStringLiteral("lblExportState"));
    lblExportState->setWordWrap(true);
    exportForm->addRow(lblExportState);

    auto *page = new QVBoxLayout(this);
    page->addWidget(gboxMonitored, 1);
    page->addWidget(gboxConnectedClients, 1);
    page->addWidget(gboxDataExport);
    // Passes an empty host and port 0 so that the fields start with the defaults.
    Show(false, QString(), 0);
}

void TOptionsNetworkPage::UpdateHostButtons()
{
    btnAddHost->setEnabled(!editHost->text().isEmpty());
    btnRemoveHost->setEnabled(!lviewMonitored->selectedItems().isEmpty());
}

void TOptionsNetworkPage::Show(bool Active, const QString &Host, int32_t Port)
{
    cboxExportData->setChecked(Active);
    editRemoteHost->setText(Host.isEmpty() ? DefaultRemoteHost : Host);
    // Only zero and negative ports give way to the default. One that is too high is shown as it
    // is, and Choice then leaves it out of RemotePort.
    editRemotePort->setText(QString::number(Port > 0 ? Port : TTcpExportManager::kDefaultPort));
}

// Answers the port twice: PortAsTyped is the number in the field, and RemotePort is set only when
// that number is a usable port. " 8080 " gives 8080 in both, while "70000" gives PortAsTyped 70000
// and leaves RemotePort at its initial value.
TDataExportChoice TOptionsNetworkPage::Choice() const
{
    TDataExportChoice choice;
    choice.ExportData = cboxExportData->isChecked();
    choice.RemoteHost = editRemoteHost->text().trimmed();
    bool isNumber = false;
    // The conversion fails on an empty field, on text such as "80a" and on a number too large for
    // an int; PortAsTyped is then 0.
    const int32_t port = editRemotePort->text().trimmed().toInt(&isNumber);
    choice.PortAsTyped = isNumber ? port : 0;
    if (isNumber && port >= 1 && port <= HighestPort)
        choice.RemotePort = port;
    return choice;
}

// State must hold a callable, as it is called right here and then about once a second. Whatever it
// refers to has to stay valid as long as the page does.
void TOptionsNetworkPage::FollowExportState(std::function<QString()> State)
{
    const auto show = [this, state = std::move(State)] { lblExportState->setText(state()); };
    // Fills the label at once, or it would stay empty until the first timeout a second later.
    show();
    // The page owns the timer, so the polling ends when the page is destroyed and cannot reach a
    // deleted label.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, show);
    timer->start(1000);
}
