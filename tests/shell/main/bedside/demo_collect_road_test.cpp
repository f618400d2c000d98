// The whole road of a collect program's value: the demo collect program, a child process on the
// test's session bus, feeds the automation server; its channel's values reach the plot window
// that shows the channel patient's series and are drawn there once its Update arrives.

#include "automation_patient_fixture.h"

#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/data_collect_channel.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"
#include "support/shell/series_update_counter.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>

namespace {

// Adds plot windows to the base's main window and automation server. A test keeps the returned
// series pointer to read what has arrived; the window owns the series, so the pointer lasts only
// as long as the window shows it.
class DemoCollectRoadTest : public AutomationPatientTest
{
protected:
    DemoCollectRoadTest() : AutomationPatientTest(QStringLiteral("IVorel.Test.MainRoad")) {}

    // A plot window showing one day of the patient's parameter at 70; the series it shows.
    TSerieObject *PlotWindowWithSeries(const QString &Parameter, const QString &PatientID)
    {
        auto item = std::make_unique<TSingleFileVariable>();
        item->GetUniqueParameterInformation().SetParameterName(Parameter);
        item->GetUniquePatientInformation().SetPatientID(PatientID);
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetVariable(std::move(item));
        // Both points are at 70, so the axis starts out below the 150 and more that the test
        // sends, and its growth can be told from the first state.
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(45999.0, 70));
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(45999.5, 70));
        TGetDataResultList list;
        list.push_back(std::move(serie));
        Main->ShowDataObjects(Parameter, list, Main.get(), gdrtSeries);
        // The new window is expected as the last child. If that is some other window, the cast
        // gives null and the caller's ASSERT stops the test.
        auto *window = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        return window ? window->Plot->GetSeries().Items().front() : nullptr;
    }
};

// Copies the points as pairs of time and value, in the order of the series, so that two states can
// be compared as a whole.
QList<QPair<double, double>> PointsOf(const TSerieObject &Serie)
{
    QList<QPair<double, double>> points;
    for (const std::unique_ptr<TXYPoint> &point : Serie.GetDataSet()->GetPoints())
        points.append(qMakePair(point->XValue, point->YValue));
    return points;
}

} // namespace

TEST_F(DemoCollectRoadTest, AChannelsValuesAreDrawnInThePlotWindowAfterTheUpdate)
{
    TSerieObject *hr = PlotWindowWithSeries(QStringLiteral("HR"), QStringLiteral("Doe"));
    TSerieObject *otherPatient = PlotWindowWithSeries(QStringLiteral("HR"), QStringLiteral("Roe"));
    ASSERT_NE(hr, nullptr);
    ASSERT_NE(otherPatient, nullptr);
    const double axisMaxBefore = hr->GetUseYAxis()->GetAxisMax();
    // Three rounds of a heart rate and a saturation, well above what the window shows.
    QByteArray values;
    QList<QPair<double, double>> expected = PointsOf(*hr);
    for (int round = 0; round < 3; ++round) {
        const double time = 46000.0 + round / 86400.0;
        // One second is 1/86400 of a day, so the rounds are a second apart. With 17 digits a
        // double comes back from its text unchanged, which the exact comparison below needs. The
        // lone % is the unit and stays, because arg replaces only a % followed by a number.
        values += QStringLiteral("%1;HR;1/min;%2\n%1;SpO2;%;97\n").arg(time, 0, 'g', 17).arg(150 + round).toLatin1();
        expected.append(qMakePair(time, 150.0 + round));
    }
    const QString valuesFile = Sandbox.Path() + QStringLiteral("/values.txt");
    WriteFileBytes(valuesFile, values);
    TDataCollectChannel *channel = Main->Bedside().PatientManager1().GetNewDataCollectChannel(Doe, Connection(1, "M1"));
    ASSERT_NE(channel, nullptr);
    const int32_t channelIndex = channel->GetChannelIndex();
    TSeriesUpdateCounter updates(false);
    // The counter is in place before the program starts, so no update can slip by uncounted.
    Main->installEventFilter(&updates);

    QProcess collect;
    // The first eight arguments have the order of every collect program: channel, window, folder,
    // port, patient ID, name, monitor and the word for a hidden start. The options after them are
    // the demo program's own, and --server leads it to this test's server.
    collect.start(QStringLiteral(VOREL_DEMOCOLLECT),
                  {QString::number(channelIndex), QString::number(quint64(Main->winId())),
                   PatientFolder(QStringLiteral("Doe")), "1", "Doe", "Doe", "M1", "AUTOSTARTHIDE", "--no-window",
                   "--interval", "0", "--close-when-done", "--values", valuesFile, "--server", Server->GetBusName()});
    ASSERT_TRUE(collect.waitForStarted());
    // Events have to be handled while waiting: the server answers from this process, so a plain
    // blocking wait would leave the program's calls unanswered.
    ASSERT_TRUE(ProcessEventsUntil([&] { return collect.state() == QProcess::NotRunning; }, 60000));
    // Delivers what is still queued before the counter is taken off.
    QCoreApplication::sendPostedEvents();
    Main->removeEventFilter(&updates);
    EXPECT_EQ(collect.exitCode(), 0) << collect.readAllStandardError().constData();

    // The two points from the start and one per round, 150, 151 and 152; the saturation must not
    // turn up in this series.
    EXPECT_EQ(PointsOf(*hr), expected);
    EXPECT_EQ(PointsOf(*otherPatient).size(), 2) << "another patient's series gets none";
    EXPECT_EQ(updates.Count, 3) << "one update per round";
    EXPECT_GE(hr->GetUseYAxis()->GetAxisMax(), 152) << "the window's axis covers the new values";
    EXPECT_LT(axisMaxBefore, 150);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannelFromIndex(channelIndex), nullptr)
        << "its closing freed the channel";
}
