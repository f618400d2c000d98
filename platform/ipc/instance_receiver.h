#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The running instance's end of the hand-over, published on the session bus as the main
// window's object. Each file name a second start sends is kept in arrival order and handed on
// from the event loop, so that the sender has its answer at once however long the opening
// takes. Names that come while nobody takes them wait, and go on in order once someone does.
class TInstanceReceiver : public QObject
{
    Q_OBJECT

public:
    using TFileNameHandler = std::function<void(const QString &FileName)>;
    using TMessageHandler = std::function<void(uint32_t Msg, intptr_t WParam, intptr_t LParam)>;

    static constexpr uint32_t PatientDataChangedMessage = 1025;
    static constexpr uint32_t BringToFrontMessage = 1032;
    static constexpr uint32_t CollectingStartedMessage = 1034;

    // The taker of the names (an empty one makes them wait again).
    void SetOnFileName(TFileNameHandler Handler);
    const QStringList &GetWaiting() const { return FWaiting; }
    // The taker of the messages; it must not throw.
    void SetOnMessage(TMessageHandler Handler) { FOnMessage = std::move(Handler); }

public Q_SLOTS:
    // The bus method: keeps the name and answers.
    void OpenFile(const QString &FileName);
    void PatientDataChanged(int RegistrationNo, int ReloadRule);
    void BringToFront(qulonglong WindowId);
    void CollectingStarted(int Channel);

private:
    void ScheduleHandOn();
    // One name at a time and in order, also when opening one runs a nested event loop.
    void HandOnWaiting();
    void HandOnMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam);

    TFileNameHandler FOnFileName;
    TMessageHandler FOnMessage;
    QStringList FWaiting;
    bool FScheduled = false;
    bool FHandingOn = false;
};
