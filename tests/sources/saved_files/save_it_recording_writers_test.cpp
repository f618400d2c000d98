/*
 * Checks the writing side of recordings and video controllers byte by byte, and reads several
 * results back. An Initiate call creates the file or checks that the existing one fits;
 * parameters, records and frames are then appended to it. Parameters go into a reserve of zero
 * bytes kept behind the header, so the records behind it need to move only when the reserve is too
 * small. The later tests fill a disk and tear a file's end to show that new records always follow
 * whole ones.
 */
#include "recording_bytes.h"
#include "saved_files_fixture.h"

#include "sources/saved_files/recording_headers.h"
#include "support/full_file_system.h"
#include "support/raised_message.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

class RecordingWritersTest : public SavedFilesTest
{
protected:
    RecordingWritersTest()
    {
        SaveIt.FileName = PathOf("recording.vrl");
        // Collects the name from each structure change, so the tests can tell a file newly created
        // from one merely continued.
        SaveIt.OnFileStructureChanged = [this](const QString &Name) { Changed << Name; };
    }

    // Index 0 is written first and index 1 second. The reader needs this order, because it stores
    // a record only if the parameter at that place carries the same index.
    void StartRecordingWithBothParameters()
    {
        SaveIt.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe");
        SaveIt.WriteParameterIndex(0, "HR", "", "", "7", "bpm");
        SaveIt.WriteParameterIndex(1, "ABP", "A", "sys", "", "mmHg");
    }

    // The last record has index 3, for which no parameter exists. Writing does not check this; the
    // record reaches the file and is dropped only when read.
    void WriteTheRecords()
    {
        SaveIt.WriteSingleMonitorData(0, 1.0, 60);
        SaveIt.WriteMonitorRecordingDelimiter(0, 2.0, 1);
        SaveIt.WriteSingleMonitorData(1, 1.5, 120);
        SaveIt.WriteMonitorRecordingDelimiter(1, 2.5, 2);
        SaveIt.WriteSingleMonitorData(3, 1.0, 99);
    }

    QStringList Changed;
};

} // namespace

TEST_F(RecordingWritersTest, ANewRecordingHasTheWholeReserveAfterTheMonitorHeader)
{
    SaveIt.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe");
    // The reserve is a record of its own: the length F4 01 00 00 is 500 with the lowest byte
    // first, and 500 zero bytes follow.
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), RecordingFileFold() + RecordingHeaderFold(8) + MonitorHeaderFold() +
                                                  Hex("CD 00 00 00 F4 01 00 00") + QByteArray(500, '\0'));
    EXPECT_EQ(SaveIt.FileType, ftMonitorData);
    EXPECT_EQ(Changed, QStringList{SaveIt.FileName});
}

TEST_F(RecordingWritersTest, ParametersAndRecordsGiveTheHandWrittenRecording)
{
    StartRecordingWithBothParameters();
    WriteTheRecords();
    // The two parameters were taken out of the reserve, so the records start at the same place as
    // in a file without parameters.
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), RecordingHead() + WrittenRecords());
    // Starting again on the matching file writes nothing and raises no structure change.
    SaveIt.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe");
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), RecordingHead() + WrittenRecords());
    EXPECT_EQ(Changed.size(), 1);
    // And the whole file is read afterwards, not the parameters read for the check.
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 3u);
    ASSERT_NE(ResultAt<TParameterSerie>(2)->Serie, nullptr);
    EXPECT_EQ(ResultAt<TParameterSerie>(2)->Serie->GetDataSet()->Count(), 1);
}

