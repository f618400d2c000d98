#pragma once

#include "platform/base/tcolor.h"
#include "platform/base/tobject.h"

#include <QString>

// The display preset of one parameter: the name shown, the unit used and the axis scaling.
class TParameterAxisScale : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TParameterAxisScale"); }
    // Copies every field of another preset.
    void Assign(const TPersistent &Source) override;

    bool AutomaticColor = false;
    bool AutomaticMaxScale = true;
    bool AutomaticMinScale = true;
    TColor ParameterColor = 0;
    QString ParameterDisplayName;
    QString ParameterID;
    QString ParameterName;
    double PresetAxisMax = 100;
    double PresetAxisMin = 0;
    QString UsedParameterUnit;
};
