#pragma once

#include "sources/patients/automation/automation_host.h"

class TfrmMain;

// The main window as the automation server sees it. The window cannot be the interface itself:
// its patient manager is a component field of the same name as the interface's accessor.
class TMainAutomationHost final : public AutomationHost
{
public:
    explicit TMainAutomationHost(TfrmMain &Main) : FMain(Main) {}

    TPatientManager *PatientManager1() override;
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam) override;
    void NewRemoteDataPoint(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                            const QString &ParameterUnit, TDateTime Time, double Value) override;

private:
    TfrmMain &FMain;
};
