#pragma once

#include "core/browse/file_type_reader.h"
#include "core/environment/file_change_stamp.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/units/unit_converter.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TPlexaCatheter;
class TPlexaDataSeries;
class TPlexaGroup;
class TPlexaPatient;
class TPlexaRecording;
class TPlexaSortedList;
class TXYPoint;
class TSharedTexts;
class TXMLAdmission;
class TXMLMeasurementFields;
class TXMLPlexa;

// Shows the bedside analyzer's XML exports, and folders of them, as patients (or admissions
// without patient), catheters and analyte recordings, and delivers each recording as a series of
// analyzer points. It claims every file ending in ".XML" that reaches it (the monitoring-system
// reader takes its own first). An export is parsed once per request, and once for the whole
// opening of a file by name, however many admissions, catheters and recordings it holds; an
// export changed on disc since is parsed again.
class TPlexaReader : public TFileTypeReader
{
public:
    explicit TPlexaReader(QObject *Owner = nullptr);
    ~TPlexaReader() override;
    QString ClassName() const override { return QStringLiteral("TPlexaReader"); }

    // Set while a file given by name is opened: only that file is scanned. Such a file that
    // shows nothing is reported to the user: as damaged, with the reason, or as holding no
    // bedside-analyzer data. The exports parsed meanwhile are kept until it is cleared.
    bool GetOpenSingleFileOnly() const { return FOpenSingleFileOnly; }
    void SetOpenSingleFileOnly(bool Value);
    // How many times an export has been parsed since the reader was made.
    int64_t GetParseCount() const { return FParseCount; }
    // The last file opened alone that showed nothing and was reported; empty when the last one
    // showed something. The text import would only show its XML again.
    const QString &GetReportedFile() const { return FReportedFile; }

    // Why a file cannot be read as bedside-analyzer data: the words of the XML parser or of the
    // missing element. Empty for well-formed XML of another kind and for an export without
    // admissions.
    static QString DamageOf(const QString &FileName);

    // Not owned; forgotten when the converter goes away.
    TUnitConverter *GetUnitConverter() const { return FUnitConverter.data(); }
    void SetUnitConverter(TUnitConverter *Value) { FUnitConverter = Value; }

    // The groups of the last scan, without father.
    const std::vector<std::unique_ptr<TPlexaGroup>> &GetScannedStructure() const { return FScannedStructure; }
    const QString &GetScannedFolder() const { return FScannedFolder; }

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("Plexa"); }

private:
    // Adds the patients and admissions of one file to the structure being built; a file that
    // fails keeps what it gave before the failure. False when the file could not be read as a
    // bedside-analyzer export at all.
    bool ScanPlexaFile(const QString &FileName, std::vector<std::unique_ptr<TPlexaGroup>> &Structure);
    static TPlexaPatient *FindScannedPatient(const std::vector<std::unique_ptr<TPlexaGroup>> &Structure,
                                             const QString &PatientID);
    // The catheters of a patient or admission, added as its sons.
    void BrowsePlexaGroup(TPlexaGroup *Group, TBrowseItemList &ResultList);
    // The recordings of a catheter, added as its sons.
    void BrowsePlexaCatheter(TPlexaCatheter *Catheter, TBrowseItemList &ResultList);
    // The Plexa part of DoBrowse: the sons that stand for the group's data.
    void BrowsePlexaItem(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList);
    static QString AnalyteCodeToParameterID(const QString &AnalyteCode);
    std::unique_ptr<TPlexaDataSeries> BuildRecordingSeries(const TPlexaRecording *Recording);
    void LoadRecording(const TPlexaRecording *Recording, TGetDataResultList &ResultList,
                       TGetDataResultType &ResultType);
    void LoadGroup(TDiscBrowseItem *Group, TGetDataResultList &ResultList, TGetDataResultType &ResultType);
    // The point of one measurement with the recording's unit conversion, or none for a status
    // that is not shown or an empty concentration; a text that does not convert raises.
    std::unique_ptr<TXYPoint> MeasurementPoint(const TXMLMeasurementFields &Measurement, double Slope, double Intercept,
                                               TSharedTexts &VialIDs) const;
    double ConvertTimeStamp(const QByteArray &TimeStamp) const;
    static bool IsFolderName(const QString &FullFileName);
    // The entries of the folder except ".", ".." and files ending in ".XML", by name.
    static QStringList ListNonXmlFiles(const QString &Folder);
    // The "*.xml" files of the folder, by name.
    static QStringList ListXmlFiles(const QString &Folder);

    void ReportNothingToShow(const QString &FileName);

    // An export as parsed, with the unique ID of each admission read once.
    struct TParsedExport
    {
        std::unique_ptr<TXMLPlexa> Plexa;
        std::vector<std::optional<QString>> AdmissionIDs;
        // The unique ID of the admission at that place; one without raises the binding's error.
        const QString &IdOf(int Admission) const;
        // Whether the admission at that place is one of Guids.
        bool Spans(int Admission, const TPlexaSortedList &Guids) const;
        // The file as it was just before it was parsed.
        TFileChangeWatch Watch;
        // The request it was parsed in: within one request the file is looked at once.
        int64_t Request = 0;
    };
    // The parsed export of the file: parsed when it is not kept or may have changed since (a
    // file replaced by another of the same size included); raises as LoadPlexa does.
    const TParsedExport &Parsed(const QString &FileName);
    // Keeps what is parsed while it lives; the outermost one lets it go, unless a file given by
    // name is being opened.
    class TParseScope
    {
    public:
        explicit TParseScope(TPlexaReader &Reader);
        ~TParseScope();
        TParseScope(const TParseScope &) = delete;
        TParseScope &operator=(const TParseScope &) = delete;

    private:
        TPlexaReader &FReader;
    };
    void ForgetParsedUnlessKept();

    bool FOpenSingleFileOnly = false;
    int32_t FParseScopes = 0;
    // Counts the requests: an outermost parse scope, or while files open by name, each opening.
    int64_t FRequest = 0;
    int64_t FParseCount = 0;
    std::map<QString, TParsedExport> FParsed;
    std::unique_ptr<TQyvStrToDateTime> FQyvStrToDateTime;
    QString FReportedFile;
    QString FScannedFolder;
    std::vector<std::unique_ptr<TPlexaGroup>> FScannedStructure;
    QPointer<TUnitConverter> FUnitConverter;
};
