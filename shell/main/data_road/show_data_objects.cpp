// What a data request or the import wizard delivered, shown in plot windows (a copy of each
// series going into the history), and comments in rich-text windows.

#include "shell/main/data_road/data_road_part.h"

#include "care/browse/rich_text_wrapper.h"
#include "core/axis/axis.h"
#include "core/browse/browse_virtual_data.h"
#include "core/environment/log_master.h"
#include "core/series/video_serie.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/shell_log.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/saved_files/plot_settings.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QRect>
#include <QSplitter>
#include <algorithm>
#include <utility>

namespace {

// A window's saved bounds moved and, where they must be, shrunk into the work area: a plot saved
// on a larger screen shows whole on this one.
QRect FittedIntoWorkArea(const QRect &Bounds, const QSize &Area)
{
    // A work area not on the screen yet has no size to fit into.
    if (Area.isEmpty())
        return Bounds;
    const int width = std::min(Bounds.width(), Area.width());
    const int height = std::min(Bounds.height(), Area.height());
    return {std::clamp(Bounds.left(), 0, Area.width() - width), std::clamp(Bounds.top(), 0, Area.height() - height),
            width, height};
}

// The history's copy of a series shown in a plot: of its class, on its data set.
void AddCopyToHistory(const TSerieObject &Series, bool Recalculate)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddSerie(Series.Clone(Series.GetDataSet(), true), 0, Recalculate);
}

template <typename T>
std::unique_ptr<T> TakeAs(std::unique_ptr<TObject> &Object)
{
    if (auto *as = dynamic_cast<T *>(Object.get())) {
        Object.release();
        return std::unique_ptr<T>(as);
    }
    return nullptr;
}

QString CommentText(const TRichTextObject &Comment)
{
    QString text;
    Comment.GetAsString(text);
    return text;
}

} // namespace

void TDataRoadPart::ShowDataObjects(const QString &Caption, TGetDataResultList &List, QObject *Target,
                                    TGetDataResultType ResultType)
{
    if (List.empty())
        return;
    auto *plotWindow = dynamic_cast<TPlotMDIChild *>(Target);
    auto *plot = dynamic_cast<TQyvObjectPlot *>(Target);
    if (plot && !plotWindow)
        for (QObject *at = plot->parent(); at && !plotWindow; at = at->parent())
            plotWindow = dynamic_cast<TPlotMDIChild *>(at);
    switch (ResultType) {
    case gdrtSeries: {
        if (!plot)
            plot = (plotWindow ? plotWindow : FWindow.ChildWindows().CreateMDIChild())->Plot;
        for (std::unique_ptr<TObject> &object : List) {
            std::unique_ptr<TSerieObject> series = TakeAs<TSerieObject>(object);
            if (!series)
                continue;
            if (FWindow.ChildWindows().GetCurrentTool() == ptLine && dynamic_cast<TVideoSerie *>(series.get()))
                FWindow.ChildWindows().SetCurrentTool(ptPointer);
            const TSerieObject *shown = plot->AttachNewSerieToNewYAxis(std::move(series));
            AddCopyToHistory(*shown, false);
        }
        break;
    }
    case gdrtComment:
        // Comments onto a plot window become its comment; the others open in rich-text windows.
        for (std::unique_ptr<TObject> &object : List) {
            if (plotWindow) {
                if (const auto *comment = dynamic_cast<TRichTextObject *>(object.get()))
                    plotWindow->Plot->SetRichTextComment(CommentText(*comment));
                continue;
            }
            // Each comment on its own: one that cannot be read is reported, the others still open;
            // once no window can be made, none of them can open.
            try {
                ShowCommentInRichTextWindow(*object);
            } catch (const ENoMoreWindows &) {
                throw;
            } catch (...) {
                ShowGuardedFailure(std::current_exception());
            }
        }
        break;
    case gdrtPlot:
    case gdrtCalculatedSeries:
        ShowSavedPlot(Caption, List);
        break;
    }
    List.clear();
}

void TDataRoadPart::ShowCommentInRichTextWindow(const TObject &Comment)
{
    if (const auto *rich = dynamic_cast<const TRichTextObject *>(&Comment)) {
        if (!rich->GetFullFileName().isEmpty()) {
            FWindow.ChildWindows().OpenRichTextFile(rich->GetFullFileName());
            return;
        }
        TRichEditMDIChild *child = FWindow.ChildWindows().CreateRichEditChild();
        if (child->LoadFromBytes(rich->GetRichTextCommentStream()) == TRtfReading::Damaged)
            UIServices().ShowMessage(
                QCoreApplication::translate("TfrmMain", "The rich text is damaged: it shows what could be read of it."),
                mtWarning);
    } else if (const auto *wrapper = dynamic_cast<const TRichTextWrapper *>(&Comment)) {
        FWindow.ChildWindows().CreateRichEditChild()->PerformDisplayText(wrapper->GetAsString(), QString(), true);
    }
}

