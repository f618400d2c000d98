/*
 * Turns the files and folders of an Ulvar recording into browse items, and these items into series
 * or text. DoBrowseFile recognises a recording folder, a raw sensor file or an Online XML file and
 * makes its top item; DoBrowse then opens that item step by step, by its type, down to single
 * series. The items carry a path, a file name and settings but no samples, so each later step goes
 * back to the file. DoGetData picks the loader by the item's type and leaves raw and minute
 * samples to GetSampleData. A son first takes over its father's fields by Assign and only then
 * gets its own, an order that new code has to keep.
 */
#include "sources/readers/monitoring/ulvar_reader.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/format/elapsed_time_text.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/path_helpers.h"
#include "platform/base/rounding.h"
#include "sources/readers/monitoring/ulvar_items.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kIdentifier = QStringLiteral("Ulvar");
const QString kCrLf = QStringLiteral("\r\n");

// Compares only what follows the last dot, in any letter case: "sensor.1.LOG" has the suffix
// "log".
bool HasSuffix(const QString &FileName, const char *Suffix)
{
    return QFileInfo(FileName).suffix().compare(QLatin1String(Suffix), Qt::CaseInsensitive) == 0;
}

void SetParameter(TBrowseItem &Item, const QString &ParameterName, const QString &ParameterID)
{
    Item.GetUniqueParameterInformation().SetParameterName(ParameterName);
    Item.GetUniqueParameterInformation().SetParameterID(ParameterID);
}

// A son of Father that takes Father's fields and shows Name.
template <typename T>
T *MakeSon(TBrowseItem *Father, TBrowseItemList &ResultList, const QString &Caption)
{
    T *son = ResultList.Create<T>(Father);
    // Assign comes before all the setters, here and in the callers, because it could overwrite
    // what they set. It also brings the path and file name by which the son finds its data later.
    son->Assign(*Father);
    son->SetCaption(Caption);
    return son;
}

// A series item son: not a folder, with its ParamName, caption and parameter.
template <typename T>
T *MakeSeriesSon(TBrowseItem *Father, TBrowseItemList &ResultList, const QString &ParamName,
                 const QString &ParameterName, const QString &ParameterID)
{
    T *son = MakeSon<T>(Father, ResultList, ParamName);
    // The father is usually a folder, so the flag is set after the Assign in MakeSon.
    son->SetIsFolder(false);
    son->SetParamName(ParamName);
    SetParameter(*son, ParameterName, ParameterID);
    return son;
}

// A new series whose data set has a copy of Item as its source, Unit as its unit and the item's
// series name as caption.
template <typename S>
std::unique_ptr<S> NewSerie(const TDiscBrowseItem &Item, const QString &Unit)
{
    auto serie = std::make_unique<S>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    // The data set gets a copy of its own, so the series does not depend on how long the browse
    // item lives.
    dataSet.SetVariable(CopyOfBrowseItem(Item));
    dataSet.SetUnitInDataSourceY(Unit);
    dataSet.SetCaption(Item.GetSuitableSeriesName());
    return serie;
}

// ResultType changes only when there is a series. The paths of DoGetData that fail or have nothing
// to draw leave it as the caller had it.
void Deliver(std::unique_ptr<TSerieObject> Serie, TGetDataResultList &ResultList, TGetDataResultType &ResultType)
{
    ResultList.push_back(std::move(Serie));
    ResultType = gdrtSeries;
}

// The ordinal is the caller's choice: GetSampleData passes the index of the sample, so samples
// left out leave gaps, while the Online and calibration series number the points they really hold.
void AddPoint(std::vector<std::unique_ptr<TXYPoint>> &Points, double X, double Y, int32_t Ordinal)
{
    auto point = std::make_unique<TXYPoint>(X, Y);
    point->OrdinalNo = Ordinal;
    Points.push_back(std::move(point));
}

} // namespace

// The ID comes from the place in the table, counted from 1: "Lactate" is at index 1 and gives
// "Qyv600Substance2". So the order of the table must not change, the more so as DoBrowse writes
// the IDs of glucose and lactate out literally. The comparison heeds letter case, and an analyte
// not in the table is its own ID.
QString ParameterIdOfAnalyte(const QString &Analyte)
{
    static const char *const kAnalytes[] = {"Glucose", "Lactate", "Glycerol", "Urea", "Glutamate", "Pyruvate"};
    for (int i = 0; i < 6; ++i)
        if (Analyte == QLatin1String(kAnalytes[i]))
            return QStringLiteral("Qyv600Substance%1").arg(i + 1);
    return Analyte;
}

