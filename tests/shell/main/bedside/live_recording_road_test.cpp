// A long stay's recording while the demo collect program, a child process on the test's session
// bus, goes on feeding it: the live plots of its parameters gain every value it sends, what a
// person selected stays selected, and the recording is not read whole again round by round.

#include "automation_patient_fixture.h"

#include "core/browse/browse_item_list.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/byte_order.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/collect_program_registrations.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr double kFirstRound = 45000.0;
// One second as a fraction of a day: round 60 is stamped one minute after kFirstRound.
constexpr double kRoundStep = 1.0 / 86400;
constexpr int kRoundsSent = 10;

// A value record (220) of the recording, as the collect programs append them: parameter index,
// time, value.
QByteArray ValueRecord(uint16_t Index, double Time, double Value)
{
    // The second field is the length of what follows it: 2 bytes of index plus two doubles of 8
    // make 18. With the two leading 32-bit fields a record takes 26 bytes, so the length has to
    // change together with the fields.
    QByteArray bytes;
    AppendLittleEndian<int32_t>(bytes, 220);
    AppendLittleEndian<int32_t>(bytes, 18);
    AppendLittleEndian<uint16_t>(bytes, Index);
    AppendLittleEndian<double>(bytes, Time);
    AppendLittleEndian<double>(bytes, Value);
    return bytes;
}

// Both curves are pure functions of the round, so the test can recompute the expected value of a
// point from its index. Heart rate runs from 60 to 109 and starts over at round 50; saturation
// runs from 90 to 98 and starts over at round 9. Whole numbers this small are exact in a double,
// which allows comparison with EXPECT_EQ.
double HeartRate(int Round) { return 60 + Round % 50; }
double Saturation(int Round) { return 90 + Round % 9; }

class LiveRecordingRoadTest : public AutomationPatientTest
{
protected:
    LiveRecordingRoadTest() : AutomationPatientTest(QStringLiteral("IVorel.Test.LiveRecording")) {}

    // The recording the demo program keeps for the patient, made as it makes it, then grown past
    // 16 MiB with earlier rounds of its two parameters; how many rounds it holds.
    int LongStaysRecording(const QString &FileName)
    {
        TSaveIt writer;
        writer.FileName = FileName;
        writer.InitiateMonitorSaveFile(QStringLiteral("Demo monitor"), QStringLiteral("M1"), QStringLiteral("Doe"),
                                       QStringLiteral("Doe"));
        writer.WriteParameterIndex(0, QStringLiteral("HR"), QString(), QString(), QString(), QStringLiteral("1/min"));
        writer.WriteParameterIndex(1, QStringLiteral("SpO2"), QString(), QString(), QString(), QStringLiteral("%"));
        QByteArray records;
        int rounds = 0;
        // The records gather in memory and the loop ends once they and the file's present size
        // together pass 16 MiB. A round adds two records, 52 bytes, so this takes roughly 322,600
        // rounds, or about 3.7 days at one round a second.
        while (QFileInfo(FileName).size() + records.size() <= 16 * 1024 * 1024) {
            const double time = kFirstRound + rounds * kRoundStep;
            records += ValueRecord(0, time, HeartRate(rounds)) + ValueRecord(1, time, Saturation(rounds));
            ++rounds;
        }
        // The rounds are appended behind the header and the parameter records written above, whose
        // indexes 0 and 1 they refer to. The file object closes on return, so the caller sees the
        // full size.
        QFile file(FileName);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write(records);
        return rounds;
    }

    // The recording's parameters opened as the patient's branch of the data browser delivers
    // them, each in a plot window of its own; the series shown.
    std::vector<TSerieObject *> ShowLive(const QString &FileName)
    {
        std::vector<TSerieObject *> shown;
        TBrowseItemList found;
        TFileInterprenter &interpreter = *Main->DataBrowser().FileInterprenter1();
        interpreter.ExpandFile(nullptr, FileName, found);
        // Anything but exactly one item for the recording gives an empty result, which the test's
        // count of four plots then reports.
        if (found.Count() != 1)
            return shown;
        TGetDataResultList series;
        TGetDataResultType type = gdrtSeries;
        interpreter.GetData(dynamic_cast<TDiscBrowseItem *>(found[0]), series, type);
        for (std::unique_ptr<TObject> &object : series) {
            auto *serie = dynamic_cast<TSerieObject *>(object.get());
            if (!serie)
                continue;
            // The variable gets the type and ID of the active patients browser before it is shown,
            // so that the main window receives it as coming from that branch and not from a plain
            // file.
            TBrowseItem *item = serie->GetDataSet()->GetVariable();
            item->SetBrowserType(Main->DataBrowser().ActivePatientsBrowser1()->GetBrowserType());
            item->SetBrowserID(Main->DataBrowser().ActivePatientsBrowser1()->GetBrowserID());
            TGetDataResultList one;
            // Ownership moves into a list of one, which gives each series its own window. The raw
            // pointer stays usable for the caption, because moving a unique_ptr does not move the
            // object.
            one.push_back(std::move(object));
            Main->ShowDataObjects(serie->GetCaption(), one, Main.get(), gdrtSeries);
            // The newest window is taken from the back of the frame's children, and the series is
            // asked from its plot, since ownership of the one passed in has been handed over.
            if (auto *window = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back()))
                shown.push_back(window->Plot->GetSeries().Items().front());
        }
        return shown;
    }
};

} // namespace

