/*
 * Reads bedside-analyzer XML exports, shows them as patients or patientless admissions, then
 * catheter locations, then analytes, and turns each analyte into a data series. Opening a file or
 * folder scans the exports into groups; browsing and loading go back to the files named in the
 * items, since the items hold no measurements. Parsed exports are shared through a cache that
 * lasts until the outermost parse scope ends, or longer in single-file mode, and a request number
 * decides when a file is checked for changes again. The helpers that call Parsed count on their
 * caller's scope to keep its references valid.
 */
#include "sources/readers/plexa/plexa_reader.h"

#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_system_facade.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/regular_files.h"
#include "core/format/plain_time_stamp.h"
#include "core/points/analyzer_points.h"
#include "core/series/plexa_data_series.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/xml/xml_document.h"
#include "sources/readers/plexa/plexa_flex_export_schema.h"
#include "sources/readers/plexa/plexa_items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kIdentifier = QStringLiteral("Plexa");

// Ignores case because it is given names as they stand on disk, unlike DoSupportsExtension, which
// gets an upper-case name.
bool EndsInXml(const QString &Name) { return Name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); }

// Callers append a file name directly to the result, and DoBrowseFile compares folders as text, so
// a folder has to end in exactly one slash: "/data" becomes "/data/", while "/" stays as it is.
QString WithSlash(const QString &Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Cleaning the path gives files of one folder the same text: "/data/./a.xml" and "/data/b.xml"
// both yield "/data/".
QString FolderOfFile(const QString &FullFileName) { return WithSlash(QDir::cleanPath(QFileInfo(FullFileName).path())); }

// Whether a measurement of that status is shown, and as what.
struct TStatusRule
{
    // False by default, so that an empty rule means the measurement is dropped; Result counts only
    // when this is true.
    bool Kept = false;
    TAnalyseResult Result = arNormal;
};

TStatusRule StatusRule(const QString &Status)
{
    // A missing status text counts as a normal result.
    if (Status.isEmpty() || Status == QLatin1String("OK"))
        return {true, arNormal};
    if (Status == QLatin1String("under detection limit"))
        return {true, arUnderDetectionLimit};
    // Two wordings of the same finding lead to one result.
    if (Status == QLatin1String("above linearity interval") || Status == QLatin1String("above linearity limit"))
        return {true, arOverLinearityInterval};
    if (Status == QLatin1String("below reportable range"))
        return {true, arBelowReportableRange};
    if (Status == QLatin1String("above reportable range"))
        return {true, arAboveReportableRange};
    if (Status == QLatin1String("outside reportable range"))
        return {true, arOutsideReportableRange};
    // A status not listed above, including one that differs only in case, drops its measurement
    // without a message.
    return {};
}

// Reads every required element above the measurements, so that a file missing one is skipped
// while scanning rather than shown and failing later.
void CheckRequiredElements(const TXMLAdmission &Admission)
{
    // The values are thrown away; the calls matter because a getter throws when its element is
    // missing. Measurements are not looked at here, so a bad one shows up only when the series is
    // loaded.
    Admission.Get_UniqueID();
    Admission.Get_Machine();
    Admission.Get_AdmissionDate();
    Admission.Get_AdmissionNote();
    // The patient as a whole may be absent, which makes the admission an item of its own, but a
    // patient that is present needs all three elements.
    if (const std::optional<TXMLPatient> patient = Admission.Get_Patient()) {
        patient->Get_PatientID();
        patient->Get_FirstName();
        patient->Get_LastName();
    }
    const TXMLRecordingList recordings = Admission.Get_Recording();
    for (int r = 0; r < recordings.Get_Count(); ++r) {
        const TXMLRecording recording = recordings.Get_Item(r);
        recording.Get_CatheterLocation();
        recording.Get_AnalyteCode();
        recording.Get_Start();
    }
}

// A copy of its own kind, as the caller's type.
template <class T>
std::unique_ptr<T> CopyOf(const T &Item)
{
    // The cast holds because the copy has the same class as Item and so is a T. Ownership passes
    // from the released pointer to the new one.
    return std::unique_ptr<T>(static_cast<T *>(CopyOfBrowseItem(Item).release()));
}

} // namespace