TUlvarReader::TUlvarReader(QObject *Owner) : TFileTypeReader(Owner), DATE_TIME_OFFSET(kUlvarDateTimeOffset) {}

// Expects the name in upper case already. Minute files (.min) are not listed, as they are reached
// only through their recording folder.
bool TUlvarReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    return UpperCaseFullFileName.endsWith(QStringLiteral(".LOG")) ||
           UpperCaseFullFileName.endsWith(QStringLiteral(".XML"));
}

// Adds a sensor item if the file proves to be of the wanted kind, raw or minute. Otherwise it adds
// nothing and returns null, so a caller may try any .log file without knowing what is in it.
TUlvarSensor *TUlvarReader::BrowseSensorFile(TBrowseItem *FatherItem, const QString &FullFileName, bool Minute,
                                             TBrowseItemList &ResultList) const
{
    TUlvarSensorProbe probe = ProbeSensorFile(FullFileName);
    if (probe.Kind != (Minute ? ufkMinute : ufkRaw))
        return nullptr;
    // Taken before the probe gives up its ownership below; only the ownership moves, so the
    // pointer still leads to the same sensor.
    TUlvarSensor *sensor = probe.Sensor.get();
    // The father's fields come first, so that the file's own name, path and patient ID replace
    // them.
    if (FatherItem)
        sensor->Assign(*FatherItem);
    const QFileInfo info(FullFileName);
    sensor->SetFileName(info.fileName());
    sensor->SetPath(IncludeTrailingPathDelimiter(info.path()));
    sensor->SetFileTypeIdentifier(kIdentifier);
    sensor->SetPatientID(sensor->GetHeader().PatientId);
    const FormatSettings settings = SystemFormatSettings();
    // A minute file's caption ends in "minute", which tells it from a raw file of the same sensor
    // and time.
    sensor->SetCaption(Format(Minute ? QStringLiteral("%s %s (%s) minute") : QStringLiteral("%s %s (%s)"),
                              {sensor->GetSuitableName(), IntToStr(sensor->GetHeader().SensorId),
                               FormatDateTime(QStringLiteral("ddddd tt"), sensor->GetHeader().LocalTime, settings)},
                              settings));
    ResultList.Append(std::move(probe.Sensor), FatherItem);
    return sensor;
}

// Recognises three things: a recording folder, a raw .log file and an Online .xml file. The first
// two need FResearchDataEnabled, the XML file does not. A file that turns out not to be one of
// these gives false and no item.
bool TUlvarReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QFileInfo info(FullFileName);
    // A folder counts only if its name has no suffix. "." and ".." have an empty suffix as well,
    // so they are ruled out by name.
    if (FResearchDataEnabled && info.suffix().isEmpty() && info.isDir() && info.fileName() != QLatin1String(".") &&
        info.fileName() != QLatin1String(".."))
    {
        // The storage header is what marks a folder as a recording; if it is missing or cannot be
        // read, no patient is made.
        const QString headerFile = FindFileIgnoringCase(FullFileName, QStringLiteral("storageheader.xml"));
        const std::unique_ptr<TXMLSchema2009HeaderMetaData> header =
            headerFile.isEmpty() ? nullptr : ReadStorageHeader(headerFile);
        if (header) {
            auto *patient = ResultList.Create<TUlvarRawPatient>(FatherItem);
            if (FatherItem)
                patient->Assign(*FatherItem);
            // The path is the folder itself and the file name stays empty. BrowseRawPatient lists
            // the files of this path and puts the file names into the items below.
            patient->SetPath(IncludeTrailingPathDelimiter(FullFileName));
            patient->SetFileName(QString());
            patient->SetFileTypeIdentifier(kIdentifier);
            patient->SetPatientID(header->PatientId);
            patient->SetPatientFirstName(header->FirstName);
            patient->SetPatientLastName(header->LastName);
            // Noted now, so that opening the patient need not read the storage header again to
            // know whether to offer the calibration series.
            patient->SetHasCalibrations(!header->Calibrations.empty());
            patient->SetCaption(patient->GetSuitableName());
        }
        // The folder stays open to the other readers and, failing them, is a plain folder too.
        return false;
    }
    if (FResearchDataEnabled && HasSuffix(FullFileName, "log"))
        return BrowseSensorFile(FatherItem, FullFileName, false, ResultList) != nullptr;
    if (HasSuffix(FullFileName, "xml")) {
        // An XML file of some other sort has no Online header and is turned down here.
        const std::optional<TUlvarOnlineHeader> online = ReadOnlineHeader(FullFileName);
        if (!online)
            return false;
        auto *patient = ResultList.Create<TUlvarXmlPatient>(FatherItem);
        patient->SetPatientID(online->MetaData.PatientId);
        patient->SetPatientFirstName(online->MetaData.FirstName);
        patient->SetPatientLastName(online->MetaData.LastName);
        patient->SetHasData(online->HasData);
        patient->SetFileName(info.fileName());
        patient->SetPath(IncludeTrailingPathDelimiter(info.path()));
        patient->SetFileTypeIdentifier(kIdentifier);
        patient->SetCaption(patient->GetSuitableName());
        return true;
    }
    return false;
}

