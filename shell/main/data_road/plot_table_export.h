#pragma once

#include "core/format/format_settings.h"

#include <optional>

class TPlotMDIChild;
class TfrmMain;

// "Export Active Plot...": the plot's series as a table in a text file, tab-delimited with the
// locale's decimal separator or comma-separated with ".". Any failure says "Export Failed"; the
// main window's export table is empty afterwards in every case.
void ExportPlotAsTable(TfrmMain &Main, TPlotMDIChild &Window);

// The locale's settings the tab-delimited text is written with; nullopt goes back to the
// system's. Tests pin them here.
void SetPlotTableExportSettings(std::optional<FormatSettings> Settings);
