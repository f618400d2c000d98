/*
 * Copies sensor headers between browse items and derives a sensor item's name and image number.
 */
#include "sources/readers/monitoring/ulvar_sensor.h"

#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"

#include <QFileInfo>

void TUlvarSensorBase::AssignTo(TPersistent &Dest) const
{
    // A destination of another type gets no header but still goes on to TGroup.
    if (auto *dest = dynamic_cast<TUlvarSensorBase *>(&Dest))
        dest->FHeader = FHeader;
    TGroup::AssignTo(Dest);
}

QString TUlvarSensor::GetASuitableName() const
{
    return Format(QStringLiteral("%s %s %s"), {GetHeader().PatientId, GetPatientFirstName(), GetPatientLastName()},
                  SystemFormatSettings());
}

int32_t TUlvarSensor::GetImageNo() const
{
    // Only the last suffix counts, in either case: "a.log.MIN" gives 44, a name without suffix 43.
    return QFileInfo(GetFileName()).suffix().compare(QStringLiteral("min"), Qt::CaseInsensitive) == 0 ? 44 : 43;
}
