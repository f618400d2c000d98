// A monitor that enters its values by the patient's ID rather than by its channel: the patient
// the program put back on its bed at start stays the one they are taken for, whoever else comes
// and goes.

#include "bedside_road_fixture.h"

#include "shell/main/frame/frame_part.h"
#include "sources/patients/dialogs/icon_dialog.h"

#include <QListWidget>
#include <QPointer>

TEST_F(BedsideRoadTest, ValuesEnteredByTheRestoredPatientsIDAreTakenBeforeAndAfterARestart)
{
    // The monitor enters its values by the patient's ID, not by its channel.
    WriteCollectorScript("--rounds 5 --interval 300 --by-patient-id");
    // After the restart a second patient comes and goes while the first one's values arrive.
    const QString roe = CreateNewPatientFolder(DefaultGoxDataPath(), QStringLiteral("2001011234"),
                                               QStringLiteral("Roe"), QStringLiteral("Ann"), compPLEXA) +
                        QLatin1Char('/');
    SetModalRunner([roe](QDialog &Dialog) {
        if (auto *location = dynamic_cast<TfrmPatientLocation *>(&Dialog)) {
            location->GetcboxLocation()->setCurrentIndex(location->GetcboxLocation()->findText(Bed));
            return int(QDialog::Accepted);
        }
        auto *deactivate = dynamic_cast<TfrmIconDialog *>(&Dialog);
        if (!deactivate)
            return int(QDialog::Rejected);
        for (int row = 0; row < deactivate->Getlview()->count(); ++row)
            if (deactivate->Getlview()->item(row)->data(Qt::UserRole).toString() == roe)
                deactivate->Getlview()->setCurrentRow(row);
        return int(QDialog::Accepted);
    });
    struct TRun
    {
        int64_t Refused = -1;
        int Gained = -1;
        int Missing = -1;
        QStringList Active;
        QStringList ActiveAfterTheSecond;
    };
    QList<TRun> runs;
    QString failure;
    const auto road = [&](TfrmMain &Main) {
        TRun run;
        for (const TStaticPatient *patient : Main.Bedside().PatientManager1().GetActivePatients())
            run.Active << patient->GetLastName() + QStringLiteral(" on ") + patient->GetPatientLocation();
        const int before = 5 * static_cast<int>(runs.size());
        if (!ProcessEventsUntil([&] { return CountRecording(Recording).HR >= before + 1; }, BedsideHangMs)) {
            failure = QStringLiteral("the collector did not collect");
            return;
        }
        QTreeWidget &tree = Main.DataBrowser().TreeView1();
        QTreeWidgetItem *hr = OpenPath(tree, {"Online", "Doe", "Demo monitor (DEMO)", "HR"});
        if (!hr) {
            failure = QStringLiteral("the active patient's branch does not list the recording's HR");
            return;
        }
        DoubleClick(tree, *hr);
        // The patient's window may go with the patient: it is held by a guard.
        const QPointer<TPlotMDIChild> plot = Main.GetActivePlotChild();
        const auto shown = [&] {
            return plot && plot->Plot->GetSeries().SerieCount() == 1
                       ? static_cast<int>(plot->Plot->GetSeries().Items().front()->GetDataSet()->GetPoints().size())
                       : -1;
        };
        const int atOpen = shown();
        if (atOpen < 0) {
            failure = QStringLiteral("no plot window opened from the branch");
            return;
        }
        if (!runs.isEmpty()) {
            TPatientManager &patients = Main.Bedside().PatientManager1();
            patients.PatientActivation(roe, true, -1);
            Main.Frame().Action(QStringLiteral("actionJuxUnregisterPatient"))->trigger();
            for (const TStaticPatient *patient : patients.GetActivePatients())
                run.ActiveAfterTheSecond << patient->GetLastName();
        }
        // Five rounds a run, all in the one recording; those after the plot opened reach it by the
        // patient's ID alone.
        const int rounds = 5 * (static_cast<int>(runs.size()) + 1);
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= rounds; }, BedsideHangMs);
        ProcessEventsUntil([&] { return shown() >= rounds; }, 5000);
        run.Gained = shown() - atOpen;
        run.Missing = CountRecording(Recording).HR - shown();
        run.Refused =
            Main.Bedside().PatientManager1().GetCollectorValueFaults().GetCount(TCollectorValueFault::PatientNotActive);
        runs << run;
    };
    const TWarningCapture log;
    ASSERT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    ProcessEventsUntil([&] { return RunningCollectors().isEmpty(); }, BedsideHangMs);
    // The restart: the patient comes back from the last run's list, on the bed chosen again.
    ASSERT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << " | " << UI->Texts().join('|').toStdString();

    ASSERT_EQ(runs.size(), 2);
    for (const TRun &run : std::as_const(runs)) {
        EXPECT_EQ(run.Active, QStringList{"Doe on Bed 1"});
        EXPECT_EQ(run.Refused, 0);
        EXPECT_GE(run.Gained, 1) << "values entered by ID after the plot opened reach it";
        EXPECT_EQ(run.Missing, 0);
    }
    EXPECT_EQ(runs.value(1).ActiveAfterTheSecond, QStringList{"Doe"}) << "the second patient went alone";

    EXPECT_TRUE(log.Containing(QStringLiteral("its patient is no longer active")).isEmpty()) << log.All().toStdString();
}
