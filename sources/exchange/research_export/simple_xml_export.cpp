#include "sources/exchange/research_export/simple_xml_export.h"

#include "care/engine/care_data_file.h"
#include "care/engine/care_input_engine.h"
#include "core/environment/regular_files.h"
#include "core/persist/velt_stream_parser.h"
#include "core/series/event_serie.h"
#include "core/text/name_list.h"
#include "core/text/simple_xml_writer.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/scope_exit.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "platform/xml/xml_document.h"
#include "sources/exchange/research_export/analyzer_data_xml.h"
#include "sources/exchange/research_export/care_blocks.h"
#include "sources/exchange/research_export/monitor_recording_xml.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/patient_display_file.h"
#include "sources/saved_files/patient_events_file.h"
#include "sources/saved_files/save_it.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("VorelExport");
const QString kVrlPattern = QStringLiteral("*.vrl");

// The ".vrl" files directly in Folder, sorted by name, so that the export does not depend on the
// order the file system lists them in.
QStringList VrlFilesOf(const QString &Folder)
{
    QDir dir(Folder);
    dir.setNameFilters({kVrlPattern});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name);
    QStringList files;
    for (const QString &name : dir.entryList())
        files << dir.filePath(name);
    return files;
}

// The care data file candidates: the ".vrl" files of the folder itself and of every folder
// below its sub-folder "XML-FILES" (any case). Linked folders are not followed, so a link loop
// cannot make the search endless.
QStringList CareDataCandidates(const QString &SourceDirectory)
{
    QStringList candidates = VrlFilesOf(SourceDirectory);
    QDir dir(SourceDirectory);
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setSorting(QDir::Name);
    for (const QString &sub : dir.entryList()) {
        if (sub.compare(QStringLiteral("XML-FILES"), Qt::CaseInsensitive) != 0)
            continue;
        QStringList below;
        QDirIterator it(dir.filePath(sub), {kVrlPattern}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            below << it.next();
        below.sort();
        candidates << below;
    }
    return candidates;
}

// The tag string of a record-stream file, read from its head: a monitor recording of many
// megabytes need not be read whole to learn that it is no care data file. Only a head cut off
// before the scan was done calls for more of the file, read as far as its records reach; bytes
// that are no stream of ours are refused as they are, however large the file. The file's errors
// raise.
QString TagStringOf(TVeltStreamParser &Parser, const QString &FileName)
{
    constexpr qint64 kHeadBytes = 64 * 1024;
    QFile file(FileName);
    // The folder's files are anyone's: a pipe must not hold the export.
    if (!OpenRegularFileForReading(file))
        throw EInOutError(IsSpecialFile(FileName)
                              ? NotAFileText(FileName)
                              : QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    QByteArray head = file.read(kHeadBytes);
    QBuffer buffer(&head);
    buffer.open(QIODevice::ReadOnly);
    try {
        Parser.OpenStream(&buffer, true);
    } catch (const Exception &) {
        if (file.atEnd() || !Parser.LastReadRanOutOfData())
            throw;
        Parser.OpenFile(FileName, true);
    }
    return Parser.TagString;
}

bool SamePatient(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// The analyzer's patient data file of the folder as found on disk; the plain name when there is
// none, so that the reader can look for the text export beside it.
QString PatientDataFileOf(const QString &SourceDirectory)
{
    const QString found = FindFileIgnoringCase(SourceDirectory, QStringLiteral("Patient"));
    return found.isEmpty() ? SourceDirectory + QStringLiteral("Patient") : found;
}

// The events entered in the program for the patient, from the folder's events file; nullptr
// when there is none. A file that cannot be read is named with the files left out.
std::unique_ptr<TEventSerie> ReadStoredEvents(const QString &SourceDirectory, QStringList &Skipped)
{
    const QString file = FindPatientEventsFile(SourceDirectory);
    if (file.isEmpty())
        return nullptr;
    TSaveIt saveIt;
    saveIt.FileName = file;
    // The export's own report names it.
    saveIt.SetQuietAboutDamagedEnd(true);
    std::unique_ptr<TEventSerie> events = ReadPatientEventsSerie(saveIt);
    if (!events)
        Skipped << QDir::toNativeSeparators(file);
    return events;
}

// One message for every file the export could not take whole.
void ReportFilesNotTakenWhole(const QStringList &Skipped, const QStringList &PartlyRead)
{
    QStringList parts;
    if (!Skipped.isEmpty())
        parts << QStringLiteral("These files could not be read and are missing from the export:\n") +
                     ListOfNames(Skipped, QStringLiteral("\n"));
    if (!PartlyRead.isEmpty())
        parts << QStringLiteral("These recordings end in a damaged or incomplete record; the export holds what was "
                                "recorded before it:\n") +
                     ListOfNames(PartlyRead, QStringLiteral("\n"));
    if (!parts.isEmpty())
        UIServices().ShowMessage(parts.join(QStringLiteral("\n\n")), mtWarning);
}

} // namespace

TSimpleXmlExport::TSimpleXmlExport(TCategoryPool *aCategoryPool)
    : FCareInputEngine(std::make_unique<TCareInputEngine>()), fVeltStreamParser(std::make_unique<TVeltStreamParser>())
{
    FCareInputEngine->SetCategoryPool(aCategoryPool);
}

TSimpleXmlExport::~TSimpleXmlExport() = default;

void TSimpleXmlExport::ExportToFile(const QString &fullExportFileName, const QString & /*onceOnlyTemplatePath*/,
                                    const QString & /*ongoingTemplatePath*/, const QString &sourceDirectory,
                                    TReadQyv600QyxFiles &aMDReader, const TUnitConverter * /*theUnitConverter*/,
                                    bool includeCategorizationDefs)
{
    const THourglass hourglass;
    FSkippedRecordings.clear();
    FPartlyReadRecordings.clear();
    FIncludeCategorizationDefs = includeCategorizationDefs;
    // Without the analyzer's patient file there is no patient to export: an empty file would
    // look like a successful export.
    if (!aMDReader.SmartExecuteFile(PatientDataFileOf(sourceDirectory), 0) || !aMDReader.LastExecutedResult)
        throw Exception(QStringLiteral("The folder \"%1\" holds no readable analyzer patient data file; nothing "
                                       "was exported.")
                            .arg(QDir::toNativeSeparators(sourceDirectory)));
    FPatientID = aMDReader.GetPatientID();

    const TScopeExit finish([this] {
        // A writer freed before its last element closed leaves no file under the chosen name.
        fSimpleXmlWriter.reset();
        fXmlDoc.reset();
        FCareInputEngine->ClearAllSelections();
    });
    fXmlDoc = std::make_unique<TXmlDocument>();
    fSimpleXmlWriter = std::make_unique<TSimpleXmlWriter>(fullExportFileName);
    TSimpleXmlWriterAbstract &writer = *fSimpleXmlWriter;
    writer.SetPrettyPrint(true);
    writer.WriteXmlHeader();
    writer.AppendChild(kRoot);

    writer.AppendChild(QStringLiteral("MetaData"));
    writer.AppendChildAndText(QStringLiteral("ExportDate"), TXmlConvert::DateTimeToXmlString(Now()));
    writer.CloseLevel(QStringLiteral("MetaData"));

    writer.AppendChild(QStringLiteral("Patient"));
    writer.AppendChildAndText(QStringLiteral("PatientID"), aMDReader.GetPatientID());
    writer.AppendChildAndText(QStringLiteral("FirstName"), aMDReader.GetFirstName());
    writer.AppendChildAndText(QStringLiteral("LastName"), aMDReader.GetLastName());
    writer.CloseLevel(QStringLiteral("Patient"));

    QStringList onceOnlyFiles;
    QStringList ongoingFiles;
    QStringList unreadableHeads;
    for (const QString &candidate : CareDataCandidates(sourceDirectory)) {
        if (IsPatientDisplayFile(candidate))
            continue;
        QString tag;
        try {
            tag = TagStringOf(*fVeltStreamParser, candidate);
        } catch (const Exception &) {
            // Not known to be care data: a damaged recording must not stop the export. It is
            // reported as missing unless it reads as a recording after all.
            unreadableHeads << candidate;
            continue;
        }
        if (tag == kOnceOnlyCareDataTag)
            onceOnlyFiles << candidate;
        else if (tag == kOngoingCareDataTag)
            ongoingFiles << candidate;
    }
    fVeltStreamParser->Clear();
    writer.AppendChild(QStringLiteral("OnceOnly"));
    WriteCareSection(onceOnlyFiles, true);
    writer.CloseLevel(QStringLiteral("OnceOnly"));
    // The element name is spelled so in the files that research databases already read.
    writer.AppendChild(QStringLiteral("Epicsodic"));
    WriteCareSection(ongoingFiles, false);
    writer.CloseLevel(QStringLiteral("Epicsodic"));

    writer.AppendChild(QStringLiteral("AutoCollected"));
    const std::unique_ptr<TEventSerie> storedEvents = ReadStoredEvents(sourceDirectory, FSkippedRecordings);
    WriteAnalyzerData(writer, aMDReader, storedEvents.get());
    WriteMonitorRecordings(sourceDirectory, unreadableHeads);
    writer.CloseLevel(QStringLiteral("AutoCollected"));

    // Closing the root commits the file.
    writer.CloseLevel(kRoot);
    fSimpleXmlWriter.reset();
    FSkippedRecordings.removeDuplicates();
    ReportFilesNotTakenWhole(FSkippedRecordings, FPartlyReadRecordings);
}

void TSimpleXmlExport::WriteCareSection(const QStringList &files, bool onceOnly)
{
    TSimpleXmlWriterAbstract &writer = *fSimpleXmlWriter;
    TXmlDocument *definitions = FIncludeCategorizationDefs ? fXmlDoc.get() : nullptr;
    FCareInputEngine->SetOnceOnlyData(onceOnly);
    for (const QString &file : files) {
        FCareInputEngine->ClearAllSelections();
        const TCareDataFileIdentity identity = FCareInputEngine->LoadData(file);
        if (!SamePatient(identity.PatientID, FPatientID))
            continue;
        for (int32_t r = 0; r < FCareInputEngine->TopRootCount(); ++r) {
            TOptionTreeRoot &root = *FCareInputEngine->GetTopRoots(r);
            root.MergeSelections();
            for (int32_t s = 0; s < root.SelectionCount(); ++s)
                WriteCareBlock(writer, *root.GetSelection(s), !onceOnly, definitions);
        }
        for (int32_t s = 0; s < FCareInputEngine->OtherSelectionCount(); ++s)
            WriteCareBlock(writer, *FCareInputEngine->GetOtherSelection(s), !onceOnly, definitions);
    }
    FCareInputEngine->ClearAllSelections();
}

void TSimpleXmlExport::WriteMonitorRecordings(const QString &sourceDirectory, QStringList unreadableHeads)
{
    TSaveIt saveIt;
    saveIt.SetQuietAboutDamagedEnd(true);
    for (const QString &file : VrlFilesOf(sourceDirectory)) {
        if (IsPatientDisplayFile(file))
            continue;
        const bool headUnreadable = unreadableHeads.removeAll(file) > 0;
        try {
            saveIt.FileName = file;
            if (saveIt.CheckFileType() && saveIt.FileType == ftMonitorData) {
                saveIt.Open();
                WriteMonitorData(*fSimpleXmlWriter, saveIt.ResultList, FPatientID);
                if (saveIt.GetLastReadUnreadBytes() > 0)
                    FPartlyReadRecordings << QDir::toNativeSeparators(file);
            } else if (headUnreadable) {
                FSkippedRecordings << QDir::toNativeSeparators(file);
            }
        } catch (const Exception &) {
            FSkippedRecordings << QDir::toNativeSeparators(file);
        }
        // One recording in memory at a time.
        saveIt.ResultList.clear();
    }
    for (const QString &file : unreadableHeads)
        FSkippedRecordings << QDir::toNativeSeparators(file);
}
