#pragma once

#include <QAction>
#include <cstdint>

class TStaticPatient;

// An entry of the monitors pop-up: one monitor connection of the patient manager for one patient.
class TMonitorMenuItem : public QAction
{
public:
    using QAction::QAction;

    // Index into the patient manager's monitor connections.
    int32_t ConnectionNo = -1;
    // The key store's patient (not owned).
    TStaticPatient *Patient = nullptr;
};