TPlexaReader::TPlexaReader(QObject *Owner)
    : TFileTypeReader(Owner), FQyvStrToDateTime(std::make_unique<TQyvStrToDateTime>(TXmlConvert::XmlFormatSettings()))
{
    // This converter is the fallback of ConvertTimeStamp, for stamps that the plain reader does
    // not take.
    FQyvStrToDateTime->SetFormatString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

TPlexaReader::~TPlexaReader() = default;

void TPlexaReader::SetOpenSingleFileOnly(bool Value)
{
    // Parse scopes start no new request in this mode, so switching it on starts one; exports
    // parsed earlier are then checked for changes once before they are used again.
    if (Value && !FOpenSingleFileOnly)
        ++FRequest;
    FOpenSingleFileOnly = Value;
    // Switching the mode off frees the kept exports at once, unless a scope is still open; then
    // the end of that scope does it.
    ForgetParsedUnlessKept();
}

// Parsing ---------------------------------------------------------------------------------------

TPlexaReader::TParseScope::TParseScope(TPlexaReader &Reader) : FReader(Reader)
{
    // Only the outermost scope starts a request. A nested one, as when DoBrowse expands a folder
    // entry that leads back into this reader, shares the request and so the files already checked.
    if (FReader.FParseScopes++ == 0 && !FReader.FOpenSingleFileOnly)
        ++FReader.FRequest;
}

TPlexaReader::TParseScope::~TParseScope()
{
    // The count has to drop first, since ForgetParsedUnlessKept clears only when no scope is left.
    // From then on references obtained from Parsed are invalid outside single-file mode.
    --FReader.FParseScopes;
    FReader.ForgetParsedUnlessKept();
}

void TPlexaReader::ForgetParsedUnlessKept()
{
    // A parsed export holds several times its file's size: kept no longer than it is asked for.
    if (FParseScopes == 0 && !FOpenSingleFileOnly)
        FParsed.clear();
}

// Gives the ID read while parsing, or throws if that admission had none. Admission must be an
// index below the export's count, as it is not checked here.
const QString &TPlexaReader::TParsedExport::IdOf(int Admission) const
{
    const std::optional<QString> &id = AdmissionIDs[static_cast<size_t>(Admission)];
    if (!id) {
        // Asked again for the binding's own words.
        Plexa->Get_Admission(Admission).Get_UniqueID();
        // Reached only if the repeated read above does not throw, so that an empty optional is
        // never dereferenced.
        throw Exception(QStringLiteral("Required element UniqueID is missing."));
    }
    return *id;
}

bool TPlexaReader::TParsedExport::Spans(int Admission, const TPlexaSortedList &Guids) const
{
    // Throws for an admission without an ID rather than answering false, so one such admission
    // ends the catheter browse or series load that meets it.
    return Guids.Contains(IdOf(Admission));
}

// Returns the cached export or parses the file anew, and throws if it cannot be loaded. The
// reference points into FParsed, so it holds only while the entry stays there.
const TPlexaReader::TParsedExport &TPlexaReader::Parsed(const QString &FileName)
{
    const auto kept = FParsed.find(FileName);
    if (kept != FParsed.end()) {
        // Within one request a file is checked at most once. An export parsed in request 5 is used
        // unchecked throughout 5; in request 6 the first call looks at the file and, if it is
        // unchanged, marks the entry with 6 so that later calls skip the check.
        if (kept->second.Request == FRequest || !kept->second.Watch.ChangedSinceLastRead(FileName)) {
            kept->second.Request = FRequest;
            return kept->second;
        }
        // Removed before loading, so that a failing load leaves no outdated export behind.
        FParsed.erase(kept);
    }
    TParsedExport parsed;
    ++FParseCount;
    parsed.Request = FRequest;
    // The look at the file comes before the load, so that a change made while it is being read is
    // noticed at the next check instead of being taken for the state that was read.
    parsed.Watch.LookBeforeRead(FileName);
    parsed.Plexa = LoadPlexa(FileName);
    parsed.AdmissionIDs.reserve(static_cast<size_t>(parsed.Plexa->Get_Count()));
    for (int i = 0; i < parsed.Plexa->Get_Count(); ++i) {
        // An admission without its ID fails a request that asks for it, as it always did.
        std::optional<QString> id;
        // The IDs are read once here and kept by index. A missing one is stored as empty, because
        // throwing now would make the other admissions of the file unusable too.
        try {
            id = parsed.Plexa->Get_Admission(i).Get_UniqueID();
        } catch (const Exception &) {
        }
        parsed.AdmissionIDs.push_back(std::move(id));
    }
    // Stored only after everything above succeeded, so FParsed never holds a half-read export.
    return FParsed.insert_or_assign(FileName, std::move(parsed)).first->second;
}

// Scanning --------------------------------------------------------------------------------------

bool TPlexaReader::ScanPlexaFile(const QString &FileName, std::vector<std::unique_ptr<TPlexaGroup>> &Structure)
{
    const TXMLPlexa *plexa = nullptr;
    try {
        plexa = Parsed(FileName).Plexa.get();
    } catch (const Exception &) {
        return false;
    }
    try {
        // The try block encloses the whole loop, so the first faulty admission ends the file: if
        // the second of three lacks an element, the first is kept and the third is not looked at.
        for (int i = 0; i < plexa->Get_Count(); ++i) {
            const TXMLAdmission admission = plexa->Get_Admission(i);
            // Everything is read before anything is added, so that a failure adds nothing.
            CheckRequiredElements(admission);
            const QString uniqueID = admission.Get_UniqueID();
            if (const std::optional<TXMLPatient> patient = admission.Get_Patient()) {
                const QString patientID = patient->Get_PatientID();
                const QString lastName = patient->Get_LastName();
                const QString firstName = patient->Get_FirstName();
                // Looks through the groups of all files scanned so far, so a patient spread over
                // several exports becomes one item.
                TPlexaPatient *scanned = FindScannedPatient(Structure, patientID);
                if (!scanned) {
                    auto created = std::make_unique<TPlexaPatient>();
                    // The names come from the first admission met with this ID; later ones add
                    // only their file and admission ID. UpdateCaption needs the last name and ID
                    // to be set before it.
                    created->SetPatientID(patientID);
                    created->SetPatientLastName(lastName);
                    created->SetPatientFirstName(firstName);
                    created->UpdateCaption();
                    // The pointer stays valid after the move, because the vector owns the object
                    // through a unique_ptr and only the owner changes place.
                    scanned = created.get();
                    Structure.push_back(std::move(created));
                }
                scanned->GetDataFiles().Add(FileName);
                scanned->GetSpannedAdmissionGuids().Add(uniqueID);
            } else {
                const QString admissionDate = admission.Get_AdmissionDate();
                // Admissions without a patient are not merged: each gets its own item with one
                // file and one ID.
                auto created = std::make_unique<TPlexaAdmission>();
                created->SetUniqueID(uniqueID);
                created->UpdateCaption(admissionDate);
                created->GetDataFiles().Add(FileName);
                created->GetSpannedAdmissionGuids().Add(uniqueID);
                Structure.push_back(std::move(created));
            }
        }
    } catch (const Exception &) {
        // A file that fails part-way keeps what it gave before.
    }
    return true;
}

TPlexaPatient *TPlexaReader::FindScannedPatient(const std::vector<std::unique_ptr<TPlexaGroup>> &Structure,
                                                const QString &PatientID)
{
    // Structure also holds patientless admissions, which the cast passes over. IDs are compared
    // exactly.
    for (const auto &group : Structure)
        if (auto *patient = dynamic_cast<TPlexaPatient *>(group.get()); patient && patient->GetPatientID() == PatientID)
            return patient;
    return nullptr;
}

// Scans one file, or all XML files of a folder, into groups and appends copies of them to
// ResultList. When a folder is browsed file by file, its first XML file brings in the data of all
// of them, and the later ones are claimed without adding anything.
bool TPlexaReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    // An opening by name begins here: what it shows is looked at once, however many items ask.
    if (FParseScopes == 0)
        ++FRequest;
    // Keeps the parsed exports until the items are made. In single-file mode the scope starts no
    // request, which is why the step above does.
    const TParseScope scope(*this);
    bool isFolder = false;
    QString folder;
    std::vector<std::unique_ptr<TPlexaGroup>> structure;
    // Only a file opens alone: a folder given by name (a dropped patient folder) is left to the
    // folder rules, else this reader would claim every such folder without showing anything.
    if (FOpenSingleFileOnly && !IsFolderName(FullFileName)) {
        // Forgets the last scanned folder, so that a later folder scan is not mistaken for one
        // already done.
        FScannedFolder.clear();
        folder = FolderOfFile(FullFileName);
        ScanPlexaFile(FullFileName, structure);
        FReportedFile.clear();
        // An empty structure covers both an unreadable file and one without analyzer data; the
        // user is told which, and the file name is remembered.
        if (structure.empty()) {
            ReportNothingToShow(FullFileName);
            FReportedFile = FullFileName;
        }
    } else {
        isFolder = IsFolderName(FullFileName);
        folder = isFolder ? WithSlash(QDir::cleanPath(FullFileName)) : FolderOfFile(FullFileName);
        // The same folder name alone is not enough: the father must already have an analyzer group
        // among its sons. Under a new father the folder is scanned again.
        if (!isFolder && folder == FScannedFolder && FatherItem) {
            // The folder's files were handled together with its first XML file.
            for (const auto &son : FatherItem->GetSons())
                if (dynamic_cast<const TPlexaGroup *>(son.get()))
                    return true;
        }
        FScannedFolder = folder;
        for (const QString &fileName : ListXmlFiles(folder))
            ScanPlexaFile(folder + fileName, structure);
    }

    FScannedStructure = std::move(structure);
    bool added = false;
    for (const auto &group : FScannedStructure) {
        // The list takes over its items, so it gets copies while FScannedStructure stays with the
        // reader. Path, identifier and folder flag are set on the copy alone.
        std::unique_ptr<TPlexaGroup> item = CopyOf(*group);
        item->SetFileTypeIdentifier(kIdentifier);
        // Only a group opened through the folder itself will list the folder's other entries in
        // DoBrowse; one found through a file will not.
        if (auto *possibleFolder = dynamic_cast<TPlexaGroup_PossibleFolder *>(item.get()))
            possibleFolder->SetActAsFolderAsWell(isFolder);
        item->SetPath(folder);
        ResultList.Append(std::move(item), FatherItem);
        added = true;
    }
    // A file ending in ".XML" is always claimed; a folder only when it held analyzer data.
    return isFolder ? added : true;
}

