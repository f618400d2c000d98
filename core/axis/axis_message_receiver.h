#pragma once

#include <QObject>

class TAxis;

// Lets an axis receive messages 1125 and 1126 as a QObject where a caller has no plot control
// to dispatch them: handled messages get Result 1. The axis is not owned and must outlive it.
class TAxisMessageReceiver : public QObject
{
public:
    explicit TAxisMessageReceiver(TAxis &Axis, QObject *Parent = nullptr) : QObject(Parent), FAxis(Axis) {}

protected:
    bool event(QEvent *e) override;

private:
    TAxis &FAxis;
};
