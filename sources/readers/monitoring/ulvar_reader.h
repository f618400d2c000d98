#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "sources/readers/monitoring/ulvar_samples.h"
#include "sources/readers/monitoring/ulvar_sensor_header.h"

#include <QString>
#include <memory>
#include <optional>

class TDiscBrowseItem;
class TUlvarSensor;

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

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("Ulvar"); }
};
