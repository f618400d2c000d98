// The main window's dealings with other programs: files handed over by a second start and
// values entered through the automation server.

#include "shell/main/main_form.h"

#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_automation_host.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QTimer>

void TfrmMain::NewRemoteDataPoint(const QString &PatientID, const QString &parameter, const QString &MeasurementPlace,
                                  const QString &parameterUnit, TDateTime time, double YValue)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewPointToDataSet(time, YValue, parameter, parameterUnit, QString(),
                                                              PatientID, MeasurementPlace, QString(), false);
}

void TfrmMain::WMCopyData(const QString &Text)
{
    // As a message handler: an error is shown and the loop goes on.
    RunGuarded([&] { OpenFile(Text, false); });
    // A second start sends its names one by one with nothing after the last: a part that is
    // still carried when no name has come for a while names no file.
    if (FPartOfFileName.isEmpty())
        return;
    if (!FHandOverQuiet) {
        FHandOverQuiet = new QTimer(this);
        FHandOverQuiet->setSingleShot(true);
        FHandOverQuiet->setInterval(HandOverQuietMs);
        connect(FHandOverQuiet, &QTimer::timeout, this, [this] { ReportLeftoverPartOfFileName(); });
    }
    FHandOverQuiet->start();
}

AutomationHost &TfrmMain::AsAutomationHost()
{
    if (!FAutomationHost)
        FAutomationHost = std::make_unique<TMainAutomationHost>(*this);
    return *FAutomationHost;
}
