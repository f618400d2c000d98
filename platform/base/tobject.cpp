/*
 * Copying is dispatched twice: the target asks the source, whose base version raises
 * EConvertError.
 */
#include "platform/base/tobject.h"

#include "platform/base/exception.h"

void TPersistent::Assign(const TPersistent &Source) { Source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent &Dest) const
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2.").arg(ClassName(), Dest.ClassName()));
}