// Opens a sensor after probing its file anew, so a file that is gone or no longer recognised gives
// false. A raw file gets six groups, the header text, the sample states and two temperatures; a
// minute file gets the header text and four series.
bool TUlvarReader::BrowseSensor(TUlvarSensor *Sensor, TBrowseItemList &ResultList) const
{
    const TUlvarSensorProbe probe = ProbeSensorFile(Sensor->GetPath() + Sensor->GetFileName());
    if (probe.Kind == ufkNone)
        return false;
    if (probe.Kind == ufkRaw) {
        struct TGroupKind
        {
            const char *Caption;
            bool ShowAll, Filter, ADCounts;
        };
        // The flags stand in the order ShowAll, Filter, ADCounts. "Valid points, Filtered" is
        // false, true, false: GetSampleData then leaves out each sample whose State is not 0 and
        // converts the filtered counts. Both A/D groups have ShowAll set, so they show counts
        // whatever the state.
        const TGroupKind groups[] = {
            {"All points", true, false, false},    {"All points, Filtered", true, true, false},
            {"A/D counts", true, false, true},     {"A/D counts, Filtered", true, true, true},
            {"Valid points", false, false, false}, {"Valid points, Filtered", false, true, false}};
        for (const TGroupKind &kind : groups) {
            auto *group = MakeSon<TUlvarSensorGroup>(Sensor, ResultList, QString::fromLatin1(kind.Caption));
            group->SetShowAll(kind.ShowAll);
            group->SetFilter(kind.Filter);
            group->SetADCounts(kind.ADCounts);
        }
    }
    auto *meta = ResultList.Create<TSensorMetaData>(Sensor);
    // Made without MakeSon, because a plain Assign from the sensor would not bring the header
    // along.
    meta->AssignSensor(*Sensor);
    meta->SetIsFolder(false);
    meta->SetParamName(QStringLiteral("Sensor Data"));
    meta->SetCaption(QStringLiteral("Sensor Data"));
    SetParameter(*meta, QStringLiteral("SensorData"), QStringLiteral("SensorData"));
    if (probe.Kind == ufkRaw) {
        MakeSeriesSon<TUlvarDataSeriesState>(Sensor, ResultList, QStringLiteral("Sample State"),
                                             QStringLiteral("Sample State"), QStringLiteral("Sample State"));
        MakeSeriesSon<TUlvarDataSeriesTemp>(Sensor, ResultList, QStringLiteral("Temp"), QStringLiteral("Temperature"),
                                            QStringLiteral("Temperature"));
        // Has the same parameter ID as the unfiltered temperature but a name of its own: the same
        // quantity in two forms.
        MakeSeriesSon<TUlvarDataSeriesTemp>(Sensor, ResultList, QStringLiteral("Temp Filtered"),
                                            QStringLiteral("Temperature Filtered"), QStringLiteral("Temperature"))
            ->SetFilter(true);
        return true;
    }
    // The two arrays go together by index, and the loop runs over exactly these four. A value
    // added to one must be added to the other and to the loop's bound.
    const TMinuteDataParam params[] = {paramGlucose, paramLactate, paramGlucoseCalibFactor, paramLactateCalibFactor};
    const char *const names[] = {"Glucose", "Lactate", "Glucose Calib Factor", "Lactate Calib Factor"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        MakeSeriesSon<TUlvarDataSeriesMinute>(Sensor, ResultList, name, name, name)->SetMinuteDataParam(params[i]);
    }
    return true;
}

