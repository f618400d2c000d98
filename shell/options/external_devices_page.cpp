/*
 * Edits a list of patient locations and a list of monitor connections that belong to the caller.
 * The page holds references, so its actions change those lists at once and both must outlive it.
 * Each action works on the list first and then refills the widget from it; the widgets are never
 * the source of the data. A row in the connection widget stands for the connection at the same
 * index, and editing and removing rely on that. Adding and editing share one dialog routine and
 * leave the collision test to the connection rules.
 */
#include "shell/options/external_devices_page.h"

#include "care/dialogs/modal_runner.h"
#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "shell/services/dialog_services.h"
#include "sources/patients/dialogs/edit_connection_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPushButton *NewDeviceButton(QWidget *Parent, const char *Name, const QString &Caption, const QString &Hint)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setStatusTip(Hint);
    return button;
}

// The combo box shows Text, as typed or as one of its entries.
void ShowInCombo(QComboBox &Box, const QString &Text)
{
    // The search is for an exact entry. Text that matches none goes into an editable box as it is,
    // while a box that is not editable keeps its present selection.
    const int index = Box.findText(Text);
    if (index >= 0)
        Box.setCurrentIndex(index);
    else if (Box.isEditable())
        Box.setEditText(Text);
}

} // namespace

TOptionsExternalDevicesPage::TOptionsExternalDevicesPage(QStringList &Locations, TConnectionList &Connections,
                                                         bool ChannelsExist, QWidget *Parent)
    : QWidget(Parent), FLocations(Locations), FConnections(Connections)
{
    gboxPatientLocation = new QGroupBox(tr("Patient Location"), this);
    gboxPatientLocation->setObjectName(QStringLiteral("gboxPatientLocation"));
    lboxLocations = new QListWidget(gboxPatientLocation);
    lboxLocations->setObjectName(QStringLiteral("lboxLocations"));
    lboxLocations->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnAddLocation = NewDeviceButton(gboxPatientLocation, "btnAddLocation", tr("Add"), tr("Add Patient Location"));
    btnRemoveLocation =
        NewDeviceButton(gboxPatientLocation, "btnRemoveLocation", tr("Remove"), tr("Remove Patient Location"));
    auto *locations = new QGridLayout(gboxPatientLocation);
    locations->addWidget(lboxLocations, 0, 0, 3, 1);
    locations->addWidget(btnAddLocation, 0, 1);
    locations->addWidget(btnRemoveLocation, 1, 1);

    gboxConnections = new QGroupBox(tr("Connections"), this);
    gboxConnections->setObjectName(QStringLiteral("gboxConnections"));
    lviewConnections = new QTreeWidget(gboxConnections);
    lviewConnections->setObjectName(QStringLiteral("lviewConnections"));
    lviewConnections->setRootIsDecorated(false);
    lviewConnections->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lviewConnections->setHeaderLabels({tr("COM port"), tr("Location"), tr("Monitor")});
    btnAddConnection = NewDeviceButton(gboxConnections, "btnAddConnection", tr("Add"), tr("Add Connection"));
    btnEditConnection = NewDeviceButton(gboxConnections, "btnEditConnection", tr("Edit"), tr("Edit Connection"));
    btnRemoveConnection =
        NewDeviceButton(gboxConnections, "btnRemoveConnection", tr("Remove"), tr("Remove Connection"));
    auto *connections = new QGridLayout(gboxConnections);
    connections->addWidget(lviewConnections, 0, 0, 4, 1);
    connections->addWidget(btnAddConnection, 0, 1);
    connections->addWidget(btnEditConnection, 1, 1);
    connections->addWidget(btnRemoveConnection, 2, 1);

    auto *page = new QVBoxLayout(this);
    page->addWidget(gboxPatientLocation);
    page->addWidget(gboxConnections);
    // Collection runs on the present connections: they stay as they are meanwhile.
    gboxPatientLocation->setEnabled(!ChannelsExist);
    // Disabling a group also disables the widgets inside it, so neither the buttons nor a double
    // click on a connection can start a change.
    gboxConnections->setEnabled(!ChannelsExist);

    connect(btnAddLocation, &QPushButton::clicked, this, [this] { btnAddLocationClick(); });
    connect(btnRemoveLocation, &QPushButton::clicked, this, [this] { btnRemoveLocationClick(); });
    connect(btnAddConnection, &QPushButton::clicked, this, [this] { btnAddConnectionClick(); });
    connect(btnEditConnection, &QPushButton::clicked, this, [this] { btnEditConnectionClick(); });
    connect(btnRemoveConnection, &QPushButton::clicked, this, [this] { btnRemoveConnectionClick(); });
    // Takes the same path as the "Edit" button, so it too works on the lowest selected row rather
    // than on the item the signal names.
    connect(lviewConnections, &QTreeWidget::itemDoubleClicked, this, [this] { btnEditConnectionClick(); });
    FillLocations();
    FillConnections();
}