// Goes through the file again to get the message that ScanPlexaFile swallows. An empty result
// means no damage was found, which includes well-formed XML of another kind and an export without
// admissions.
QString TPlexaReader::DamageOf(const QString &FileName)
{
    TXmlDocument document;
    try {
        document.LoadFromFile(FileName, TXmlDocument::lmCompact);
    } catch (const Exception &failure) {
        return failure.Message();
    }
    // The plain XML load above has already caught broken markup. Another root element means that
    // the file is simply not an analyzer export, so it is not called damaged.
    if (document.DocumentElement().NodeName() != QLatin1String("Plexa"))
        return {};
    try {
        const std::unique_ptr<TXMLPlexa> plexa = LoadPlexa(FileName);
        // The same check as in the scan, so the message names what stopped it.
        for (int i = 0; i < plexa->Get_Count(); ++i)
            CheckRequiredElements(plexa->Get_Admission(i));
    } catch (const Exception &failure) {
        return failure.Message();
    }
    return {};
}

void TPlexaReader::ReportNothingToShow(const QString &FileName)
{
    const QString damage = DamageOf(FileName);
    if (damage.isEmpty())
        UIServices().ShowMessage(QStringLiteral("This file holds no bedside-analyzer data."), mtInformation);
    else
        UIServices().ShowMessage(
            QStringLiteral("The file \"%1\" is damaged and cannot be opened as bedside-analyzer data: %2")
                .arg(QDir::toNativeSeparators(FileName), damage),
            mtWarning);
}

