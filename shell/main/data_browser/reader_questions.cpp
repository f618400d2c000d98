// The readers' and the export menu's questions to the data browser: where to save, and the
// windows in which texts the readers deliver are shown.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/environment/settings_paths.h"
#include "core/series/serie_object.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "shell/services/overwrite_question.h"
#include "sources/exchange/export_plugins/data_export_controller.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>

namespace {

// "Save Series <caption>" for a series, "Save <caption of the plot's window>" for a plot, else
// "Save".
QString SaveDialogTitleFor(TObject *SaveObject)
{
    if (const auto *series = dynamic_cast<const TSerieObject *>(SaveObject))
        return QStringLiteral("Save Series %1").arg(series->GetCaption());
    if (const auto *plot = dynamic_cast<const TQyvObjectPlot *>(SaveObject))
        for (const QObject *at = plot->parent(); at; at = at->parent())
            if (const auto *window = dynamic_cast<const TPlotMDIChild *>(at))
                return QStringLiteral("Save ") + window->windowTitle();
    return QStringLiteral("Save");
}

// Whether a plot window still shows Series. Series may be gone: only the live series are read.
bool ShownInAPlot(const QMdiArea &Area, const TObject *Series)
{
    for (const QMdiSubWindow *child : Area.subWindowList())
        if (const auto *plot = dynamic_cast<const TPlotMDIChild *>(child))
            for (const TSerieObject *shown : plot->Plot->GetSeries().Items())
                if (static_cast<const TObject *>(shown) == Series)
                    return true;
    return false;
}

} // namespace

void TDataBrowserPart::VeltrascanReader1GetFileName(QString &fullFileName, TObject *SaveObject, bool &Cancel)
{
    const QString filter = QStringLiteral("%1 files(*.vrl;*.yod)|*.vrl;*.yod|All files (*.*)|*.*").arg(EditionName);
    // The name offered, in the folder the save started at.
    const QString offered =
        FWindow.DataRoad().SaveDialogFolder().isEmpty()
            ? fullFileName
            : IncludeTrailingPathDelimiter(FWindow.DataRoad().SaveDialogFolder()) + QFileInfo(fullFileName).fileName();
    // Only series shown in a plot are checked again after the dialog.
    const auto *series = dynamic_cast<const TSerieObject *>(SaveObject);
    const std::optional<QString> seriesCaption =
        series && ShownInAPlot(FWindow.Frame().MDIArea(), series) ? std::optional(series->GetCaption()) : std::nullopt;
    const std::optional<QString> chosen =
        DialogServices().SaveFileName(SaveDialogTitleFor(SaveObject), offered, QtFileFilter(filter));
    // The save replaces a file of that name: not without the user's word.
    Cancel =
        !chosen || (NeedsOverwriteQuestion(*chosen) && UIServices().Ask(OverwriteQuestionText(*chosen), mtConfirmation,
                                                                        Buttons({mbYes, mbNo, mbCancel})) != mrYes);
    // A series shown when the dialog opened may have left its plot while it was open; the reader
    // would write it after this.
    if (!Cancel && seriesCaption && !ShownInAPlot(FWindow.Frame().MDIArea(), SaveObject)) {
        UIServices().ShowMessage(
            TfrmMain::tr("The series \"%1\" left its plot while its file name was asked for: it was not written.")
                .arg(*seriesCaption),
            mtWarning);
        Cancel = true;
    }
    FWindow.DataRoad().NoteSaveDialogCancelled(Cancel);
    if (!Cancel)
        fullFileName = *chosen;
}

void TDataBrowserPart::SCGMReader1DisplaySection(const QString &FileName, const QString &Section, const QString &Text)
{
    FWindow.ChildWindows().CreateRichEditChild()->PerformDisplayText(Text, FileName + QStringLiteral(" ") + Section,
                                                                     true);
}

void TDataBrowserPart::UlvarReader1DisplayTextData(const QString &Text)
{
    FWindow.ChildWindows().CreateRichEditChild()->PerformDisplayText(Text, QStringLiteral(" "), true);
}

TfrmImageViewer *TDataBrowserPart::ImageReader1OpenImageFileEvent(TObject *, const QString &fullFileName)
{
    auto *viewer = new TfrmImageViewer([this] { return FWindow.ChildWindows().GetCurrentTool(); });
    FWindow.Frame().MDIArea().addSubWindow(viewer);
    // Shown first, so that the picture is laid out in the window's real size.
    viewer->show();
    viewer->UpdateCurrentTool();
    try {
        viewer->OpenImageFromFile(fullFileName);
    } catch (...) {
        viewer->close();
        throw;
    }
    return viewer;
}

void TDataBrowserPart::ExportMenuItemClick(const TExportMenuItem &Item)
{
    FWindow.DataRoad().DataExportController1().StartExport(Item);
}
