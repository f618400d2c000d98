#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TEventSerie;
class TQyxLines;
class TSerieObject;

// The one component that understands the analyzer's patient folders: it reads a patient's
// binary file "PATIENT" (or its text export "PATIENT.QYX") into twelve series, three catheters
// of four analyte columns, and an events series; scans the names, units and places of the
// columns without loading points; and reads and rewrites the patient's name and ID in place.
// The series it loads stay its own until the next read; readers hand out series that share
// their data sets.
class TReadQyv600QyxFiles : public QObject
{
public:
    explicit TReadQyv600QyxFiles(QObject *Parent = nullptr);
    ~TReadQyv600QyxFiles() override;

    // Settings ---------------------------------------------------------------------------------
    // Days between sampling and analysis: every series read gets the X offset minus this.
    double AnalysisDelay = 0;
    // Kept for the settings; reading does not use them.
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    bool SetUndetectableResultsToZero = true;
    // The user's number and date formats (the locale's unless set); a text export's own header
    // replaces them for the read of that one file.
    FormatSettings UserFormatSettings = SystemFormatSettings();
    // What becomes of samples under the detection limit.
    TUndetectableValues UndetectableValues = uvInclude;
    // The field separator of text exports; a read starts from the locale's.
    QChar GetListSeparator() const { return FListSeparator; }
    void SetListSeparator(QChar Value) { FListSeparator = Value; }
    // The folder of the reagent files. A last folder "DATA/" (any case) is cut off; a new folder
    // loads its reagent names. Reads and scans refuse to run before the path has been set.
    const QString &GetINIFilePath() const { return FINIFilePath; }
    void SetINIFilePath(const QString &Value);

    // Results of the last read or scan ---------------------------------------------------------
    // The result of the last full read; false after EmptyAll and after every scan. Setting it
    // false makes the next SmartExecuteFile read again.
    bool LastExecutedResult = false;
    const QString &GetLastName() const { return FLastName; }
    const QString &GetFirstName() const { return FFirstName; }
    const QString &GetPatientID() const { return FPatientID; }
    const QString &GetMachineID() const { return FMachineID; }
    QString PatientDisplayedName;
    // The current file (the last one read or scanned).
    const QString &GetFileName() const { return FFileName; }
    // Entry 0 "Substances", 1 to 6 the analytes, 7 to 9 empty, each renamed by its reagent file.
    const QStringList &GetSubstanceList() const { return FSubstanceList; }
    // One entry per column, catheter-major (position = catheter × 4 + column).
    QStringList ColumnNames;
    QStringList UnitNames;
    // One entry per catheter.
    QStringList PlaceNames;
    // The events of the file, or nullptr before the first read.
    TEventSerie *GetEvents() const { return FEvents.get(); }
    // The loaded series at SerieNo; nullptr for a position outside ColumnNames.
    TSerieObject *GetSerieNo(int SerieNo) const;

    // Reading ----------------------------------------------------------------------------------
    // A scan for browsing: names, units and places, no series. Extension becomes "" when the
    // binary file was read and "qyx" when the text export was.
    bool ExecuteScanForData(const QString &AFileName, QString &Extension);
    // A full read, skipped when the same unchanged file was read successfully last time.
    // Language is handed to the text-table parser.
    bool SmartExecuteFile(const QString &AFileName, int Language);
    // Forgets everything loaded.
    void EmptyAll();

    // Patient identity in the binary file ------------------------------------------------------
    // The name and ID fields of the file; false with all three empty when it cannot be read.
    static bool GetCurrentPersonalID(const QString &FullFileName, QString &PersonID, QString &FirstName,
                                     QString &LastName);
    // Writes the three fields in place (bytes 2 to 55); false when the file is missing or cannot
    // be written. A file without write permission gets it for the write and loses it again.
    static bool ChangePersonalID(const QString &FullFileName, const QString &NewPersonID, const QString &NewFirstName,
                                 const QString &NewLastName);
    // The ID as ChangePersonalID stores it.
    static QString NormalizedPersonID(const QString &ID);

    // Steps of the reads, public for the tests -------------------------------------------------
    // Fills the substance list and renames its entries from the reagent files of Folder (the
    // program's own folder when empty).
    void LoadReagentNames(const QString &Folder);
    // PatientDisplayedName from the folder's "Patient.vrl", or empty.
    void ReadPatientDisplayName(const QString &Folder);
    // Reads the binary file; Info becomes the summary text, empty when the file could not be
    // read or was found corrupt. CreateSeries makes the series and shows the corrupt-file message.
    void ReadBinaryPatientFile(const QString &FileName, QByteArray &PatientBlock, QString &Info, bool CreateSeries);
    // Appends an event (Value is not shown).
    void AddEvent(double Value, const QString &Text, TDateTime Time);

private:
    bool ReadDataFile(const QString &FileName, int Language);
    void CheckINIFilePathSet() const;
    // ReadDataFile's and the scan's common start for a new current file.
    void StartFile(const QString &FileName);
    void ResetListSeparator();
    // The binary file beside FileName: its name without extension, as found on disk.
    static QString BinaryFileOf(const QString &FileName);
    // The analyte a sample code names: a code beginning with "0" is an index into the substance
    // list ("03" is entry 3), any other is the name itself. Raises for a bad index.
    QString AnalyteName(const QString &Code) const;
    // An empty analyzer series with the analysis delay, caption "-".
    std::unique_ptr<TSerieObject> NewAnalyzerSerie() const;

    // The text export: the file that stands in for FileName (itself when it is a ".QYX"; in a
    // full read also the ".QYX" beside a name without extension), empty when there is none or
    // the name has no folder part.
    static QString TextExportOf(const QString &FileName, bool FullRead);
    bool ReadTextExport(const QString &FileName, int Language);
    bool ScanTextExport(const QString &FileName);
    void ReadQyxData(TQyxLines &Lines, int Language);
    // The block of formats (into Lines.Settings and the list separator), machine and last name.
    void ReadQyxHeader(TQyxLines &Lines);
    // Events up to the first empty line; one message for any unreadable ones when asked.
    void ReadQyxEvents(TQyxLines &Lines, bool ShowMessages);
    bool ReadQyxEvent(const QString &Line, const FormatSettings &Settings);
    void ReadQyxCatheter(TQyxLines &Lines, int Language);
    void ScanQyxData(TQyxLines &Lines);
    void ScanQyxCatheter(TQyxLines &Lines);
    QChar FListSeparator;
    QString FINIFilePath;
    bool FIniPathModified = false;
    QString FFileName;
    qint64 FLastFileModifiedDate = 0;
    QString FLastName;
    QString FFirstName;
    QString FPatientID;
    QString FMachineID;
    QStringList FSubstanceList;
    std::vector<std::unique_ptr<TSerieObject>> FSuperList;
    std::unique_ptr<TEventSerie> FEvents;
};
