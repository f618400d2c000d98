/*
 * Recognises the program's own files, turns them into browse items and opens the file behind an
 * item again. The work is done through one shared TSaveIt: a method sets FileName, CheckFileType
 * finds the kind, and ItemForKind builds the item from what the component then holds. Each use
 * starts by setting the name, since the component may last have served another file. It is held by
 * a QPointer, so the methods that use it first test whether it is still there.
 */
#include "sources/readers/own_files/veltrascan_reader.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "sources/readers/own_files/veltrascan_items.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

namespace {

const QString kVideoExtension = QStringLiteral(".AVI");

// The item standing for a file of the kind CheckFileType found; nullptr for a monitor recording
// that does not begin with its monitor header.
std::unique_ptr<TDiscBrowseItem> ItemForKind(const TSaveIt &SaveIt, const QString &FullFileName)
{
    switch (SaveIt.FileType) {
    case ftMonitorData: {
        // The emptiness test has to come before front(), and the cast gives nullptr for a first
        // result of another type. The pointer is only borrowed from ResultList, so its values are
        // handed to the group's setters here.
        const auto *monitor =
            SaveIt.ResultList.empty() ? nullptr : dynamic_cast<const TMonitorInfo *>(SaveIt.ResultList.front().get());
        if (!monitor)
            return nullptr;
        auto group = std::make_unique<TMonitorDataGroup>();
        group->SetMonitor(monitor->Monitor);
        group->SetMonitorID(monitor->MonitorID);
        group->SetMonitorFileName(FullFileName);
        // The recording's patient is the one of its monitor header.
        if (!monitor->PatientID.isEmpty())
            group->SetPatientID(monitor->PatientID);
        if (!monitor->PatientName.isEmpty())
            group->SetPatientLastName(monitor->PatientName);
        return group;
    }
    case ftSingleSerie: {
        auto serie = std::make_unique<TSavedSerie>();
        serie->SetExtraFileInformation(SaveIt.ExtraFileInformation);
        return serie;
    }
    case ftSingleEventSerie:
        return std::make_unique<TSingleEventSerie>();
    case ftVideoFileController: {
        auto video = std::make_unique<TVideoVariable>();
        video->GetUniqueParameterInformation().SetParameterName(
            QCoreApplication::translate("TVeltrascanReader", "Video"));
        return video;
    }
    // All other kinds become a saved plot; DoBrowseFile has already turned ftUnknown away.
    default:
        return std::make_unique<TSavedPlot>();
    }
}

} // namespace

TVeltrascanReader::TVeltrascanReader(QObject *Owner) : TFileTypeReader(Owner) {}

QString TVeltrascanReader::DoFileTypeReaderIdentifier() { return kVeltrascanIdentifier; }

bool TVeltrascanReader::IsOwnFileName(const QString &FullFileName)
{
    const QString upper = FullFileName.toUpper();
    for (const char *extension : {".VRL", ".YOD", ".WYD", ".KEM"})
        if (upper.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

bool TVeltrascanReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // Videos count as supported though IsOwnFileName refuses them, and DoBrowseFile claims them
    // without adding an item. The video extension is compared in upper case, so the name has to
    // come in that way.
    return IsOwnFileName(UpperCaseFullFileName) || UpperCaseFullFileName.endsWith(kVideoExtension);
}

// Tests in steps: the size, the kind, then an Open. The first failure decides the text, and an
// exception's own message is passed on.
QString TVeltrascanReader::DamageOf(const QString &FullFileName)
{
    if (QFileInfo(FullFileName).size() == 0)
        return QCoreApplication::translate("TVeltrascanReader", "the file is empty");
    TSaveIt *saveIt = FSaveIt.data();
    if (!saveIt)
        return {};
    saveIt->FileName = FullFileName;
    saveIt->AbortAfterParameters = false;
    try {
        if (!saveIt->CheckFileType() || saveIt->FileType == ftUnknown)
            return QCoreApplication::translate("TVeltrascanReader", "its head names no kind of saved file");
        saveIt->Open();
    } catch (const Exception &failure) {
        return failure.Message();
    }
    return {};
}

bool TVeltrascanReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    // The AVI files a video controller names stay out of the tree: the controller stands for them.
    if (FullFileName.toUpper().endsWith(kVideoExtension))
        return true;
    TSaveIt *saveIt = FSaveIt.data();
    if (!saveIt)
        return false;
    saveIt->FileName = FullFileName;
    try {
        if (!saveIt->CheckFileType() || saveIt->FileType == ftUnknown)
            return false;
    } catch (const Exception &) {
        // No own file: another reader may take it.
        return false;
    }
    std::unique_ptr<TDiscBrowseItem> item = ItemForKind(*saveIt, FullFileName);
    if (!item)
        return false;
    // A monitor recording already got its patient from its monitor header in ItemForKind; the
    // component's fields could overwrite that here.
    if (saveIt->FileType != ftMonitorData) {
        if (!saveIt->PatientID.isEmpty())
            item->SetPatientID(saveIt->PatientID);
        if (!saveIt->PatientLastName.isEmpty())
            item->SetPatientLastName(saveIt->PatientLastName);
    }
    const QFileInfo info(FullFileName);
    item->SetFileName(info.fileName());
    item->SetCaption(item->GetASuitableName());
    item->SetFileTypeIdentifier(kVeltrascanIdentifier);
    // OpenFileOf joins path and name with nothing between, so the delimiter is needed: "/data/rec"
    // and "a.vrl" would otherwise give "/data/reca.vrl".
    if (item->GetPath().isEmpty())
        item->SetPath(IncludeTrailingPathDelimiter(info.path()));
    ResultList.Append(std::move(item), FatherItem);
    return true;
}

bool TVeltrascanReader::OpenFileOf(const TDiscBrowseItem &Item)
{
    TSaveIt *saveIt = FSaveIt.data();
    if (!saveIt)
        return false;
    saveIt->FileName = Item.GetPath() + Item.GetFileName();
    // The flag stays on the shared component, so it is set before each Open here rather than
    // assumed.
    saveIt->AbortAfterParameters = false;
    try {
        saveIt->Open();
    } catch (const Exception &) {
        return false;
    }
    return true;
}
