#pragma once

#include <QLoggingCategory>

// The care library's log ("vorel.care").
Q_DECLARE_LOGGING_CATEGORY(lcCare)
