/*
 * Makes one axis-scaling preset equal to another through the generic TPersistent interface, so
 * callers need not know the concrete source type.
 */
#include "shell/options/parameter_axis_scale.h"

void TParameterAxisScale::Assign(const TPersistent &Source)
{
    const auto *source = dynamic_cast<const TParameterAxisScale *>(&Source);
    // A source that is no preset goes to the base class, before any field here has changed.
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    AutomaticColor = source->AutomaticColor;
    AutomaticMaxScale = source->AutomaticMaxScale;
    AutomaticMinScale = source->AutomaticMinScale;
    ParameterColor = source->ParameterColor;
    ParameterDisplayName = source->ParameterDisplayName;
    ParameterID = source->ParameterID;
    ParameterName = source->ParameterName;
    PresetAxisMax = source->PresetAxisMax;
    PresetAxisMin = source->PresetAxisMin;
    UsedParameterUnit = source->UsedParameterUnit;
}
