#pragma once

#include <QLoggingCategory>

// The log of the platform layers ("vorel.platform").
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