// Makes one series item for each channel in the file's header, up to the number of slots a sample
// has. The group's flags go into each item, as the item has to load its data later without the
// group.
bool TUlvarReader::BrowseSensorGroup(TUlvarSensorGroup *Group, TBrowseItemList &ResultList) const
{
    const TUlvarSensorProbe probe = ProbeSensorFile(Group->GetPath() + Group->GetFileName());
    if (probe.Kind != ufkRaw)
        return false;
    const std::vector<TChannelInfo> &channels = probe.Sensor->GetHeader().channelInfos;
    // Samples have room for six channels.
    const size_t count = std::min(channels.size(), static_cast<size_t>(kUlvarChannelSlots));
    for (size_t i = 0; i < count; ++i) {
        const TChannelInfo &channel = channels[i];
        auto *raw = MakeSon<TUlvarDataSeriesRaw>(Group, ResultList, channel.ParmName);
        raw->SetIsFolder(false);
        raw->AssignChannel(channel);
        // The channel's place in the header is also its slot in each sample, so GetSampleData
        // needs this index to pick the right column.
        raw->SetchannelIndex(static_cast<int32_t>(i));
        raw->SetShowAll(Group->GetShowAll());
        raw->SetFilter(Group->GetFilter());
        raw->SetUseRawADValues(Group->GetADCounts());
        // Counts get a parameter of their own, so they are not taken for concentrations: glucose
        // has the ID "Qyv600Substance1" as mM and "Qyv600Substance1 AD counts" as counts.
        if (Group->GetADCounts())
            SetParameter(*raw, channel.ParmName + QStringLiteral(" AD counts"),
                         ParameterIdOfAnalyte(channel.ParmName) + QStringLiteral(" AD counts"));
        else
            SetParameter(*raw, channel.ParmName, ParameterIdOfAnalyte(channel.ParmName));
    }
    return true;
}

// Lists the sensors of the folder first, then the calibration factors and the logs that are there.
// It returns true even if the folder yields nothing.
bool TUlvarReader::BrowseRawPatient(TUlvarRawPatient *Patient, TBrowseItemList &ResultList) const
{
    const QString folder = Patient->GetPath();
    const QStringList entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The alarm and flush logs end in .log too and so are tried here as well. A file that does not
    // probe as a sensor adds no item, which is why the result is not looked at.
    for (const QString &entry : entries) {
        if (HasSuffix(entry, "log"))
            BrowseSensorFile(Patient, folder + entry, false, ResultList);
        else if (HasSuffix(entry, "min"))
            BrowseSensorFile(Patient, folder + entry, true, ResultList);
    }
    // Fills an item already in the list and gives it back, so a caller can still change it, as the
    // service log does with its folder flag. The caption comes last because the names of these
    // kinds are built from ParamName.
    auto addSeries = [&](auto *item, const QString &ParamName, const QString &ParameterName, const QString &ParameterID,
                         const QString &FileName) {
        item->Assign(*Patient);
        item->SetIsFolder(false);
        item->SetFileName(FileName);
        item->SetParamName(ParamName);
        SetParameter(*item, ParameterName, ParameterID);
        item->SetCaption(item->GetSuitableName());
        return item;
    };
    // The names must be spelled as in the storage header, since DoGetData picks the calibration
    // points by an exact match with ParamName. There is no file name: the header is looked up
    // again in the path.
    if (Patient->GetHasCalibrations()) {
        addSeries(ResultList.Create<TUlvarDataSeriesCalibration>(Patient), QStringLiteral("Glucose"),
                  QStringLiteral("Glucose Calibration"), QStringLiteral("Glucose Calibration"), QString());
        addSeries(ResultList.Create<TUlvarDataSeriesCalibration>(Patient), QStringLiteral("Lactate"),
                  QStringLiteral("Lactate Calibration"), QStringLiteral("Lactate Calibration"), QString());
    }
    // The logs are found whatever the letter case of their names; the name on disk is kept.
    const QString alarms = FindFileIgnoringCase(folder, QStringLiteral("AlarmLog.log"));
    if (!alarms.isEmpty())
        addSeries(ResultList.Create<TUlvarDataSeriesAlarmLog>(Patient), QStringLiteral("Alarms"),
                  QStringLiteral("Ulvar alarms"), QStringLiteral("UlvarAlarmLog"), QFileInfo(alarms).fileName());
    const QString flushes = FindFileIgnoringCase(folder, QStringLiteral("Flushlog.log"));
    if (!flushes.isEmpty())
        addSeries(ResultList.Create<TUlvarDataSeriesFlushLog>(Patient), QStringLiteral("Flushes"),
                  QStringLiteral("Ulvar flushes"), QStringLiteral("UlvarFlushLog"), QFileInfo(flushes).fileName());
    const QString service = FindFileIgnoringCase(folder, QStringLiteral("ServiceLog.txt"));
    // Becomes a folder after addSeries has made it a plain series. Its service tag stays empty, so
    // it opens into its tags and, asked for data, gives the whole log.
    if (!service.isEmpty())
        addSeries(ResultList.Create<TUlvarServiceLog>(Patient), QStringLiteral("ServiceLog"),
                  QStringLiteral("Ulvar service log"), QStringLiteral("UlvarServiceLog"), QFileInfo(service).fileName())
            ->SetIsFolder(true);
    return true;
}

