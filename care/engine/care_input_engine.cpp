/*
 * Keeps a set of option trees, one root per template, together with the occurrences entered or
 * loaded for them, and moves these to and from patient files. Templates are loaded first, since a
 * root decides which categorizations have a place and which file they go to. Loaded occurrences
 * that no root offers are held apart in FOtherSelections. Categorizations from templates and from
 * data files pass through the same category pool, on which the matching of lists to roots depends.
 * Saving writes one file per root, while appending first merges what the file already holds.
 */
#include "care/engine/care_input_engine.h"

#include "care/engine/care_data_file.h"
#include "care/engine/random_entries.h"
#include "care/events/categorization.h"
#include "care/options/option_item.h"
#include "core/environment/file_routines.h"
#include "core/util/free_list_objects.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_error.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Every option item below the option, depth-first in option order.
void ForEachOptionItem(const TCompositeOption &option, const std::function<void(TOptionItem &)> &Visit)
{
    // Leaves are visited and composites are descended into; an option of another kind is passed
    // over.
    for (int32_t i = 0; i < option.Count(); ++i) {
        TAbstractOptionItem *child = option.GetOption(i);
        if (auto *item = dynamic_cast<TOptionItem *>(child))
            Visit(*item);
        else if (auto *composite = dynamic_cast<TCompositeOption *>(child))
            ForEachOptionItem(*composite, Visit);
    }
}

// Compares pointers, not contents, so an equal categorization that is another object does not
// count as offered.
bool OffersCategory(const TOptionTreeRoot &root, const TCategorization *aCat)
{
    bool offered = false;
    ForEachOptionItem(*root.GetTopLevelOption(), [&](TOptionItem &item) { offered |= item.GetCategory() == aCat; });
    return offered;
}

// The top-level options of a template, each through the option factory; unknown elements are
// skipped.
void ReadOptions(const TXmlNode &optionsNode, TCompositeOption &topLevelOption)
{
    for (const TXmlNode &child : optionsNode.ChildElements()) {
        std::unique_ptr<TAbstractOptionItem> option = TAbstractOptionItem::OptionItemFactory(child);
        if (!option)
            continue;
        option->ReadFromXml(child);
        topLevelOption.Add(std::move(option));
    }
}

// The root's data file in the folder (which ends with a separator).
QString DataFileName(const QString &folder, const TOptionTreeRoot &root)
{
    if (root.LocalSaveFileName.isEmpty())
        throw Exception(QStringLiteral("No local save file name is set"));
    if (NameLeavesItsFolder(root.LocalSaveFileName))
        throw Exception(QStringLiteral("The care data file name \"%1\" does not name a file of a patient folder")
                            .arg(root.LocalSaveFileName));
    return folder + root.LocalSaveFileName;
}

std::unique_ptr<TCareEventFileInfo> NewFileInfo(const TOptionTreeRoot &root, const QString &patientID)
{
    auto info = std::make_unique<TCareEventFileInfo>();
    info->TreeDisplayName = root.TreeDisplayName;
    info->PatientID = patientID;
    return info;
}

// Throws for a negative index and for one at or past the end: in a list of 3, index 3 is already
// out.
template <typename T>
T *Entry(const std::vector<std::unique_ptr<T>> &list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list[static_cast<size_t>(index)].get();
}

} // namespace

TCareInputEngine::TCareInputEngine(QObject *AOwner) : TComponent(AOwner) {}

TCareInputEngine::~TCareInputEngine() = default;

TCareEventOccurrences *TCareInputEngine::GetOtherSelection(int32_t index) const
{
    return Entry(FOtherSelections, index);
}

TOptionTreeRoot *TCareInputEngine::GetTopRoots(int32_t index) const { return Entry(FTopRoots_ObjectList, index); }

