#include "sources/readers/monitoring/ulvar_sensor.h"

#include "core/util/format_settings.h"
#include "core/util/sysutils_format.h"

#include <QFileInfo>

void TUlvarSensorBase::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarSensorBase *>(&Dest)) {
        dest->FUlvarInstrumentId = FUlvarInstrumentId;
        dest->FPatientId = FPatientId;
        dest->FProgramVersion = FProgramVersion;
        dest->FSensorId = FSensorId;
        dest->FSensorType = FSensorType;
        dest->FTransProcId = FTransProcId;
        dest->FSensorBatchNumber = FSensorBatchNumber;
        dest->FSensorStartTime = FSensorStartTime;
        dest->FExpireDate = FExpireDate;
        dest->FRunTime = FRunTime;
        dest->FUtcTime = FUtcTime;
        dest->FLocalTime = FLocalTime;
        dest->FNumberOfUsedTransducerSensors = FNumberOfUsedTransducerSensors;
        dest->FChannelCount = FChannelCount;
        dest->channelInfos = channelInfos;
    }
    TGroup::AssignTo(Dest);
}

QString TUlvarSensor::GetASuitableName() const
{
    return Format(QStringLiteral("%s %s %s"), {GetPatientId(), GetPatientFirstName(), GetPatientLastName()},
                  SystemFormatSettings());
}

int32_t TUlvarSensor::GetImageNo() const
{
    return QFileInfo(GetFileName()).suffix().compare(QStringLiteral("min"), Qt::CaseInsensitive) == 0 ? 44 : 43;
}
