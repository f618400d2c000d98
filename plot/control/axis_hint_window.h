#pragma once

#include "platform/base/tobject.h"
#include "platform/base/trect.h"

// The value box beside one Y axis of a plot: where it was last drawn (empty while cleared).
class TAxisHintWindow : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TAxisHintWindow"); }

    TRect BoundsRect;
};
