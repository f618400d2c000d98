#pragma once

#include "shell/main/commands/plot_tools.h"

// The name of the Tools menu's entry that chooses Tool.
const char *ToolActionName(TPlotTools Tool);