bool TPlexaReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // The folder part is cut off first, so that a dot in a folder name does not count:
    // "/A.XML/README" leaves "README", which has no dot and is refused. Without a slash the index
    // is -1 and the whole name is kept.
    const QString name = UpperCaseFullFileName.mid(UpperCaseFullFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot) == QLatin1String(".XML");
}

// Browsing --------------------------------------------------------------------------------------

bool TPlexaReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // Spans the expansion of the folder's other entries too, so exports parsed here are not
    // dropped and read again midway.
    const TParseScope scope(*this);
    if (auto *group = dynamic_cast<TPlexaGroup_PossibleFolder *>(BrowseItem)) {
        BrowsePlexaGroup(group, ResultList);
        // The group's path ends in a slash, as DoBrowseFile set it, which ListNonXmlFiles needs to
        // build full names. The entries follow the catheters under the same group.
        if (group->GetActAsFolderAsWell() && GetFileInterprenter())
            for (const QString &entry : ListNonXmlFiles(group->GetPath()))
                GetFileInterprenter()->ExpandFile(group, entry, ResultList);
        return true;
    }
    if (auto *catheter = dynamic_cast<TPlexaCatheter *>(BrowseItem)) {
        BrowsePlexaCatheter(catheter, ResultList);
        return true;
    }
    return false;
}

