#include "demo_recording.h"

#include "core/model/connection.h"
#include "platform/base/exception.h"
#include "sources/patients/collect_program_registrations.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kMonitorName = QStringLiteral("Demo monitor");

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

// The time of the parameter's last record when that is a value (no break at or after it has
// marked the end); nothing otherwise.
std::optional<double> LastValueWithoutBreak(const TParameterSerie &Parameter)
{
    if (!Parameter.Serie)
        return std::nullopt;
    const TQyvDataSet &data = *Parameter.Serie->GetDataSet();
    if (data.GetPoints().empty())
        return std::nullopt;
    const double lastValue = data.GetPoints().back()->XValue;
    if (std::any_of(data.GetControlPoints().begin(), data.GetControlPoints().end(),
                    [&](const auto &point) { return point->XValue >= lastValue; }))
        return std::nullopt;
    return lastValue;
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
    FFileName = CollectProgramRecordingFile(PatientFolder, FSaveFileName);
    FSaveIt->FileName = FFileName;
}

TDemoRecording::~TDemoRecording() = default;

bool TDemoRecording::Start(const QString &PatientID, const QString &PatientName, QString &Error)
{
    const auto initiate = [&] {
        return Written([&] { FSaveIt->InitiateMonitorSaveFile(kMonitorName, FMonitorID, PatientID, PatientName); },
                       Error);
    };
    // The lock comes before any byte is written: of two collectors started together for a new
    // file, one makes and writes it, the other is refused. The file is made empty, never cut
    // back; the header goes only into an empty one.
    if (!FLock.Take(FFileName, Error, true)) {
        FWrittenByAnother = TRecordingWriterLock::IsTakenByAWriter(FFileName);
        return false;
    }
    if (!initiate())
        return false;
    // A recording continued: its parameters keep their entries.
    FParameterIndexes.clear();
    FUnbrokenParameters.clear();
    return Written(
        [&] {
            FSaveIt->MakeSureThatTheCurrentFileIsReRead();
            FSaveIt->Open();
            for (const auto &object : FSaveIt->ResultList)
                if (const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get())) {
                    const QString &name = parameter->GetUniqueParameterInformation().GetParameterName();
                    FParameterIndexes.insert(name, parameter->GetIndex());
                    if (const std::optional<double> last = LastValueWithoutBreak(*parameter))
                        FUnbrokenParameters.insert(name, *last);
                }
            FSaveIt->MakeSureThatTheCurrentFileIsReRead();
            FSaveIt->ResultList.clear();
        },
        Error);
}

bool TDemoRecording::BreakWhereTheLastWriterStopped(QString &Error)
{
    // Just after the last value: whatever comes next, however dated, is not joined to it.
    constexpr double OneMillisecond = 1.0 / 86400000.0;
    const QHash<QString, double> parameters = std::exchange(FUnbrokenParameters, {});
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        if (!AppendBreak(parameter.key(), parameter.value() + OneMillisecond, Error))
            return false;
    return true;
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
