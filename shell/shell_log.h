#pragma once

#include <QLoggingCategory>

// The log of the application shell ("vorel.shell").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
