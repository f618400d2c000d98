#include "demo_recording.h"

#include "core/model/connection.h"
#include "platform/base/exception.h"
#include "sources/patients/collect_program_registrations.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include <QDir>

namespace {

const QString kMonitorName = QStringLiteral("Demo monitor");
const QString kRecordingExtension = QStringLiteral(".vrl");

// Runs a writer of the saved-file component; its failure becomes the text in Error.
template <typename Work>
bool Written(Work work, QString &Error)
{
    try {
        work();
        return true;
    } catch (const Exception &e) {
        Error = e.Message();
    } catch (const std::exception &e) {
        Error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

} // namespace

TDemoRecording::TDemoRecording(const QString &PatientFolder, const QString &MonitorID)
    : FMonitorID(MonitorID), FSaveIt(std::make_unique<TSaveIt>())
{
    TConnection connection;
    connection.SetMonitorID(MonitorID);
    QString programFile;
    FindExternalCollectProgram(connection, FSaveFileName, programFile);
    // Started by hand, without a registration: the name the ward program would give.
    if (FSaveFileName.isEmpty())
        FSaveFileName = QStringLiteral("ExtD");
    FFileName = QDir(PatientFolder).filePath(FSaveFileName + kRecordingExtension);
    FSaveIt->FileName = FFileName;
}

TDemoRecording::~TDemoRecording() = default;

bool TDemoRecording::Start(const QString &PatientID, const QString &PatientName, QString &Error)
{
    if (!Written([&] { FSaveIt->InitiateMonitorSaveFile(kMonitorName, FMonitorID, PatientID, PatientName); }, Error))
        return false;
    // A recording continued: its parameters keep their entries.
    FParameterIndexes.clear();
    return Written(
        [&] {
            FSaveIt->AbortAfterParameters = true;
            FSaveIt->MakeSureThatTheCurrentFileIsReRead();
            FSaveIt->Open();
            FSaveIt->AbortAfterParameters = false;
            for (const auto &object : FSaveIt->ResultList)
                if (const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get()))
                    FParameterIndexes.insert(parameter->GetUniqueParameterInformation().GetParameterName(),
                                             parameter->GetIndex());
            FSaveIt->MakeSureThatTheCurrentFileIsReRead();
            FSaveIt->ResultList.clear();
        },
        Error);
}

bool TDemoRecording::AppendValue(const QString &Parameter, const QString &Unit, double Time, double Value,
                                 QString &Error)
{
    return Written(
        [&] {
            auto found = FParameterIndexes.constFind(Parameter);
            if (found == FParameterIndexes.cend()) {
                const auto index = static_cast<int>(FParameterIndexes.size());
                FSaveIt->WriteParameterIndex(index, Parameter, QString(), QString(), QString(), Unit);
                found = FParameterIndexes.insert(Parameter, index);
            }
            FSaveIt->WriteSingleMonitorData(static_cast<uint16_t>(*found), Time, Value);
        },
        Error);
}

bool TDemoRecording::AppendBreak(const QString &Parameter, double Time, QString &Error)
{
    const auto found = FParameterIndexes.constFind(Parameter);
    if (found == FParameterIndexes.cend())
        return true;
    return Written([&] { FSaveIt->WriteMonitorRecordingDelimiter(static_cast<uint16_t>(*found), Time, 0); }, Error);
}
