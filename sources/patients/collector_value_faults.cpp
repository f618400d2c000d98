#include "sources/patients/collector_value_faults.h"

#include "core/environment/log_master.h"

#include <cmath>

namespace {

constexpr double FutureToleranceDays = 1.0 / 24.0;

QString FaultText(TCollectorValueFault Fault)
{
    switch (Fault) {
    case TCollectorValueFault::UnknownChannel:
        return QStringLiteral("there is no such channel; its values are dropped");
    case TCollectorValueFault::PatientNotActive:
        return QStringLiteral("its patient is no longer active; its values are dropped");
    case TCollectorValueFault::NotANumber:
        return QStringLiteral("values that are not numbers are dropped");
    case TCollectorValueFault::TimeInTheFuture:
        return QStringLiteral("values with a time in the future are kept as they came");
    }
    return {};
}

} // namespace

bool FindCollectorValueFault(bool Known, bool Active, TDateTime Time, double Value, TDateTime Now,
                             TCollectorValueFault &Fault)
{
    if (!Known)
        Fault = TCollectorValueFault::UnknownChannel;
    else if (!Active)
        Fault = TCollectorValueFault::PatientNotActive;
    else if (!std::isfinite(Value))
        Fault = TCollectorValueFault::NotANumber;
    else if (Time > Now + FutureToleranceDays)
        Fault = TCollectorValueFault::TimeInTheFuture;
    else
        return false;
    return true;
}

void TCollectorValueFaultLog::Note(int32_t Channel, TCollectorValueFault Fault, const QString &Parameter,
                                   TDateTime Time, double Value)
{
    if (!FSaid.emplace(Channel, Fault).second)
        return;
    ProgramLog().Log(QStringLiteral("Collect program on channel %1: %2 (the first: %3 = %4 at %5)")
                         .arg(Channel)
                         .arg(FaultText(Fault), Parameter, QString::number(Value))
                         .arg(DateTimeToQDateTime(Time).toString(Qt::ISODate)));
}
