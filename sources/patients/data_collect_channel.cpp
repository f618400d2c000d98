#include "sources/patients/data_collect_channel.h"

void TDataCollectChannel::SetIsCollectingData(bool Value)
{
    if (Value == FIsCollectingData)
        return;
    FIsCollectingData = Value;
    FProblemFlag = !Value;
    if (OnIsCollectingDataChanged)
        OnIsCollectingDataChanged(this);
}
