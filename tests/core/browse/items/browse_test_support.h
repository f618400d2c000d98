#pragma once

#include "core/browse/browse_item.h"

// Sets the process-wide de-identification flag for as long as it lives.
class TDeidentifyScope
{
public:
    explicit TDeidentifyScope(bool Value) : FPrevious(GetDeidentify()) { SetDeidentify(Value); }
    ~TDeidentifyScope() { SetDeidentify(FPrevious); }
    TDeidentifyScope(const TDeidentifyScope &) = delete;
    TDeidentifyScope &operator=(const TDeidentifyScope &) = delete;

private:
    bool FPrevious;
};

// Patient identity of a browse item in one call.
inline void SetPatient(TBrowseItem &item, bool registered, int32_t number, const QString &id)
{
    TUniquePatientInformation &patient = item.GetUniquePatientInformation();
    patient.SetFromRegisteredPatient(registered);
    patient.SetFromRegisteredPatientNumber(number);
    patient.SetPatientID(id);
}
