#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "sources/readers/monitoring/ulvar_samples.h"
#include "sources/readers/monitoring/ulvar_sensor_header.h"
#include "sources/readers/monitoring/ulvar_xml_metadata.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TDiscBrowseItem;
class TEventSerie;
class TSensorMetaData;
class TUlvarSensor;
struct FormatSettings;

// The handler of the text a sensor's header item shows.
using TOnDisplayTextData = std::function<void(const QString &Text)>;

// The analyzer's parameter identifier of an analyte name; other names stay as they are.
QString ParameterIdOfAnalyte(const QString &Analyte);

// What probing a sensor file found: its kind and, for a raw or minute file, its header.
struct TUlvarSensorProbe
{
    TUlvarFileKind Kind = ufkNone;
    std::unique_ptr<TUlvarSensor> Sensor;
};

// The file-type reader of the continuous monitoring system: its sensor files, Online XML
// files and recording folders.
class TUlvarReader : public TFileTypeReader
{
public:
    explicit TUlvarReader(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TUlvarReader"); }

    // The day number of 0001-01-01, where the instrument's ticks count from.
    double DATE_TIME_OFFSET;

    // Raw files and recording folders are claimed only while this is set; Online files always.
    bool GetResearchDataEnabled() const { return FResearchDataEnabled; }
    void SetResearchDataEnabled(bool Value) { FResearchDataEnabled = Value; }
    // Receives the text of a sensor's header item when its data are asked for.
    TOnDisplayTextData OnDisplayTextData;

    // The text that shows a sensor header, lines ended by CR LF.
    static QString SensorDataText(const TSensorMetaData &Item, const FormatSettings &Settings);

    // The header string and sensor header of a file; kind ufkNone for a missing file, an
    // unknown header string or a header that cannot be read.
    TUlvarSensorProbe ProbeSensorFile(const QString &FullFileName) const;
    // The samples of the item's raw file (Path + FileName) in file order, filtered while read;
    // nothing when the file is missing or is no raw file. Damaged records are dropped and a
    // damaged file keeps the samples read before the damage; either shows "Corrupt file" once.
    std::optional<TUlvarSampleList> LoadRawSamples(const TDiscBrowseItem &item) const;
    // The same for a minute file.
    std::optional<TUlvarMinuteSampleList> LoadMinuteSamples(const TDiscBrowseItem &item) const;

    // Removes samples stamped before 2009 or more than 1825 days from now, and tells the user how
    // many went.
    static void RemoveImplausibleSamples(TUlvarSampleList &list);
    static void RemoveImplausibleSamples(TUlvarMinuteSampleList &list);

    // Channel channelIndex of sample in mM, measured against its reference electrode and
    // corrected for the temperature.
    static double CountsToConcentration(const TUlvarSample &sample, int32_t channelIndex, bool filtered,
                                        const TChannelInfo &channel);

    // The patient of an Online XML file ("version" 1.0, the Online schema namespace, a Patient
    // with its four texts) and whether it holds samples; nothing for any other file.
    std::optional<TUlvarOnlineHeader> ReadOnlineHeader(const QString &FileName) const;
    // The (time, value) points of the analyte ParamName in an Online file, times as they stand;
    // nothing when the file has no document element. A value that is no number raises
    // EConvertError.
    std::optional<std::vector<TUlvarOnlinePoint>> ReadOnlinePoints(const QString &FileName,
                                                                   const QString &ParamName) const;
    // The storage header of a recording folder, or nullptr when the file is none.
    std::unique_ptr<TXMLSchema2009HeaderMetaData> ReadStorageHeader(const QString &FileName) const;

    // The offset of local time from UTC that a log line carries after "UtcOffset ", up to the
    // next ";", as days; nothing without one.
    static std::optional<double> ParseUtcOffset(const QString &line);
    // The events of an alarm or flush log, at local time.
    std::unique_ptr<TEventSerie> ReadAlarmLog(const QString &FileName) const;
    std::unique_ptr<TEventSerie> ReadFlushLog(const QString &FileName) const;
    // The tags of a service log, sorted and without duplicates regardless of case.
    QStringList ReadServiceTags(const QString &FileName) const;
    // The entries of a service log: all when Tag is empty, else the untagged ones and those of
    // Tag (compared with regard to case).
    std::unique_ptr<TEventSerie> ReadServiceLogEvents(const QString &FileName, const QString &Tag) const;

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("Ulvar"); }

private:
    // A sensor item for a raw (or, with Minute, a minute) file under FatherItem; nullptr when the
    // file is none of that kind.
    TUlvarSensor *BrowseSensorFile(TBrowseItem *FatherItem, const QString &FullFileName, bool Minute,
                                   TBrowseItemList &ResultList) const;
    bool BrowseSensor(TUlvarSensor *Sensor, TBrowseItemList &ResultList) const;
    bool BrowseSensorGroup(class TUlvarSensorGroup *Group, TBrowseItemList &ResultList) const;
    bool BrowseRawPatient(class TUlvarRawPatient *Patient, TBrowseItemList &ResultList) const;
    bool GetSampleData(class TUlvarDataSeries *Item, TGetDataResultList &ResultList) const;

    bool FResearchDataEnabled = false;
};
