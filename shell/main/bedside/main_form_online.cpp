// The main window's dealings with other programs: files handed over by a second start and
// values entered through the automation server.

#include "shell/main/main_form.h"

#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/file_name_parts.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <utility>

void TfrmMain::NewRemoteDataPoint(const QString &PatientID, const QString &parameter, const QString &MeasurementPlace,
                                  const QString &parameterUnit, TDateTime time, double YValue)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewPointToDataSet(time, YValue, parameter, parameterUnit, QString(),
                                                              PatientID, MeasurementPlace, QString(), false);
}

void TfrmMain::NewRemoteDataDelimiterPoint(const QString &PatientID, const QString &parameter,
                                           const QString &parameterUnit, TDateTime time, int32_t Level)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewDelimiterPointToDataSet(time, Level, parameter, parameterUnit, QString(),
                                                                       PatientID, QString(), QString());
}

void TfrmMain::NewDataPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                            TDateTime time, double YValue)
{
    if (const TDataCollectChannel *channel = Bedside().PatientManager1()->GetDataCollectChannelFromIndex(ChannelIndex))
        NewRemoteDataPoint(channel->GetPatientId(), parameter, QString(), parameterUnit, time, YValue);
}

void TfrmMain::NewDataDelimiterPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                                     TDateTime time, int32_t Level)
{
    if (const TDataCollectChannel *channel = Bedside().PatientManager1()->GetDataCollectChannelFromIndex(ChannelIndex))
        NewRemoteDataDelimiterPoint(channel->GetPatientId(), parameter, parameterUnit, time, Level);
}

void TfrmMain::PatientManager1ExternalData(TObject *, TStaticPatient *aPatient, const QString &parameter,
                                           const QString &parameterUnit, TDateTime time, double Value, bool IsDelimiter)
{
    if (!aPatient)
        return;
    // Collect programs call this through the automation server: a failure is shown here, once,
    // and never goes back to the program that sent the value.
    RunGuarded([&] {
        if (IsDelimiter)
            NewRemoteDataDelimiterPoint(aPatient->GetPatientID(), parameter, parameterUnit, time,
                                        ClampToInt32(Round(Value)));
        else
            NewRemoteDataPoint(aPatient->GetPatientID(), parameter, QString(), parameterUnit, time, Value);
        Bedside().TcpExportManager1()->ExternalData(aPatient, parameter, parameterUnit, time, Value, IsDelimiter);
    });
}

void TfrmMain::WMCopyData(const QString &Text)
{
    // A bus call is a whole name: it continues nothing and nothing continues it, and one that
    // names nothing is said at once. A batch of the command line that is still carrying a part
    // gets it back.
    if (IsLongerThanAPath(Text)) {
        UIServices().ShowMessage(TooLongANameText(Text), mtError);
        return;
    }
    const QString carried = std::exchange(DataRoad().PartOfFileName(), QString());
    // As a message handler: an error is shown and the loop goes on.
    RunGuarded([&] { OpenFile(Text, false); });
    ReportLeftoverPartOfFileName();
    DataRoad().PartOfFileName() = carried;
}