TEST_F(RecordingWritersTest, AParameterLargerThanTheReserveLeftMakesItGrowAndMovesTheRecords)
{
    // Set before the file is created, since the reserve is laid out at that moment.
    SaveIt.MinimumReservedSpaceForMonitorParameters = 100;
    SaveIt.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe");
    // 92 bytes fit into 100 and leave a reserve of 8.
    SaveIt.WriteParameterIndex(0, "HR", "", "", "7", "bpm");
    SaveIt.WriteSingleMonitorData(0, 1.0, 60);
    SaveIt.WriteMonitorRecordingDelimiter(0, 2.0, 1);
    const QByteArray records = PointRecord("00 00", 1.0, 60) + DelimiterRecord("00 00", 2.0, 1);
    const QByteArray fitted = ReadFileBytes(SaveIt.FileName);
    // The first parameter ends at byte 258. There the reserve left over starts again with its own
    // type and length, eight bytes, and then its 8 zeros, which makes 16.
    ASSERT_EQ(fitted.mid(258, 16), Hex("CD 00 00 00 08 00 00 00") + QByteArray(8, '\0'));

    // 102 bytes do not: the new reserve is as long as the part before the old one (258 bytes).
    SaveIt.WriteParameterIndex(1, "ABP", "A", "sys", "", "mmHg");
    SaveIt.WriteSingleMonitorData(1, 1.5, 120);
    const QByteArray grown = ReadFileBytes(SaveIt.FileName);
    // The second parameter takes the place of the old reserve, from 258 to 360, and the new
    // reserve fills the next 8 + 258 bytes. The records thus move from byte 274 to byte 626 with
    // their content unchanged, and the new point follows them.
    EXPECT_EQ(grown, fitted.left(258) + ParameterFold1() + Hex("CD 00 00 00 02 01 00 00") + QByteArray(258, '\0') +
                         records + PointRecord("01 00", 1.5, 120));

    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 3u);
    const auto *heartRate = ResultAt<TParameterSerie>(1);
    const auto *pressure = ResultAt<TParameterSerie>(2);
    ASSERT_NE(heartRate, nullptr);
    ASSERT_NE(pressure, nullptr);
    ASSERT_NE(heartRate->Serie, nullptr);
    EXPECT_EQ(heartRate->Serie->GetDataSet()->Count(), 1);
    EXPECT_EQ(heartRate->Serie->GetDataSet()->GetControlPoints().size(), 1u);
    ASSERT_NE(pressure->Serie, nullptr);
    EXPECT_EQ(pressure->Serie->GetDataSet()->Get(0)->YValue, 120.0);
}

TEST_F(RecordingWritersTest, AVideoControllerNamesANewAVIFileOnlyWhenItDiffers)
{
    // Only the file name goes into the controller. The later call with plain a.avi therefore
    // counts as the same video and adds nothing, while b.avi adds a second header.
    SaveIt.InitiateVideoController("/somewhere/a.avi", "P1", "Doe");
    SaveIt.WriteSingleVideoFrame(1.0, 0);
    SaveIt.WriteSingleVideoFrame(1.5, 1);
    SaveIt.InitiateVideoController("a.avi", "P1", "Doe");
    SaveIt.InitiateVideoController("b.avi", "P1", "Doe");
    SaveIt.WriteSingleVideoFrame(2.0, 0);
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), VideoController(true));
    EXPECT_EQ(SaveIt.FileType, ftVideoFileController);
    // Naming a second video extends the existing controller and is not told as a structure change.
    EXPECT_EQ(Changed.size(), 1);
}