void TCareInputEngine::LoadTemplate(const QString &fullFileName)
{
    // An empty name or a missing file is passed over without an error, and the engine stays as it
    // was.
    if (fullFileName.isEmpty() || !QFileInfo(fullFileName).isFile())
        return;
    // The options hand their categorizations to the pool further down, so loading cannot go on
    // without one.
    if (!FCategoryPool)
        throw Exception(
            QStringLiteral("Exception:No category pool is set to load the care event template %1").arg(fullFileName));
    TXmlDocument document;
    document.LoadFromFile(fullFileName);
    const TXmlNode element = document.DocumentElement();
    const TMetaDataStructure metaData = ReadMetaDataStructure(element);
    if (NameLeavesItsFolder(metaData.LocalSaveFileName))
        throw Exception(QStringLiteral("The SaveFileName \"%1\" of care event template %2 is not a plain file name")
                            .arg(metaData.LocalSaveFileName, fullFileName));
    // Case does not count: the data files are shared with systems whose file names ignore it.
    if (FLocalFileNames.contains(metaData.LocalSaveFileName, Qt::CaseInsensitive))
        throw Exception(metaData.LocalSaveFileName + QStringLiteral(" conflict in care event template ") +
                        fullFileName);

    // Everything is read before the engine changes, so a template that fails leaves no trace.
    auto root = std::make_unique<TOptionTreeRoot>();
    root->LocalSaveFileName = metaData.LocalSaveFileName;
    root->TreeDisplayName = metaData.TreeDisplayName;
    ReadOptions(element.ChildNode(QStringLiteral("Options")), *root->GetTopLevelOption());
    TCategoryPool &pool = *FCategoryPool;
    // The categorizations go through the pool because GetTopRootForCat compares pointers;
    // PoolSelection sends those of loaded lists the same way.
    ForEachOptionItem(*root->GetTopLevelOption(), [&pool](TOptionItem &item) {
        item.HandOverToPool(
            [&pool](std::unique_ptr<TCategorization> category) { return pool.AddCategory(std::move(category)); });
    });
    FLocalFileNames.append(metaData.LocalSaveFileName);
    // The flag belongs to the engine, not to the root: after several templates the last one loaded
    // decides.
    FOnceOnlyData = metaData.OnceOnlyData;
    FTopRoots_ObjectList.push_back(std::move(root));
}

// The file names are cleared together with the roots, as otherwise loading the same template again
// would be refused as a conflict.
void TCareInputEngine::CreateBlankTemplate()
{
    FreeListObjects(FOtherSelections);
    FreeListObjects(FTopRoots_ObjectList);
    FLocalFileNames.clear();
}

TOptionTreeRoot *TCareInputEngine::CreateNewRoot(const QString &localSaveFileName, const QString &treeDisplayName)
{
    auto root = std::make_unique<TOptionTreeRoot>();
    root->LocalSaveFileName = localSaveFileName;
    root->TreeDisplayName = treeDisplayName;
    FTopRoots_ObjectList.push_back(std::move(root));
    // The root stays the engine's. The pointer remains good when more roots are added, since the
    // list holds owning pointers and not the roots themselves.
    return FTopRoots_ObjectList.back().get();
}

// The top-level options of all roots go into one Options element under the names given here. Two
// roots with 2 and 3 options thus become one template with 5, which loads again as a single root.
void TCareInputEngine::SaveTemplate(const QString &fullFileName, const QString &localSaveFileName,
                                    const QString &treeDisplayName) const
{
    TXmlDocument document;
    const TXmlNode element = document.CreateDocumentElement(QStringLiteral("CareInputEngine"));
    WriteMetaDataStructure(element, TMetaDataStructure{localSaveFileName, treeDisplayName, FOnceOnlyData});
    const TXmlNode options = element.AddChild(QStringLiteral("Options"));
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList) {
        const TCompositeOption &topLevelOption = *root->GetTopLevelOption();
        for (int32_t i = 0; i < topLevelOption.Count(); ++i)
            topLevelOption.GetOption(i)->SaveToXml_I(options);
    }
    document.SaveToFile(fullFileName);
}

// Looks only at the metadata and leaves the engine alone. A missing file or one without a document
// element gives an empty name; other errors in loading reach the caller.
QString TCareInputEngine::GetSaveFileNameFromTemplate(const QString &aTemplateFileName) const
{
    if (aTemplateFileName.isEmpty() || !QFileInfo(aTemplateFileName).isFile())
        return QString();
    TXmlDocument document;
    try {
        document.LoadFromFile(aTemplateFileName);
    } catch (const EXmlNoDocumentElement &) {
        return QString();
    }
    return document.DocumentElement()
        .ChildNode(QStringLiteral("MetaDataStructure"))
        .ChildNode(QStringLiteral("SaveFileName"))
        .Text();
}