// Opens an item by its type, and returns false for a type that has no sons.
bool TUlvarReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    if (auto *sensor = dynamic_cast<TUlvarSensor *>(BrowseItem))
        return BrowseSensor(sensor, ResultList);
    if (auto *group = dynamic_cast<TUlvarSensorGroup *>(BrowseItem))
        return BrowseSensorGroup(group, ResultList);
    // With research data switched off, a patient item made earlier, from a stored plot for
    // instance, does not open either.
    if (auto *patient = dynamic_cast<TUlvarRawPatient *>(BrowseItem))
        return FResearchDataEnabled && BrowseRawPatient(patient, ResultList);
    if (auto *log = dynamic_cast<TUlvarServiceLog *>(BrowseItem)) {
        // The sons for the single tags are of the same class as the log. Only the folder flag
        // tells them apart and keeps a tag from being opened into all the tags again.
        if (!log->GetIsFolder())
            return false;
        const QStringList tags = ReadServiceTags(log->GetPath() + log->GetFileName());
        for (const QString &tag : tags) {
            // The son keeps the path and file name of the log. Its tag alone decides which entries
            // ReadServiceLogEvents picks.
            auto *son = MakeSon<TUlvarServiceLog>(log, ResultList, tag);
            son->SetIsFolder(false);
            son->SetParamName(tag);
            son->SetServiceTag(tag);
            SetParameter(*son, QStringLiteral("Ulvar Service Log ") + tag, QStringLiteral("UlvarServiceLog_") + tag);
        }
        // A log without a single complete tag does not open, though its entries can still be drawn
        // as a whole.
        return !tags.isEmpty();
    }
    if (auto *online = dynamic_cast<TUlvarXmlPatient *>(BrowseItem)) {
        if (!online->GetHasData())
            return false;
        // ParamName is what ReadOnlinePoints later looks up in the file. The IDs written here are
        // those ParameterIdOfAnalyte gives for the same two names.
        MakeSeriesSon<TUlvarDataSeriesSimple>(online, ResultList, QStringLiteral("Glucose"), QStringLiteral("Glucose"),
                                              QStringLiteral("Qyv600Substance1"));
        MakeSeriesSon<TUlvarDataSeriesSimple>(online, ResultList, QStringLiteral("Lactate"), QStringLiteral("Lactate"),
                                              QStringLiteral("Qyv600Substance2"));
        return true;
    }
    return false;
}