void TOptionsExternalDevicesPage::FillLocations()
{
    // This sorts the caller's list itself, not just what is displayed, and it happens as early as
    // the constructor.
    FLocations.sort();
    lboxLocations->clear();
    lboxLocations->addItems(FLocations);
}

void TOptionsExternalDevicesPage::FillConnections()
{
    // Clearing deletes the old items and the selection with them. The new rows must be added in
    // list order and stay unsorted, since the row number serves as the index into FConnections.
    lviewConnections->clear();
    for (const std::unique_ptr<TConnection> &c : FConnections)
        new QTreeWidgetItem(lviewConnections,
                            {tr("COM %1").arg(c->GetCOMport()), c->GetMonitorLocation(), c->GetMonitorID()});
}

void TOptionsExternalDevicesPage::btnAddLocationClick()
{
    const std::optional<QString> answer =
        DialogServices().InputBox(tr("Enter location"), tr("Enter a location (bed name)"), QString());
    // A blank bed name could never match a patient.
    if (!answer || answer->trimmed().isEmpty() || FLocations.contains(*answer))
        return;
    FLocations << *answer;
    FillLocations();
}

void TOptionsExternalDevicesPage::btnRemoveLocationClick()
{
    // The widget is refilled only after the loop. Refilling deletes the items, and the selected
    // ones still to be visited would be left dangling.
    for (const QListWidgetItem *item : lboxLocations->selectedItems()) {
        const QString location = item->text();
        // Judged for each location separately, so one that is in use does not stop the removal of
        // the others.
        const bool used = std::any_of(FConnections.begin(), FConnections.end(),
                                      [&](const auto &c) { return c->GetMonitorLocation() == location; });
        if (used)
            UIServices().ShowMessage(tr("%1 is used in a connection. Can not be removed.").arg(location), mtError);
        else
            FLocations.removeAll(location);
    }
    FillLocations();
}

// Shown only fills in the dialog's fields and is not changed; with nullptr the dialog opens as it
// sets itself up. The result is a new connection outside the list, which the caller adds or copies
// from.
std::unique_ptr<TConnection> TOptionsExternalDevicesPage::RunConnectionDialog(const TConnection *Shown)
{
    TfrmEditConnection dialog(FLocations, this);
    if (Shown) {
        ShowInCombo(*dialog.GetcboxCOMport(), tr("COM %1").arg(Shown->GetCOMport()));
        ShowInCombo(*dialog.GetcboxLocationNames(), Shown->GetMonitorLocation());
        ShowInCombo(*dialog.GetcboxMonitorNames(), Shown->GetMonitorID());
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return nullptr;
    auto connection = std::make_unique<TConnection>();
    // Takes the number back out of the "COM %1" form, so "COM 3" gives 3. Text without a digit
    // gives 0.
    connection->SetCOMport(COMportFromText(dialog.GetcboxCOMport()->currentText()));
    connection->SetMonitorLocation(dialog.GetcboxLocationNames()->currentText());
    connection->SetMonitorID(dialog.GetcboxMonitorNames()->currentText());
    // This matters only for an added connection. EditConnection copies the port, location and
    // monitor alone, so an edited connection keeps its own setting.
    connection->SetVisualWarning(true);
    return connection;
}

void TOptionsExternalDevicesPage::btnAddConnectionClick()
{
    // AddConnection takes ownership; a connection that collides is destroyed there and the list
    // stays as it was.
    if (std::unique_ptr<TConnection> connection = RunConnectionDialog(nullptr))
        AddConnection(FConnections, std::move(connection));
    FillConnections();
}

void TOptionsExternalDevicesPage::btnEditConnectionClick()
{
    int row = -1;
    // The loop ends at the first selected row: with rows 1 and 3 selected, row is 1. It stays -1
    // when nothing is selected.
    for (int i = 0; i < lviewConnections->topLevelItemCount() && row < 0; ++i)
        if (lviewConnections->topLevelItem(i)->isSelected())
            row = i;
    if (row < 0 || static_cast<size_t>(row) >= FConnections.size())
        return;
    // The values only serve as a source to copy from. The connection in the list remains the same
    // object, so pointers to it stay valid.
    if (std::unique_ptr<TConnection> values = RunConnectionDialog(FConnections[static_cast<size_t>(row)].get()))
        EditConnection(FConnections, static_cast<size_t>(row), *values);
    FillConnections();
}

void TOptionsExternalDevicesPage::btnRemoveConnectionClick()
{
    // Goes from the last row to the first because erasing moves later connections down by one,
    // while the widget keeps its rows until the refill. With rows 1 and 3 selected, 3 goes first
    // and 1 still matches its index; the other way round, the connection of row 3 would already be
    // at index 2.
    for (int row = lviewConnections->topLevelItemCount() - 1; row >= 0; --row)
        if (lviewConnections->topLevelItem(row)->isSelected() && static_cast<size_t>(row) < FConnections.size())
            FConnections.erase(FConnections.begin() + row);
    FillConnections();
}
