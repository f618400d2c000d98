/*
 * Defines the logging category that care messages are written to.
 */
#include "care/care_log.h"

Q_LOGGING_CATEGORY(lcCare, "vorel.care")
