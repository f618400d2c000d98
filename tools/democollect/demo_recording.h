#pragma once

#include "sources/saved_files/recording_writer_lock.h"

#include <QHash>
#include <QString>
#include <memory>

class TSaveIt;

// The patient's monitor recording as a collect program keeps it: made (or continued) in the
// patient's folder under the name the program's registration gives, one parameter entry per
// parameter the first time it is fed, then every value and break appended as it comes. It is
// the recording's one writer: another collect program writing the same file refuses it.
class TDemoRecording
{
public:
    // MonitorID picks the registration whose "SaveFileName" names the file.
    TDemoRecording(const QString &PatientFolder, const QString &MonitorID);
    ~TDemoRecording();
    TDemoRecording(const TDemoRecording &) = delete;
    TDemoRecording &operator=(const TDemoRecording &) = delete;

    // The registration's "SaveFileName" ("ExtD" when it names none).
    const QString &GetSaveFileName() const { return FSaveFileName; }
    const QString &GetFileName() const { return FFileName; }

    // Makes the recording, or checks that the existing file is this monitor's and patient's,
    // and takes the writer's lock. False, with the reason in Error, when it cannot be written.
    bool Start(const QString &PatientID, const QString &PatientName, QString &Error);
    // Start failed because another collect program writes the file.
    bool IsWrittenByAnother() const { return FWrittenByAnother; }
    // A continued recording whose last record of a parameter is a value, not a break, ended
    // without its writer marking the end (killed, crashed): a break per such parameter, just
    // after its last value, keeps the gap from being drawn as data.
    bool BreakWhereTheLastWriterStopped(QString &Error);
    bool AppendValue(const QString &Parameter, const QString &Unit, double Time, double Value, QString &Error);
    // A break in the data of a parameter fed before; others have nothing to break.
    bool AppendBreak(const QString &Parameter, double Time, QString &Error);

private:
    QString FMonitorID;
    QString FSaveFileName;
    QString FFileName;
    std::unique_ptr<TSaveIt> FSaveIt;
    TRecordingWriterLock FLock;
    bool FWrittenByAnother = false;
    // The parameters whose last record in the file is a value, with its time.
    QHash<QString, double> FUnbrokenParameters;
    // The index of each parameter's entry in the file.
    QHash<QString, int> FParameterIndexes;
};
