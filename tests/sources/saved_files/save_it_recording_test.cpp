/*
 * Feeds hand-built recordings, video controllers and drug files to SaveIt and checks what a read
 * leaves in its ResultList. Place puts the bytes into a file, and Open or CheckFileType reads
 * them. A recording gives its monitor header first and then its parameters, and a parameter gets a
 * Serie only when a record reaches it. Reading does not change the file: a torn end is counted and
 * told to the user, but left in place. The last tests cover repeated warnings and seeded random
 * damage.
 */
#include "recording_bytes.h"
#include "saved_files_fixture.h"

#include "core/datasets/video_data_set.h"
#include "core/points/analyzer_points.h"
#include "core/points/infinite_points.h"
#include "core/points/video_frame.h"
#include "core/series/plexa_data_series.h"
#include "core/series/video_serie.h"
#include "sources/saved_files/recording_headers.h"
#include "support/seeded_damage.h"
#include "support/warning_capture.h"

#include <QThread>
#include <limits>
#include <vector>

namespace {

// Dereferences Serie, which is null for a parameter that no record has reached, so a caller has to
// be sure of at least one record.
const TQyvDataSet &DataSetOf(const TParameterSerie &Parameter) { return *Parameter.Serie->GetDataSet(); }

} // namespace

TEST_F(SavedFilesTest, AMonitorRecordingGivesItsHeaderParametersPointsAndDelimiters)
{
    Place("monitor.vrl", MonitorRecording());
    SaveIt.Open();
    EXPECT_TRUE(UI->Texts().isEmpty());
    EXPECT_EQ(SaveIt.FileType, ftMonitorData);
    EXPECT_EQ(SaveIt.ExtraFileInformation, efiTSerie);
    // The monitor header and two parameters. Points and delimiters hang below their parameter and
    // are no results of their own.
    ASSERT_EQ(SaveIt.ResultList.size(), 3u);

    const auto *monitor = ResultAt<TMonitorInfo>(0);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->Monitor, "M1");
    EXPECT_EQ(monitor->MonitorID, "ID9");
    EXPECT_EQ(monitor->PatientID, "P1");
    EXPECT_EQ(monitor->PatientName, "Doe");

    const auto *heartRate = ResultAt<TParameterSerie>(1);
    ASSERT_NE(heartRate, nullptr);
    EXPECT_EQ(heartRate->GetIndex(), 0);
    EXPECT_EQ(heartRate->GetUniqueParameterInformation().GetParameterName(), "HR");
    EXPECT_EQ(heartRate->GetUniqueParameterInformation().GetMeasurementPlace(), "");
    EXPECT_EQ(heartRate->GetUniqueParameterInformation().GetParameterID(), "7");
    EXPECT_EQ(heartRate->ParameterUnitName, "bpm");
    // Made by its first record, a plain point; the sample joins it.
    ASSERT_NE(heartRate->Serie, nullptr);
    EXPECT_EQ(heartRate->Serie->ClassName(), "TSerie");
    const TQyvDataSet &hr = DataSetOf(*heartRate);
    ASSERT_EQ(hr.Count(), 2);
    EXPECT_EQ(hr.Get(0)->XValue, 1.0);
    EXPECT_EQ(hr.Get(0)->YValue, 60.0);
    // Delimiters are kept apart from the points, so this one does not add to the count of 2 above.
    // Its number is stored as the YValue.
    ASSERT_EQ(hr.GetControlPoints().size(), 1u);
    EXPECT_NE(dynamic_cast<TRecordDelimiterPoint *>(hr.GetControlPoints()[0].get()), nullptr);
    EXPECT_EQ(hr.GetControlPoints()[0]->XValue, 2.0);
    EXPECT_EQ(hr.GetControlPoints()[0]->YValue, 1.0);

    const auto *pressure = ResultAt<TParameterSerie>(2);
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->GetIndex(), 1);
    EXPECT_EQ(pressure->GetUniqueParameterInformation().GetParameterName(), "ABP");
    EXPECT_EQ(pressure->GetUniqueParameterInformation().GetMeasurementPlace(), "A");
    EXPECT_EQ(pressure->GetUniqueParameterInformation().GetParamExtraName(), "sys");
    EXPECT_EQ(pressure->ParameterUnitName, "mmHg");
    // This parameter has an analyzer series, while the one above stayed a plain TSerie although it
    // took in a sample too.
    ASSERT_NE(dynamic_cast<TPlexaDataSeries *>(pressure->Serie.get()), nullptr);
    const TQyvDataSet &abp = DataSetOf(*pressure);
    // Both kinds of point share one data set: the analyzer sample is at index 0 and the plain
    // point with 120 at index 1.
    ASSERT_EQ(abp.Count(), 2);
    const auto *sample = dynamic_cast<const TPlexaDataPoint *>(abp.Get(0));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->XValue, 0.5);
    EXPECT_EQ(sample->YValue, 7.5);
    EXPECT_EQ(sample->VialID, "V1");
    EXPECT_EQ(sample->AttemptNo, 2);
    EXPECT_EQ(sample->AnalyseResult, arNormal);
    EXPECT_EQ(abp.Get(1)->YValue, 120.0);
    ASSERT_EQ(abp.GetControlPoints().size(), 1u);
    EXPECT_EQ(abp.GetControlPoints()[0]->YValue, 2.0);
    // The record of index 3 (value 99) went nowhere.
}

