#pragma once

#include <QLoggingCategory>

// The log of the data sources ("vorel.sources").
Q_DECLARE_LOGGING_CATEGORY(lcSources)