// The roots and their options stay, so the next entry can start on the same templates.
void TCareInputEngine::ClearAllSelections()
{
    FreeListObjects(FOtherSelections);
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList)
        root->ClearSelections();
}

TOptionTreeRoot *TCareInputEngine::GetTopRootForCat(const TCategorization *aCat) const
{
    if (!aCat)
        return nullptr;
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList)
        if (OffersCategory(*root, aCat))
            return root.get();
    return nullptr;
}

// Searches for this very list object; one held in FOtherSelections belongs to no root and gives
// nullptr.
TOptionTreeRoot *TCareInputEngine::GetTopRootForSelection(const TCareEventOccurrences *aSel) const
{
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList)
        for (int32_t i = 0; i < root->SelectionCount(); ++i)
            if (root->GetSelection(i) == aSel)
                return root.get();
    return nullptr;
}

TCareEventOccurrences *TCareInputEngine::GetExistingSelection(const TCategorization *aCat) const
{
    if (!aCat)
        return nullptr;
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList) {
        for (int32_t i = 0; i < root->SelectionCount(); ++i) {
            TCareEventOccurrences *selection = root->GetSelection(i);
            const TCategorization *categorization = selection->GetCategorization();
            // Compares by content, unlike GetTopRootForCat, so a list is found even when its
            // categorization is another, equal object. The first match in root order wins.
            if (categorization && categorization->Equals(*aCat))
                return selection;
        }
    }
    return nullptr;
}

// Finds the list of a categorization or makes one with a single fresh occurrence in the root that
// offers it. The answer is nullptr when no root does, and also for a null aCat, because both
// lookups answer nullptr for it before it is used.
TCareEventOccurrences *TCareInputEngine::GetSelection(TCategorization *aCat)
{
    if (TCareEventOccurrences *existing = GetExistingSelection(aCat))
        return existing;
    TOptionTreeRoot *root = GetTopRootForCat(aCat);
    if (!root)
        return nullptr;
    auto selection = std::make_unique<TCareEventOccurrences>(true);
    selection->Add(aCat->PrepareCareEventOccurrence().release());
    // Taken before the move, which leaves the local pointer empty.
    TCareEventOccurrences *answer = selection.get();
    root->AddSelection(std::move(selection));
    return answer;
}

std::unique_ptr<TCareEventOccurrencePoint> TCareInputEngine::PrepareCareEventOccurrence(TCategorization *aCat) const
{
    return aCat ? aCat->PrepareCareEventOccurrence() : nullptr;
}

// Discards what was entered and gives the categorizations of all roots random picks. A
// categorization offered twice gets the same list from GetSelection both times, so it is filled
// again and not doubled.
void TCareInputEngine::Verification_AddRandomSelectionsForAll()
{
    ClearAllSelections();
    std::mt19937 generator = ClockSeededGenerator();
    const TDateTime now = Now();
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList) {
        ForEachOptionItem(*root->GetTopLevelOption(), [&](TOptionItem &item) {
            if (TCareEventOccurrences *selection = GetSelection(item.GetCategory()))
                FillWithRandomPicks(*selection->First(), generator, now);
        });
    }
}

// Replaces the file of each root without reading the old one. A root with nothing entered still
// gets a file, holding only the file information. When one root fails, the exception ends the
// loop, and files written before it stay.
void TCareInputEngine::SaveData(const QString &fileDirectory, const QString &patientID)
{
    if (!DirExists(fileDirectory))
        return;
    const QString folder = IncludeTrailingPathDelimiter(fileDirectory);
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList) {
        // Invalid lists are dropped from the root itself and not merely left out of the file.
        root->RemoveInvalidSelections();
        const QString fileName = DataFileName(folder, *root);
        WriteCareDataFile(fileName, kOnceOnlyCareDataTag, *NewFileInfo(*root, patientID), *root);
    }
}