TEST_F(SavedFilesTest, ASampleUnderTheDetectionLimitFollowsUndetectableValues)
{
    struct TCase
    {
        TUndetectableValues Mode;
        int Points;
        double SampleY;
    };
    // uvInclude keeps the sample with its 4.5, uvSetToZero keeps the point but gives it the value
    // 0, and uvSkip drops it. With uvSkip only the plain point is left, so SampleY is not looked
    // at in that case.
    for (const TCase &c : {TCase{uvInclude, 2, 4.5}, TCase{uvSetToZero, 2, 0.0}, TCase{uvSkip, 1, 0.0}}) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        Place("monitor.vrl", MonitorRecording());
        // Each round opens the same path with the same bytes, so a fresh read is forced to let
        // this round's mode take effect.
        SaveIt.MakeSureThatTheCurrentFileIsReRead();
        SaveIt.UndetectableValues = c.Mode;
        SaveIt.Open();
        const auto *heartRate = ResultAt<TParameterSerie>(1);
        ASSERT_NE(heartRate, nullptr);
        const TQyvDataSet &hr = DataSetOf(*heartRate);
        // Has to end the test on a mismatch, because Get(1) below needs the second point.
        ASSERT_EQ(hr.Count(), c.Points);
        if (c.Points == 2) {
            const auto *sample = dynamic_cast<const TPlexaDataPoint *>(hr.Get(1));
            ASSERT_NE(sample, nullptr);
            // The mark survives in both modes, so a value set to zero can still be told from a
            // measured zero.
            EXPECT_EQ(sample->AnalyseResult, arUnderDetectionLimit);
            EXPECT_EQ(sample->YValue, c.SampleY);
        }
    }
}

TEST_F(SavedFilesTest, AbortAfterParametersReadsHeaderAndParametersOnly)
{
    // Bytes behind the reserve that could not even be read.
    Place("monitor.vrl", RecordingHead() + UnreadableTail());
    // Has to be set before Open. The read then ends in front of the tail, which would raise the
    // reader's error if it were reached.
    SaveIt.AbortAfterParameters = true;
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 3u);
    EXPECT_NE(ResultAt<TMonitorInfo>(0), nullptr);
    ASSERT_NE(ResultAt<TParameterSerie>(1), nullptr);
    ASSERT_NE(ResultAt<TParameterSerie>(2), nullptr);
    // The parameters are known by name and index, but a Serie comes only with a record, and none
    // was read.
    EXPECT_EQ(ResultAt<TParameterSerie>(1)->Serie, nullptr);
    EXPECT_EQ(ResultAt<TParameterSerie>(2)->Serie, nullptr);
}