void TPlexaReader::BrowsePlexaItem(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // A catheter is a TPlexaGroup too and has to be tested first; BrowsePlexaGroup would take it
    // for neither patient nor admission and find nothing.
    if (auto *catheter = dynamic_cast<TPlexaCatheter *>(BrowseItem))
        BrowsePlexaCatheter(catheter, ResultList);
    else if (auto *group = dynamic_cast<TPlexaGroup *>(BrowseItem))
        BrowsePlexaGroup(group, ResultList);
}

// Collects the catheter locations of the group's admissions over all its files and makes one item
// for each. The sorted list merges repeated locations and fixes the order of the items.
void TPlexaReader::BrowsePlexaGroup(TPlexaGroup *Group, TBrowseItemList &ResultList)
{
    const auto *patient = dynamic_cast<const TPlexaPatient *>(Group);
    const auto *admissionGroup = dynamic_cast<const TPlexaAdmission *>(Group);
    TPlexaSortedList locations;
    for (const QString &fileName : Group->GetDataFiles().Items()) {
        const TParsedExport &parsed = Parsed(fileName);
        for (int i = 0; i < parsed.Plexa->Get_Count(); ++i) {
            bool taken = false;
            // A patient's admissions are found by patient ID, a patientless one by its UniqueID.
            // The ID is asked for only in the second case, so an admission without one does not
            // stop a patient from being browsed.
            if (patient) {
                const std::optional<TXMLPatient> admitted = parsed.Plexa->Get_Admission(i).Get_Patient();
                taken = admitted && admitted->Get_PatientID() == patient->GetPatientID();
            } else if (admissionGroup) {
                taken = parsed.IdOf(i) == admissionGroup->GetUniqueID();
            }
            if (!taken)
                continue;
            const TXMLAdmission admission = parsed.Plexa->Get_Admission(i);
            const TXMLRecordingList recordings = admission.Get_Recording();
            for (int r = 0; r < recordings.Get_Count(); ++r)
                locations.Add(recordings.Get_Item(r).Get_CatheterLocation());
        }
    }
    for (const QString &location : locations.Items()) {
        auto *catheter = ResultList.Create<TPlexaCatheter>(Group);
        // Brings along the files and admission IDs by which BrowsePlexaCatheter later finds its
        // recordings. It comes before the setters below so that the copy cannot replace the
        // catheter's own values.
        catheter->Assign(*Group);
        catheter->SetLocation(location);
        catheter->SetCaption(location);
        catheter->SetFileTypeIdentifier(kIdentifier);
    }
}

