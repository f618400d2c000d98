/*
 * Exports the series of one plot window to a text file that the user names. ExportPlotAsTable asks
 * for the name and, where needed, for leave to overwrite; WritePlotTable then fills the main
 * window's shared export table and has it write the file. Because that table is shared, it is
 * cleared before filling and again on leaving. Errors below travel as exceptions up to
 * ExportPlotAsTable, which turns them into one message.
 */
#include "shell/main/data_road/plot_table_export.h"

#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "shell/services/overwrite_question.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <exception>

namespace {

// Filter positions count from 1 in the order of the filter text: 1 is tab-delimited, 2 is
// comma-separated. The chosen filter decides the format, not the extension of the file name.
constexpr int CsvFilterIndex = 2;

// Returned by reference so that the setter and the reader share one value, which is created on
// first use.
std::optional<FormatSettings> &PinnedPlotTableExportSettings()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

// Without pinned settings the system's are asked for again at each export.
FormatSettings PlotTableExportSettings() { return PinnedPlotTableExportSettings().value_or(SystemFormatSettings()); }

QString PlotTableExportText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The table's writer leaves out a table without series, which has no columns; the user asked
// for a file all the same, so it gets the caption of the plot's X column.
void WriteXColumnOnly(TSeriesTable &Table, const TQyvObjectPlot &Plot, const QString &FileName)
{
    // The format is set before the caption is read, because this path is taken without the table
    // having been given the plot's X format elsewhere.
    Table.SetXFormat(Plot.GetXAxisFormat());
    const QString text = QStringLiteral("\"%1\"\r\n").arg(Table.GetXColumnCaption());
    // A returned text means failure; thrown here, it ends in the same message as a failure of the
    // table's own writer.
    if (const auto failure = SaveWholeFile(FileName, StringToWindows1252(text)))
        throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(FileName, *failure));
}

void WritePlotTable(TfrmMain &Main, const TQyvObjectPlot &Plot, const TSaveFileChoice &Choice)
{
    TSeriesTable &table = Main.DataRoad().SeriesTableDataExport();
    table.ClearAllSeries();
    table.SetDetails(Main.DataRoad().ShowDetailsInTable());
    const FormatSettings settings = PlotTableExportSettings();
    table.SetFormatSettings(settings);
    // Y-versus-Y data keep their own order, which a table by X cannot show.
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (TSerieObject *series = Plot.GetSeries().Get(i); !series->GetDataSet()->GetInhibitSort())
            table.AddSeriesToStructure(series);
    table.Update();
    const bool csv = Choice.FilterIndex == CsvFilterIndex;
    // A decimal comma would clash with the comma between cells: 1,5 would read as two cells, 1 and
    // 5. Tabs leave the locale's separator free to use.
    table.SetDecimalDelimiter(csv ? QLatin1Char('.') : settings.DecimalSeparator);
    table.SetDelimiter(csv ? QLatin1Char(',') : QLatin1Char('\t'));
    table.SetIndicateEmptyCells(false);
    // Also true for a plot that has series when all of them inhibit sorting and were left out
    // above.
    if (table.GetSeries().empty())
        WriteXColumnOnly(table, Plot, Choice.FileName);
    else
        table.MakeASCIIFile(Choice.FileName, true);
}

} // namespace

void SetPlotTableExportSettings(std::optional<FormatSettings> Settings)
{
    PinnedPlotTableExportSettings() = std::move(Settings);
}

void ExportPlotAsTable(TfrmMain &Main, TPlotMDIChild &Window)
{
    const QString caption = Window.windowTitle();
    const std::optional<TSaveFileChoice> choice = DialogServices().SaveFileNameAndFilter(
        PlotTableExportText("Export %1").arg(caption), MyDocumentsFolder,
        QtFileFilter(PlotTableExportText("Tab-delimited (*.txt)|*.txt|Comma Separated Values (*.csv)|*.csv")),
        CleanFileName(caption) + QStringLiteral(".txt"), 1);
    if (!choice)
        return;
    // Only Yes goes on; No or a closed question leaves both the file and the export table
    // untouched, since the clearing guard is not yet set up.
    if (NeedsOverwriteQuestion(choice->FileName) &&
        UIServices().Ask(OverwriteQuestionText(choice->FileName), mtConfirmation, Buttons({mbYes, mbNo})) != mrYes)
        return;
    // Nothing of the plot stays in the table, whatever happened.
    const TScopeExit empty([&Main] { Main.DataRoad().SeriesTableDataExport().ClearAllSeries(); });
    try {
        WritePlotTable(Main, *Window.Plot, *choice);
    } catch (const std::exception &) {
        UIServices().ShowMessage(PlotTableExportText("Export Failed"), mtError);
    }
}
