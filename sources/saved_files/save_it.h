#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_change_stamp.h"
#include "core/persist/identity_replacement.h"
#include "platform/base/exception.h"
#include "platform/base/tobject.h"
#include "sources/saved_files/qyv_file_type.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IPersistIT;
class QFile;
class TAxis;
class TRecordingRead;
class TSerieObject;
struct TSavedFileBytes;
class TVeltReader;
class TVeltWriter;

// Raised by Save on a read-only component.
class EIsReadOnly : public Exception
{
public:
    using Exception::Exception;
};

// Reads and writes the program's own saved files: a saved plot, a single series or a single
// event series, each one checksummed record stream that opens with the header fold 3; and reads
// (and can write) the unchecksummed monitor recordings and video controllers, and reads drug-dose
// files. Open keeps what it read in ResultList and reads an unchanged file only once.
class TSaveIt : public TComponent
{
public:
    explicit TSaveIt(QObject *AOwner = nullptr);
    ~TSaveIt() override;
    QString ClassName() const override { return QStringLiteral("TSaveIt"); }

    // Clears the identity, the file, the object to save and the kinds; the reserve back to 500.
    void PrepareForNewSave();
    // Writes SaveObject to FileName as FileType (5 a plot, 7 and 9 a series); an object of
    // another kind gives an empty fold. "Read only" (EIsReadOnly) on a read-only component and
    // "Exception:Incorrect filetype" for any other kind, both before anything is written. A failed
    // write leaves the old file whole.
    void Save();
    // Reads FileName into ResultList (unless it is the file read last, unchanged since); a file
    // that does not exist clears the result. A checksum error shows a message; the reader's
    // errors leave it, with what was read before them kept. The file is read no further than its
    // records reach: bytes behind them are warned of as a damaged end, and a file longer than any
    // saved file is refused (ReadSavedFileBytes).
    void Open();
    // Reads FileName as Open does, on a thread other than the main thread, for an Open that takes
    // the result (TSavedFileReadAhead): shows nothing, leaving the checksum and series messages to
    // that Open. False when the file could not be read, or holds care definitions or category
    // series, which only the main thread may read (their definitions are pooled program-wide), or
    // when Stop was set during the read, which then ends at its next record.
    bool ReadAhead(const std::atomic<bool> &Stop);
    // Reads the head of FileName for its kind, extra information and identity (each cleared
    // first); true when the kind was found.
    bool CheckFileType();
    // The last name and patient ID of FileName; true only when both were found.
    bool GetPatientInformation(QString &Name, QString &ID);
    // Rewrites the identity items of FileName in place (without checksums), and the old identity
    // (and AlsoOld) in its window titles and series captions (TVeltEditor); the editor's errors
    // leave it and the file stays as it was.
    bool SetPatientInformation(const QString &strNewFirstName, const QString &strNewLastName, const QString &strNewID,
                               const std::vector<TIdentityReplacement> &AlsoOld = {});
    // True when the header text lies wholly within the first 1024 bytes of FileName.
    bool TestForPossibleVorelFile() const;
    // The next Open reads the file again.
    void MakeSureThatTheCurrentFileIsReRead();
    // Whether the file Open read last had correct checksums throughout (true for a missing file).
    bool GetLastReadChecksumsCorrect() const { return FLastReadChecksumsCorrect; }
    // The bytes at the end of the recording or saved series Open read last that form no whole
    // record (a write cut short or damaged); what stands before them was read, and a warning
    // said so.
    int64_t GetLastReadUnreadBytes() const { return FLastReadUnreadBytes; }
    // How many times Open has read a file whole, and how many times it read only what was
    // appended to a recording it had read, in this process: test hooks.
    static int64_t FilesReadSoFar();
    static int64_t AppendedReadsSoFar();
    // Whether a read of a damaged end warns; off for callers that report such files themselves.
    void SetQuietAboutDamagedEnd(bool Quiet) { FQuietAboutDamagedEnd = Quiet; }

