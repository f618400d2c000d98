#pragma once

#include "shell/options/connection_rules.h"

#include <QStringList>
#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The options' "External Devices" page: the patient locations and the monitor connections,
// over the dialog's copies. Both groups can be changed only while no collection channel exists.
class TOptionsExternalDevicesPage : public QWidget
{
public:
    TOptionsExternalDevicesPage(QStringList &Locations, TConnectionList &Connections, bool ChannelsExist,
                                QWidget *Parent = nullptr);

    // "Enter location": an answer that is blank after trimming, or already listed, adds nothing.
    void btnAddLocationClick();
    // Removes the selected locations, except those a connection uses (the user is told).
    void btnRemoveLocationClick();
    void btnAddConnectionClick();
    // The lowest selected row only.
    void btnEditConnectionClick();
    void btnRemoveConnectionClick();

    QGroupBox *gboxPatientLocation = nullptr;
    QListWidget *lboxLocations = nullptr;
    QPushButton *btnAddLocation = nullptr;
    QPushButton *btnRemoveLocation = nullptr;
    QGroupBox *gboxConnections = nullptr;
    QTreeWidget *lviewConnections = nullptr;
    QPushButton *btnAddConnection = nullptr;
    QPushButton *btnEditConnection = nullptr;
    QPushButton *btnRemoveConnection = nullptr;

private:
    void FillLocations();
    void FillConnections();
    // The connection the connection dialog describes after OK; nullptr when cancelled.
    std::unique_ptr<TConnection> RunConnectionDialog(const TConnection *Shown);

    QStringList &FLocations;
    TConnectionList &FConnections;
};
