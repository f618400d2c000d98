/*
 * Passes the automation server's calls on to the main window's parts, patients and new values to
 * the bedside and series updates to the data road, and keeps no state but the window reference.
 */
#include "shell/main/frame/main_automation_host.h"

#include "shell/app/guarded_call.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"

TPatientManager *TMainAutomationHost::PatientManager1() { return &FMain.Bedside().PatientManager1(); }

// Runs without RunGuarded, unlike NewRemoteDataPoint, so an exception leaving the data road's
// method reaches the caller.
void TMainAutomationHost::DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam)
{
    FMain.DataRoad().DoDelayedUpdateSeries(ReadAgain, UpdateOnlySeriesWithChangedParam);
}

void TMainAutomationHost::NewRemoteDataPoint(const QString &PatientID, const QString &Parameter,
                                             const QString &MeasurementPlace, const QString &ParameterUnit,
                                             TDateTime Time, double Value)
{
    // A failure is the user's to see, once; the collect program that sent the value gets none.
    RunGuarded([&] {
        FMain.Bedside().NewRemoteDataPoint(PatientID, Parameter, MeasurementPlace, ParameterUnit, Time, Value);
    });
}
