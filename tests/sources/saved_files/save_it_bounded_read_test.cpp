#include "saved_files_fixture.h"

#include "core/persist/saved_file_bytes.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/saved_files/saved_file_read_ahead.h"
#include "support/process_reads.h"

#include <QElapsedTimer>
#include <QFile>
#include <memory>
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

namespace {

// File with its outermost fold claiming Claim bytes (its own length field), without the checksum
// byte that closed it.
QByteArray WithFileFoldClaiming(QByteArray File, int32_t Claim)
{
    File.chop(1);
    File.replace(4, 4, Le32(Claim));
    return File;
}

} // namespace

// A fold that claims more than its records: the read stops where they stop, however much is
// claimed, with a word of the damaged end, and what was recorded before is shown; named by the
// person or at the start (read ahead) alike. A valid file whose values are zeros is read whole.
TEST_F(SavedFilesTest, AFoldClaimingMoreThanItsRecordsStopsTheReadWhereTheyStop)
{
    constexpr int32_t kJustUnderAGigabyte = (int32_t{1} << 30) - 9;
    const QByteArray plot = SavedPlotFile();
    const qsizetype recorded = plot.size() - 1;
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        qint64 Size; // grown sparse to this
        bool ReadAhead;
    } cases[] = {
        {"a sparse file claiming just under 1 GiB, by name", WithFileFoldClaiming(plot, kJustUnderAGigabyte),
         kJustUnderAGigabyte + 8, false},
        {"the same named at the start", WithFileFoldClaiming(plot, kJustUnderAGigabyte), kJustUnderAGigabyte + 8, true},
        {"a claim past the file's end", WithFileFoldClaiming(plot, 1 << 20), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        const QString path = Place(QStringLiteral("claim.vrl"), c.Bytes);
        if (c.Size > 0) {
            ASSERT_TRUE(QFile::resize(path, c.Size));
        }
        const qint64 size = QFile(path).size();
        const int64_t readBefore = BytesReadSoFar();
        {
            std::unique_ptr<TSavedFileReadAhead> ahead;
            if (c.ReadAhead)
                ahead = std::make_unique<TSavedFileReadAhead>(QStringList{path});
            SaveIt.MakeSureThatTheCurrentFileIsReRead();
            ASSERT_NO_THROW(SaveIt.Open());
        }
        EXPECT_LT(BytesReadSoFar() - readBefore, int64_t{1} << 20);
        EXPECT_EQ(SaveIt.FileType, ftSaveSinglePlot);
        EXPECT_EQ(SaveIt.ResultList.size(), 5u) << "what was recorded before is kept";
        // A file that ends where its records end still misses what its fold claims.
        const qint64 unread = std::max<qint64>(size - recorded, 1);
        EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), unread);
        EXPECT_EQ(UI->Texts(), QStringList{DamagedEndText(path, unread)});
        QFile::remove(path);
    }

    // A plot as the program writes it, of four series with many points, many of them zero.
    TQyvObjectPlot written;
    for (int s = 0; s < 4; ++s) {
        std::unique_ptr<TSerie> serie = MakeSerie(QStringLiteral("S%1").arg(s), {});
        for (int i = 0; i < 100000; ++i)
            serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(i, i % 3 == 0 ? 0 : s));
        serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        written.AttachNewSerieToNewYAxis(std::move(serie));
    }
    UI->Entries.clear();
    SaveIt.FileName = PathOf("written.vrl");
    SaveIt.FileType = ftSaveSinglePlot;
    SaveIt.SaveObject = &written;
    SaveIt.Save();
    SaveIt.Open();
    int series = 0;
    for (const auto &object : SaveIt.ResultList)
        if (const auto *serie = dynamic_cast<const TSerie *>(object.get())) {
            EXPECT_EQ(serie->GetDataSet()->Count(), 100000);
            ++series;
        }
    EXPECT_EQ(series, 4);
    EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), 0);
    EXPECT_TRUE(UI->Texts().isEmpty());

    // Two hundred thousand points whose values are all zero, in a series that is whole.
    const int points = 200000;
    const QByteArray zeros = Le32(14) + Le32(4 + points * 16) + Le32(16) + QByteArray(points * 16, '\0');
    const QString whole =
        Place("zeros.vrl", ChecksummedFileOfVersion("2.0", HeaderFold(7, 0, "P-2") +
                                                               ChecksummedFold(1000, ChecksummedFold(4, zeros))));
    UI->Entries.clear();
    SaveIt.FileName = whole;
    SaveIt.Open();
    ASSERT_NE(ResultAt<TSerie>(0), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), points);
    EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), 0);
    EXPECT_TRUE(SaveIt.GetLastReadChecksumsCorrect());
    EXPECT_TRUE(UI->Texts().isEmpty());
}
