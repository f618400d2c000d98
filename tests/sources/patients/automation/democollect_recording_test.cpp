// The demo program keeps the patient's monitor recording as a real collect program does: in the
// patient's folder, under the name its registration gives, every round written before the
// server hears of it.

#include "automation_fixture.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/registry/registry.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/recording_writer_lock.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"

#include <QFileInfo>
#include <QProcess>

namespace {

class DemoRecordingTest : public AutomationTest
{
protected:
    // The demo program registered for the monitor "M", with a "SaveFileName" when one is given.
    void Register(const QString &SaveFileName)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(
            QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Demo"), true));
        registry.WriteString(QStringLiteral("Name"), QStringLiteral("M"));
        registry.WriteString(QString(), QStringLiteral(VOREL_DEMOCOLLECT));
        if (!SaveFileName.isEmpty())
            registry.WriteString(QStringLiteral("SaveFileName"), SaveFileName);
    }
    // Runs the program for P1 over the rounds of Lines until it closes; the lines it wrote to its
    // error output (not the platform's).
    QByteArray Collect(const QByteArray &Lines)
    {
        const QString values = Dir.path() + QStringLiteral("/values.txt");
        WriteFileBytes(values, Lines);
        const int32_t channel = NewChannel("P1");
        QProcess collect;
        collect.start(QStringLiteral(VOREL_DEMOCOLLECT),
                      {QString::number(channel), "0", Folder("P1"), "1", "P1", "Li", "M", "AUTOSTARTHIDE",
                       "--no-window", "--interval", "0", "--close-when-done", "--values", values, "--server",
                       ServerName()});
        EXPECT_TRUE(collect.waitForStarted());
        EXPECT_TRUE(ProcessEventsUntil([&] { return collect.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(collect.exitCode(), 0);
        QCoreApplication::sendPostedEvents();
        QByteArray said;
        for (const QByteArray &line : collect.readAllStandardError().split('\n'))
            if (line.startsWith("democollect:"))
                said += line + '\n';
        return said;
    }

    // The demo program for P1 on a channel of its own, feeding Lines a round every 50 ms and
    // staying when done; started, not waited for.
    void StartCollector(QProcess &Collect, const QByteArray &Lines)
    {
        const QString values = Dir.path() + QStringLiteral("/values%1.txt").arg(++FValueFiles);
        WriteFileBytes(values, Lines);
        const int32_t channel = NewChannel("P1", FValueFiles);
        Collect.start(QStringLiteral(VOREL_DEMOCOLLECT),
                      {QString::number(channel), "0", Folder("P1"), "1", "P1", "Li", "M", "AUTOSTARTHIDE",
                       "--no-window", "--interval", "50", "--values", values, "--server", ServerName()});
        EXPECT_TRUE(Collect.waitForStarted());
    }
    int FValueFiles = 0;

    // What the recording holds: "Monitor MonitorID PatientID PatientName" and per parameter
    // "index name unit: time=value ... | breaks".
    static QStringList Recording(const QString &FileName)
    {
        TSaveIt saveIt;
        saveIt.FileName = FileName;
        saveIt.Open();
        QStringList held;
        if (saveIt.FileType != ftMonitorData)
            return {QStringLiteral("not a recording")};
        for (const auto &object : saveIt.ResultList) {
            if (const auto *info = dynamic_cast<const TMonitorInfo *>(object.get()))
                held << QStringList{info->Monitor, info->MonitorID, info->PatientID, info->PatientName}.join(' ');
            const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
            if (!parameter)
                continue;
            QString line =
                QStringLiteral("%1 %2 %3:")
                    .arg(parameter->GetIndex())
                    .arg(parameter->GetUniqueParameterInformation().GetParameterName(), parameter->ParameterUnitName);
            if (parameter->Serie) {
                for (const auto &point : parameter->Serie->GetDataSet()->GetPoints())
                    line += QStringLiteral(" %1=%2").arg(point->XValue, 0, 'f', 1).arg(point->YValue);
                line += QStringLiteral(" | %1").arg(parameter->Serie->GetDataSet()->GetControlPoints().size());
            }
            held << line;
        }
        return held;
    }
};

const QByteArray TwoRounds = "46000.5;HR;1/min;80\n46000.5;SpO2;%;97\n46001.5;HR;1/min;81\n46001.5;SpO2;%;98\n";

} // namespace

TEST_F(DemoRecordingTest, EveryRoundGoesIntoTheRecordingNamedByTheRegistrationAndARestartContinuesIt)
{
    Register(QStringLiteral("Bedside"));
    EXPECT_EQ(Collect(TwoRounds), QByteArray());
    const QString recording = Folder("P1") + QStringLiteral("Bedside.vrl");
    EXPECT_EQ(Recording(recording), QStringList({"Demo monitor M P1 Li", "0 HR 1/min: 46000.5=80 46001.5=81 | 1",
                                                 "1 SpO2 %: 46000.5=97 46001.5=98 | 1"}));
    // The server had the same values and the break.
    EXPECT_EQ(Values.filter(QStringLiteral("P1 HR ")).size(), 3) << Values.join('|').toStdString();

    // The next run appends to the same file; a new parameter gets the next entry.
    EXPECT_EQ(Collect("46002.5;HR;1/min;82\n46002.5;RR;1/min;14\n"), QByteArray());
    EXPECT_EQ(Recording(recording),
              QStringList({"Demo monitor M P1 Li", "0 HR 1/min: 46000.5=80 46001.5=81 46002.5=82 | 2",
                           "1 SpO2 %: 46000.5=97 46001.5=98 | 1", "2 RR 1/min: 46002.5=14 | 1"}));
}

TEST_F(DemoRecordingTest, WithoutASaveFileNameTheRecordingIsExtD)
{
    Register(QString());
    EXPECT_EQ(Collect(TwoRounds), QByteArray());
    EXPECT_EQ(Recording(Folder("P1") + QStringLiteral("ExtD.vrl")).size(), 3);
}

TEST_F(DemoRecordingTest, AFileThatIsNoRecordingIsLeftAloneAndTheValuesStillReachTheServer)
{
    Register(QString());
    const QString other = Folder("P1") + QStringLiteral("ExtD.vrl");
    WriteFileBytes(other, "notes of the night shift\n");
    const QByteArray errors = Collect(TwoRounds);
    EXPECT_TRUE(errors.contains("cannot write the recording")) << errors.constData();
    EXPECT_EQ(errors.count("democollect:"), 1) << "said once, not per value: " << errors.constData();
    EXPECT_EQ(ReadFileBytes(other), QByteArray("notes of the night shift\n"));
    EXPECT_EQ(Values.filter(QStringLiteral("P1 HR ")).size(), 3) << Values.join('|').toStdString();
}

// A writer that ended without marking the end (killed) left values last: the next run breaks
// each such parameter before its first value, so the gap is not drawn as data.
TEST_F(DemoRecordingTest, AContinuedRecordingThatEndsInValuesGetsABreakPerParameterBeforeTheFirstNewValue)
{
    Register(QString());
    const QString recording = Folder("P1") + QStringLiteral("ExtD.vrl");
    {
        TSaveIt writer;
        writer.FileName = recording;
        writer.InitiateMonitorSaveFile(QStringLiteral("Demo monitor"), QStringLiteral("M"), QStringLiteral("P1"),
                                       QStringLiteral("Li"));
        writer.WriteParameterIndex(0, QStringLiteral("HR"), QString(), QString(), QString(), QStringLiteral("1/min"));
        writer.WriteParameterIndex(1, QStringLiteral("SpO2"), QString(), QString(), QString(), QStringLiteral("%"));
        writer.WriteSingleMonitorData(0, 46000.25, 79);
        writer.WriteSingleMonitorData(1, 46000.25, 96);
        writer.WriteMonitorRecordingDelimiter(1, 46000.3, 0);
    }
    EXPECT_EQ(Collect("46002.5;HR;1/min;82\n46002.5;SpO2;%;97\n"), QByteArray());

    TSaveIt saveIt;
    saveIt.FileName = recording;
    saveIt.Open();
    QStringList breaks;
    for (const auto &object : saveIt.ResultList)
        if (const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get()); parameter && parameter->Serie)
            for (const auto &point : parameter->Serie->GetDataSet()->GetControlPoints())
                breaks << parameter->GetUniqueParameterInformation().GetParameterName() +
                              (point->XValue > 46000.25 && point->XValue < 46002.5 ? " in the gap" : " after");
    // HR: the gap's break and the closing one; SpO2 was broken already and gets only the closing one.
    EXPECT_EQ(breaks, (QStringList{"HR in the gap", "HR after", "SpO2 in the gap", "SpO2 after"}))
        << breaks.join('|').toStdString();
}

// Two collectors for one recording would interleave their records: the second finds the file
// locked by the first, says so, closes its channel and ends without writing.
TEST_F(DemoRecordingTest, ASecondCollectorForARecordingThatIsWrittenIsRefused)
{
    Register(QString());
    const QString recording = Folder("P1") + QStringLiteral("ExtD.vrl");
    QByteArray rounds;
    for (int round = 0; round < 2000; ++round)
        rounds += QByteArray::number(46000.5 + round / 86400.0, 'f', 8) + ";HR;1/min;80\n";
    QProcess first;
    StartCollector(first, rounds);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Values.filter(QStringLiteral("P1 HR ")).size() >= 2; }, 60000));
    const QByteArray before = ReadFileBytes(recording);

    QProcess second;
    StartCollector(second, "46100.5;HR;1/min;10\n");
    ASSERT_TRUE(ProcessEventsUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitCode(), 1);
    const QByteArray said = second.readAllStandardError();
    EXPECT_TRUE(said.contains(
        "democollect: the recording " + recording.toUtf8() + " is not collected a second time: " +
        QStringLiteral("process %1 (democollect) holds its lock and writes it").arg(first.processId()).toUtf8()))
        << said.constData();
    EXPECT_TRUE(Values.filter(QStringLiteral("P1 HR 46100")).isEmpty()) << "nothing of the second";
    EXPECT_TRUE(ReadFileBytes(recording).startsWith(before));
    EXPECT_FALSE(Recording(recording).join('|').contains(QStringLiteral("46100.5=10"))) << "no record of it";

    first.kill();
    first.waitForFinished();
    EXPECT_FALSE(TRecordingWriterLock::IsTakenByAWriter(recording)) << "the lock went with the process";
}

