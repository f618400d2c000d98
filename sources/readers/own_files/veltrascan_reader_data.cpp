/*
 * Delivers the data behind a browse item: DoGetData picks a getter by the item's class, and the
 * getter opens the file through the shared FSaveIt, checks its FileType and appends to ResultList.
 * Most getters leave the read objects in the open cache and hand out a new series made by
 * SerieOver, which shares the points. GetWholePlot instead moves the objects out, so the cache no
 * longer holds them. A getter that finds the wrong kind of file returns false and appends nothing.
 */
#include "sources/readers/own_files/veltrascan_reader.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie_object.h"
#include "core/series/video_serie.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/own_files/veltrascan_items.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>

namespace {

// Cuts at the last dot, so "a.b.vrl" becomes "a.b"; a name without a dot comes back whole. It
// expects a bare file name, since a dot in a folder name would count too.
QString WithoutExtension(const QString &FileName)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? FileName : FileName.left(dot);
}

// A new series of Source's class over Source's data set, whose Variable becomes Variable. The data
// set stays in the open cache: the browser's copy of the series shares its points instead of
// copying them.
std::unique_ptr<TSerieObject> SerieOver(const TSerieObject &Source, std::unique_ptr<TBrowseItem> Variable,
                                        bool AssignFromSource)
{
    TQyvDataSet *dataSet = Source.GetDataSet();
    // Must be set while the cache and the delivered series use the same points. GetWholePlot
    // switches it off again when a series leaves the cache for good.
    dataSet->SetLendsPoints(true);
    std::unique_ptr<TSerieObject> serie = Source.Clone(dataSet, AssignFromSource);
    // The data set takes ownership, and its earlier variable is replaced. Source shares this data
    // set, so the series in the cache is relabelled as well.
    dataSet->SetVariable(std::move(Variable));
    return serie;
}

// The caption of a recorded parameter's series: its names and place, then the recording's
// patient when the monitor header was read.
QString ParameterCaption(const TParameterSerie &Parameter, const TMonitorInfo *Header)
{
    const TUniqueParameterInformation &identity = Parameter.GetUniqueParameterInformation();
    // The blanks are added even for empty parts: "Glucose" without an extra name at the place
    // "Left" gives "Glucose  Left ", and the last blank separates the patient that may follow.
    QString caption = identity.GetParameterName() + QLatin1Char(' ') + identity.GetParamExtraName() + QLatin1Char(' ') +
                      identity.GetMeasurementPlace() + QLatin1Char(' ');
    if (Header)
        caption += Header->PatientName + QLatin1Char(' ') + Header->PatientID;
    return caption;
}

} // namespace

bool TVeltrascanReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                  TGetDataResultType &ResultType)
{
    // Set before any test, so the caller gets a defined type on failure too. Only plots and
    // comments change it below.
    ResultType = gdrtSeries;
    if (!BrowseItem || !FSaveIt)
        return false;
    if (dynamic_cast<TExternalParameter *>(BrowseItem) || dynamic_cast<TMonitorDataGroup *>(BrowseItem))
        return GetMonitorData(*BrowseItem, ResultList);
    if (dynamic_cast<TSavedSerie *>(BrowseItem) || dynamic_cast<TSingleEventSerie *>(BrowseItem))
        return GetSavedSerie(*BrowseItem, ResultList);
    if (dynamic_cast<TVideoVariable *>(BrowseItem))
        return GetVideo(*BrowseItem, ResultList);
    if (auto *variable = dynamic_cast<TDrugDoseVariable *>(BrowseItem))
        return GetDrugDoses(*variable, ResultList);
    if (auto *group = dynamic_cast<TDrugDoseGroup *>(BrowseItem))
        return GetDrugDoseGroup(*group, ResultList);
    if (auto *plot = dynamic_cast<TSavedPlot *>(BrowseItem)) {
        // Set before the plot is read, so it stays gdrtPlot when GetWholePlot returns false.
        ResultType = gdrtPlot;
        return GetWholePlot(*plot, ResultList);
    }
    if (dynamic_cast<TSavedCommentInPlot *>(BrowseItem)) {
        const bool delivered = GetComments(*BrowseItem, ResultList);
        // Unlike for a plot, the type changes only on success; a failed request keeps gdrtSeries.
        if (delivered)
            ResultType = gdrtComment;
        return delivered;
    }
    if (auto *inPlot = dynamic_cast<TSavedSeriesInPlot *>(BrowseItem))
        return GetSeriesInPlot(*inPlot, ResultList);
    return false;
}

