// Saving the active child: a rich-text window itself, a plot window series by series or whole.

#include "shell/main/data_road/data_road_part.h"

#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/list_box_dialog.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <exception>

namespace {

QString SaveText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// A second save while the chooser waits for the user does nothing.
bool &SeriesToSaveChooserOpen()
{
    static bool open = false;
    return open;
}

void SaveRichTextWindow(TRichEditMDIChild &Window, bool SaveAs)
{
    if (SaveAs)
        Window.SaveFileAs();
    else
        Window.SaveFile();
}

void SavePlotWindow(TfrmMain &Main, TPlotMDIChild &Window, bool SaveAs)
{
    const QPointer<TPlotMDIChild> window = &Window;
    std::vector<TListBoxSerie> items;
    const TSerieList &series = Window.Plot->GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i)
        items.push_back({series.Get(i)->GetCaption(), series.Get(i)});
    std::vector<TSerieObject *> selected;
    SeriesToSaveChooserOpen() = true;
    const TScopeExit closed([] { SeriesToSaveChooserOpen() = false; });
    const int result = ExecuteListBox(
        QCoreApplication::translate("TfrmMain", SaveAs ? "Choose series to save as..." : "Choose series to save..."),
        items, selected, &Main);
    // The window may have closed while the chooser was open, and each save asks for a name.
    if (!window || Main.ChildWindows().GetActivePlotChild() != window)
        return;
    // The browser answers false for a file not written, and for a name the user did not give;
    // the reader says which file it could not write and why.
    const auto saved = [&Main](bool Written) {
        if (!Written && !Main.DataRoad().SaveDialogCancelled())
            throw Exception(Main.DataBrowser().Readers().VeltrascanReader1()->LastSaveFailure());
    };
    Main.DataRoad().NoteSaveDialogCancelled(false);
    if (result == TfrmListBox::ResultOK)
        for (TSerieObject *one : selected) {
            if (!window || !window->Plot->GetSeries().Contains(one))
                throw Exception(QCoreApplication::translate(
                    "TfrmMain", "A chosen series left the plot before it was saved; it was not written."));
            Main.DataRoad().NoteSaveDialogCancelled(false);
            saved(Main.DataBrowser().DiscBrowserGeneralPurpose().SaveSeries(one, SaveAs));
        }
    else if (result == TfrmListBox::ResultEntirePlot) {
        const bool written = Main.DataBrowser().DiscBrowserGeneralPurpose().SavePlot(window->Plot);
        saved(written);
        // The whole plot is in a file now: its work exists somewhere else.
        if (written && window)
            window->NoteSavedWhole();
    }
}

} // namespace

void TDataRoadPart::Save(QObject *SaveObject, bool SaveAs, const QString &StartPath)
{
    FSaveDialogFolder = StartPath;
    try {
        if (auto *richText = dynamic_cast<TRichEditMDIChild *>(SaveObject)) {
            SaveRichTextWindow(*richText, SaveAs);
            return;
        }
        if (SeriesToSaveChooserOpen())
            return;
        QMdiSubWindow *active = FWindow.ChildWindows().GetActiveMDIChild();
        if (auto *richText = dynamic_cast<TRichEditMDIChild *>(active))
            SaveRichTextWindow(*richText, SaveAs);
        else if (auto *plotWindow = dynamic_cast<TPlotMDIChild *>(active))
            SavePlotWindow(FWindow, *plotWindow, SaveAs);
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message().isEmpty() ? SaveText("Could not save")
                                                             : SaveText("Could not save: %1").arg(failure.Message()),
                                 mtError);
    } catch (const std::exception &failure) {
        UIServices().ShowMessage(SaveText("Could not save: %1").arg(QString::fromLocal8Bit(failure.what())), mtError);
    }
}
