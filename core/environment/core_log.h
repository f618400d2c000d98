#pragma once

#include <QLoggingCategory>

// The log of the core library ("vorel.core").
Q_DECLARE_LOGGING_CATEGORY(lcCore)