// Serves a single parameter, a place group and a whole recording in one walk over the file. The
// return value tells that the recording could be read, not that a parameter matched.
bool TVeltrascanReader::GetMonitorData(TDiscBrowseItem &Item, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Item) || FSaveIt->FileType != ftMonitorData)
        return false;
    // A place group passes both casts, so the choice below has to test placeGroup first; otherwise
    // it would deliver the whole recording.
    const auto *placeGroup = dynamic_cast<const TMonitorParameterDataGroup *>(&Item);
    const auto *group = dynamic_cast<const TMonitorDataGroup *>(&Item);
    const TMonitorInfo *header = nullptr;
    for (const auto &object : FSaveIt->ResultList) {
        if (const auto *monitor = dynamic_cast<const TMonitorInfo *>(object.get())) {
            // Remembered for the captions of the parameters that come after it in the list; those
            // ahead of it get a caption without a patient.
            header = monitor;
            continue;
        }
        const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
        // A parameter without a series has no points to deliver, and the dereference below relies
        // on this test.
        if (!parameter || !parameter->Serie)
            continue;
        const TUniqueParameterInformation &identity = parameter->GetUniqueParameterInformation();
        // Three cases: a place group takes the parameters of its place, a recording takes each
        // one, and a single item takes those whose full identity equals its own.
        const bool taken = placeGroup ? identity.GetMeasurementPlace() == placeGroup->GetMeasurementPlace()
                           : group    ? true
                                      : Item.GetUniqueParameterInformation().Equals(&identity);
        if (!taken)
            continue;
        // A group's series name the parameter they came from.
        std::unique_ptr<TBrowseItem> variable =
            group ? std::unique_ptr<TBrowseItem>(NewParameterItem(*group, *parameter)) : CopyOfBrowseItem(Item);
        std::unique_ptr<TSerieObject> serie = SerieOver(*parameter->Serie, std::move(variable), false);
        serie->SetCaption(ParameterCaption(*parameter, header));
        serie->GetDataSet()->SetUnitInDataSourceY(parameter->ParameterUnitName);
        ResultList.push_back(std::move(serie));
    }
    return true;
}

bool TVeltrascanReader::GetSavedSerie(TDiscBrowseItem &Item, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Item))
        return false;
    const TSaveIt &saveIt = *FSaveIt;
    if (saveIt.FileType != ftSingleSerie && saveIt.FileType != ftSingleEventSerie)
        return false;
    const auto *source =
        saveIt.ResultList.empty() ? nullptr : dynamic_cast<const TSerieObject *>(saveIt.ResultList.front().get());
    // Covers an empty file as well as a first object that is no series.
    if (!source)
        return false;
    std::unique_ptr<TSerieObject> serie = SerieOver(*source, CopyOfBrowseItem(Item), true);
    // One of the two is enough. An event file with just the ID "12" is named "Events  12" in the
    // untranslated form, the empty name leaving two blanks; with neither, the file name without
    // its extension is used.
    const bool withPatient = !(saveIt.PatientID.isEmpty() && saveIt.PatientLastName.isEmpty());
    if (saveIt.FileType == ftSingleEventSerie && withPatient)
        serie->SetCaption(Format(QCoreApplication::translate("TVeltrascanReader", "Events %s %s"),
                                 {saveIt.PatientLastName, saveIt.PatientID}, SystemFormatSettings()));
    else
        serie->SetCaption(WithoutExtension(Item.GetFileName()));
    ResultList.push_back(std::move(serie));
    return true;
}

bool TVeltrascanReader::GetVideo(TDiscBrowseItem &Item, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Item) || FSaveIt->FileType != ftVideoFileController)
        return false;
    // Each video found replaces the one before, so a file with several delivers the last. Objects
    // of other classes are passed over.
    std::unique_ptr<TSerieObject> last;
    for (const auto &object : FSaveIt->ResultList)
        if (const auto *video = dynamic_cast<const TVideoSerie *>(object.get()))
            last = SerieOver(*video, CopyOfBrowseItem(Item), false);
    if (!last)
        return false;
    ResultList.push_back(std::move(last));
    return true;
}

bool TVeltrascanReader::GetDrugDoses(TDrugDoseVariable &Variable, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Variable) || FSaveIt->FileType != ftDrugDoseSerie)
        return false;
    // As in GetVideo, the last series of the file is the one delivered.
    std::unique_ptr<TSerieObject> last;
    for (const auto &object : FSaveIt->ResultList)
        if (const auto *dose = dynamic_cast<const TSerieObject *>(object.get()))
            last = SerieOver(*dose, CopyOfBrowseItem(Variable), false);
    if (!last)
        return false;
    // Named after the drug rather than the file. SerieOver was called without assigning from the
    // source, so the caption is set here.
    last->SetCaption(Variable.GetASuitableName());
    ResultList.push_back(std::move(last));
    return true;
}