// Loads the samples behind a minute, raw, temperature or state item and adds one series. Minute
// items go first, as they have a sample type and loader of their own; the other three share
// LoadRawSamples. If the samples cannot be loaded it returns false and adds nothing.
bool TUlvarReader::GetSampleData(TUlvarDataSeries *Item, TGetDataResultList &ResultList) const
{
    if (auto *minute = dynamic_cast<TUlvarDataSeriesMinute *>(Item)) {
        std::optional<TUlvarMinuteSampleList> samples = LoadMinuteSamples(*minute);
        if (!samples)
            return false;
        // Done before the points are made, so the ordinals count only the samples that remain.
        RemoveImplausibleSamples(*samples);
        const TMinuteDataParam param = minute->GetMinuteDataParam();
        // The two concentrations are in mM, the two calibration factors in counts.
        auto serie = NewSerie<TSerie>(
            *minute, param == paramGlucose || param == paramLactate ? QStringLiteral("mM") : QStringLiteral("counts"));
        std::vector<std::unique_ptr<TXYPoint>> points;
        points.reserve(samples->size());
        for (size_t i = 0; i < samples->size(); ++i) {
            const TUlvarMinuteSample &s = (*samples)[i];
            const double value = param == paramGlucose              ? s.GlucoseMinuteValue
                                 : param == paramLactate            ? s.LactateMinuteValue
                                 : param == paramGlucoseCalibFactor ? s.GlucoseCalibrationFactor
                                                                    : s.LactateCalibrationFactor;
            AddPoint(points, s.Time, value, static_cast<int32_t>(i));
        }
        serie->GetDataSet()->AddPoints(std::move(points));
        ResultList.push_back(std::move(serie));
        return true;
    }
    std::optional<TUlvarSampleList> samples = LoadRawSamples(*Item);
    if (!samples)
        return false;
    RemoveImplausibleSamples(*samples);
    std::vector<std::unique_ptr<TXYPoint>> points;
    points.reserve(samples->size());
    std::unique_ptr<TSerie> serie;
    if (auto *raw = dynamic_cast<TUlvarDataSeriesRaw *>(Item)) {
        serie = NewSerie<TSerie>(*raw, raw->GetUseRawADValues() ? QStringLiteral("counts") : QStringLiteral("mM"));
        const int32_t channel = raw->GetchannelIndex();
        // The index comes from the item and not from the file, so it is held within the slots of a
        // sample: with six slots, -1 becomes 0 and 9 becomes 5.
        const auto slot = static_cast<size_t>(std::clamp(channel, 0, kUlvarChannelSlots - 1));
        // The conversion uses the constants kept in the item, not those of the file just loaded.
        const TChannelInfo constants = raw->GetChannel();
        for (size_t i = 0; i < samples->size(); ++i) {
            const TUlvarSample &s = (*samples)[i];
            // A sample counts as valid if its State is 0. One left out still uses up its index: if
            // the second of three samples is invalid, the points have the ordinals 0 and 2.
            if (!raw->GetShowAll() && s.State != 0)
                continue;
            // Counts are shown as stored, from the filtered or the unfiltered column. For
            // concentrations the choice of column is left to CountsToConcentration, which gets the
            // filter flag.
            const double value = !raw->GetUseRawADValues()
                                     ? CountsToConcentration(s, static_cast<int32_t>(slot), raw->GetFilter(), constants)
                                 : raw->GetFilter() ? s.filteredData[slot]
                                                    : s.chData[slot];
            AddPoint(points, s.Time, value, static_cast<int32_t>(i));
        }
    } else if (auto *temp = dynamic_cast<TUlvarDataSeriesTemp *>(Item)) {
        serie = NewSerie<TSerie>(*temp, QStringLiteral("°C"));
        for (size_t i = 0; i < samples->size(); ++i) {
            const TUlvarSample &s = (*samples)[i];
            // The unfiltered temperature is stored in sixteenths of a degree: 592 gives 37.0. The
            // filtered one is taken as it stands.
            AddPoint(points, s.Time, temp->GetFilter() ? s.TemperatureFiltered : s.Temperature / 16.0,
                     static_cast<int32_t>(i));
        }
    } else {
        // DoGetData passes on four kinds only, so what is left here is the state item. Its values
        // are codes and have no unit.
        serie = NewSerie<TSerie>(*Item, QString());
        for (size_t i = 0; i < samples->size(); ++i)
            AddPoint(points, (*samples)[i].Time, (*samples)[i].State, static_cast<int32_t>(i));
    }
    serie->GetDataSet()->AddPoints(std::move(points));
    ResultList.push_back(std::move(serie));
    return true;
}

