#pragma once

#include <QAction>
#include <QString>
#include <cstdint>

class TStaticPatient;

// An entry of the monitors menus: the video camera of one active patient.
class TVideoMenuItem : public QAction
{
public:
    using QAction::QAction;

    // The key store's patient (not owned).
    TStaticPatient *Patient = nullptr;
    int32_t VideoDriverNo = -1;
    QString VideoDeviceName;
    QString VideoDeviceVersion;
};