// Two collectors started at the same moment for a recording that does not exist yet: the lock
// comes before the first byte, so one makes and writes the file and the other is refused; the
// file holds one header.
TEST_F(DemoRecordingTest, TwoCollectorsStartedTogetherForANewRecordingWriteOneHeader)
{
    Register(QString());
    const QString recording = Folder("P1") + QStringLiteral("ExtD.vrl");
    ASSERT_FALSE(QFileInfo::exists(recording));
    QProcess one;
    QProcess two;
    StartCollector(one, TwoRounds);
    StartCollector(two, TwoRounds);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return one.state() == QProcess::NotRunning || two.state() == QProcess::NotRunning; }, 60000));
    QProcess &refused = one.state() == QProcess::NotRunning ? one : two;
    QProcess &writer = &refused == &one ? two : one;
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("is not collected a second time"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Values.filter(QStringLiteral("P1 HR ")).size() >= 2; }, 60000));
    writer.kill();
    writer.waitForFinished();
    const QStringList held = Recording(recording);
    EXPECT_EQ(held.filter(QStringLiteral("Demo")).size(), 1) << held.join('|').toStdString();
    EXPECT_EQ(held.filter(QStringLiteral("HR 1/min: 46000.5=80 46001.5=81")).size(), 1) << held.join('|').toStdString();
}
