/*
 * Stacks three captioned combo boxes in a column by hand, with OK and Cancel below them. The
 * constructor fills the lists before it measures them, so the boxes can be made wide enough for
 * their entries, and showing the dialog only leaves the window itself to be sized. The choice is
 * neither checked nor stored here: the buttons accept or reject, and the combo boxes hold the
 * result.
 */
#include "sources/patients/dialogs/edit_connection_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"

#include "core/controls/form_layout.h"
#include "core/format/sysutils_format.h"
#include "sources/patients/collect_program_registrations.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

constexpr int kComPorts = 40;

} // namespace

QStringList RegisteredMonitorNames()
{
    QStringList names;
    for (const TCollectProgramRegistration &registration : ReadCollectProgramRegistrations())
        names << registration.Name;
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
    // Ports 1 to 40 are offered, both ends included. The box is editable, so another port can
    // still be typed.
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
    // The sixteen letters are only a lower bound: one box with a longer entry widens all three,
    // which keeps their right edges in line.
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
    // Both buttons get the larger of the two size hints, so a longer translation of either caption
    // still fits. Cancel is placed first, flush with the right edge of the boxes, because OK takes
    // its position from it.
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
