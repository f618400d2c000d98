/*
 * Fills the browse tree for the program's own files: a recording gives parameters grouped by
 * measurement place, a folder of drug files gives one variable per usable file, and a saved plot
 * gives its series and comments. DoBrowse picks the method by the item's class and then finishes
 * the new sons in one pass. The methods read through the shared FSaveIt, so each has to set its
 * file and look at FileType before it uses ResultList, and whatever the previous call left there
 * is gone afterwards.
 */
#include "sources/readers/own_files/veltrascan_reader.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/own_files/veltrascan_items.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>

// Builds the leaf for one recorded parameter. Assign comes first because the setters after it
// replace what Father handed down. The recording's full name is split in two: "/data/r1.x" gives
// the path "/data/" and the file name "r1.x". GetMonitorData uses the same function to label the
// series of a group.
std::unique_ptr<TExternalParameter> NewParameterItem(const TMonitorDataGroup &Father, const TParameterSerie &Parameter)
{
    auto item = std::make_unique<TExternalParameter>();
    item->Assign(Father);
    item->SetIsFolder(false);
    const QFileInfo recording(Father.GetMonitorFileName());
    item->SetPath(IncludeTrailingPathDelimiter(recording.path()));
    item->SetFileName(recording.fileName());
    item->SetPatientID(Father.GetPatientID());
    item->GetUniqueParameterInformation().Assign(Parameter.GetUniqueParameterInformation());
    item->SetCaption(Parameter.GetUniqueParameterInformation().GetParameterName());
    item->SetFileTypeIdentifier(kVeltrascanIdentifier);
    return item;
}

bool TVeltrascanReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    if (!BrowseItem)
        return false;
    // The list may already hold items of the caller. With 3 present and 2 appended, the loop below
    // touches only indexes 3 and 4.
    const int32_t first = ResultList.Count();
    if (auto *group = dynamic_cast<TMonitorDataGroup *>(BrowseItem))
        BrowseMonitorGroup(*group, ResultList);
    else if (auto *drugs = dynamic_cast<TDrugDoseGroup *>(BrowseItem))
        BrowseDrugDoseGroup(*drugs, ResultList);
    else if (auto *plot = dynamic_cast<TSavedPlot *>(BrowseItem))
        BrowseSavedPlot(*plot, ResultList);
    for (int32_t i = first; i < ResultList.Count(); ++i) {
        TBrowseItem *son = ResultList[i];
        // Decided after browsing, when the sons are known: a place group that received parameters
        // becomes a folder, a parameter or a series stays a leaf.
        son->SetIsFolder(!son->GetSons().empty());
        if (auto *discSon = dynamic_cast<TDiscBrowseItem *>(son))
            discSon->SetFileTypeIdentifier(kVeltrascanIdentifier);
    }
    return true;
}

void TVeltrascanReader::BrowseMonitorGroup(TMonitorDataGroup &Group, TBrowseItemList &ResultList)
{
    TSaveIt *saveIt = FSaveIt.data();
    if (!saveIt)
        return;
    saveIt->FileName = Group.GetMonitorFileName();
    // Only the headers and parameters are read; the cache must not pass that off as the whole file.
    saveIt->AbortAfterParameters = true;
    bool read = true;
    try {
        saveIt->Open();
    } catch (const Exception &) {
        // The failure is only noted here, because the flag and the cache must be put right below
        // before the method may return.
        read = false;
    }
    // FSaveIt is shared with the data requests, which need whole files, so the flag must not stay
    // set on either outcome.
    saveIt->AbortAfterParameters = false;
    saveIt->MakeSureThatTheCurrentFileIsReRead();
    if (!read || saveIt->FileType != ftMonitorData)
        return;

    // Null for the recording as a whole. A place group is also a TMonitorDataGroup and arrives
    // here too, but then lists just the parameters of its own place.
    const auto *placeGroup = dynamic_cast<const TMonitorParameterDataGroup *>(&Group);
    // One group per place, made when its first parameter turns up. Parameters with the places "",
    // "Left", "Left", "Right" give one direct leaf, then a group Left with two leaves and a group
    // Right with one.
    std::map<QString, TMonitorParameterDataGroup *> places;
    for (const auto &object : saveIt->ResultList) {
        const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
        if (!parameter)
            continue;
        const QString &place = parameter->GetUniqueParameterInformation().GetMeasurementPlace();
        if (placeGroup) {
            if (place == placeGroup->GetMeasurementPlace())
                ResultList.Append(NewParameterItem(Group, *parameter), &Group);
        } else if (place.isEmpty()) {
            ResultList.Append(NewParameterItem(Group, *parameter), &Group);
        } else {
            // A reference into the map: the assignment below stores the new group there, so the
            // next parameter of this place finds it.
            TMonitorParameterDataGroup *&placeSon = places[place];
            if (!placeSon) {
                auto son = std::make_unique<TMonitorParameterDataGroup>();
                son->Assign(Group);
                son->SetMeasurementPlace(place);
                son->SetCaption(place);
                placeSon = static_cast<TMonitorParameterDataGroup *>(ResultList.Append(std::move(son), &Group));
            }
            // The place group, not Group, is the father here, so the leaf starts from the group it
            // hangs under.
            placeSon->AddSon(NewParameterItem(*placeSon, *parameter));
        }
    }
}