    // Recording writers. Each appends its bytes to the end of FileName (made when missing); a
    // failed append cuts the file back to its length before it and raises the file error with
    // the system's reason, so the file always ends in whole records.
    // Starts a monitor recording, or checks that the existing FileName is the recording of this
    // monitor and patient; an existing one whose end is no whole record is cut back to its whole
    // records, so that what follows is read again ("Exception:Incorrect filetype", "Exception:The existing file does not
    // match!", "Exception:No MonitorInfo!").
    void InitiateMonitorSaveFile(const QString &MonitorName, const QString &MonitorID, const QString &APatientID,
                                 const QString &PatientName);
    // Puts parameter fold 210 into the front of the reserve, which grows (the records behind it
    // moved, the file replaced whole) when the fold does not fit.
    void WriteParameterIndex(int32_t Index, const QString &ParamName, const QString &ParamMeasurementPlace,
                             const QString &ParamExtraName, const QString &ParameterId, const QString &ParamUnit);
    void WriteSingleMonitorData(uint16_t Index, double Time, double YValue);
    void WriteMonitorRecordingDelimiter(uint16_t Index, double Time, int32_t Level);
    // Starts a video controller, or checks the existing one ("Exception:Incorrect filetype",
    // "Exception:The existing file does not match!", "Exception:No Header!") and names a new AVI
    // file in it when it differs from the last one named.
    void InitiateVideoController(const QString &AVIFileName, const QString &APatientID, const QString &PatientName);
    void WriteSingleVideoFrame(double Time, int32_t Frame);
    // A reserve fold 205 of Length zero bytes at the end of FileName.
    void InsertEmptySpace(int32_t Length);
    // Drug doses are not recorded by this program.
    void AppendDrugDose(const QString &DrugName, const QString &DrugDoseUnit, const QString &APatientID,
                        const QString &PatientName, const QString &Signature, double Time, double Value,
                        bool &NewFileCreated);

    // The axes of the last read, in the order read (references into ResultList).
    const std::vector<TAxis *> &GetXAxisList() const { return FXAxisList; }
    const std::vector<TAxis *> &GetYAxisList() const { return FYAxisList; }

    QString FileName;
    TQyvFileType FileType = ftUnknown;
    bool IsReadOnly = false;
    int32_t MinimumReservedSpaceForMonitorParameters = 500;
    TExtraFileInformation ExtraFileInformation = efiTSerie;
    QString PatientID;
    QString PatientLastName;
    // The plot or series Save writes; not owned.
    TObject *SaveObject = nullptr;
    // What the last read made; callers that keep an object take it out and leave nullptr.
    std::vector<std::unique_ptr<TObject>> ResultList;
    // How analyzer samples under the detection limit of a recording are read.
    TUndetectableValues UndetectableValues = uvInclude;
    // A recording's read ends at its reserve: only its headers and parameters are read.
    bool AbortAfterParameters = false;
    // Raised with FileName when a writer made a new recording or video controller.
    std::function<void(const QString &FileName)> OnFileStructureChanged;

private:
    // A care definition being read, handed to its category series when its fold ends.
    struct TDefinitionBeingRead
    {
        int32_t Level = 0;
        std::unique_ptr<TObject> Definition;
        IPersistIT *Series = nullptr;
    };

