#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TCareInputEngine;
class TCategoryPool;
class TReadQyv600QyxFiles;
class TSimpleXmlWriterAbstract;
class TUnitConverter;
class TVeltStreamParser;
class TXmlDocument;

// Writes everything known about one patient folder into one XML file for research databases:
// identity, care events, analyzer results with the events stored for the patient, and monitor
// recordings. Runs on the main thread.
//
// The file is committed only when it is complete: any error raises and leaves no file (and an
// existing one untouched) under the chosen name. Monitor recordings that cannot be read are
// left out and named to the user once the file is written.
class TSimpleXmlExport
{
public:
    // The care data files are read through an engine of our own that pools into aCategoryPool
    // (not owned; may be nullptr).
    explicit TSimpleXmlExport(TCategoryPool *aCategoryPool);
    ~TSimpleXmlExport();
    TSimpleXmlExport(const TSimpleXmlExport &) = delete;
    TSimpleXmlExport &operator=(const TSimpleXmlExport &) = delete;

    // Exports sourceDirectory (ending with "/") into fullExportFileName. The template paths and
    // the unit converter take no part: the analyzer data are written as the reader delivers
    // them. A folder without a readable analyzer patient data file raises and writes nothing.
    void ExportToFile(const QString &fullExportFileName, const QString &onceOnlyTemplatePath,
                      const QString &ongoingTemplatePath, const QString &sourceDirectory,
                      TReadQyv600QyxFiles &aMDReader, const TUnitConverter *theUnitConverter,
                      bool includeCategorizationDefs);

    // The files the last export left out because they could not be read: an events file that
    // holds no readable event series, recordings, and files whose head names no kind, the
    // folder's own first, then those below "XML-FILES"; each once.
    const QStringList &GetSkippedRecordings() const { return FSkippedRecordings; }
    // The recordings the last export holds only in part: their end was cut short or damaged, and
    // the whole records before it are exported.
    const QStringList &GetPartlyReadRecordings() const { return FPartlyReadRecordings; }

private:
    // The care blocks of those files that belong to the patient.
    void WriteCareSection(const QStringList &files, bool onceOnly);
    // The monitor recordings of the patient in the folder itself; a recording that cannot be
    // checked, read or written is left out and remembered, and so is every file of
    // unreadableHeads that is no recording; one with a damaged end is written up to it and
    // remembered apart.
    void WriteMonitorRecordings(const QString &sourceDirectory, QStringList unreadableHeads);

    std::unique_ptr<TCareInputEngine> FCareInputEngine;
    std::unique_ptr<TVeltStreamParser> fVeltStreamParser;
    std::unique_ptr<TSimpleXmlWriterAbstract> fSimpleXmlWriter;
    std::unique_ptr<TXmlDocument> fXmlDoc;
    QString FPatientID;
    bool FIncludeCategorizationDefs = false;
    QStringList FSkippedRecordings;
    QStringList FPartlyReadRecordings;
};
