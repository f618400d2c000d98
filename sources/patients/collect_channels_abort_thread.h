#pragma once

#include "platform/base/tdatetime.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>

class TPatientManager;

// Waits for the collect programs of an abort to close: every 500 ms it frees the channels still
// left once Timeout seconds have passed, then checks whether the abort is complete and, when it
// is, clears the manager's AbortProcessActive and goes away. It runs on the main thread, as a
// child of the manager, so it ends with the manager.
class TCollectChannelsAbortThread : public QObject
{
public:
    static constexpr int kStepIntervalMs = 500;

    // Made idle; Start begins the steps.
    TCollectChannelsAbortThread(TPatientManager *PatientManager, const QString &PatientCode, bool AbortAll);

    // Seconds after the start before remaining channels are freed.
    int32_t Timeout = 30;

    TPatientManager *GetPatientManager() const { return FPatientManager.data(); }
    const QString &GetPatientCode() const { return FPatientCode; }
    bool GetAbortAll() const { return FAbortAll; }
    bool GetWorkDone() const { return FWorkDone; }

    // Notes the start time and starts the steps.
    void Start();
    // One step: the forced release when the time-out has passed, then the completion check;
    // when the work is done the steps stop and the object deletes itself later.
    void Step();

private:
    void ForcedRelease();
    void CheckCompletion();

    QPointer<TPatientManager> FPatientManager;
    QString FPatientCode;
    bool FAbortAll;
    bool FWorkDone = false;
    TDateTime FStartTime = 0.0;
    QTimer FTimer;
};
