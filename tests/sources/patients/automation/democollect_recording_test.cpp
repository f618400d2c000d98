// The demo program keeps the patient's monitor recording as a real collect program does: in the
// patient's folder, under the name its registration gives, every round written before the
// server hears of it.

#include "automation_fixture.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/registry/registry.h"
#include "sources/saved_files/recording_headers.h"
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
