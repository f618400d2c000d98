// The road of data into plot windows: files opened by name, what a data request delivered,
// saved plots and the import wizard.

#include "shell/main/main_form.h"

#include "care/browse/rich_text_wrapper.h"
#include "core/axis/axis.h"
#include "core/browse/browse_virtual_data.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/log_master.h"
#include "core/environment/regular_files.h"
#include "core/series/video_serie.h"
#include "core/text/name_list.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/file_name_parts.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/shell_log.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/bedside/plexa_reader.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/reader_set.h"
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

// The name without folder and extension, as a window caption.
QString CaptionOfFile(const QString &FullFileName)
{
    return QFileInfo(QDir::cleanPath(FullFileName)).completeBaseName();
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

void TfrmMain::SetOpenFileSwitches(bool Opening, bool OpenAccordingToExtension)
{
    DataBrowser().Readers().WindowsFileReader1()->SetAutomaticallyOpenFileFromExtension(!Opening ||
                                                                                        OpenAccordingToExtension);
    DataBrowser().Readers().PlexaReader1()->SetOpenSingleFileOnly(Opening);
    DataBrowser().DiscBrowserGeneralPurpose()->SetEnabled(Opening);
}

void TfrmMain::ResetPartOfFileName() { DataRoad().PartOfFileName().clear(); }

void TfrmMain::OpenFile(QString AFileName, bool OpenAccordingToExtension)
{
    QString name = WithoutQuotesAndBlanks(std::move(AFileName));
    if (NameExists(name)) {
        // What was carried did not continue into this name: it names nothing.
        ReportLeftoverPartOfFileName();
    } else {
        if (BeginsAName(name))
            ReportLeftoverPartOfFileName();
        AppendNamePart(DataRoad().PartOfFileName(), name);
        if (!NameExists(DataRoad().PartOfFileName()))
            return;
        name = DataRoad().PartOfFileName();
    }
    DataRoad().PartOfFileName().clear();
    // Reading a named pipe would wait for a writer, a device would never end.
    if (IsSpecialFile(name))
        throw EInOutError(NotAFileText(name));
    THourglass hourglass;
    // The switches hold for this file only, whatever happens while it opens.
    struct TSwitchGuard
    {
        TfrmMain &Main;
        ~TSwitchGuard() { Main.SetOpenFileSwitches(false, true); }
    } guard{*this};
    SetOpenFileSwitches(true, OpenAccordingToExtension);

    TBrowseItemList items;
    DataBrowser().DiscBrowserGeneralPurpose()->ExpandFile(nullptr, name, items);
    if (items.IsEmpty()) {
        ImportUnreadFile(name);
        return;
    }
    const QString caption = CaptionOfFile(name);
    const int32_t count = items.Count();
    int32_t opened = 0;
    try {
        for (TBrowseItem *item : items.Items()) {
            TGetDataResultList list;
            TGetDataResultType resultType = gdrtSeries;
            DataBrowser().TreeViewController1()->GetData(item, list, false, resultType);
            ShowDataObjects(caption, list, this, resultType);
            ++opened;
        }
    } catch (const ENoMoreWindows &) {
        // What is open stays; the rest of the file waits until windows are closed.
        items.FreeItems();
        UIServices().ShowMessage(
            QCoreApplication::translate("TfrmMain", "Not all of \"%1\" could be opened: no more windows can be made. "
                                                    "%2 admissions were opened, %3 were not.")
                .arg(name)
                .arg(opened)
                .arg(count - opened),
            mtWarning);
        return;
    }
    items.FreeItems();
}

void TfrmMain::OpenFiles(const QStringList &Names)
{
    ResetPartOfFileName();
    for (const QString &name : Names) {
        // A close while a file opened (the session ended under the import wizard) ends it all.
        if (Frame().GetCloseDone())
            return;
        // One file that fails is reported; the others still open.
        RunGuarded([&] { OpenFile(name, false); });
    }
    ReportLeftoverPartOfFileName();
}

void TfrmMain::ReportLeftoverPartOfFileName()
{
    if (DataRoad().PartOfFileName().isEmpty())
        return;
    const QString part = std::exchange(DataRoad().PartOfFileName(), QString());
    if (IsLongerThanAPath(part)) {
        UIServices().ShowMessage(TooLongANameText(part), mtError);
        return;
    }
    // The part may have been made of any number of arguments.
    UIServices().ShowMessage(
        QCoreApplication::translate("TfrmMain", "Cannot open file \"%1\": no such file.")
            .arg(ListOfNames(part.split(QLatin1Char(' '), Qt::SkipEmptyParts), QStringLiteral(" "))),
        mtError);
}

void TfrmMain::ImportUnreadFile(const QString &FullFileName)
{
    // An own file that no reader could read is damaged: the wizard would only show its bytes.
    if (TVeltrascanReader::IsOwnFileName(FullFileName)) {
        QString reason = DataBrowser().Readers().VeltrascanReader1()->DamageOf(FullFileName);
        if (reason.isEmpty())
            reason = QCoreApplication::translate("TfrmMain", "it holds nothing that can be shown");
        UIServices().ShowMessage(
            QCoreApplication::translate("TfrmMain",
                                        "The file \"%1\" is damaged or not a saved plot and cannot be opened (%2).")
                .arg(FullFileName, reason),
            mtError);
        return;
    }
    // The bedside-analyzer reader has told why its XML file shows nothing.
    if (QFileInfo(DataBrowser().Readers().PlexaReader1()->GetReportedFile()) == QFileInfo(FullFileName))
        return;
    RunImportWizard(FullFileName, false);
}

void TfrmMain::ShowDataObjects(const QString &Caption, TGetDataResultList &List, QObject *Target,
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
            plot = (plotWindow ? plotWindow : CreateMDIChild())->Plot;
        for (std::unique_ptr<TObject> &object : List) {
            std::unique_ptr<TSerieObject> series = TakeAs<TSerieObject>(object);
            if (!series)
                continue;
            if (FCurrentTool == ptLine && dynamic_cast<TVideoSerie *>(series.get()))
                SetCurrentTool(ptPointer);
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

void TfrmMain::ShowCommentInRichTextWindow(const TObject &Comment)
{
    if (const auto *rich = dynamic_cast<const TRichTextObject *>(&Comment)) {
        if (!rich->GetFullFileName().isEmpty()) {
            OpenRichTextFile(rich->GetFullFileName());
            return;
        }
        TRichEditMDIChild *child = CreateRichEditChild();
        if (child->LoadFromBytes(rich->GetRichTextCommentStream()) == TRtfReading::Damaged)
            UIServices().ShowMessage(
                QCoreApplication::translate("TfrmMain", "The rich text is damaged: it shows what could be read of it."),
                mtWarning);
    } else if (const auto *wrapper = dynamic_cast<const TRichTextWrapper *>(&Comment)) {
        CreateRichEditChild()->PerformDisplayText(wrapper->GetAsString(), QString(), true);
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

void TfrmMain::ShowSavedPlot(const QString &Caption, TGetDataResultList &List)
{
    TPlotMDIChild *child = CreateMDIChild();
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
        child->setGeometry(
            FittedIntoWorkArea(QRect(settings.FormLeft, settings.FormTop, settings.FormWidth, settings.FormHeight),
                               Frame().MDIArea()->isVisible() ? Frame().MDIArea()->viewport()->size() : QSize()));
        const int32_t handle = child->splitterEditor->handleWidth();
        SetEditorAndTableHeights(*child, PaneHeightOfPlotMargin(settings.GetTopMargin(), handle),
                                 PaneHeightOfPlotMargin(settings.GetBottomMargin(), handle));
        // Setting the sizes moves no splitter: the rich-text bar's handler runs here.
        UpdateToolbarRichTextVisibility();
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
}

TfrmImportWizard *TfrmMain::GetImportWizard() const { return DataRoad().ImportWizard(); }

void TfrmMain::RunImportWizard(const QString &FileName, bool UseClipboard)
{
    if (DataRoad().ImportWizard())
        return;
    auto wizard = std::make_unique<TfrmImportWizard>(this);
    DataRoad().SetImportWizard(wizard.get());
    struct TForget
    {
        TDataRoadPart &Road;
        ~TForget() { Road.SetImportWizard(nullptr); }
    } forget{DataRoad()};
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
    TQyvObjectPlot &plot = *CreateMDIChild()->Plot;
    for (std::unique_ptr<TSerieObject> &series : wizard->ResultList) {
        series->GetDataSet()->SetVariable(std::make_unique<TImportedData>());
        series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        const TSerieObject *shown = plot.AttachNewSerieToNewYAxis(std::move(series));
        AddCopyToHistory(*shown, true);
    }
    wizard->ResultList.clear();
}