TEST_F(SavedFilesTest, ARecordGoesOnlyToTheParameterOfItsIndexAtItsPlace)
{
    // Parameter 1 first: place 1 holds index 1 and place 2 index 0, so neither index 0 (place 1
    // holds another index) nor index 1 (place 2 holds another) finds its parameter.
    Place("monitor.vrl", RecordingFileFold() + RecordingHeaderFold(8) + MonitorHeaderFold() + ParameterFold1() +
                             ParameterFold0() + RemainingReserve() + WrittenRecords());
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 3u);
    // Both parameters stay empty although the file holds records for index 0 and for index 1. A
    // record is stored only if the parameter standing at the place its index points to also
    // carries that index.
    EXPECT_EQ(ResultAt<TParameterSerie>(1)->Serie, nullptr);
    EXPECT_EQ(ResultAt<TParameterSerie>(2)->Serie, nullptr);
}

TEST_F(SavedFilesTest, RecordsShorterThanTheirLayoutAreDropped)
{
    // The length field says 10: two bytes of index and one eight-byte number. A point needs two
    // numbers, its time and its value, so the second is lacking.
    const QByteArray shortPoint = Hex("DC 00 00 00 0A 00 00 00 00 00") + Le64(5.0);
    // The vial ID claims 100 bytes of a 35-byte record.
    QByteArray longVial = SampleRecord("00 00", 6.0, 1, "00");
    // The offset passes the eight bytes of type and length and then 19 bytes of the body, which
    // leads to the length of the vial ID. Four bytes replace four, so the record's own length
    // stays true and only the text inside overruns it.
    longVial.replace(8 + 19, 4, Le32(104));
    // A length of 2 leaves room for the index alone, without time or number.
    const QByteArray shortDelimiter = Hex("55 00 00 00 02 00 00 00 00 00");
    // Eight bytes hold a single number, too little for a frame, which has a time as well as a
    // frame number.
    const QByteArray shortFrame = Hex("E6 00 00 00 08 00 00 00") + Le64(1.0);
    // The whole point at 7.0 stands behind the short records. Finding it shows that a dropped
    // record does not end the read and that the reader still meets the next record at its right
    // start.
    Place("monitor.vrl", RecordingHead() + shortPoint + longVial + shortDelimiter + shortFrame +
                             PointRecord("00 00", 7.0, 70) + Hex("63 00 00 00 02 00 00 00 00 00"));
    SaveIt.Open();
    const auto *heartRate = ResultAt<TParameterSerie>(1);
    ASSERT_NE(heartRate, nullptr);
    const TQyvDataSet &hr = DataSetOf(*heartRate);
    ASSERT_EQ(hr.Count(), 1);
    EXPECT_EQ(hr.Get(0)->XValue, 7.0);
    // The short delimiter must not appear as a control point with made-up values.
    EXPECT_TRUE(hr.GetControlPoints().empty());
}