// Browses the folder afresh and then loads each variable found, so files added since the tree was
// filled are included. The browsing finishes before the first load because both work through
// FSaveIt.
bool TVeltrascanReader::GetDrugDoseGroup(TDrugDoseGroup &Group, TGetDataResultList &ResultList)
{
    // A copy is browsed, so the group's own sons in the tree stay as they are.
    const std::unique_ptr<TBrowseItem> copy = CopyOfBrowseItem(Group);
    auto &copiedGroup = static_cast<TDrugDoseGroup &>(*copy);
    TBrowseItemList sons;
    BrowseDrugDoseGroup(copiedGroup, sons);
    bool delivered = false;
    for (TBrowseItem *son : sons.Items()) {
        // The cast holds because BrowseDrugDoseGroup creates nothing but TDrugDoseVariable items.
        auto &variable = static_cast<TDrugDoseVariable &>(*son);
        // DoBrowse normally sets this, but BrowseDrugDoseGroup is called directly here.
        variable.SetFileTypeIdentifier(kVeltrascanIdentifier);
        // The call stands on the left of || on purpose: the other way round, the first success
        // would keep the remaining files from being loaded. One delivered variable makes the whole
        // request succeed.
        delivered = GetDrugDoses(variable, ResultList) || delivered;
    }
    return delivered;
}

bool TVeltrascanReader::GetWholePlot(TSavedPlot &Plot, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Plot))
        return false;
    TSaveIt &saveIt = *FSaveIt;
    if (saveIt.FileType != ftSaveSinglePlot)
        return false;
    // The caller takes the objects themselves: their places become empty, so the next Open of
    // the file reads it again.
    for (size_t k = 0; k < saveIt.ResultList.size(); ++k) {
        std::unique_ptr<TObject> &object = saveIt.ResultList[k];
        if (auto *serie = dynamic_cast<TSerieObject *>(object.get())) {
            // The series itself leaves the cache for a plot: its points become the plot's alone.
            serie->GetDataSet()->SetLendsPoints(false);
            // The label is built as BrowseSavedPlot builds its sons, with the same index k, so the
            // series can later be requested on its own through GetSeriesInPlot.
            auto variable = std::make_unique<TSavedSeriesInPlot>();
            variable->Assign(Plot);
            variable->SetIsFolder(false);
            variable->SetExtraFileInformation(saveIt.ExtraFileInformation);
            variable->SetIndexNoAmongstObjectsInFile(static_cast<int32_t>(k));
            variable->SetPath(Plot.GetPath());
            variable->SetFileName(Plot.GetFileName());
            variable->SetFileTypeIdentifier(kVeltrascanIdentifier);
            serie->GetDataSet()->SetVariable(std::move(variable));
        }
        // Comments and other objects are moved as well, in file order. The cache list keeps its
        // length, now with null entries.
        ResultList.push_back(std::move(object));
    }
    return true;
}

bool TVeltrascanReader::GetComments(TDiscBrowseItem &Item, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Item) || FSaveIt->FileType != ftSaveSinglePlot)
        return false;
    for (const auto &object : FSaveIt->ResultList)
        if (const auto *comment = dynamic_cast<const TRichTextObject *>(object.get())) {
            // Copied because the original stays in the open cache for the next request.
            auto copy = std::make_unique<TRichTextObject>();
            copy->Assign(*comment);
            ResultList.push_back(std::move(copy));
        }
    return true;
}

bool TVeltrascanReader::GetSeriesInPlot(TSavedSeriesInPlot &Item, TGetDataResultList &ResultList)
{
    if (!OpenFileOf(Item) || FSaveIt->FileType != ftSaveSinglePlot)
        return false;
    // The index comes from the tree and may not fit the file as it is now, so both ends are
    // checked. With 3 objects, 0 to 2 are looked up; -1 or 3 gives null, as does a position that
    // holds a comment.
    const int32_t index = Item.GetIndexNoAmongstObjectsInFile();
    const auto &objects = FSaveIt->ResultList;
    const auto *source = index >= 0 && static_cast<size_t>(index) < objects.size()
                             ? dynamic_cast<const TSerieObject *>(objects[static_cast<size_t>(index)].get())
                             : nullptr;
    if (!source)
        return false;
    // Assigned from the source, and no caption is set afterwards, unlike in the getters for
    // monitor, video and drug data.
    ResultList.push_back(SerieOver(*source, CopyOfBrowseItem(Item), true));
    return true;
}
