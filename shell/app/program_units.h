#pragma once

#include "platform/base/ui_services.h"

#include <memory>

// The start-up registrations of every library, in the program's order: the UI services first
// (so that any later step can report), then identity records, point classes, the series quick
// save, the series classes, the browse-item classes, the care unit, the sources' classes, the
// series-math operations and the plot unit, and last the edition's settings paths and data
// folder. Every registration keeps to its first call; the services given are installed on
// every call.
void RegisterProgramUnits(std::unique_ptr<IUIServices> UIServices);
