#pragma once

#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>

// The settings of one monitor connection of the patient manager. Setters store values unchanged.
class TConnection : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TConnection"); }

    int32_t GetCOMport() const { return FCOMport; }
    void SetCOMport(int32_t Value) { FCOMport = Value; }
    const QString &GetMonitorID() const { return FMonitorID; }
    void SetMonitorID(const QString &Value) { FMonitorID = Value; }
    const QString &GetMonitorLocation() const { return FMonitorLocation; }
    void SetMonitorLocation(const QString &Value) { FMonitorLocation = Value; }
    bool GetVisualWarning() const { return FVisualWarning; }
    void SetVisualWarning(bool Value) { FVisualWarning = Value; }

protected:
    // Into another connection: the four fields. Other targets raise the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    int32_t FCOMport = 0;
    QString FMonitorID;
    QString FMonitorLocation;
    bool FVisualWarning = false;
};
