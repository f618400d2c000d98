/*
 * Keeps a channel's collecting state in step with its problem flag, and a record of each parameter
 * it has delivered.
 */
#include "sources/patients/data_collect_channel.h"

#include <algorithm>

void TDataCollectChannel::SetIsCollectingData(bool Value)
{
    if (Value == FIsCollectingData)
        return;
    FIsCollectingData = Value;
    FProblemFlag = !Value;
    // Fired last, so that a handler already reads the new state and flag.
    if (OnIsCollectingDataChanged)
        OnIsCollectingDataChanged(this);
}

void TDataCollectChannel::NoteDelivered(const QString &Parameter, const QString &Unit, TDateTime Time, bool IsDelimiter)
{
    auto found = std::find_if(FParameters.begin(), FParameters.end(),
                              [&](const TChannelParameter &known) { return known.Parameter == Parameter; });
    if (found == FParameters.end())
        found = FParameters.insert(FParameters.end(), TChannelParameter{Parameter, Unit});
    // A break keeps the unit of the values before it.
    if (!IsDelimiter)
        found->Unit = Unit;
    // A late value does not move the time back: 5.0 followed by 4.5 stays 5.0.
    found->LastTime = std::max(found->LastTime, Time);
    found->EndsInAValue = !IsDelimiter;
}
