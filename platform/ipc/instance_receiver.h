#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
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

    // The taker of the names (an empty one makes them wait again).
    void SetOnFileName(TFileNameHandler Handler);
    const QStringList &GetWaiting() const { return FWaiting; }

public Q_SLOTS:
    // The bus method: keeps the name and answers.
    void OpenFile(const QString &FileName);

private:
    void ScheduleHandOn();
    // One name at a time and in order, also when opening one runs a nested event loop.
    void HandOnWaiting();

    TFileNameHandler FOnFileName;
    QStringList FWaiting;
    bool FScheduled = false;
    bool FHandingOn = false;
};