// Collects the distinct analyte codes recorded at this location and makes one item for each.
// Unlike a group, a catheter picks its admissions by the spanned IDs, so it works the same under a
// patient and under an admission.
void TPlexaReader::BrowsePlexaCatheter(TPlexaCatheter *Catheter, TBrowseItemList &ResultList)
{
    TPlexaSortedList codes;
    for (const QString &fileName : Catheter->GetDataFiles().Items()) {
        const TParsedExport &parsed = Parsed(fileName);
        for (int i = 0; i < parsed.Plexa->Get_Count(); ++i) {
            if (!parsed.Spans(i, Catheter->GetSpannedAdmissionGuids()))
                continue;
            const TXMLAdmission admission = parsed.Plexa->Get_Admission(i);
            const TXMLRecordingList recordings = admission.Get_Recording();
            for (int r = 0; r < recordings.Get_Count(); ++r) {
                const TXMLRecording recording = recordings.Get_Item(r);
                if (recording.Get_CatheterLocation() == Catheter->GetLocation())
                    codes.Add(recording.Get_AnalyteCode());
            }
        }
    }
    for (const QString &code : codes.Items()) {
        auto *recording = ResultList.Create<TPlexaRecording>(Catheter);
        // The fields are set one by one because a catheter is a group and a recording a variable.
        // Location, substance, files and admission IDs together are what BuildRecordingSeries uses
        // to find the measurements again.
        recording->SetCatheterLocation(Catheter->GetLocation());
        recording->GetUniqueParameterInformation().SetParameterID(AnalyteCodeToParameterID(code));
        recording->GetUniqueParameterInformation().SetParameterName(code);
        recording->SetSubstance(code);
        recording->SetCaption(code);
        recording->GetDataFiles() = Catheter->GetDataFiles();
        recording->GetSpannedAdmissionGuids() = Catheter->GetSpannedAdmissionGuids();
        recording->SetPatientID(Catheter->GetPatientID());
        recording->SetPatientFirstName(Catheter->GetPatientFirstName());
        recording->SetPatientLastName(Catheter->GetPatientLastName());
        recording->SetFileTypeIdentifier(kIdentifier);
        recording->SetPath(Catheter->GetPath());
        recording->SetFileName(Catheter->GetFileName());
    }
}

QString TPlexaReader::AnalyteCodeToParameterID(const QString &AnalyteCode)
{
    // The position in this list becomes part of the parameter ID, so the order must not change and
    // new codes belong at the end.
    static const QStringList codes = {QStringLiteral("Glucose"),   QStringLiteral("Lactate"),
                                      QStringLiteral("Glycerol"),  QStringLiteral("Urea"),
                                      QStringLiteral("Glutamate"), QStringLiteral("Pyruvate")};
    const qsizetype index = codes.indexOf(AnalyteCode);
    // "Glucose" at index 0 gives "Qyv600Substance1" and "Pyruvate" gives "Qyv600Substance6". A
    // code not in the list, also one in other case, serves as its own ID.
    return index < 0 ? AnalyteCode : QStringLiteral("Qyv600Substance%1").arg(index + 1);
}

// Data ------------------------------------------------------------------------------------------

bool TPlexaReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                             TGetDataResultType &ResultType)
{
    const TParseScope scope(*this);
    // A recording gives one series, a group those of all recordings below it. For other items
    // ResultList and ResultType stay as they were, and the result is still true.
    if (const auto *recording = dynamic_cast<const TPlexaRecording *>(BrowseItem))
        LoadRecording(recording, ResultList, ResultType);
    else if (dynamic_cast<const TPlexaGroup *>(BrowseItem))
        LoadGroup(BrowseItem, ResultList, ResultType);
    return true;
}

void TPlexaReader::LoadGroup(TDiscBrowseItem *Group, TGetDataResultList &ResultList, TGetDataResultType &ResultType)
{
    // Only the Plexa sons are made: the folder's other entries would give no data here.
    TTemporaryBrowseItems sons;
    BrowsePlexaItem(Group, sons.List);
    // Runs from the last son to the first, so the series come in reverse order: with Glucose and
    // Lactate below a catheter, Lactate is loaded first. A patient's sons are catheters, which
    // take one more round to reach the recordings.
    for (int i = sons.List.Count() - 1; i >= 0; --i) {
        if (const auto *recording = dynamic_cast<const TPlexaRecording *>(sons.List[i]))
            LoadRecording(recording, ResultList, ResultType);
        else if (auto *catheter = dynamic_cast<TPlexaGroup *>(sons.List[i]))
            LoadGroup(catheter, ResultList, ResultType);
    }
}

