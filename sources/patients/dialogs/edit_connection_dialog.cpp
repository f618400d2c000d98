#include "sources/patients/dialogs/edit_connection_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"

#include "core/controls/form_layout.h"
#include "core/format/sysutils_format.h"
#include "platform/registry/registry.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

constexpr int kComPorts = 40;
const QString kCollectProgramsKey =
    QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0");

} // namespace

QStringList RegisteredMonitorNames()
{
    QStringList names;
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(kCollectProgramsKey))
        return names;
    const QStringList monitors = registry.GetKeyNames();
    for (const QString &monitor : monitors) {
        if (!registry.OpenKeyReadOnly(kCollectProgramsKey + QLatin1Char('\\') + monitor))
            continue;
        // A value of another kind names nothing (and reading it as text would raise).
        const auto isText = [&](const QString &name) {
            const TRegDataType type = registry.GetDataType(name);
            return type == rdString || type == rdExpandString;
        };
        if (!isText(QStringLiteral("Name")) || !isText(QString()))
            continue;
        if (QFileInfo(registry.ReadString(QString())).isFile())
            names << registry.ReadString(QStringLiteral("Name"));
    }
    return names;
}

TfrmEditConnection::TfrmEditConnection(const QStringList &Locations, QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Connection"));
    lblCOMport = new QLabel(tr("COM port"), this);
    lblLocation = new QLabel(tr("Location"), this);
    lblMonitor = new QLabel(tr("Monitor"), this);
    cboxCOMport = new QComboBox(this);
    cboxCOMport->setEditable(true);
    for (int port = 1; port <= kComPorts; ++port)
        cboxCOMport->addItem(Format(tr("COM %d"), {port}, FormatSettings()));
    cboxLocationNames = new QComboBox(this);
    cboxLocationNames->addItems(Locations);
    cboxMonitorNames = new QComboBox(this);
    cboxMonitorNames->addItems(RegisteredMonitorNames());
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Label above its box, the boxes as wide as the widest entry.
    int width = TextWidthOnForm(cboxCOMport, QStringLiteral("MMMMMMMMMMMMMMMM"));
    for (const QComboBox *box : {cboxCOMport, cboxLocationNames, cboxMonitorNames})
        width = std::max(width, box->sizeHint().width());
    int top = kMargin;
    const std::pair<QLabel *, QComboBox *> rows[] = {
        {lblCOMport, cboxCOMport}, {lblLocation, cboxLocationNames}, {lblMonitor, cboxMonitorNames}};
    for (const auto &[label, box] : rows) {
        label->adjustSize();
        label->move(kMargin, top);
        top += label->height() + 2;
        box->setGeometry(kMargin, top, width, box->sizeHint().height());
        top += box->height() + kMargin;
    }
    const QSize buttonSize = btnOK->sizeHint().expandedTo(btnCancel->sizeHint());
    btnCancel->setGeometry(kMargin + width - buttonSize.width(), top + kMargin, buttonSize.width(),
                           buttonSize.height());
    btnOK->setGeometry(btnCancel->x() - kMargin - buttonSize.width(), top + kMargin, buttonSize.width(),
                       buttonSize.height());
}

TfrmEditConnection::~TfrmEditConnection() = default;

void TfrmEditConnection::showEvent(QShowEvent *Event)
{
    AutoSizeForm(this, true);
    QDialog::showEvent(Event);
}
