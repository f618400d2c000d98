// Files and folders opened by name: the names carried from one argument to the next, the
// readers' switches while a file opens, and what becomes of a file no reader could read.

#include "shell/main/data_road/data_road_part.h"

#include "core/browse/browse_virtual_data.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/regular_files.h"
#include "core/text/name_list.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "shell/app/guarded_call.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/file_name_parts.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/main_form.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

// The name without folder and extension, as a window caption.
QString CaptionOfFile(const QString &FullFileName)
{
    return QFileInfo(QDir::cleanPath(FullFileName)).completeBaseName();
}

} // namespace

void TDataRoadPart::SetOpenFileSwitches(bool Opening, bool OpenAccordingToExtension)
{
    FWindow.DataBrowser().Readers().WindowsFileReader1()->SetAutomaticallyOpenFileFromExtension(
        !Opening || OpenAccordingToExtension);
    FWindow.DataBrowser().Readers().PlexaReader1()->SetOpenSingleFileOnly(Opening);
    FWindow.DataBrowser().DiscBrowserGeneralPurpose().SetEnabled(Opening);
}

void TDataRoadPart::ResetPartOfFileName() { FPartOfFileName.clear(); }

void TDataRoadPart::OpenFile(QString AFileName, bool OpenAccordingToExtension)
{
    QString name = WithoutQuotesAndBlanks(std::move(AFileName));
    if (NameExists(name)) {
        // What was carried did not continue into this name: it names nothing.
        ReportLeftoverPartOfFileName();
    } else {
        if (BeginsAName(name))
            ReportLeftoverPartOfFileName();
        AppendNamePart(FPartOfFileName, name);
        if (!NameExists(FPartOfFileName))
            return;
        name = FPartOfFileName;
    }
    FPartOfFileName.clear();
    // Reading a named pipe would wait for a writer, a device would never end.
    if (IsSpecialFile(name))
        throw EInOutError(NotAFileText(name));
    THourglass hourglass;
    // The switches hold for this file only, whatever happens while it opens.
    struct TSwitchGuard
    {
        TDataRoadPart &Road;
        ~TSwitchGuard() { Road.SetOpenFileSwitches(false, true); }
    } guard{*this};
    SetOpenFileSwitches(true, OpenAccordingToExtension);

    TBrowseItemList items;
    FWindow.DataBrowser().DiscBrowserGeneralPurpose().ExpandFile(nullptr, name, items);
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
            FWindow.DataBrowser().TreeViewController1().GetData(item, list, false, resultType);
            ShowDataObjects(caption, list, &FWindow, resultType);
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

void TDataRoadPart::OpenFiles(const QStringList &Names)
{
    ResetPartOfFileName();
    for (const QString &name : Names) {
        // A close while a file opened (the session ended under the import wizard) ends it all.
        if (FWindow.Frame().GetCloseDone())
            return;
        // One file that fails is reported; the others still open.
        RunGuarded([&] { OpenFile(name, false); });
    }
    ReportLeftoverPartOfFileName();
}

void TDataRoadPart::OpenWholeName(const QString &Name)
{
    if (IsLongerThanAPath(Name)) {
        UIServices().ShowMessage(TooLongANameText(Name), mtError);
        return;
    }
    const QString carried = std::exchange(FPartOfFileName, QString());
    // As a message handler: an error is shown and the loop goes on.
    RunGuarded([&] { OpenFile(Name, false); });
    ReportLeftoverPartOfFileName();
    FPartOfFileName = carried;
}

void TDataRoadPart::ReportLeftoverPartOfFileName()
{
    if (FPartOfFileName.isEmpty())
        return;
    const QString part = std::exchange(FPartOfFileName, QString());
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

void TDataRoadPart::ImportUnreadFile(const QString &FullFileName)
{
    // An own file that no reader could read is damaged: the wizard would only show its bytes.
    if (TVeltrascanReader::IsOwnFileName(FullFileName)) {
        QString reason = FWindow.DataBrowser().Readers().VeltrascanReader1()->DamageOf(FullFileName);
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
    if (QFileInfo(FWindow.DataBrowser().Readers().PlexaReader1()->GetReportedFile()) == QFileInfo(FullFileName))
        return;
    RunImportWizard(FullFileName, false);
}
