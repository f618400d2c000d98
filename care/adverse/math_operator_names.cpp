/*
 * Looks operator names up among the application's translations, in the context TMathComposition; a
 * name without a translation comes back unchanged.
 */
#include "care/adverse/math_operator_names.h"

#include <QCoreApplication>

QString TranslatedOperatorName(const char *defaultName)
{
    return QCoreApplication::translate("TMathComposition", defaultName);
}
