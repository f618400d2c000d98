/*
 * Raises an exception for classes that define no record type.
 */
#include "core/persist/persist_it.h"

#include "platform/base/exception.h"

int32_t TPersistIt::RecordType() const
{
    throw Exception(QStringLiteral("Exception:RecordType not implemented for this class. jhdsa783241"));
}