void TVeltrascanReader::BrowseDrugDoseGroup(TDrugDoseGroup &Group, TBrowseItemList &ResultList)
{
    TSaveIt *saveIt = FSaveIt.data();
    if (!saveIt)
        return;
    const QString folder = Group.GetPath();
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // Joined without a separator, so the group's path has to end with one.
        saveIt->FileName = folder + name;
        try {
            if (!saveIt->CheckFileType())
                continue;
        } catch (const Exception &) {
            // One unreadable file is skipped and the rest of the folder is still listed.
            continue;
        }
        // The type and the empty list are tested before front() is reached. Just the first object
        // counts: a drug file that does not start with a TDrugInfo is left out.
        const auto *drug = saveIt->FileType != ftDrugDoseSerie || saveIt->ResultList.empty()
                               ? nullptr
                               : dynamic_cast<const TDrugInfo *>(saveIt->ResultList.front().get());
        if (!drug)
            continue;
        auto *variable = ResultList.Create<TDrugDoseVariable>(&Group);
        variable->SetDrugName(drug->DrugName);
        variable->SetDrugDoseUnit(drug->DrugUnit);
        variable->SetCaption(variable->GetASuitableName());
        variable->SetPatientID(drug->PatientID);
        variable->SetPatientLastName(drug->PatientName);
        variable->SetPath(folder);
        variable->SetFileName(name);
        variable->GetUniqueParameterInformation().SetParameterName(drug->DrugName);
        variable->GetUniqueParameterInformation().SetParamExtraName(QString());
    }
}

void TVeltrascanReader::BrowseSavedPlot(TSavedPlot &Plot, TBrowseItemList &ResultList)
{
    if (!OpenFileOf(Plot))
        return;
    const TSaveIt &saveIt = *FSaveIt;
    if (saveIt.FileType != ftSaveSinglePlot)
        return;
    for (size_t k = 0; k < saveIt.ResultList.size(); ++k) {
        const TObject *object = saveIt.ResultList[k].get();
        if (const auto *serie = dynamic_cast<const TSerieObject *>(object)) {
            auto son = std::make_unique<TSavedSeriesInPlot>();
            son->Assign(Plot);
            // The position among all objects of the file, comments included, because
            // GetSeriesInPlot indexes the same list. In a file holding series, comment, series,
            // the two series get 0 and 2.
            son->SetIndexNoAmongstObjectsInFile(static_cast<int32_t>(k));
            son->SetExtraFileInformation(GetExtraFileInformation(serie));
            son->SetCaption(serie->GetCaption());
            // A copy: the series in the open cache keeps its identity for later data requests.
            if (const TUniqueParameterInformation *identity =
                    serie->GetDataSet()->GetCustomUniqueParameterInformation())
                son->GetUniqueParameterInformation().Assign(*identity);
            ResultList.Append(std::move(son), &Plot);
        } else if (dynamic_cast<const TRichTextObject *>(object)) {
            // A comment carries no index: GetComments delivers the comments of the file together,
            // whichever of these items is asked for.
            auto son = std::make_unique<TSavedCommentInPlot>();
            son->Assign(Plot);
            son->SetCaption(QCoreApplication::translate("TVeltrascanReader", "Comment"));
            ResultList.Append(std::move(son), &Plot);
        }
    }
}