void TCareInputEngine::AppendData(const QString &fileDirectory, const QString &patientID, QStringList &changedFiles)
{
    // The list tells about this call only; a caller that collects changes over several appends has
    // to keep its own.
    changedFiles.clear();
    if (!DirExists(fileDirectory))
        return;
    const QString folder = IncludeTrailingPathDelimiter(fileDirectory);
    for (const std::unique_ptr<TOptionTreeRoot> &root : FTopRoots_ObjectList) {
        const QString damage = AppendRootData(*root, folder, patientID, changedFiles);
        // Told only once the new file is written, so the user learns what was kept and where.
        if (!damage.isEmpty())
            UIServices().ShowMessage(damage, mtError);
    }
}

// Merges one root with its file and writes the result. The answer is empty unless the old file
// could not be read or had a checksum error; then it is the text for the user.
QString TCareInputEngine::AppendRootData(TOptionTreeRoot &root, const QString &folder, const QString &patientID,
                                         QStringList &changedFiles)
{
    root.RemoveInvalidSelections();
    // Counted before the stored lists join the root. Afterwards the root holds the merged data, so
    // without ClearAllSelections before the next entry, these would count as new too.
    const int32_t newEntries = root.SelectionCount();
    const QString fileName = DataFileName(folder, root);
    std::unique_ptr<TCareEventFileInfo> fileInfo;
    QString damage;
    if (QFileInfo::exists(fileName)) {
        TCareDataFileContent content;
        try {
            // If reading throws, content stays empty and only the message is kept, so the file is
            // then set aside like one with a checksum error.
            content = ReadCareDataFile(fileName);
            if (!content.ChecksumIsCorrect)
                damage = ChecksumErrorText(fileName);
        } catch (const Exception &e) {
            damage = e.Message();
        }
        // Only a sound episodic file of this patient is merged; anything else is kept whole
        // under a new name, since rewriting it would lose what could not be read.
        bool merge = damage.isEmpty() && content.TagString == kOngoingCareDataTag;
        std::unique_ptr<TCareEventFileInfo> stored = merge ? TakeFirstFileInfo(content.Records) : nullptr;
        // Upper and lower case do not matter in the ID: "ab1" and "AB1" are the same patient. A
        // file without a file-information record is still merged and gets a new record below.
        if (stored && stored->PatientID.compare(patientID, Qt::CaseInsensitive) != 0)
            merge = false;
        if (merge) {
            // The slot emptied by TakeFirstFileInfo is null here, and TakeSelections skips it.
            for (std::unique_ptr<TCareEventOccurrences> &selection : TakeSelections(content.Records))
                root.AddSelection(std::move(selection));
            fileInfo = std::move(stored);
        } else {
            // This has to come before the write below. If the rename fails it throws, and the old
            // file stays where it is.
            KeepUnderNewName(fileName);
        }
    }
    // With 3 new lists, an answer of 2 from MergeSelections puts the file among the changed ones,
    // and an answer of 3 does not.
    if (root.MergeSelections() < newEntries)
        changedFiles.append(fileName);
    // Reached without a record when there was no file, when the old one was set aside, or when it
    // held no file information.
    if (!fileInfo)
        fileInfo = NewFileInfo(root, patientID);
    WriteCareDataFile(fileName, kOngoingCareDataTag, *fileInfo, root);
    return damage;
}

TCareDataFileIdentity TCareInputEngine::LoadData(const QString &fullFileName)
{
    return LoadDataChecked(fullFileName, [](const TCareEventFileInfo &) {});
}

QString TCareInputEngine::LoadDataForPatient(const QString &fullFileName, const QString &expectedPatientID)
{
    return LoadDataChecked(fullFileName,
                           [&expectedPatientID](const TCareEventFileInfo &info) {
                               // Thrown before any list has been added, so a file of another
                               // patient leaves the engine's data unchanged.
                               if (info.PatientID.compare(expectedPatientID, Qt::CaseInsensitive) != 0)
                                   throw Exception(QStringLiteral("PatientID mismatch"));
                           })
        .TreeDisplayName;
}