void TPlexaReader::LoadRecording(const TPlexaRecording *Recording, TGetDataResultList &ResultList,
                                 TGetDataResultType &ResultType)
{
    ResultList.push_back(BuildRecordingSeries(Recording));
    ResultType = gdrtSeries;
}

// Gathers the measurements of one analyte at one location from all its files into a single series,
// converted to one unit. A missing file, admission ID or unit conversion ends the load with an
// exception, while an unreadable measurement is left out and reported.
std::unique_ptr<TPlexaDataSeries> TPlexaReader::BuildRecordingSeries(const TPlexaRecording *Recording)
{
    auto series = std::make_unique<TPlexaDataSeries>(nullptr);
    TQyvDataSet *dataSet = series->GetDataSet();
    // The data set gets a copy, because the recording may be one of the temporary sons in
    // LoadGroup.
    dataSet->SetVariable(CopyOf(*Recording));
    series->SetCaption(Recording->GetSuitableSeriesName());
    const QString &parameterID = Recording->GetUniqueParameterInformation().GetParameterID();

    std::vector<std::unique_ptr<TXYPoint>> points;
    // Per read: the IDs of one export repeat, those of different files need not.
    TSharedTexts vialIDs;
    QString firstFailure;
    for (const QString &fileName : Recording->GetDataFiles().Items()) {
        const TParsedExport &parsed = Parsed(fileName);
        for (int i = 0; i < parsed.Plexa->Get_Count(); ++i) {
            if (!parsed.Spans(i, Recording->GetSpannedAdmissionGuids()))
                continue;
            const TXMLAdmission admission = parsed.Plexa->Get_Admission(i);
            const TXMLRecordingList recordings = admission.Get_Recording();
            for (int r = 0; r < recordings.Get_Count(); ++r) {
                const TXMLRecording recording = recordings.Get_Item(r);
                if (recording.Get_CatheterLocation() != Recording->GetCatheterLocation() ||
                    recording.Get_AnalyteCode() != Recording->GetSubstance())
                    continue;
                const QString unit = recording.Get_Unit();
                // The first matching recording with a unit sets the unit of the series, and later
                // recordings are converted to it.
                if (dataSet->GetUnitInDataSourceY().isEmpty())
                    dataSet->SetUnitInDataSourceY(unit);
                // A factor of 1 and an offset of 0 leave concentrations unchanged. This stands
                // outside the try block below, so a failure over units ends the whole load instead
                // of costing one point.
                double slope = 1;
                double intercept = 0;
                if (FUnitConverter)
                    FUnitConverter->ConvertUnit(unit, dataSet->GetUnitInDataSourceY(), parameterID, slope, intercept);
                else if (unit.trimmed() != dataSet->GetUnitInDataSourceY())
                    throw Exception(QStringLiteral("Could not find both units"));

                recording.ForEachMeasurement([&](const TXMLMeasurement &Measurement) {
                    try {
                        // A null point is no failure: the measurement is left out by its status,
                        // by the setting for undetectable values or for want of a concentration.
                        if (std::unique_ptr<TXYPoint> point =
                                MeasurementPoint(TXMLMeasurementFields(Measurement), slope, intercept, vialIDs))
                            points.push_back(std::move(point));
                    } catch (const EConvertError &e) {
                        // One unreadable measurement costs only its own point.
                        if (firstFailure.isEmpty())
                            firstFailure = fileName + QStringLiteral(": ") + e.Message();
                    }
                });
            }
        }
    }
    dataSet->AddPoints(std::move(points));
    dataSet->UpdateDataInformation(nullptr, nullptr);
    // Shown once after all files are read, with the first failure only, so that a file full of bad
    // measurements does not bring up a message for each.
    if (!firstFailure.isEmpty())
        UIServices().ShowMessage(firstFailure, mtWarning);
    return series;
}