namespace {

// A saved plot's margins reach from the edges of its window's client area to the plot: over the
// comment editor or the data table and its splitter's handle (and, below, the time scroll bar
// when it showed). What leaves less than a splitter's minimum size was a closed pane.
int32_t PaneHeightOfPlotMargin(int32_t Margin, int32_t HandleWidth)
{
    constexpr int32_t splitterMinSize = 20;
    constexpr int32_t closedPaneHeight = 1;
    const int32_t pane = Margin - HandleWidth;
    return pane < splitterMinSize ? closedPaneHeight : pane;
}

} // namespace

void TDataRoadPart::ShowSavedPlot(const QString &Caption, TGetDataResultList &List)
{
    TPlotMDIChild *child = FWindow.ChildWindows().CreateMDIChild();
    child->PlotComesFromSavedFile = true;
    TQyvObjectPlot &plot = *child->Plot;
    std::unique_ptr<TPlotTemplate> plotTemplate;
    for (std::unique_ptr<TObject> &object : List) {
        if (auto found = TakeAs<TPlotTemplate>(object)) {
            plotTemplate = std::move(found);
            plot.SetSeparateCurves(plotTemplate->GetPlotSettings().SeparateCurves);
        } else if (auto axis = TakeAs<TAxis>(object)) {
            axis->SetUseCanvas(&plot.GetCanvas());
            (axis->GetHorizontal() ? plot.GetXAxis() : plot.GetYAxis()).Add(std::move(axis));
        } else if (auto series = TakeAs<TSerieObject>(object)) {
            series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
            const int32_t x = plot.GetXAxis().IndexOf(series->GetUseXAxis());
            const int32_t y = plot.GetYAxis().IndexOf(series->GetUseYAxis());
            TSerieObject *shown = plot.AttachNewSerie(std::move(series), x, y);
            AddCopyToHistory(*shown, false);
        } else if (const auto *comment = dynamic_cast<TRichTextObject *>(object.get())) {
            plot.SetRichTextComment(CommentText(*comment));
        }
    }
    if (plotTemplate) {
        const TPlotSettings &settings = plotTemplate->GetPlotSettings();
        child->setGeometry(FittedIntoWorkArea(
            QRect(settings.FormLeft, settings.FormTop, settings.FormWidth, settings.FormHeight),
            FWindow.Frame().MDIArea().isVisible() ? FWindow.Frame().MDIArea().viewport()->size() : QSize()));
        const int32_t handle = child->splitterEditor->handleWidth();
        SetEditorAndTableHeights(*child, PaneHeightOfPlotMargin(settings.GetTopMargin(), handle),
                                 PaneHeightOfPlotMargin(settings.GetBottomMargin(), handle));
        // Setting the sizes moves no splitter: the rich-text bar's handler runs here.
        FWindow.ChildWindows().UpdateToolbarRichTextVisibility();
        if (settings.FormWindowState == 1)
            child->showMinimized();
        else if (settings.FormWindowState == 2)
            child->showMaximized();
        plot.SetPlotSynchronizeState(settings.PlotSynchronizeState);
        plot.SetPlotIndex100State(settings.PlotIndex100State == 1 ? pisIndexed : pisNormal);
    }
    List.clear();
    plot.RecalcAllMaxAndMinsForTheAxes();
    plot.ArrangeAllAxis();
    child->WindowCaptionHasBeenSet = !Caption.isEmpty();
    if (Caption.isEmpty())
        child->SetNewWindowCaption();
    else
        child->setWindowTitle(Caption);
    child->PlotTimeIntervalChanged();
    child->PlotComesFromSavedFile = false;
    child->ShowsSavedPlot = true;
}

void TDataRoadPart::RunImportWizard(const QString &FileName, bool UseClipboard)
{
    if (FImportWizard)
        return;
    auto wizard = std::make_unique<TfrmImportWizard>(&FWindow);
    FImportWizard = wizard.get();
    struct TForget
    {
        TfrmImportWizard *&Wizard;
        ~TForget() { Wizard = nullptr; }
    } forget{FImportWizard};
    wizard->FullFileName = FileName;
    wizard->UseClipBoard = UseClipboard;
    // A file that cannot be read has been reported: no empty preview to go on with.
    if (!wizard->StartWizard())
        return;
    qCInfo(lcShell) << "The import wizard is open for"
                    << (UseClipboard ? QStringLiteral("the clipboard") : LoggedFileName(FileName));
    if (wizard->exec() != QDialog::Accepted)
        return;
    if (!wizard->ImportedAnyValue()) {
        wizard->ResultList.clear();
        UIServices().ShowMessage(
            UseClipboard
                ? QCoreApplication::translate("TfrmMain", "No values could be imported from the clipboard.")
                : QCoreApplication::translate("TfrmMain", "No values could be imported from \"%1\".").arg(FileName),
            mtWarning);
        return;
    }
    TQyvObjectPlot &plot = *FWindow.ChildWindows().CreateMDIChild()->Plot;
    for (std::unique_ptr<TSerieObject> &series : wizard->ResultList) {
        series->GetDataSet()->SetVariable(std::make_unique<TImportedData>());
        series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        const TSerieObject *shown = plot.AttachNewSerieToNewYAxis(std::move(series));
        AddCopyToHistory(*shown, true);
    }
    wizard->ResultList.clear();
}