// Tries the item's type from the top and returns at the first match. True means the item was dealt
// with, which need not bring a series: the header text and the folder items add none.
bool TUlvarReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                             TGetDataResultType &ResultType)
{
    if (auto *meta = dynamic_cast<TSensorMetaData *>(BrowseItem)) {
        // The text goes out through the callback, not through ResultList. Without a callback
        // nothing is shown, but the item still counts as handled.
        if (OnDisplayTextData)
            OnDisplayTextData(SensorDataText(*meta, SystemFormatSettings()));
        return true;
    }
    // Patients and groups have no data of their own; answering true keeps this from looking like a
    // failed load.
    if (dynamic_cast<TUlvarRawPatient *>(BrowseItem) || dynamic_cast<TUlvarSensorGroup *>(BrowseItem))
        return true;
    const QString fileName = BrowseItem->GetPath() + BrowseItem->GetFileName();
    if (auto *simple = dynamic_cast<TUlvarDataSeriesSimple *>(BrowseItem)) {
        const std::optional<std::vector<TUlvarOnlinePoint>> online = ReadOnlinePoints(fileName, simple->GetParamName());
        if (!online)
            return false;
        auto serie = NewSerie<TSerie>(*simple, QStringLiteral("mM"));
        std::vector<std::unique_ptr<TXYPoint>> points;
        points.reserve(online->size());
        for (size_t i = 0; i < online->size(); ++i) {
            const TUlvarOnlinePoint &p = (*online)[i];
            // The size of the list is the ordinal, not i, because the delimiters put in below are
            // numbered too.
            AddPoint(points, p.Time, p.Value, static_cast<int32_t>(points.size()));
            // No line is drawn across a gap of more than 90 seconds (decided in whole milliseconds).
            if (i + 1 < online->size() && Round(((*online)[i + 1].Time - p.Time) * MSecsPerDay) > 90000) {
                // Times are in days, hence the division by SecsPerDay. Points at 10:00:00 and
                // 10:05:00 get a delimiter at 10:01:30, with the ordinal between theirs; points
                // exactly 90 seconds apart get none.
                auto delimiter = std::make_unique<TRecordDelimiterPoint>(p.Time + 90.0 / SecsPerDay, 0);
                delimiter->OrdinalNo = static_cast<int32_t>(points.size());
                points.push_back(std::move(delimiter));
            }
        }
        serie->GetDataSet()->AddPoints(std::move(points));
        Deliver(std::move(serie), ResultList, ResultType);
        return true;
    }
    if (auto *calibration = dynamic_cast<TUlvarDataSeriesCalibration *>(BrowseItem)) {
        // The item has only the folder's path, so the storage header is looked up and read again.
        const QString headerFile = FindFileIgnoringCase(calibration->GetPath(), QStringLiteral("storageheader.xml"));
        const std::unique_ptr<TXMLSchema2009HeaderMetaData> header =
            headerFile.isEmpty() ? nullptr : ReadStorageHeader(headerFile);
        if (!header)
            return false;
        auto serie = NewSerie<TSerie>(*calibration, QString());
        std::vector<std::unique_ptr<TXYPoint>> points;
        // The header holds the factors of all analytes in one list. Only those of this item's
        // ParamName are taken, and the ordinals count just these.
        for (const TUlvarCalibrationPoint &c : header->Calibrations)
            if (c.ParameterName == calibration->GetParamName())
                AddPoint(points, c.ReferenceTime, c.Factor, static_cast<int32_t>(points.size()));
        serie->GetDataSet()->AddPoints(std::move(points));
        Deliver(std::move(serie), ResultList, ResultType);
        return true;
    }
    // Stays null unless the item is one of the three logs. The log readers always return a series,
    // so a log that cannot be read ends as an empty series, not as a failure.
    std::unique_ptr<TEventSerie> events;
    if (dynamic_cast<TUlvarDataSeriesAlarmLog *>(BrowseItem))
        events = ReadAlarmLog(fileName);
    else if (dynamic_cast<TUlvarDataSeriesFlushLog *>(BrowseItem))
        events = ReadFlushLog(fileName);
    else if (auto *service = dynamic_cast<TUlvarServiceLog *>(BrowseItem))
        events = ReadServiceLogEvents(fileName, service->GetServiceTag());
    if (events) {
        // The log readers know only the file, so the source and caption that NewSerie gives other
        // series are set here. No unit is set, as events carry text.
        events->GetDataSet()->SetVariable(CopyOfBrowseItem(*BrowseItem));
        events->GetDataSet()->SetCaption(BrowseItem->GetSuitableSeriesName());
        Deliver(std::move(events), ResultList, ResultType);
        return true;
    }
    // Each of the four kinds tested next derives from TUlvarDataSeries, so the pointer is not null
    // when it is used.
    auto *series = dynamic_cast<TUlvarDataSeries *>(BrowseItem);
    if ((dynamic_cast<TUlvarDataSeriesMinute *>(BrowseItem) || dynamic_cast<TUlvarDataSeriesRaw *>(BrowseItem) ||
         dynamic_cast<TUlvarDataSeriesState *>(BrowseItem) || dynamic_cast<TUlvarDataSeriesTemp *>(BrowseItem)))
    {
        const bool loaded = GetSampleData(series, ResultList);
        // GetSampleData adds its series itself without Deliver, so the result type has to be set
        // here.
        if (loaded)
            ResultType = gdrtSeries;
        return loaded;
    }
    return false;
}