// Makes the point of one measurement, or returns null if it is not to be shown. Throws
// EConvertError for an unreadable time stamp, which the caller turns into a lost point.
std::unique_ptr<TXYPoint> TPlexaReader::MeasurementPoint(const TXMLMeasurementFields &Measurement, double Slope,
                                                         double Intercept, TSharedTexts &VialIDs) const
{
    // Read before the status, so an unreadable time stamp is reported even for a measurement that
    // would be dropped.
    const double x = ConvertTimeStamp(Measurement.Get_TimeStampUtf8());
    const TStatusRule rule = StatusRule(Measurement.Get_Status());
    if (!rule.Kept || (rule.Result == arUnderDetectionLimit && GetUndetectableValues() == uvSkip))
        return nullptr;
    // An empty concentration is a missing value, not a value of 0.
    const std::optional<double> concentration = Measurement.Get_Concentration();
    if (!concentration)
        return nullptr;
    // With a slope of 2 and an intercept of 1, a concentration of 3 becomes 7.
    double y = *concentration * Slope + Intercept;
    // Set after the conversion, so that the intercept cannot shift it: zero put in before would
    // come out as 1 in the example above. Under a setting other than skip or zero the converted
    // value stays.
    if (rule.Result == arUnderDetectionLimit && GetUndetectableValues() == uvSetToZero)
        y = 0;
    auto point = std::make_unique<TPlexaDataPoint>(x, y);
    point->AnalyseResult = rule.Result;
    point->VialID = Measurement.Get_VialID(VialIDs);
    point->Hidden = Measurement.Get_Hidden();
    point->AttemptNo = Measurement.Get_AttemptNo();
    return point;
}

double TPlexaReader::ConvertTimeStamp(const QByteArray &TimeStamp) const
{
    double dateTime = 0;
    // Tries the raw bytes first, so that the text conversion below is needed only for stamps in
    // another form.
    if (PlainTimeStamp::TryRead(QByteArrayView(TimeStamp), dateTime))
        return dateTime;
    const QString text = QString::fromUtf8(TimeStamp);
    bool converted = false;
    // Failing by exception and failing by result are brought together here, so both end in the
    // same message with the offending text.
    try {
        converted = FQyvStrToDateTime->ConvertStringToDateTime(text, dateTime);
    } catch (const EConvertError &) {
    }
    // It has to be an EConvertError, the type BuildRecordingSeries catches for a single
    // measurement; another kind would end the whole series.
    if (!converted)
        throw EConvertError(QStringLiteral("Could not convert ") + text);
    return dateTime;
}

// Files -----------------------------------------------------------------------------------------

bool TPlexaReader::IsFolderName(const QString &FullFileName)
{
    const QString name = QFileInfo(FullFileName).fileName();
    // The entries "." and ".." exist as directories but do not count as folders to open.
    return name != QLatin1String(".") && name != QLatin1String("..") && FileSystem().DirectoryExists(FullFileName);
}

// Returns bare names, to which the caller adds the folder; Folder must end in a slash.
QStringList TPlexaReader::ListXmlFiles(const QString &Folder)
{
    QStringList names;
    // Hidden and system files are asked for explicitly, since entryList leaves them out otherwise.
    for (const QString &name : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (EndsInXml(name) && !FileSystem().DirectoryExists(Folder + name) && !IsSpecialFile(Folder + name))
            names.append(name);
    // Sorted by character code, so "B.xml" comes before "a.xml". This fixes the scan order and
    // with it the order of the groups and which file supplies a patient's names.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns full names, unlike ListXmlFiles, because they go straight to ExpandFile. Folder must end
// in a slash here too.
QStringList TPlexaReader::ListNonXmlFiles(const QString &Folder)
{
    QStringList entries;
    for (const QString &name :
         QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    {
        const QString fullName = Folder + name;
        // Files ending in ".xml" are left out because the scan has dealt with them, but a folder
        // named "old.xml" is an ordinary entry and stays in.
        if (!EndsInXml(name) || FileSystem().DirectoryExists(fullName))
            entries.append(fullName);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