TEST_F(RecordingWritersTest, AnExistingFileThatDoesNotMatchRaises)
{
    struct TCase
    {
        const char *Name;
        QByteArray File;
        bool Monitor;
        const char *Message;
    };
    const TCase cases[] = {
        {"video as monitor", VideoController(true), true, "Exception:Incorrect filetype"},
        {"monitor as video", MonitorRecording(), false, "Exception:Incorrect filetype"},
        {"other monitor", MonitorRecording(), true, "Exception:The existing file does not match!"},
        {"other patient", VideoController(true), false, "Exception:The existing file does not match!"},
        {"no monitor header", RecordingFileFold() + RecordingHeaderFold(8) + RemainingReserve(), true,
         "Exception:No MonitorInfo!"},
        {"no video header", VideoControllerStart(), false, "Exception:No Header!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Place("existing.vrl", c.File);
        // Only the two cases about differing texts ask for P2. The others ask for the patient the
        // files do hold, so that their own fault is what raises the error.
        const bool otherTexts = QByteArray(c.Message).contains("match");
        const QString patient = otherTexts ? QStringLiteral("P2") : QStringLiteral("P1");
        const QString message = MessageOf([&] {
            if (c.Monitor)
                SaveIt.InitiateMonitorSaveFile("M1", "ID9", patient, "Doe");
            else
                SaveIt.InitiateVideoController("c.avi", patient, "Doe");
        });
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        // The refusal must come before anything is written or cut.
        EXPECT_EQ(ReadFileBytes(SaveIt.FileName), c.File);
    }
    EXPECT_TRUE(Changed.isEmpty());
}

TEST_F(RecordingWritersTest, AFailedWriteRaisesTheFileError)
{
    // A regular file stands where a folder is needed, so opening fails whatever rights the user
    // has.
    WriteFileBytes(PathOf("plain"), "x");
    SaveIt.FileName = PathOf("plain/recording.vrl");
    EXPECT_THROW(SaveIt.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe"), EInOutError);
    EXPECT_THROW(SaveIt.WriteSingleMonitorData(0, 1, 2), EInOutError);
    EXPECT_THROW(SaveIt.WriteSingleVideoFrame(1, 2), EInOutError);
    EXPECT_THROW(SaveIt.WriteParameterIndex(0, "HR", "", "", "", ""), EInOutError);
    EXPECT_TRUE(Changed.isEmpty());
}

// On a full disk the append that does not fit leaves no part of its record behind and says the
// system's reason; once there is room again, the next append stands behind whole records.
TEST_F(RecordingWritersTest, AnAppendOnAFullDiskIsCutBackAndTheNextOneIsWhole)
{
    FullFileSystem disk(256);
    // Where such a small file system cannot be set up, the test is skipped with the reason.
    if (!disk.RefusedReason().isEmpty())
        GTEST_SKIP() << disk.RefusedReason().toStdString();
    SaveIt.FileName = disk.Path() + QStringLiteral("/recording.vrl");
    StartRecordingWithBothParameters();
    // A spare page that takes some 150 records, and not one of them whole at its end.
    disk.Fill(1);
    int written = 0;
    QString failure;
    qint64 lengthBeforeTheFailure = -1;
    // The limit of 1000 ends the loop if the disk never reports being full; the check of the
    // message then fails.
    while (failure.isEmpty() && written < 1000) {
        // Taken before each append, so after the failure it is the length up to the last whole
        // record.
        lengthBeforeTheFailure = QFileInfo(SaveIt.FileName).size();
        try {
            SaveIt.WriteSingleMonitorData(0, 46000.0 + written, 60 + written % 10);
            ++written;
        } catch (const EInOutError &e) {
            failure = e.Message();
        }
    }
    // Makes sure that the failure came after a long run of good appends and not at the first one.
    EXPECT_GT(written, 100);
    EXPECT_EQ(failure, QStringLiteral("Cannot write file \"%1\". No space left on device").arg(SaveIt.FileName));
    EXPECT_EQ(QFileInfo(SaveIt.FileName).size(), lengthBeforeTheFailure) << "cut back to its whole records";

    ASSERT_TRUE(QFile::remove(disk.Path() + QStringLiteral("/.filler")));
    // The same SaveIt goes on after its failed append, without a new Initiate call.
    SaveIt.WriteSingleMonitorData(0, 47000.0, 99);
    TSaveIt reader;
    reader.FileName = SaveIt.FileName;
    ASSERT_NO_THROW(reader.Open());
    EXPECT_EQ(reader.GetLastReadUnreadBytes(), 0);
    const auto *heartRate =
        reader.ResultList.size() > 1 ? dynamic_cast<TParameterSerie *>(reader.ResultList[1].get()) : nullptr;
    ASSERT_TRUE(heartRate && heartRate->Serie);
    const auto &points = heartRate->Serie->GetDataSet()->GetPoints();
    // Written counts only the appends that succeeded; the one added is the point at 47000.
    ASSERT_EQ(static_cast<int>(points.size()), written + 1);
    EXPECT_EQ(points.back()->XValue, 47000.0);
    EXPECT_EQ(points.back()->YValue, 99);
}

// A recording whose end a crash cut short is continued behind its whole records.
TEST_F(RecordingWritersTest, StartingOnARecordingWithATornEndCutsItBackToItsWholeRecords)
{
    StartRecordingWithBothParameters();
    WriteTheRecords();
    const QByteArray whole = ReadFileBytes(SaveIt.FileName);
    // Eleven bytes are the type and length of a record and the first three bytes of its body.
    WriteFileBytes(SaveIt.FileName, whole + PointRecord("00 00", 3.0, 61).left(11));
    // A new object stands for a program started again, which knows nothing of the earlier writes.
    TSaveIt writer;
    writer.FileName = SaveIt.FileName;
    writer.InitiateMonitorSaveFile("M1", "ID9", "P1", "Doe");
    // The cut is made on starting, before a new record is written.
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), whole);
    writer.WriteSingleMonitorData(0, 3.0, 61);
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), whole + PointRecord("00 00", 3.0, 61));
    EXPECT_TRUE(UI->Texts().isEmpty()) << "the writer mends the end without a word";
}

TEST_F(RecordingWritersTest, InsertEmptySpaceAppendsAReserveAndAppendDrugDoseWritesNothing)
{
    WriteFileBytes(SaveIt.FileName, "ab");
    // The reserve is put at the end without a look at what the file holds; two letters are enough.
    // Its length of 3 is followed by three zero bytes.
    SaveIt.InsertEmptySpace(3);
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), QByteArray("ab") + Hex("CD 00 00 00 03 00 00 00 00 00 00"));
    bool created = false;
    SaveIt.AppendDrugDose("Morphine", "mg", "P1", "Doe", "S", 1, 2, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(ReadFileBytes(SaveIt.FileName), QByteArray("ab") + Hex("CD 00 00 00 03 00 00 00 00 00 00"));
}
