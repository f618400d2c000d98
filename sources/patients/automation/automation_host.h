#pragma once

#include "platform/base/tdatetime.h"

#include <QString>

class TPatientManager;

// What the automation object reaches in the main window, which sits above this library and
// installs itself at start-up.
class AutomationHost
{
public:
    virtual ~AutomationHost() = default;
    // The patient manager whose channels collect programs feed (may be null while starting).
    virtual TPatientManager *PatientManager1() = 0;
    // Asks for the deferred redraw of every series.
    virtual void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam) = 0;
    // Enters a value for the patient with that ID into the online data; does not redraw.
    virtual void NewRemoteDataPoint(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                                    const QString &ParameterUnit, TDateTime Time, double Value) = 0;
};

// The installed host, not owned (nullptr removes it); without one, calls change nothing.
void SetAutomationHost(AutomationHost *Host);
AutomationHost *GetAutomationHost();