TEST_F(SavedFilesTest, AVideoControllerGivesItsHeadersAndOneSeriesOfFramesPerFile)
{
    for (const bool withPatient : {true, false}) {
        SCOPED_TRACE(withPatient);
        Place(withPatient ? "video.vrl" : "anonymous.vrl", VideoController(withPatient));
        SaveIt.Open();
        EXPECT_EQ(SaveIt.FileType, ftVideoFileController);
        // The series stands between the two headers, yet it collects the frames of both files; the
        // second header does not start a series of its own.
        ASSERT_EQ(SaveIt.ResultList.size(), 3u);
        const auto *first = ResultAt<TVideoInfo>(0);
        auto *serie = ResultAt<TVideoSerie>(1);
        const auto *second = ResultAt<TVideoInfo>(2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(serie, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->AVIFileName, "a.avi");
        EXPECT_EQ(second->AVIFileName, "b.avi");
        EXPECT_EQ(first->PatientID, withPatient ? "P1" : "");
        EXPECT_EQ(second->PatientName, withPatient ? "Doe" : "");
        // Without a patient the caption keeps its fixed beginning, including the space at the end.
        EXPECT_EQ(serie->GetCaption(), withPatient ? "Video from Doe P1" : "Video from ");

        const auto &dataSet = dynamic_cast<const TVideoDataSet &>(*serie->GetDataSet());
        // The folder of the controller file is held once, with its closing slash, and the list
        // beside it has bare names. A video is therefore looked for next to its controller.
        EXPECT_EQ(dataSet.AVIFileNamePath, Folder.path() + "/");
        EXPECT_EQ(dataSet.AVIFileNamesOnly, QStringList({"a.avi", "b.avi"}));
        // Counts from zero, so 1 stands for b.avi, the last file named.
        EXPECT_EQ(dataSet.CurrentAVIFileNumber, 1);
        ASSERT_EQ(dataSet.Count(), 3);
        struct TFrame
        {
            double X;
            double Frame;
            int32_t File;
        };
        // The frame number starts again with each file: the frame at 2.0 is frame 0 of file 1, not
        // frame 2 of the recording. Only the pair of file number and frame number identifies a
        // picture.
        const TFrame expected[] = {{1.0, 0, 0}, {1.5, 1, 0}, {2.0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            const auto *frame = dynamic_cast<const TVideoFrame *>(dataSet.Get(i));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->XValue, expected[i].X);
            EXPECT_EQ(frame->YValue, expected[i].Frame);
            EXPECT_EQ(frame->AVIFileNumber, expected[i].File);
        }
    }
}

TEST_F(SavedFilesTest, ADrugDoseFileGivesItsDrugHeaderAndItsSeries)
{
    Place("drug.vrl", DrugDoseFile());
    SaveIt.Open();
    EXPECT_EQ(SaveIt.FileType, ftDrugDoseSerie);
    // These two belong to the file object itself; the drug header holds its own copies, which are
    // checked below.
    EXPECT_EQ(SaveIt.PatientID, "P1");
    EXPECT_EQ(SaveIt.PatientLastName, "Doe");
    ASSERT_EQ(SaveIt.ResultList.size(), 2u);
    const auto *drug = ResultAt<TDrugInfo>(0);
    ASSERT_NE(drug, nullptr);
    EXPECT_EQ(drug->DrugName, "Morphine");
    EXPECT_EQ(drug->DrugUnit, "mg");
    EXPECT_EQ(drug->PatientID, "P1");
    EXPECT_EQ(drug->PatientName, "Doe");
    ASSERT_NE(ResultAt<TSerie>(1), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(1)->GetCaption(), "Dose");
}

TEST_F(SavedFilesTest, CheckFileTypeStopsAfterTheHeaderOfARecordingOrDrugFile)
{
    struct TCase
    {
        const char *Name;
        QByteArray Head;
        TQyvFileType Kind;
    };
    // The next element after the header would raise the reader's error if it were read.
    const TCase cases[] = {
        {"drug", DrugDoseHead(), ftDrugDoseSerie},
        {"monitor", RecordingFileFold() + RecordingHeaderFold(8) + MonitorHeaderFold(), ftMonitorData},
    };
    // Both heads are followed by bytes that cannot be read, so a true result also proves that the
    // check stopped in time.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Place(QString::fromLatin1(c.Name) + ".vrl", c.Head + UnreadableTail());
        ASSERT_TRUE(SaveIt.CheckFileType());
        EXPECT_EQ(SaveIt.FileType, c.Kind);
        // The header's patient is the header's, not the file's identity.
        EXPECT_EQ(SaveIt.PatientID, "");
        // Only the header is in the list. For the recording this means that no parameter was taken
        // in, unlike a read with AbortAfterParameters, which gives three results.
        ASSERT_EQ(SaveIt.ResultList.size(), 1u);
        if (c.Kind == ftMonitorData) {
            const auto *monitor = ResultAt<TMonitorInfo>(0);
            ASSERT_NE(monitor, nullptr);
            EXPECT_EQ(monitor->Monitor, "M1");
            EXPECT_EQ(monitor->PatientName, "Doe");
        } else {
            const auto *drug = ResultAt<TDrugInfo>(0);
            ASSERT_NE(drug, nullptr);
            EXPECT_EQ(drug->DrugName, "Morphine");
            EXPECT_EQ(drug->DrugUnit, "mg");
            EXPECT_EQ(drug->PatientID, "P1");
        }
    }
    // The whole recording as well: the parameter fold after the header ends the read.
    Place("whole.vrl", MonitorRecording());
    ASSERT_TRUE(SaveIt.CheckFileType());
    // Open gives three results for the same bytes.
    EXPECT_EQ(SaveIt.ResultList.size(), 1u);
}

