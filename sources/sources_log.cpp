/*
 * Defines the logging category through which messages of the sources are filtered.
 */
#include "sources/sources_log.h"

Q_LOGGING_CATEGORY(lcSources, "vorel.sources")