    void ClearResult();
    void ForgetLastFile();
    std::vector<int32_t> ResultCounts() const;
    bool ResultIsWhole() const;
    // A monitor recording read whole: where its records ended and what stood before, so that
    // what is appended to it later can be read alone.
    struct TRecordingPlace
    {
        TFileChangeStamp Stamp;
        int64_t End = 0;
        // The bytes before its first data record (its headers, parameters and reserve) and the
        // last bytes of its records: when either differs, what was read is no longer the file's.
        QByteArray Head;
        QByteArray Tail;
        int32_t VersionMajor = 2;
        int32_t VersionMinor = 0;
    };
    void KeepRecordingPlace(const QByteArray &Bytes, int64_t FirstRecord);
    // Reads the records appended to the recording read last into its result; false (nothing
    // changed) when the recording must be read whole: another file, a different head or last
    // records, a shorter file, a shared result.
    bool ReadAppendedRecords(const TFileChangeStamp &Now);
    bool AppendedPartIsOurs(QFile &File, const TFileChangeStamp &Now) const;
    // Before a re-read frees the result: its plain points, which the read fills again instead of
    // freeing them and making new ones, much of a large series' re-read. Those the read leaves are
    // freed when it ends.
    void KeepPlainPointsOfResult();
    void DropSparePoints();
    // Clears the result and what the last read found, before a read.
    void ForgetRead();
    // Reads FileName up to the end of its records into the result; whether every checksum was
    // correct.
    bool ReadFileIntoResult();
    bool ReadBytesIntoResult(const TSavedFileBytes &File);
    // Takes the result of a read made ahead; whether its checksums were correct.
    bool TakeResultOf(TSaveIt &Ahead);
    void ReadCallback(int32_t id, TVeltReader &VeltReader);
    bool ReadLegacyPoint(int32_t id, TVeltReader &VeltReader, TSerieObject &Serie);
    void ReadCurrentObjectItem(int32_t id, TVeltReader &VeltReader);
    void ReadDefinitionFold(int32_t id, TVeltReader &VeltReader);
    void DefinitionFoldsEnded();
    void ReadComment(TVeltReader &VeltReader);
    void ReadAxisFold(int32_t id, TVeltReader &VeltReader);
    void ReadSerieFold(int32_t id, TVeltReader &VeltReader);
    void CheckFileTypeCallback(int32_t id, TVeltReader &VeltReader);
    // Items 203 and 204 wherever they stand, and the drug header group 300 with its items.
    void ReadIdentityOrDrugHeader(int32_t id, TVeltReader &VeltReader);
    // Opens the existing FileName for a writer, which checks what it holds; the cache is
    // forgotten afterwards, since the writer changes the file.
    void OpenForWriter(bool ParametersOnly);
    void FinishRecordingRead();
    // After a read that failed: whether the result holds the series of a saved series file (of
    // any file whose records were Damaged), which is then completed with what was read of it.
    bool KeepsATornSeries(bool Damaged);
    // Says how many points whose time or value is no number the read left out of its series.
    void ReportUnplottablePointsLeftOut();
    // Cuts the recording back to the whole records the last read found.
    void CutOffDamagedEnd();

    std::unique_ptr<TVeltReader> FVeltReader;
    std::unique_ptr<TVeltWriter> FVeltWriter;
    std::vector<TAxis *> FXAxisList;
    std::vector<TAxis *> FYAxisList;
    std::vector<TDefinitionBeingRead> FDefinitionsBeingRead;
    std::vector<std::unique_ptr<TXYPoint>> FSparePoints;
    // The series being read that holds the spare points, while one does.
    TSerieObject *FSerieWithSpares = nullptr;
    // Set while a monitor recording or video controller is read.
    std::unique_ptr<TRecordingRead> FRecordingRead;
    QString FLastFileName;
    QDateTime FLastFileTime;
    // The points each series of the result held when the read ended: a result whose points a
    // caller took over is no longer the file's, and the file is read again.
    std::vector<int32_t> FResultCounts;
    std::optional<TRecordingPlace> FRecordingPlace;
    // The look taken before the read under way.
    TFileChangeStamp FStampBeforeRead;
    bool FLastReadChecksumsCorrect = true;
    int64_t FLastReadUnreadBytes = 0;
    // The last read kept a saved series whose end was cut short or damaged.
    bool FLastReadSeriesTorn = false;
    // A writer that reads its own recording mends a damaged end instead of warning about it.
    bool FQuietAboutDamagedEnd = false;
    bool FReadingAhead = false;
    const std::atomic<bool> *FStopReadingAhead = nullptr;
    bool FFileTypeFound = false;
    bool FExtraInformationFound = false;
    bool FHeaderFound = false;
};
