#include "saved_files_fixture.h"

#include "core/persist/saved_file_bytes.h"
#include "support/process_reads.h"

#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

namespace {

constexpr qint64 kThreeGigabytes = qint64{3} << 30;
constexpr int64_t kHundredMegabytes = int64_t{100} << 20;

// A series "Only" of patient "P-2" with two packed points.
QByteArray TwoPointSeriesFile()
{
    const QByteArray points = Le32(14) + Le32(4 + 2 * 16) + Le32(16) + Le64(1) + Le64(2) + Le64(3) + Le64(4);
    return ChecksummedFileOfVersion(
        "2.0",
        HeaderFold(7, 0, "P-2") + ChecksummedFold(1000, ChecksummedFold(4, Utf16StringItem(11, "Only") + points)));
}

QString DamagedEndText(const QString &Path, qint64 Unread)
{
    return QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its last %2 bytes could not be "
                          "read. What was recorded before them is shown.")
        .arg(Path)
        .arg(Unread);
}

} // namespace

// Bytes behind a saved file's outermost record belong to no record: the file is read up to its
// end, shown whole and the rest warned of as a damaged end, also when the rest is gigabytes.
TEST_F(SavedFilesTest, BytesBehindTheOutermostRecordAreWarnedOfAndNeverRead)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        qint64 Size;        // grown sparse to this when larger than the bytes
        qsizetype Recorded; // the outermost record's end
        TQyvFileType Kind;
        size_t Objects;
    } cases[] = {
        {"a plot and a few bytes", SavedPlotFile() + "junk!", 0, SavedPlotFile().size(), ftSaveSinglePlot, 5},
        {"a plot and a sparse 3 GB tail", SavedPlotFile(), kThreeGigabytes, SavedPlotFile().size(), ftSaveSinglePlot,
         5},
        {"a series and a sparse 3 GB tail", TwoPointSeriesFile(), kThreeGigabytes, TwoPointSeriesFile().size(),
         ftSingleSerie, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        const QString path = Place(QStringLiteral("%1.vrl").arg(c.Name), c.Bytes);
        if (c.Size > 0) {
            ASSERT_TRUE(QFile::resize(path, c.Size));
        }
        const qint64 size = QFile(path).size();
        const int64_t readBefore = BytesReadSoFar();
        const int64_t peakBefore = PeakResidentBytes();
        QElapsedTimer timer;
        timer.start();
        ASSERT_NO_THROW(SaveIt.Open());
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_LT(BytesReadSoFar() - readBefore, kHundredMegabytes);
        EXPECT_LT(PeakResidentBytes() - peakBefore, kHundredMegabytes);
        EXPECT_EQ(SaveIt.FileType, c.Kind);
        EXPECT_EQ(SaveIt.ResultList.size(), c.Objects);
        const qint64 behind = size - c.Recorded;
        EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), behind);
        EXPECT_TRUE(SaveIt.GetLastReadChecksumsCorrect()) << "every record was read whole";
        EXPECT_EQ(UI->Texts(), QStringList{DamagedEndText(path, behind)});
        QFile::remove(path);
    }
    // The read that follows a shown series finds its points.
    Place("series.vrl", TwoPointSeriesFile());
    SaveIt.Open();
    ASSERT_NE(ResultAt<TSerie>(0), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), 2);
    EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), 0);
}

// A stream whose records run on to the end of its file (a recording, without checksums) is read
// whole only while it could be a saved file: beyond that it is refused before it is read, and a
// pipe under an own file's name is refused at once.
TEST_F(SavedFilesTest, AFileLongerThanAnySavedFileOrAPipeIsRefusedUnread)
{
    const QString recording =
        Place("recording.vrl", PlainStream(ChecksummedFold(3, IntegerItem(2, ftMonitorData)).chopped(1)));
    ASSERT_TRUE(QFile::resize(recording, kThreeGigabytes));
    const int64_t readBefore = BytesReadSoFar();
    try {
        SaveIt.Open();
        ADD_FAILURE() << "a 3 GB recording was read";
    } catch (const Exception &refused) {
        EXPECT_TRUE(refused.Message().contains(QStringLiteral("\"%1\" is too large").arg(recording)))
            << refused.Message().toStdString();
    }
    EXPECT_LT(BytesReadSoFar() - readBefore, kHundredMegabytes);
    EXPECT_TRUE(SaveIt.ResultList.empty());

    const QString pipe = PathOf("x.vrl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    SaveIt.FileName = pipe;
    QElapsedTimer timer;
    timer.start();
    try {
        SaveIt.Open();
        ADD_FAILURE() << "a pipe was read";
    } catch (const Exception &refused) {
        EXPECT_EQ(refused.Message(), QStringLiteral("Cannot open \"%1\": it is not a file.").arg(pipe));
    }
    EXPECT_LT(timer.elapsed(), 1000);
}