// Builds the text for the "Sensor Data" item from the header kept in it, without opening the file.
// Dates and numbers follow Settings, and lines end in CR LF.
QString TUlvarReader::SensorDataText(const TSensorMetaData &Item, const FormatSettings &Settings)
{
    const TUlvarSensorHeader &h = Item.GetHeader();
    const QString dateTime = QStringLiteral("ddddd tt");
    QString text = QStringLiteral("--- Recorded with Ulvar Sw version ") + h.ProgramVersion + QStringLiteral(" ---") +
                   kCrLf + QStringLiteral("using Ulvar instrument: ") + h.UlvarInstrumentId + kCrLf +
                   QStringLiteral("for patient id: ") + h.PatientId + kCrLf + QStringLiteral("---") + h.ProgramVersion +
                   QStringLiteral(" ---") + kCrLf + kCrLf;
    text += QStringLiteral("Utc ") + FormatDateTime(dateTime, h.UtcTime, Settings) + kCrLf;
    text += QStringLiteral("Local ") + FormatDateTime(dateTime, h.LocalTime, Settings) + kCrLf;
    // The offset is a length of time in days, not a moment, so it is written as elapsed time; 1/24
    // is one hour.
    text +=
        QStringLiteral("UtcOffset ") + ElapsedTimeToText(h.GetBias(), itsuHours, false, Settings).Text + kCrLf + kCrLf;
    text += QStringLiteral("SensorId ") + IntToStr(h.SensorId) + kCrLf;
    text += QStringLiteral("SensorType ") + IntToStr(h.SensorType) + kCrLf;
    text += QStringLiteral("TransProcId ") + IntToStr(h.TransProcId) + kCrLf;
    text += QStringLiteral("SensorBatchNumber ") + IntToStr(h.SensorBatchNumber) + kCrLf;
    text += QStringLiteral("SensorStartTime ") + DateTimeToStr(h.SensorStartTime, Settings) + kCrLf;
    text += QStringLiteral("ExpireDate ") + DateTimeToStr(h.ExpireDate, Settings) + kCrLf;
    text +=
        QStringLiteral("NumberOfUsedTransducerSensors ") + IntToStr(h.NumberOfUsedTransducerSensors) + kCrLf + kCrLf;
    // Lists every channel in the header, while BrowseSensorGroup stops at the slots of a sample.
    // The numbers start at 0 and so agree with the channelIndex of the series items.
    for (size_t i = 0; i < h.channelInfos.size(); ++i) {
        const TChannelInfo &c = h.channelInfos[i];
        text += QLatin1Char('#') + IntToStr(static_cast<int64_t>(i)) + QLatin1Char(' ') + c.ParmName + kCrLf;
        text += QStringLiteral("Slope ") + FloatToStr(c.Slope, Settings) + kCrLf;
        text += QStringLiteral("Offset ") + FloatToStr(c.Offset, Settings) + kCrLf;
        text += QStringLiteral("TempComp ") + FloatToStr(c.TempComp, Settings) + kCrLf;
        text += QStringLiteral("T0 ") + FloatToStr(c.T0, Settings) + kCrLf + kCrLf;
    }
    return text;
}
