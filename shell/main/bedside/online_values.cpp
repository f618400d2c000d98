// The values collect programs send, entered into the history window's online data and handed
// to the TCP export.

#include "shell/main/bedside/bedside_part.h"

#include "platform/base/rounding.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

// Without a history window the value is dropped: nothing is queued for later, and the caller is
// not told.
void TBedsidePart::NewRemoteDataPoint(const QString &PatientID, const QString &parameter,
                                      const QString &MeasurementPlace, const QString &parameterUnit, TDateTime time,
                                      double YValue)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewPointToDataSet(time, YValue, parameter, parameterUnit, QString(),
                                                              PatientID, MeasurementPlace, QString(), false);
}

// Takes a whole-number level where NewRemoteDataPoint takes a double, and is likewise without
// effect until the history window exists.
void TBedsidePart::NewRemoteDataDelimiterPoint(const QString &PatientID, const QString &parameter,
                                               const QString &parameterUnit, TDateTime time, int32_t Level)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewDelimiterPointToDataSet(time, Level, parameter, parameterUnit, QString(),
                                                                       PatientID, QString(), QString());
}

// The channel supplies the patient id, so the sender needs only its index. An index without a
// channel drops the value silently; the measurement place is passed empty.
void TBedsidePart::NewDataPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                                TDateTime time, double YValue)
{
    if (const TDataCollectChannel *channel = FPatientManager1->GetDataCollectChannelFromIndex(ChannelIndex))
        NewRemoteDataPoint(channel->GetPatientId(), parameter, QString(), parameterUnit, time, YValue);
}

// Finds the patient as NewDataPoint does, then enters a level.
void TBedsidePart::NewDataDelimiterPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                                         TDateTime time, int32_t Level)
{
    if (const TDataCollectChannel *channel = FPatientManager1->GetDataCollectChannelFromIndex(ChannelIndex))
        NewRemoteDataDelimiterPoint(channel->GetPatientId(), parameter, parameterUnit, time, Level);
}

// Passes one value to the history first and to the TCP export second. Both sit in the same guarded
// call, so an exception from the history entry skips the export for that value.
void TBedsidePart::PatientManager1ExternalData(TObject *, TStaticPatient *aPatient, const QString &parameter,
                                               const QString &parameterUnit, TDateTime time, double Value,
                                               bool IsDelimiter)
{
    if (!aPatient)
        return;
    // Collect programs call this through the automation server: a failure is shown here, once,
    // and never goes back to the program that sent the value.
    RunGuarded([&] {
        // A delimiter's value is a level, so it is rounded and brought into the int32_t range, 2.7
        // becoming 3. Other values go in as they came.
        if (IsDelimiter)
            NewRemoteDataDelimiterPoint(aPatient->GetPatientID(), parameter, parameterUnit, time,
                                        ClampToInt32(Round(Value)));
        else
            NewRemoteDataPoint(aPatient->GetPatientID(), parameter, QString(), parameterUnit, time, Value);
        // Reached without a history window too, as the entry above then simply does nothing. The
        // export gets Value before rounding, with the flag that tells the two kinds apart.
        FTcpExportManager1->ExternalData(aPatient, parameter, parameterUnit, time, Value, IsDelimiter);
    });
}
