#pragma once

#include <QLoggingCategory>

// The log of the care library.
Q_DECLARE_LOGGING_CATEGORY(lcCare)