TEST_F(LiveRecordingRoadTest, FourLivePlotsOfALongStayGainEveryValueWithoutTheRecordingReadWholeEachRound)
{
    const QString recording = CollectProgramRecordingFile(PatientFolder(QStringLiteral("Doe")), QStringLiteral("ExtD"));
    const int earlier = LongStaysRecording(recording);
    ASSERT_GT(QFileInfo(recording).size(), 16 * 1024 * 1024);
    // Two live plots of each parameter.
    std::vector<TSerieObject *> plots = ShowLive(recording);
    const std::vector<TSerieObject *> more = ShowLive(recording);
    plots.insert(plots.end(), more.begin(), more.end());
    ASSERT_EQ(plots.size(), 4u);
    // The starting point for the final count: each plot holds the earlier rounds before the
    // collect program runs.
    for (TSerieObject *serie : plots)
        ASSERT_EQ(serie->GetDataSet()->Count(), earlier);
    // A person selects a point of the first plot.
    auto *window = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(window, nullptr);
    // The address of a point in the middle is kept. The checks at the end compare addresses, so an
    // update that rebuilt the points with equal values would still fail them.
    TXYPoint *selected = plots[0]->GetDataSet()->GetPoints()[static_cast<size_t>(earlier / 2)].get();
    window->Plot->AddActivePlotObjects(selected, plots[0]);

    // Seventeen significant digits carry a double through text without loss. The numbering goes on
    // from the last stored round, so the new times follow the old ones without a gap.
    QByteArray values;
    for (int round = earlier; round < earlier + kRoundsSent; ++round)
        values += QStringLiteral("%1;HR;1/min;%2\n%1;SpO2;%;%3\n")
                      .arg(kFirstRound + round * kRoundStep, 0, 'g', 17)
                      .arg(HeartRate(round))
                      .arg(Saturation(round))
                      .toLatin1();
    const QString valuesFile = Sandbox.Path() + QStringLiteral("/values.txt");
    WriteFileBytes(valuesFile, values);
    // The channel has to exist before the program starts, because its index is one of the
    // program's arguments.
    TDataCollectChannel *channel = Main->Bedside().PatientManager1().GetNewDataCollectChannel(Doe, Connection(1, "M1"));
    ASSERT_NE(channel, nullptr);
    // Taken after the plots are open, so the reads that opening them needed do not count.
    const int64_t wholeReadsBefore = TSaveIt::FilesReadSoFar();
    QProcess collect;
    collect.start(QStringLiteral(VOREL_DEMOCOLLECT),
                  {QString::number(channel->GetChannelIndex()), QString::number(quint64(Main->winId())),
                   PatientFolder(QStringLiteral("Doe")), "1", "Doe", "Doe", "M1", "AUTOSTARTHIDE", "--no-window",
                   "--interval", "200", "--close-when-done", "--values", valuesFile, "--server", Server->GetBusName()});
    ASSERT_TRUE(collect.waitForStarted());
    // The wait runs this process's event loop, because the server named on the command line
    // belongs to the test; QProcess's own blocking wait would run no event loop.
    ASSERT_TRUE(ProcessEventsUntil([&] { return collect.state() == QProcess::NotRunning; }, 120000));
    // What is still queued when the program ends is delivered before the plots are examined.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(collect.exitCode(), 0) << collect.readAllStandardError().constData();

    EXPECT_LE(TSaveIt::FilesReadSoFar() - wholeReadsBefore, 1) << "the recording read whole at most once";
    for (size_t i = 0; i < plots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "plot " << i);
        const TPointList &points = plots[i]->GetDataSet()->GetPoints();
        // The exact size rules out lost values as well as values added twice, for instance by both
        // a live update and a read of the file.
        ASSERT_EQ(points.size(), static_cast<size_t>(earlier + kRoundsSent)) << "every value the collector sent";
        const bool heartRate = plots[i]->GetCaption().startsWith(QStringLiteral("HR"));
        // The index of a point equals its round, as one value per parameter was written for each
        // round from 0 on.
        for (int round = earlier; round < earlier + kRoundsSent; ++round)
            EXPECT_EQ(points[static_cast<size_t>(round)]->YValue, heartRate ? HeartRate(round) : Saturation(round));
    }
    const auto &active = window->Plot->GetActivePlotObjectsList();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.front()->ActiveObject, selected) << "the selected point stays selected";
    EXPECT_EQ(plots[0]->GetDataSet()->GetPoints()[static_cast<size_t>(earlier / 2)].get(), selected);
}
