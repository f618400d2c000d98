#include "sources/readers/own_files/veltrascan_reader.h"

#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "core/series/event_serie.h"
#include "platform/base/scope_exit.h"
#include "plot/control/patient_named_in_text.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <exception>

namespace {

const QString kNewFileExtension = QStringLiteral(".vrl");

// The title of the window holding the plot, else "New Plot"; "New Plot" too when the title names
// a patient whose data the plot shows.
QString PlotBaseName(const TQyvObjectPlot &Plot)
{
    for (const QWidget *widget = Plot.parentWidget(); widget; widget = widget->parentWidget())
        if (widget->isWindow() || qobject_cast<const QMdiSubWindow *>(widget)) {
            if (!widget->windowTitle().isEmpty() && !NamesAPatientOf(Plot, widget->windowTitle()))
                return widget->windowTitle();
            break;
        }
    return QCoreApplication::translate("TVeltrascanReader", "New Plot");
}

QString SeriesBaseName(const TSerieObject &Series)
{
    const QString caption = Series.GetCaption();
    return caption.isEmpty() || NamesAPatientOf(Series, caption)
               ? QCoreApplication::translate("TVeltrascanReader", "New Series")
               : caption;
}

// Folder + a name that no file of Folder has.
QString UniqueFileIn(const QString &Folder, const QString &BaseName)
{
    return Folder + GetUniqueFileName(Folder, BaseName, kNewFileExtension);
}

const TDiscBrowseItem *DiscDestination(const TBrowseItem *Dest) { return dynamic_cast<const TDiscBrowseItem *>(Dest); }

} // namespace

bool TVeltrascanReader::Refused(const QString &Why)
{
    FLastSaveFailure = Why;
    return false;
}

bool TVeltrascanReader::SaveQuietly()
{
    // The object to save is not ours to keep a reference to.
    const TScopeExit forget([this] { FSaveIt->SaveObject = nullptr; });
    FLastSaveFailure.clear();
    try {
        FSaveIt->Save();
    } catch (const Exception &failure) {
        // The writer's own words name the file and the system's reason.
        FLastSaveFailure = failure.Message().contains(FSaveIt->FileName)
                               ? failure.Message()
                               : QStringLiteral("\"%1\": %2").arg(FSaveIt->FileName, failure.Message());
        return false;
    } catch (const std::exception &failure) {
        FLastSaveFailure = QStringLiteral("\"%1\": %2").arg(FSaveIt->FileName, QString::fromLocal8Bit(failure.what()));
        return false;
    }
    return true;
}

void TVeltrascanReader::PrepareSeriesSave(TSerieObject *ASeries)
{
    FSaveIt->PrepareForNewSave();
    FSaveIt->SaveObject = ASeries;
    FSaveIt->FileType = dynamic_cast<TEventSerie *>(ASeries) ? ftSingleEventSerie : ftSingleSerie;
}

bool TVeltrascanReader::SavePlot(TQyvObjectPlot *Plot, QString &FullFileName)
{
    if (!FSaveIt || !Plot)
        return false;
    // The name first: SaveIt is the program's one reader too, and values that arrive while the
    // person chooses are read through it. What it writes is set up after the dialog.
    const QPointer<TQyvObjectPlot> plot = Plot;
    FullFileName = UniqueFileIn(MyDocumentsFolder, PlotBaseName(*Plot));
    bool cancel = false;
    if (OnGetFileName)
        OnGetFileName(FullFileName, Plot, cancel);
    if (cancel)
        return false;
    if (!plot)
        return Refused(QCoreApplication::translate(
            "TVeltrascanReader", "The plot was closed while its file name was asked for: nothing was written."));
    return SavePlotToFile(plot, FullFileName);
}

bool TVeltrascanReader::SavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest, QString &FullFileName)
{
    const TDiscBrowseItem *dest = DiscDestination(Dest);
    if (!FSaveIt || !Plot || !dest)
        return false;
    FSaveIt->PrepareForNewSave();
    FSaveIt->SaveObject = Plot;
    FSaveIt->FileType = ftSaveSinglePlot;
    FullFileName = UniqueFileIn(dest->GetPath(), PlotBaseName(*Plot));
    FSaveIt->FileName = FullFileName;
    return SaveQuietly();
}

bool TVeltrascanReader::SavePlotToFile(TQyvObjectPlot *APlot, const QString &FullFileName)
{
    if (!FSaveIt || !APlot)
        return false;
    FSaveIt->PrepareForNewSave();
    FSaveIt->SaveObject = APlot;
    FSaveIt->FileType = ftSaveSinglePlot;
    FSaveIt->FileName = FullFileName;
    return SaveQuietly();
}

bool TVeltrascanReader::SaveSeries(TSerieObject *ASeries, bool SaveAs)
{
    if (!FSaveIt || !ASeries)
        return false;
    const auto *source = dynamic_cast<const TDiscBrowseItem *>(ASeries->GetDataSet()->GetVariable());
    QString fullFileName;
    const bool backIntoItsFile = !SaveAs && source && source->GetMayBeOverwritten();
    const QString itsFile = backIntoItsFile ? source->GetPath() + source->GetFileName() : QString();
    // Back into the file the series came from, without asking; unless a link has taken its
    // place, which the user is asked about, the file it leads to named.
    if (backIntoItsFile && !QFileInfo(itsFile).isSymLink()) {
        fullFileName = itsFile;
    } else {
        fullFileName = backIntoItsFile ? itsFile : UniqueFileIn(MyDocumentsFolder, SeriesBaseName(*ASeries));
        bool cancel = false;
        // Asked before SaveIt is set up for the save: see SavePlot.
        if (OnGetFileName)
            OnGetFileName(fullFileName, ASeries, cancel);
        if (cancel)
            return false;
    }
    return SaveSeriesToFile(ASeries, fullFileName);
}

bool TVeltrascanReader::SaveSeriesTo(TSerieObject *ASeries, TBrowseItem *Dest, QString &FullFileName)
{
    const TDiscBrowseItem *dest = DiscDestination(Dest);
    if (!FSaveIt || !ASeries || !dest)
        return false;
    PrepareSeriesSave(ASeries);
    FullFileName = UniqueFileIn(dest->GetPath(), SeriesBaseName(*ASeries));
    FSaveIt->FileName = FullFileName;
    return SaveQuietly();
}

bool TVeltrascanReader::SaveSeriesToFile(TSerieObject *ASeries, const QString &FullFileName)
{
    if (!FSaveIt || !ASeries)
        return false;
    PrepareSeriesSave(ASeries);
    FSaveIt->FileName = FullFileName;
    return SaveQuietly();
}
