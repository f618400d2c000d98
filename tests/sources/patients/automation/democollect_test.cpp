/*
 * Runs the demo collect program as a child process and checks what its calls leave in this
 * process. Values travel from the program over the bus to the fixture's Manager, which hands them
 * to OnlineHost; the host enters them into Motor, whose series the tests read back. Update
 * requests take a second path: the host counts them and posts redraw messages that may merge. The
 * tests must keep the event loop turning while the child runs, because its calls are served from
 * there.
 */
#include "automation_fixture.h"
#include "online_host.h"

#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "sources/patients/automation/veltrascan_auto_object.h"

#include <QProcess>
#include <QTemporaryFile>

namespace {

// The demo program feeding the online data motor, as the main window wires it.
class DemoCollectTest : public AutomationTest
{
protected:
    // A skip raised by the base class ends only the base function, so it has to be checked again
    // here before Manager is used.
    void SetUp() override
    {
        AutomationTest::SetUp();
        if (IsSkipped())
            return;
        // Load hands out raw pointers to series that the motor owns, so the motor must not drop a
        // series while a test still holds one.
        Motor.SetRemoveUnusedSeries(false);
        Online = std::make_unique<OnlineHost>(*Manager, Motor);
        SetAutomationHost(Online.get());
    }

    // The series finds its points by parameter name and patient ID, so both are set on its
    // variable. Ownership goes to Motor; the raw pointer is taken before the move and stays usable
    // as long as Motor keeps the series.
    TSerie *Load(const QString &Parameter, const QString &PatientID)
    {
        auto item = std::make_unique<TSingleFileVariable>();
        item->GetUniqueParameterInformation().SetParameterName(Parameter);
        item->GetUniquePatientInformation().SetPatientID(PatientID);
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetVariable(std::move(item));
        TSerie *loaded = serie.get();
        Motor.AddSerie(std::move(serie), 0, false);
        return loaded;
    }
    static QList<QPair<double, double>> PointsOf(const TSerie &Serie)
    {
        QList<QPair<double, double>> points;
        for (const std::unique_ptr<TXYPoint> &point : Serie.GetDataSet()->GetPoints())
            points.append(qMakePair(point->XValue, point->YValue));
        return points;
    }

    // Declared before Online, which holds a reference to it: members are destroyed in reverse
    // order, so the host goes first.
    TVeltrascanDataMotor Motor;
    std::unique_ptr<OnlineHost> Online;
};

} // namespace

TEST_F(DemoCollectTest, ValuesOfAFileArriveOnceAndInOrderInTheirSeries)
{
    // The third series shares its parameter with the first and differs in the patient alone, so a
    // value matched by parameter only would show up in it.
    TSerie *hr = Load("HR", "P1");
    TSerie *spo2 = Load("SpO2", "P1");
    TSerie *otherPatient = Load("HR", "P2");
    QTemporaryFile values;
    ASSERT_TRUE(values.open());
    QList<QPair<double, double>> expectedHr;
    QList<QPair<double, double>> expectedSpo2;
    for (int i = 0; i < 1000; ++i) {
        // The integer division gives each pair of values one time: i = 0 and 1 stand at 46000.0, i
        // = 2 and 3 one second later, since a day is 1.0 and has 86400 seconds. The 1000 values
        // thus make 500 rounds.
        const double time = 46000.0 + (i / 2) / 86400.0;
        const bool isHr = i % 2 == 0;
        // Seventeen significant digits bring a double back unchanged from text, which lets the
        // points be compared for exact equality below.
        values.write(QStringLiteral("%1;%2;%3;%4\n")
                         .arg(time, 0, 'g', 17)
                         .arg(isHr ? QStringLiteral("HR") : QStringLiteral("SpO2"),
                              isHr ? QStringLiteral("1/min") : QStringLiteral("%"))
                         .arg(i)
                         .toLatin1());
        (isHr ? expectedHr : expectedSpo2).append(qMakePair(time, double(i)));
    }
    // Closing flushes the values before the child reads them; the file itself stays until the
    // object is destroyed.
    values.close();
    const int32_t channel = NewChannel("P1");

    QProcess collect;
    collect.start(QStringLiteral(VOREL_DEMOCOLLECT),
                  {QString::number(channel), "0", Folder("P1"), "1", "P1", "Li", "M", "AUTOSTARTHIDE", "--no-window",
                   "--interval", "0", "--close-when-done", "--values", values.fileName(), "--server", ServerName()});
    ASSERT_TRUE(collect.waitForStarted());
    // Waiting with waitForFinished would block the event loop that has to take the child's calls.
    ASSERT_TRUE(ProcessEventsUntil([&] { return collect.state() == QProcess::NotRunning; }, 120000));
    // The last redraw message can still be queued when the child has ended, so it is delivered
    // before the counts are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(collect.exitCode(), 0) << collect.readAllStandardError().constData();

    EXPECT_EQ(PointsOf(*hr), expectedHr);
    EXPECT_EQ(PointsOf(*spo2), expectedSpo2);
    EXPECT_TRUE(PointsOf(*otherPatient).isEmpty());
    // The pause marks the break in both series; closing freed the channel.
    EXPECT_EQ(hr->GetDataSet()->GetControlPoints().size(), 1u);
    EXPECT_EQ(spo2->GetDataSet()->GetControlPoints().size(), 1u);
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
    // One update per round of two values; the redraws never outnumber them.
    EXPECT_EQ(Online->Updates, 500);
    EXPECT_GE(Online->Redraw.Redraws, 1);
    EXPECT_LE(Online->Redraw.Redraws, Online->Updates);
}

// No events are processed between the three calls, so the messages meet in the queue. Each call
// still counts as an update, but one redraw is delivered.
TEST_F(DemoCollectTest, UpdatesWaitingTogetherGiveOneRedraw)
{
    TVeltrascanAutoObject object(nullptr);
    object.Update();
    object.Update();
    object.Update();
    QCoreApplication::sendPostedEvents(&Online->Redraw);
    EXPECT_EQ(Online->Updates, 3);
    EXPECT_EQ(Online->Redraw.Redraws, 1);
}

// The long interval and the missing --close-when-done keep the program running, so its end comes
// from the abort.
TEST_F(DemoCollectTest, TheDemoProgramAnswersShowAndAbort)
{
    const int32_t channel = NewChannel("P1");
    QProcess collect;
    collect.start(QStringLiteral(VOREL_DEMOCOLLECT), {QString::number(channel), "0", Folder("P1"), "1", "P1", "Li", "M",
                                                      "--no-window", "--interval", "60000", "--server", ServerName()});
    ASSERT_TRUE(collect.waitForStarted());
    // The messages are sent only after the channel reports that it is collecting. The lookup can
    // give null, hence the test of the pointer first.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const TDataCollectChannel *known = Manager->GetDataCollectChannelFromIndex(channel);
        return known && known->GetIsCollectingData();
    })) << collect.readAllStandardError().constData();
    Manager->SendShowMessage(channel);
    Manager->AbortConnections(nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return collect.state() == QProcess::NotRunning; }));
    EXPECT_EQ(collect.exitCode(), 0);
    // The size together with the two searches means each answer came exactly once, in whichever
    // order.
    const QStringList answered = QString::fromLatin1(collect.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(answered.size(), 2);
    EXPECT_TRUE(answered.contains(QStringLiteral("Show on channel %1").arg(channel)));
    EXPECT_TRUE(answered.contains(QStringLiteral("Abort on channel %1").arg(channel)));
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
}
