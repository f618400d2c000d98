/*
 * Checks the whole way from a file or folder to browse items and from an item to its series. A
 * test writes files, has the interpreter expand them, walks down the resulting items by position
 * and reads the data behind some of them. The research reader and the interpreter share one owner,
 * and the reader has research data switched on. Other tests cover the item classes by themselves,
 * the text shown for a sensor, and damaged files. Items belong to the lists they were put into, so
 * a list must live as long as its items are used.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/file_interprenter.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "sources/readers/monitoring/ulvar_items.h"
#include "sources/sources_registration.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"
#include "ulvar_fixture.h"
#include "ulvar_headers.h"

#include <QDir>

namespace {

// A reader that claims research data, joined to an interpreter as the main window holds it.
class UlvarReaderTest : public UlvarFiles
{
protected:
    // The base class has a Reader too, but there the research switch isn't set. Tests that go
    // through the interpreter depend on Research, which gets the same owner as the interpreter.
    void SetUp() override
    {
        UlvarFiles::SetUp();
        Research = new TUlvarReader(&Owner);
        Research->SetResearchDataEnabled(true);
        Interpreter = new TFileInterprenter(&Owner);
    }

    // The states alternate 0, 1, 0, 1, so half of an even number of records counts as valid.
    // Records are one second apart and hold 600, which is 37.5 °C in sixteenths.
    QByteArray RawFile(int records)
    {
        QByteArray file = Header132("1.3.3", false, SixChannels());
        for (int i = 0; i < records; ++i)
            file += RawRecord(static_cast<uint8_t>(i % 2), TicksOf(2020, 3, 1, 10, 0, i), 600,
                              {100, 200, 300, 400, 500, 600}, true);
        return file;
    }
    QByteArray MinuteFile()
    {
        return Header132("1.3.3", true, SixChannels()) +
               MinuteRecord(TicksOf(2020, 3, 1, 10), 5.5, 1.25, 0, 1.5, 0.75, 0, true);
    }
    // The items a file or folder gives through the interpreter.
    std::vector<TBrowseItem *> Expand(const QString &name, TBrowseItemList &list)
    {
        Interpreter->ExpandFile(nullptr, FullName(name), list);
        std::vector<TBrowseItem *> items;
        for (int32_t i = 0; i < list.Count(); ++i)
            items.push_back(list[i]);
        // The pointers are borrowed from list and end with it.
        return items;
    }
    static QStringList Captions(const TBrowseItemList &list)
    {
        QStringList captions;
        for (int32_t i = 0; i < list.Count(); ++i)
            captions << list[i]->GetCaption();
        return captions;
    }
    // Gives null unless the item yields exactly one result, so callers assert on it before using
    // the serie.
    std::unique_ptr<TObject> DataOf(TDiscBrowseItem *item)
    {
        TGetDataResultList results;
        // Starts with a type other than the expected one, so the check below proves that GetData
        // set it.
        TGetDataResultType type = gdrtPlot;
        if (!Interpreter->GetData(item, results, type) || results.size() != 1)
            return nullptr;
        EXPECT_EQ(type, gdrtSeries);
        return std::move(results[0]);
    }

    QObject Owner;
    TUlvarReader *Research = nullptr;
    TFileInterprenter *Interpreter = nullptr;
};

// The samples are 91 and 90 seconds apart, one on each side of the limit for a gap. None of them
// has a lactate value.
const QByteArray kOnline =
    "<?xml version=\"1.0\"?><OnlineData version=\"1.0\" xmlns=\"http://www.example.org/XMLSchema/2009/Online.xsd\">"
    "<Patient><PatientId>P-17</PatientId><LastName>Tolvansson</LastName><FirstName>Tolvan</FirstName><Note/></Patient>"
    "<SensorSequence>"
    "<Sample><Time>2020-03-01T10:00:00</Time><Glucose>5</Glucose></Sample>"
    "<Sample><Time>2020-03-01T10:01:31</Time><Glucose>6</Glucose></Sample>"
    "<Sample><Time>2020-03-01T10:03:01</Time><Glucose>7</Glucose></Sample>"
    "</SensorSequence></OnlineData>";

// Has one calibration for each of the two analytes, so a series that mixed them would hold two
// points instead of one.
const QByteArray kStorageHeader =
    "<?xml version=\"1.0\"?><OnlineMonitor version=\"1.0\" xmlns=\"http://www.example.org/XMLSchema/2009/Header.xsd\">"
    "<FirstName>Tolvan</FirstName><LastName>Tolvansson</LastName><PatientId>P-17</PatientId><PatientNotes/>"
    "<Calibration><ReferenceTime>2020-03-01T10:00:00</ReferenceTime><Factor>1.5</Factor>"
    "<CalibrationType>Glucose</CalibrationType></Calibration>"
    "<Calibration><ReferenceTime>2020-03-01T11:00:00</ReferenceTime><Factor>0.5</Factor>"
    "<CalibrationType>Lactate</CalibrationType></Calibration></OnlineMonitor>";

} // namespace

// Items are made from their class name, so a class missing from the registration couldn't be
// created. The class list and the registration state are cleared first and again at the end, so
// that this test neither depends on others nor leaves classes behind.
TEST(UlvarItems, EveryRegisteredClassIsMadeByName)
{
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    const char *const names[] = {"TUlvarSensor",
                                 "TSensorMetaData",
                                 "TUlvarSensorGroup",
                                 "TUlvarDataSeriesRaw",
                                 "TUlvarDataSeriesTemp",
                                 "TUlvarDataSeriesCalibration",
                                 "TUlvarDataSeriesFlushLog",
                                 "TUlvarServiceLog",
                                 "TUlvarDataSeriesAlarmLog",
                                 "TUlvarRawPatient",
                                 "TUlvarXmlPatient",
                                 "TUlvarDataSeriesSimple",
                                 "TUlvarDataSeriesState",
                                 "TUlvarDataSeriesMinute"};
    for (const char *name : names) {
        const std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->ClassName(), QString::fromLatin1(name));
    }
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    TUlvarDataSeriesState state;
    // The qualified call bypasses virtual dispatch and so reaches the base class's own version,
    // which raises an error because a derived class has to supply the object.
    EXPECT_EQ(MessageOf([&] { static_cast<const TUlvarDataSeries &>(state).TUlvarDataSeries::CreateEmptyObject(); }),
              QStringLiteral("Use inherited classes instead. Code: jsh7831"));
}

// A name without a mapping, such as Ref, comes back unchanged instead of empty.
TEST(UlvarItems, AnalytesMapToTheAnalyzersParameters)
{
    EXPECT_EQ(ParameterIdOfAnalyte(QStringLiteral("Glucose")), QStringLiteral("Qyv600Substance1"));
    EXPECT_EQ(ParameterIdOfAnalyte(QStringLiteral("Pyruvate")), QStringLiteral("Qyv600Substance6"));
    EXPECT_EQ(ParameterIdOfAnalyte(QStringLiteral("Ref")), QStringLiteral("Ref"));
}

// Each class has fields of its own that Assign must carry over besides the inherited ones. A field
// left out would stay at its default in the copy, so the sources are given values that differ from
// it.
TEST(UlvarItems, CopiesKeepTheirOwnFields)
{
    TUlvarDataSeriesTemp temp;
    temp.SetFilter(true);
    temp.SetParamName(QStringLiteral("Temp Filtered"));
    TUlvarDataSeriesTemp tempCopy;
    tempCopy.Assign(temp);
    EXPECT_TRUE(tempCopy.GetFilter());
    EXPECT_EQ(tempCopy.GetParamName(), QStringLiteral("Temp Filtered"));

    TUlvarDataSeriesMinute minute;
    minute.SetMinuteDataParam(paramLactateCalibFactor);
    TUlvarDataSeriesMinute minuteCopy;
    minuteCopy.Assign(minute);
    EXPECT_EQ(minuteCopy.GetMinuteDataParam(), paramLactateCalibFactor);

    TUlvarSensorGroup group;
    group.SetShowAll(true);
    group.SetADCounts(true);
    TUlvarSensorGroup groupCopy;
    groupCopy.Assign(group);
    EXPECT_TRUE(groupCopy.GetShowAll());
    EXPECT_TRUE(groupCopy.GetADCounts());
    // The filter flag was never set in the source, so it must not be switched on by the copying of
    // the two flags beside it.
    EXPECT_FALSE(groupCopy.GetFilter());
    EXPECT_EQ(groupCopy.GetImageNo(), 45);

    TUlvarSensor sensor;
    sensor.GetHeader().channelInfos.push_back({QStringLiteral("Glucose"), 1, 2, 3, 4});
    TUlvarSensor sensorCopy;
    sensorCopy.Assign(sensor);
    // The source is changed after the copy was made; a shared channel list would show 9 in the
    // copy as well.
    sensor.GetHeader().channelInfos[0].Slope = 9;
    EXPECT_EQ(sensorCopy.GetHeader().channelInfos[0].Slope, 1) << "a deep copy";
}

// The local reader leaves the research switch alone, so it is off. Raw files and research folders
// are then refused and add nothing to the list, while Online files are still taken.
TEST_F(UlvarReaderTest, ResearchDataNeedsTheSwitchOnlineFilesDoNot)
{
    TUlvarReader reader;
    WriteFileBytes(FullName(QStringLiteral("s.log")), RawFile(2));
    WriteFileBytes(FullName(QStringLiteral("rec/storageheader.xml")), kStorageHeader);
    WriteFileBytes(FullName(QStringLiteral("o.xml")), kOnline);
    TBrowseItemList list;
    EXPECT_FALSE(reader.BrowseFile(nullptr, FullName(QStringLiteral("s.log")), list));
    EXPECT_FALSE(reader.BrowseFile(nullptr, FullName(QStringLiteral("rec")), list));
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_TRUE(reader.BrowseFile(nullptr, FullName(QStringLiteral("o.xml")), list));
    ASSERT_EQ(list.Count(), 1);
    auto *patient = dynamic_cast<TUlvarXmlPatient *>(list[0]);
    ASSERT_TRUE(patient);
    EXPECT_EQ(patient->GetCaption(), QStringLiteral("P-17 Tolvansson"));
    EXPECT_TRUE(patient->GetHasData());
    EXPECT_EQ(patient->GetFileTypeIdentifier(), QStringLiteral("Ulvar"));

    // This file is XML with a patient too, but has another root element, so the reader must leave
    // it to others.
    WriteFileBytes(FullName(QStringLiteral("analyzer.xml")),
                   "<?xml version=\"1.0\"?><Analyzer version=\"1.0\"><Patient/></Analyzer>");
    TBrowseItemList other;
    EXPECT_FALSE(reader.BrowseFile(nullptr, FullName(QStringLiteral("analyzer.xml")), other));
    EXPECT_TRUE(other.IsEmpty());
}

// A sensor opens into six groups, its data text, the sample state and two temperature series. The
// groups combine all points, A/D counts or valid points with filtering on or off. The positions in
// this list are used below: 0, 2 and 4 are the unfiltered groups and 8 is the temperature.
TEST_F(UlvarReaderTest, RawSensorBrowsesIntoGroupsAndSeries)
{
    WriteFileBytes(FullName(QStringLiteral("s.log")), RawFile(4));
    TBrowseItemList top;
    const auto items = Expand(QStringLiteral("s.log"), top);
    ASSERT_EQ(items.size(), 1u);
    auto *sensor = dynamic_cast<TUlvarSensor *>(items[0]);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->GetPatientID(), QStringLiteral("Patient 17"));
    EXPECT_TRUE(sensor->GetCaption().startsWith(QStringLiteral("Patient 17   4711 (")))
        << sensor->GetCaption().toStdString();
    EXPECT_EQ(sensor->GetImageNo(), 43);

    TBrowseItemList sons;
    ASSERT_TRUE(Interpreter->ExpandItem(sensor, sons));
    EXPECT_EQ(Captions(sons),
              (QStringList{"All points", "All points, Filtered", "A/D counts", "A/D counts, Filtered", "Valid points",
                           "Valid points, Filtered", "Sensor Data", "Sample State", "Temp", "Temp Filtered"}));
    EXPECT_TRUE(dynamic_cast<TSensorMetaData *>(sons[6]));
    EXPECT_FALSE(sons[9]->GetIsFolder());
    EXPECT_EQ(sons[9]->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("Temperature Filtered"));

    TBrowseItemList channels;
    ASSERT_TRUE(Interpreter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[2]), channels));
    ASSERT_EQ(channels.Count(), 6);
    // Channel 0 is the reference, so glucose is at index 1.
    EXPECT_EQ(channels[1]->GetCaption(), QStringLiteral("Glucose"));
    // The suffix keeps raw counts apart from the converted glucose values, which are another
    // parameter with another unit.
    EXPECT_EQ(channels[1]->GetUniqueParameterInformation().GetParameterID(),
              QStringLiteral("Qyv600Substance1 AD counts"));
    EXPECT_EQ(channels[1]->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("Glucose AD counts"));
    auto *adGlucose = dynamic_cast<TUlvarDataSeriesRaw *>(channels[1]);
    ASSERT_TRUE(adGlucose);
    EXPECT_TRUE(adGlucose->GetUseRawADValues());
    EXPECT_EQ(adGlucose->GetchannelIndex(), 1);

    // "All points" holds every sample, "Valid points" the state-0 ones.
    TBrowseItemList all;
    TBrowseItemList valid;
    ASSERT_TRUE(Interpreter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[0]), all));
    ASSERT_TRUE(Interpreter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[4]), valid));
    const auto allSerie = DataOf(dynamic_cast<TDiscBrowseItem *>(all[1]));
    const auto validSerie = DataOf(dynamic_cast<TDiscBrowseItem *>(valid[1]));
    ASSERT_TRUE(allSerie && validSerie);
    const TQyvDataSet &allSet = *dynamic_cast<TSerie &>(*allSerie).GetDataSet();
    EXPECT_EQ(allSet.Count(), 4);
    EXPECT_EQ(allSet.GetUnitInDataSourceY(), QStringLiteral("mM"));
    // Two of the four records have state 0.
    EXPECT_EQ(dynamic_cast<TSerie &>(*validSerie).GetDataSet()->Count(), 2);
    // The reference count is taken off first, then slope, offset and temperature compensation
    // apply. With 37.5 °C against a T0 of 37 this is exp(-0.01) * 100 * 0.01 + 0.5, about 1.49.
    EXPECT_DOUBLE_EQ(allSet.Get(0)->YValue, std::exp(-(37.5 - 37) * 0.02) * (200 - 100) * 0.01 + 0.5);
    // The data set keeps the item it came from, recognised here by its class name.
    ASSERT_TRUE(allSet.GetVariable());
    EXPECT_EQ(allSet.GetVariable()->ClassName(), QStringLiteral("TUlvarDataSeriesRaw"));

    const auto adSerie = DataOf(adGlucose);
    ASSERT_TRUE(adSerie);
    EXPECT_EQ(dynamic_cast<TSerie &>(*adSerie).GetDataSet()->GetUnitInDataSourceY(), QStringLiteral("counts"));
    // Counts are passed on as recorded, without the reference taken off or any conversion.
    EXPECT_EQ(dynamic_cast<TSerie &>(*adSerie).GetDataSet()->Get(0)->YValue, 200);

    const auto temperature = DataOf(dynamic_cast<TDiscBrowseItem *>(sons[8]));
    ASSERT_TRUE(temperature);
    // The temperature series is in degrees: the stored 600 divided by 16.
    EXPECT_EQ(dynamic_cast<TSerie &>(*temperature).GetDataSet()->Get(0)->YValue, 37.5);
    EXPECT_EQ(dynamic_cast<TSerie &>(*temperature).GetDataSet()->GetUnitInDataSourceY(), QStringLiteral("°C"));
}

// Minute files hold finished values, so the sensor opens straight into its series with no groups
// for filtering or counts. A group made from a minute sensor therefore has nothing to open, and
// expanding it fails with an empty list.
TEST_F(UlvarReaderTest, MinuteSensorBrowsesIntoItsValuesAndItsGroupsHaveNoSons)
{
    WriteFileBytes(FullName(QStringLiteral("rec/m.min")), MinuteFile());
    auto sensor = Research->ProbeSensorFile(FullName(QStringLiteral("rec/m.min"))).Sensor;
    ASSERT_TRUE(sensor);
    // The sensor comes straight from the probe rather than from browsing, so its path, file name
    // and type identifier are set by hand before the interpreter has to open it.
    sensor->SetPath(FullName(QStringLiteral("rec/")));
    sensor->SetFileName(QStringLiteral("m.min"));
    sensor->SetFileTypeIdentifier(QStringLiteral("Ulvar"));
    EXPECT_EQ(sensor->GetImageNo(), 44);
    TBrowseItemList sons;
    ASSERT_TRUE(Interpreter->ExpandItem(sensor.get(), sons));
    EXPECT_EQ(Captions(sons),
              (QStringList{"Sensor Data", "Glucose", "Lactate", "Glucose Calib Factor", "Lactate Calib Factor"}));
    const auto lactate = DataOf(dynamic_cast<TDiscBrowseItem *>(sons[2]));
    ASSERT_TRUE(lactate);
    EXPECT_EQ(dynamic_cast<TSerie &>(*lactate).GetDataSet()->Get(0)->YValue, 1.5);
    const auto factor = DataOf(dynamic_cast<TDiscBrowseItem *>(sons[3]));
    ASSERT_TRUE(factor);
    EXPECT_EQ(dynamic_cast<TSerie &>(*factor).GetDataSet()->GetUnitInDataSourceY(), QStringLiteral("counts"));

    TUlvarSensorGroup group;
    group.Assign(*sensor);
    TBrowseItemList none;
    EXPECT_FALSE(Interpreter->ExpandItem(&group, none));
    EXPECT_TRUE(none.IsEmpty());
}

// Only a gap of more than 90 seconds is marked, so one of exactly 90 isn't. Three samples and one
// delimiter make four points. The delimiter lies at 10:01:30, between the two samples it parts,
// which keeps the points in order of time.
TEST_F(UlvarReaderTest, OnlineGapsOfMoreThan90SecondsGetADelimiter)
{
    WriteFileBytes(FullName(QStringLiteral("o.xml")), kOnline);
    TBrowseItemList top;
    const auto items = Expand(QStringLiteral("o.xml"), top);
    ASSERT_EQ(items.size(), 1u);
    TBrowseItemList sons;
    ASSERT_TRUE(Interpreter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(items[0]), sons));
    // Lactate is offered although no sample in the file has a value for it.
    EXPECT_EQ(Captions(sons), (QStringList{"Glucose", "Lactate"}));
    EXPECT_EQ(sons[0]->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("Qyv600Substance1"));
    const auto serie = DataOf(dynamic_cast<TDiscBrowseItem *>(sons[0]));
    ASSERT_TRUE(serie);
    const TQyvDataSet &set = *dynamic_cast<TSerie &>(*serie).GetDataSet();
    EXPECT_EQ(set.GetCaption(), QStringLiteral("Glucose Tolvansson P-17"));
    ASSERT_EQ(set.Count(), 4) << "10:00:00 and 10:01:31 are 91 s apart, 10:01:31 and 10:03:01 90 s";
    EXPECT_TRUE(dynamic_cast<const TRecordDelimiterPoint *>(set.Get(1)));
    EXPECT_NEAR(set.Get(1)->XValue, At(2020, 3, 1, 10, 1, 30), kOneMs);
    EXPECT_FALSE(dynamic_cast<const TRecordDelimiterPoint *>(set.Get(3)));
}

// The folder gives a patient and also stays open as a plain folder. The patient has seven sons:
// the two sensors by file name, a calibration series for each analyte, then the alarm, flush and
// service logs. The checks below go by these positions.
TEST_F(UlvarReaderTest, ResearchFolderIsAPatientAndAPlainFolder)
{
    WriteFileBytes(FullName(QStringLiteral("rec/storageheader.xml")), kStorageHeader);
    WriteFileBytes(FullName(QStringLiteral("rec/s.log")), RawFile(2));
    WriteFileBytes(FullName(QStringLiteral("rec/m.min")), MinuteFile());
    WriteFileBytes(FullName(QStringLiteral("rec/ALARMLOG.LOG")), "Alarm log\r\nTime;Text\r\n");
    WriteFileBytes(FullName(QStringLiteral("rec/FlushLog.log")), "StartTime(UTC) x;\r\n");
    WriteFileBytes(FullName(QStringLiteral("rec/ServiceLog.txt")), "2020-03-01T10:00:00:Pump:on\r\n");
    TBrowseItemList top;
    const auto items = Expand(QStringLiteral("rec"), top);
    ASSERT_EQ(items.size(), 2u);
    auto *patient = dynamic_cast<TUlvarRawPatient *>(items[0]);
    ASSERT_TRUE(patient);
    EXPECT_TRUE(dynamic_cast<TFolder *>(items[1])) << "the folder is also a plain folder";
    EXPECT_EQ(patient->GetCaption(), QStringLiteral("P-17 Tolvansson"));
    EXPECT_TRUE(patient->GetHasCalibrations());

    TBrowseItemList sons;
    ASSERT_TRUE(Interpreter->ExpandItem(patient, sons));
    ASSERT_EQ(sons.Count(), 7);
    EXPECT_TRUE(sons[0]->GetCaption().endsWith(QStringLiteral(") minute"))) << "m.min sorts first";
    EXPECT_TRUE(dynamic_cast<TUlvarSensor *>(sons[1]));
    EXPECT_EQ(sons[2]->GetCaption(), QStringLiteral("Glucose calibration factor"));
    EXPECT_EQ(sons[4]->GetCaption(), QStringLiteral("Alarms Ulvar alarm log"));
    // The log is found whatever the case of its name, but the item keeps the spelling on disk.
    // Without that the file couldn't be opened again on a file system that tells cases apart.
    EXPECT_EQ(dynamic_cast<TDiscBrowseItem *>(sons[4])->GetFileName(), QStringLiteral("ALARMLOG.LOG"));
    EXPECT_EQ(dynamic_cast<TDiscBrowseItem *>(sons[5])->GetFileName(), QStringLiteral("FlushLog.log"));
    EXPECT_TRUE(sons[6]->GetIsFolder());

    const auto calibration = DataOf(dynamic_cast<TDiscBrowseItem *>(sons[3]));
    ASSERT_TRUE(calibration);
    const TQyvDataSet &factors = *dynamic_cast<TSerie &>(*calibration).GetDataSet();
    // Only the lactate calibration belongs here, with its factor of 0.5.
    ASSERT_EQ(factors.Count(), 1);
    EXPECT_EQ(factors.Get(0)->YValue, 0.5);
    // This log has a heading and no events, and still gives a series.
    EXPECT_TRUE(DataOf(dynamic_cast<TDiscBrowseItem *>(sons[5]))) << "the flush log opens whatever its case";

    TBrowseItemList tags;
    ASSERT_TRUE(Interpreter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[6]), tags));
    // The service log is a folder with one entry for each tag found in it, here Pump alone.
    ASSERT_EQ(tags.Count(), 1);
    EXPECT_EQ(tags[0]->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("UlvarServiceLog_Pump"));
    const auto events = DataOf(dynamic_cast<TDiscBrowseItem *>(tags[0]));
    ASSERT_TRUE(events);
    EXPECT_EQ(dynamic_cast<TEventSerie &>(*events).GetDataSet()->Count(), 1);
}

// Compares the complete text, so order, blank lines and number formats are all fixed. The offset
// is worked out from the two header times, 11:30 less 10:00, and the expiry date is written
// without a time.
TEST_F(UlvarReaderTest, SensorDataTextIsWrittenOutLineByLine)
{
    TUlvarSensor sensor;
    TUlvarSensorHeader &h = sensor.GetHeader();
    h.UlvarInstrumentId = QStringLiteral("UV-0042");
    h.PatientId = QStringLiteral("P-17");
    h.ProgramVersion = QStringLiteral("1.3.3.2000");
    h.UtcTime = At(2020, 3, 1, 10);
    h.LocalTime = At(2020, 3, 1, 11, 30);
    h.SensorId = 4711;
    h.SensorType = 2;
    h.TransProcId = -3;
    h.SensorBatchNumber = 4000000000u;
    h.SensorStartTime = At(2020, 3, 1, 8);
    h.ExpireDate = At(2021, 6, 30, 0);
    h.NumberOfUsedTransducerSensors = 3;
    h.channelInfos = {{QStringLiteral("Glucose"), 0.01, 0.5, 0.02, 37}};
    TSensorMetaData meta;
    meta.AssignSensor(sensor);
    // Fixed settings make the expected text the same whatever the locale of the machine.
    const FormatSettings pinned; // M/d/yyyy, h:mm:ss AMPM, "." decimals
    EXPECT_EQ(TUlvarReader::SensorDataText(meta, pinned),
              QStringLiteral("--- Recorded with Ulvar Sw version 1.3.3.2000 ---\r\n"
                             "using Ulvar instrument: UV-0042\r\n"
                             "for patient id: P-17\r\n"
                             "---1.3.3.2000 ---\r\n"
                             "\r\n"
                             "Utc 3/1/2020 10:00:00 AM\r\n"
                             "Local 3/1/2020 11:30:00 AM\r\n"
                             "UtcOffset 01:30:00\r\n"
                             "\r\n"
                             "SensorId 4711\r\n"
                             "SensorType 2\r\n"
                             "TransProcId -3\r\n"
                             "SensorBatchNumber 4000000000\r\n"
                             "SensorStartTime 3/1/2020 8:00:00 AM\r\n"
                             "ExpireDate 6/30/2021\r\n"
                             "NumberOfUsedTransducerSensors 3\r\n"
                             "\r\n"
                             "#0 Glucose\r\n"
                             "Slope 0.01\r\n"
                             "Offset 0.5\r\n"
                             "TempComp 0.02\r\n"
                             "T0 37\r\n"
                             "\r\n"));
    QString shown;
    // This item gives text instead of a series: GetData succeeds with no results, and the text
    // arrives through the callback on the reader. Only its first line is compared, because the
    // dates further down may follow the machine's own settings.
    Research->OnDisplayTextData = [&](const QString &text) { shown = text; };
    meta.SetFileTypeIdentifier(QStringLiteral("Ulvar"));
    TGetDataResultList results;
    TGetDataResultType type = gdrtPlot;
    EXPECT_TRUE(Interpreter->GetData(&meta, results, type));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("--- Recorded with Ulvar Sw version 1.3.3.2000 ---\r\n")));
}

// Opens everything that can be reached in a folder with one damaged file, to show that no damage
// brings the program down. What the items contain isn't checked, since a damaged file may still be
// partly readable.
TEST_F(UlvarReaderTest, DamagedFilesBrowseAndOpenWithoutCrashing)
{
    WriteFileBytes(FullName(QStringLiteral("rec/storageheader.xml")), kStorageHeader);
    const QByteArray raw = RawFile(6);
    // Fixed seeds, a new one for each file, give the same damage on every run, so a failure can be
    // repeated.
    uint32_t seed = 5200;
    for (const QByteArray &original : {raw, MinuteFile(), kOnline}) {
        // The name has to fit the contents, so that the damaged file is met under the ending its
        // kind normally has.
        const QString name = original == kOnline ? QStringLiteral("rec/o.xml")
                             : original == raw   ? QStringLiteral("rec/s.log")
                                                 : QStringLiteral("rec/s.min");
        ForEachSeededDamage(original, ++seed, 40, [&](const QByteArray &damaged, int) {
            UI->Entries.clear();
            WriteFileBytes(FullName(name), damaged);
            TBrowseItemList top;
            Interpreter->ExpandFile(nullptr, FullName(QStringLiteral("rec")), top);
            std::vector<TBrowseItem *> pending;
            for (int32_t i = 0; i < top.Count(); ++i)
                pending.push_back(top[i]);
            std::vector<std::unique_ptr<TBrowseItemList>> lists;
            // Walks the items with a stack instead of recursion. Each item is both expanded and
            // read, and its sons are pushed for a later round until none are left.
            while (!pending.empty()) {
                auto *item = dynamic_cast<TDiscBrowseItem *>(pending.back());
                pending.pop_back();
                if (!item)
                    continue;
                auto sons = std::make_unique<TBrowseItemList>();
                // Errors of the program's own Exception type are an accepted outcome. Anything
                // else would leave the loop and fail the test.
                try {
                    Interpreter->ExpandItem(item, *sons);
                    TGetDataResultList results;
                    TGetDataResultType type = gdrtPlot;
                    Interpreter->GetData(item, results, type);
                } catch (const Exception &) {
                    // a damaged Online number ends its reading
                }
                // Runs after an exception too, so sons added before the error are still visited.
                for (int32_t i = 0; i < sons->Count(); ++i)
                    pending.push_back((*sons)[i]);
                // The stack holds bare pointers into this list, so the list has to be kept until
                // the walk is over.
                lists.push_back(std::move(sons));
            }
        });
        WriteFileBytes(FullName(name), QByteArray());
        // Removes the damaged file, so that the next kind is again the only sensor or Online file
        // in the folder.
        QFile::remove(FullName(name));
    }
}