// A recording cut short inside its last record, or with that record's length damaged, shows the
// whole records before it with a warning that names the file and the bytes it could not read,
// and is not written to; a value or time that is no number in a whole record is left out and
// said in the log.
TEST_F(SavedFilesTest, ARecordingWithATornEndShowsItsWholeRecordsAndSaysWhatItCouldNotRead)
{
    // Two heart rates and one pressure value stand in front of the damage. These are the counts
    // that each damaged case has to show, whatever happens to the record behind them.
    const QByteArray whole = RecordingHead() + PointRecord("00 00", 1.0, 60) + PointRecord("00 00", 2.0, 61) +
                             PointRecord("01 00", 2.0, 120);
    const QByteArray last = PointRecord("00 00", 3.0, 62);
    struct TCase
    {
        QString Name;
        QByteArray Last;
        qint64 Unread;
        int HeartRates;
        bool Logged;
    };
    std::vector<TCase> cases;
    // Tries each possible cut, from a single byte up to one byte short of the whole record. The
    // bytes kept are exactly the ones reported as unread: a cut after 5 bytes gives 5.
    for (qsizetype kept = 1; kept < last.size(); ++kept)
        cases.push_back({QStringLiteral("cut after %1 bytes").arg(kept), last.left(kept), kept, 2, false});
    // Bytes 4 to 7 hold the record's length, lowest byte first. Turning over the upper four bits
    // of one makes the length false; a zero in byte 5, for example, becomes F0 hex and adds 61440.
    // The record then claims more than the file has, and all of its bytes count as unread.
    for (const int at : {4, 5, 6, 7}) {
        QByteArray flipped = last;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xF0);
        cases.push_back({QStringLiteral("length byte %1 flipped").arg(at), flipped, last.size(), 2, false});
    }
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // From here on the record is complete in its form, so nothing counts as unread. In this case
    // and the next the content is unusable: the point is left out, which keeps the count at 2, and
    // the log tells of it instead of the user being warned.
    cases.push_back({"a value that is no number", PointRecord("00 00", 3.0, notANumber), 0, 2, true});
    cases.push_back({"a time that is no date", PointRecord("00 00", 1e300, 62), 0, 2, true});
    cases.push_back({"the whole record", last, 0, 3, false});

    int round = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // Each case gets a file name of its own, so a warning already given for one file cannot
        // silence the next, and the log line can be matched to its round.
        const QString path = Place(QStringLiteral("torn%1.vrl").arg(++round), whole + c.Last);
        // The texts pile up over the rounds; this mark lets the part said in this round be cut out
        // below.
        const int messagesBefore = static_cast<int>(UI->Texts().size());
        const TWarningCapture log;
        ASSERT_NO_THROW(SaveIt.Open());
        EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), c.Unread);
        const auto *heartRate = ResultAt<TParameterSerie>(1);
        const auto *pressure = ResultAt<TParameterSerie>(2);
        // The order of the checks matters: a pointer is tested before its Serie is read, and the
        // data sets below need both.
        ASSERT_TRUE(heartRate && heartRate->Serie && pressure && pressure->Serie);
        EXPECT_EQ(DataSetOf(*heartRate).Count(), c.HeartRates);
        EXPECT_EQ(DataSetOf(*pressure).Count(), 1);
        const QStringList said = UI->Texts().mid(messagesBefore);
        if (c.Unread > 0)
            EXPECT_EQ(said, QStringList{QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its "
                                                       "last %2 bytes could not be read. What was recorded before "
                                                       "them is shown.")
                                            .arg(path)
                                            .arg(c.Unread)});
        else
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        // Exactly one line with a count of 1 is expected for the two unusable contents, and none
        // for the cut, flipped or whole records.
        EXPECT_EQ(
            log.Containing(QStringLiteral("Recording \"torn%1.vrl\": 1 values that are no numbers").arg(round)).size(),
            c.Logged ? 1 : 0)
            << log.All().toStdString();
        EXPECT_EQ(ReadFileBytes(path), whole + c.Last) << "the file is left as it is";
    }
}

