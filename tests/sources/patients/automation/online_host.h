/*
 * Stands in for the main window between automation calls and the online data motor. Values reach
 * OnlineHost either through the manager's OnExternalData callback or directly through
 * NewRemoteDataPoint, and both ways end in the motor. Update requests are counted and posted to
 * the host's RedrawCounter, so a test can compare requests with the redraws actually delivered.
 */
#pragma once

#include "platform/base/rounding.h"
#include "platform/messages/messages.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QObject>

// Counts the redraws (message 1128) that reach it.
class RedrawCounter : public QObject
{
public:
    static constexpr uint32_t kMsgUpdateSeries = 1128;
    int Redraws = 0;

protected:
    // The type is compared first because the cast to TMessageEvent is valid only for that type.
    // Other events and messages go on to QObject.
    bool event(QEvent *Event) override
    {
        if (Event->type() != TMessageEvent::EventType() || static_cast<TMessageEvent *>(Event)->Msg != kMsgUpdateSeries)
            return QObject::event(Event);
        ++Redraws;
        return true;
    }
};

// Does with the automation calls what the main window does: collect-program values of an active
// patient go into the online data motor, update requests become one coalesced redraw message.
class OnlineHost : public AutomationHost
{
public:
    // The manager keeps a callback that captures this object, so the host must stay at its address
    // for as long as the manager can report values.
    OnlineHost(TPatientManager &Manager, TVeltrascanDataMotor &Motor) : FManager(Manager), FMotor(Motor)
    {
        Manager.OnExternalData = [this](TObject *, TStaticPatient *aPatient, const QString &Parameter,
                                        const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
            // Without a patient there is no ID to find a series by, so the value is dropped.
            if (!aPatient)
                return;
            // A delimiter goes in with its value rounded to a whole number, while an ordinary
            // value keeps its fraction.
            if (IsDelimiter)
                FMotor.EnterNewDelimiterPointToDataSet(Time, static_cast<double>(Round(Value)), Parameter,
                                                       ParameterUnit, QString(), aPatient->GetPatientID(), QString(),
                                                       QString());
            else
                NewRemoteDataPoint(aPatient->GetPatientID(), Parameter, QString(), ParameterUnit, Time, Value);
        };
    }
    TPatientManager *PatientManager1() override { return &FManager; }
    // Counts before posting, so Updates grows by one per request even when the message merges with
    // one still waiting.
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam) override
    {
        ++Updates;
        PostMessageCoalesced(&Redraw, RedrawCounter::kMsgUpdateSeries, ReadAgain, UpdateOnlySeriesWithChangedParam);
    }
    void NewRemoteDataPoint(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                            const QString &ParameterUnit, TDateTime Time, double Value) override
    {
        FMotor.EnterNewPointToDataSet(Time, Value, Parameter, ParameterUnit, QString(), PatientID, MeasurementPlace,
                                      QString(), false);
    }

    int Updates = 0;
    // Messages are posted to this member; Qt discards those still queued for it when it is
    // destroyed.
    RedrawCounter Redraw;

private:
    // Neither object is owned; both have to outlive the host.
    TPatientManager &FManager;
    TVeltrascanDataMotor &FMotor;
};
