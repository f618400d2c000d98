#pragma once

#include <QDBusInterface>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TDemoRecording;

// One value of a round.
struct TDemoValue
{
    double Time = 0.0;
    QString Parameter;
    QString Unit;
    double Value = 0.0;
};

struct TDemoSettings
{
    int Channel = 0;
    QString PatientFolder;
    QString PatientID;
    QString PatientName;
    QString MonitorID;
    bool StartHidden = false;
    QString Server;
    int Rounds = 0; // 0: until stopped or aborted
    int IntervalMs = 1000;
    bool ByPatientID = false;
    bool NoWindow = false;
    bool CloseWhenDone = false;
    // From a values file: one round per run of lines with the same time; empty: sine curves.
    std::vector<std::vector<TDemoValue>> FileRounds;
};

// A collect program that pretends to read a bedside monitor: it reports itself alive and
// collecting, keeps the patient's recording, feeds a round of values per tick (each written to
// the recording first) followed by an update request, and answers the server's stop, show and
// abort signals for its channel.
class TDemoCollector : public QObject
{
    Q_OBJECT

public:
    explicit TDemoCollector(TDemoSettings Settings);
    ~TDemoCollector() override;
    // False when the server cannot be reached.
    bool Start();

private Q_SLOTS:
    void OnStop(int Channel);
    void OnShow(int Channel);
    void OnAbort(int Channel);

private:
    void Round();
    std::vector<TDemoValue> NextValues();
    void Feed(const TDemoValue &Value);
    // Stops feeding and marks the break in the data of every parameter fed so far.
    void Pause();
    // Feeds again after a pause and says so to the server.
    void Resume();
    // The window's buttons: Pause and Resume in turn, and Stop, which closes the channel and ends.
    void AddControls();
    void Finish();
    bool Call(const QString &Method, const QList<QVariant> &Arguments);
    // A recording that cannot be written is said once; the values still go to the server.
    void RecordingFailed(const QString &Error);

    TDemoSettings FSettings;
    std::unique_ptr<QDBusInterface> FServer;
    std::unique_ptr<TDemoRecording> FRecording;
    bool FRecordingFailed = false;
    std::unique_ptr<QWidget> FWindow;
    QLabel *FStatus = nullptr;
    QPushButton *FPauseResume = nullptr;
    QTimer FTimer;
    int FRoundsDone = 0;
    std::vector<TDemoValue> FLastValues;
    bool FClosed = false;
};