// A view that reads the folder again every second (while collecting) warns of a torn file once,
// and again only once the file has changed; a second torn file has its own warning.
TEST_F(SavedFilesTest, ATornFilesWarningIsSaidOncePerChangeOfTheFile)
{
    const QByteArray whole = RecordingHead() + PointRecord("00 00", 1.0, 60);
    const QByteArray torn = PointRecord("00 00", 2.0, 61).left(5);
    const QString path = Place(QStringLiteral("torn.vrl"), whole + torn);
    const QString other = PathOf(QStringLiteral("other.vrl"));
    WriteFileBytes(other, whole + torn);
    // Uses a new reader for each read, as a view would. Since the warning must still come only
    // once, the memory of it cannot belong to a single reader.
    const auto readAgain = [&](const QString &Name) {
        TSaveIt reader;
        reader.FileName = Name;
        reader.Open();
        return reader.GetLastReadUnreadBytes();
    };
    // The full path is part of the search text, which keeps the warnings of the two files apart.
    const auto warningsOf = [&](const QString &Name) {
        return UI->Texts().filter(QStringLiteral("The file \"%1\" ends in a damaged").arg(Name)).size();
    };
    // The number of unread bytes is given at each read; only the warning is held back.
    for (int read = 0; read < 5; ++read)
        EXPECT_EQ(readAgain(path), 5);
    EXPECT_EQ(warningsOf(path), 1);
    EXPECT_EQ(readAgain(other), 5);
    EXPECT_EQ(warningsOf(other), 1) << "its own warning";

    // Written to: the changed file is said again, once.
    QThread::msleep(20);
    // The file grows by one whole record but ends in the same 5 torn bytes. The second warning
    // must therefore follow from the change of the file, not from a different unread count.
    WriteFileBytes(path, whole + PointRecord("00 00", 2.0, 61) + torn);
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(readAgain(path), 5);
    EXPECT_EQ(warningsOf(path), 2);
}

TEST_F(SavedFilesTest, SeededDamageOfRecordingsAndVideoControllersNeverCrashes)
{
    uint32_t seed = 60;
    for (const QByteArray &original : {MonitorRecording(), VideoController(true), DrugDoseFile()}) {
        // The seed goes up by one for each original, giving 61, 62 and 63. The fixed start makes
        // the same damage come back on the next run, so a failure can be repeated.
        ForEachSeededDamage(original, ++seed, 120, [&](const QByteArray &damaged, int round) {
            Place(QStringLiteral("d%1.vrl").arg(round), damaged);
            // Both ways of reading meet the same damaged bytes, with a forced read in between so
            // that the second does not rest on the first.
            for (const bool parametersOnly : {false, true}) {
                SaveIt.AbortAfterParameters = parametersOnly;
                try {
                    SaveIt.MakeSureThatTheCurrentFileIsReRead();
                    SaveIt.Open();
                } catch (const Exception &) {
                    // The reader's error.
                }
            }
            // Stands in a try of its own, so the file type is checked even when Open has raised on
            // the same bytes.
            try {
                SaveIt.CheckFileType();
            } catch (const Exception &) {
            }
        });
    }
}
