/*
 * Defines the logging category once, for every user of the header's declaration.
 */
#include "core/environment/core_log.h"

Q_LOGGING_CATEGORY(lcCore, "vorel.core")