// Does the work of both load methods, with Check as the caller's chance to refuse the file by
// throwing. All tests come before the first list is added. A missing file or one with another tag
// is no error and gives an empty identity.
TCareDataFileIdentity TCareInputEngine::LoadDataChecked(const QString &fullFileName,
                                                        const std::function<void(const TCareEventFileInfo &)> &Check)
{
    TCareDataFileIdentity identity;
    if (!QFileInfo(fullFileName).isFile())
        return identity;
    TCareDataFileContent content = ReadCareDataFile(fullFileName);
    if (!IsCareDataFileTag(content.TagString))
        return identity;
    // Stricter than appending, which sets such a file aside and goes on: here nothing is loaded
    // from it.
    if (!content.ChecksumIsCorrect)
        throw Exception(ChecksumErrorText(fullFileName));
    for (const std::unique_ptr<TObject> &record : content.Records) {
        if (const auto *info = dynamic_cast<const TCareEventFileInfo *>(record.get())) {
            Check(*info);
            // With several file-information records each one is checked, and the last gives the
            // identity.
            identity = TCareDataFileIdentity{info->TreeDisplayName, info->PatientID};
        }
    }
    for (std::unique_ptr<TCareEventOccurrences> &selection : TakeSelections(content.Records)) {
        if (TOptionTreeRoot *root = GetTopRootForCat(selection->GetCategorization()))
            root->AddSelection(std::move(selection));
        else
            FOtherSelections.push_back(std::move(selection));
    }
    return identity;
}

// Moves the usable occurrence lists out of the records. Records of other types stay where they
// are, and null entries are skipped because the cast of null gives null.
std::vector<std::unique_ptr<TCareEventOccurrences>>
TCareInputEngine::TakeSelections(std::vector<std::unique_ptr<TObject>> &records)
{
    std::vector<std::unique_ptr<TCareEventOccurrences>> selections;
    for (std::unique_ptr<TObject> &record : records) {
        if (!dynamic_cast<TCareEventOccurrences *>(record.get()))
            continue;
        std::unique_ptr<TCareEventOccurrences> selection(static_cast<TCareEventOccurrences *>(record.release()));
        // The list is already owned here, so skipping it also deletes it. PoolSelection stands
        // last because it changes the list.
        if (selection->Count() == 0 || !selection->GetCategorization() || !PoolSelection(*selection))
            continue;
        selections.push_back(std::move(selection));
    }
    return selections;
}

// Makes a list that was just read use the pool's categorization in place of its own. Without a
// pool the list keeps what it read.
bool TCareInputEngine::PoolSelection(TCareEventOccurrences &aSelection) const
{
    if (!FCategoryPool)
        return true;
    // From here on the local vector owns the categorizations, and the points of the list still
    // refer to them.
    std::vector<std::unique_ptr<TCategorization>> read = aSelection.ReleaseReadCategorizations();
    TCategorization *first = aSelection.GetCategorization();
    const auto own = std::find_if(read.begin(), read.end(), [first](const auto &c) { return c.get() == first; });
    // The list's categorization is not among those it read, so there is nothing to hand to the
    // pool, and the caller drops the list.
    if (own == read.end())
        return false;
    TCategorization *pooled = FCategoryPool->AddCategory(std::move(*own));
    // The points are redirected before the method returns, because the categorizations left in the
    // local vector are deleted then.
    for (int32_t i = 0; i < aSelection.Count(); ++i)
        aSelection.GetItem(i)->Categorization = pooled;
    return true;
}

// Reads the whole file but adds nothing to the engine. The checksum is not consulted, so a file
// that LoadData refuses for it can still tell whose it is. The answer is nullptr for a missing
// file, another tag or no such record.
std::unique_ptr<TCareEventFileInfo> TCareInputEngine::GetFileInfo(const QString &fullFileName) const
{
    if (!QFileInfo(fullFileName).isFile())
        return nullptr;
    TCareDataFileContent content = ReadCareDataFile(fullFileName);
    if (!IsCareDataFileTag(content.TagString))
        return nullptr;
    return TakeFirstFileInfo(content.Records);
}
