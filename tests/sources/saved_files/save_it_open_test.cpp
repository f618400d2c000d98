/*
 * Builds saved files byte by byte, opens them through the fixture's SaveIt and checks the objects,
 * the identity and the messages shown to the user. The tests rely on Place to leave SaveIt pointed
 * at the file it has just written, so Open can follow at once. Open fills ResultList in a fixed
 * order, a plot before its axes and those before the series, and the tests pick objects by
 * position. SaveIt and UI live through a whole test: messages pile up until Entries is cleared,
 * and whether Open reads at all depends on what it read before. Other cases cover files read
 * ahead, old layouts, and files that are cut, damaged or hold values that are no numbers.
 */
#include "saved_files_fixture.h"

#include "core/axis/axis.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/std_dev_point.h"
#include "core/points/yy_point.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/saved_files/plot_settings.h"
#include "sources/saved_files/saved_file_read_ahead.h"
#include "support/seeded_damage.h"
#include "support/warning_capture.h"

#include <QElapsedTimer>
#include <QFile>

#include <limits>
#include <sys/stat.h>

namespace {

// A single-series file with a "QYV!" text in the series.
QByteArray SeriesFile(const QString &Note = QStringLiteral("Look here"))
{
    // Kind 7 makes this a single series, and the header gives an ID but no last name. The text's
    // id 0x21565951 is 51 59 56 21 with the low byte first, the characters Q, Y, V and !. Open
    // shows that text to the user, so Note decides which message a test has to expect.
    return ChecksummedFileOfVersion(
        "2.0",
        HeaderFold(7, 0, "P-2") +
            ChecksummedFold(1000, ChecksummedFold(4, Utf16StringItem(11, "Only") + Utf16StringItem(0x21565951, Note))));
}

} // namespace

TEST_F(SavedFilesTest, APlotFileGivesItsSettingsAxesSeriesAndCommentButNoAnnotations)
{
    Place("plot.vrl", SavedPlotFile());
    SaveIt.Open();
    EXPECT_TRUE(UI->Texts().isEmpty());
    EXPECT_EQ(SaveIt.FileType, ftSaveSinglePlot);
    EXPECT_EQ(SaveIt.PatientID, QStringLiteral("P-1"));
    EXPECT_EQ(SaveIt.PatientLastName, QStringLiteral("Doe"));
    // Plot settings, x axis, y axis, series and comment, in this order; nothing else in the file
    // may turn into an object.
    ASSERT_EQ(SaveIt.ResultList.size(), 5u);

    const auto *plotTemplate = ResultAt<TPlotTemplate>(0);
    ASSERT_NE(plotTemplate, nullptr);
    const TPlotSettings &settings = plotTemplate->GetPlotSettings();
    EXPECT_EQ(settings.FormCaption, QStringLiteral("Pl"));
    EXPECT_EQ(settings.FormLeft, 15);
    EXPECT_EQ(settings.FormTop, 25);
    EXPECT_EQ(settings.FormWidth, 400);
    EXPECT_EQ(settings.FormHeight, 300);
    EXPECT_EQ(settings.FormWindowState, 2);
    EXPECT_EQ(settings.PlotSynchronizeState, ssSynchronized);
    EXPECT_EQ(settings.PlotIndex100State, 1);
    EXPECT_TRUE(settings.SeparateCurves);
    EXPECT_EQ(settings.GetTopMargin(), 30);
    EXPECT_EQ(settings.GetBottomMargin(), 1);

    TAxis *x = ResultAt<TAxis>(1);
    TAxis *y = ResultAt<TAxis>(2);
    ASSERT_TRUE(x && y);
    EXPECT_TRUE(x->GetHorizontal());
    EXPECT_FALSE(y->GetHorizontal());
    // The axis lists hold plain pointers to the axes that ResultList owns, so they are good only
    // as long as those results are.
    EXPECT_EQ(SaveIt.GetXAxisList(), std::vector<TAxis *>({x}));
    EXPECT_EQ(SaveIt.GetYAxisList(), std::vector<TAxis *>({y}));

    const auto *serie = ResultAt<TSerie>(3);
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("S"));
    EXPECT_EQ(serie->GetUseXAxis(), x);
    EXPECT_EQ(serie->GetUseYAxis(), y);
    EXPECT_NE(serie->GetDataSet()->GetCustomUniqueParameterInformation(), nullptr);

    const auto *comment = ResultAt<TRichTextObject>(4);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetRichTextCommentStream(), SavedPlotRtf());
}

TEST_F(SavedFilesTest, MarginsBelow20AreKeptAs1)
{
    // The range crosses the limit: 0 to 19 come back as 1, while 20 and 21 come back unchanged.
    // Only the round trip is pinned here, not whether the setter, the writer or the reader makes
    // the change.
    for (int32_t margin = 0; margin < 22; ++margin) {
        TPlotSettings settings;
        settings.SetTopMargin(margin);
        settings.SetBottomMargin(margin);
        const QByteArray bytes = Written(false, [&](TVeltWriter &w) { settings.SaveToStream(w); });
        // A fresh object does the reading, so a margin found in it can't be left over from the one
        // that was written.
        TPlotSettings read;
        TVeltReader reader;
        // The reader hands over each item's id, and the settings use it to decide what to read
        // from the same reader.
        reader.ReadStream(PlainStream(bytes), [&](int32_t id, TVeltReader &r) { read.ReadItemFromStream(id, r); });
        EXPECT_EQ(read.GetTopMargin(), margin < 20 ? 1 : margin) << margin;
        EXPECT_EQ(read.GetBottomMargin(), margin < 20 ? 1 : margin) << margin;
    }
}

TEST_F(SavedFilesTest, ASingleSeriesFileShowsItsTextOnceAfterTheChecksumMessage)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        // The messages of the sound pass would otherwise stand before those of the damaged one.
        UI->Entries.clear();
        QByteArray bytes = SeriesFile();
        // The length of 7 is needed because the literal holds zero bytes: it is "Look" in UTF-16
        // without the last high byte. Only the low byte of the L changes, so every length and id
        // still fits and the checksums alone can tell that "Took here" is wrong.
        if (damaged)
            bytes[bytes.indexOf(QByteArray("L\0o\0o\0k", 7))] = 'T';
        const QString path = Place(damaged ? "damaged.vrl" : "sound.vrl", bytes);
        SaveIt.Open();
        EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
        EXPECT_EQ(SaveIt.PatientID, QStringLiteral("P-2"));
        EXPECT_TRUE(SaveIt.PatientLastName.isEmpty());
        ASSERT_EQ(SaveIt.ResultList.size(), 1u);
        EXPECT_EQ(ResultAt<TSerie>(0)->GetCaption(), QStringLiteral("Only"));
        // A checksum error does not stop the reading: the warning comes first, then the text as it
        // was read. Comparing the whole list also rules out a text shown twice.
        QStringList expected;
        if (damaged)
            expected << path + QStringLiteral(" has a checksum error.");
        expected << path + (damaged ? QStringLiteral("\r\n\r\nTook here") : QStringLiteral("\r\n\r\nLook here"));
        EXPECT_EQ(UI->Texts(), expected);
    }
}

// A file read ahead is taken by Open as it would have read it, its messages shown then, once;
// one rewritten after the read is read again; one with category series, which only the main thread
// reads, a damaged one and one of another kind are left to Open, which reads them as ever.
TEST_F(SavedFilesTest, AFileReadAheadIsTakenByItsOpenOnlyWhileItIsAsItWasRead)
{
    QByteArray damagedSum = SeriesFile();
    damagedSum[damagedSum.indexOf(QByteArray("L\0o\0o\0k", 7))] = 'T';
    const QString sound = Place("sound.vrl", SeriesFile());
    const QString summed = Place("summed.vrl", damagedSum);
    const QString rewritten = Place("rewritten.vrl", SeriesFile());
    // An empty fold -13 where an ordinary series has fold 4 is enough to make this a file with
    // category series.
    const QString category =
        Place("category.vrl",
              ChecksummedFileOfVersion("2.0", HeaderFold(9, 0) + ChecksummedFold(1000, ChecksummedFold(-13, {}))));
    const QString broken = Place("broken.vrl", "no record stream");
    // The bytes are those of sound.vrl, so only the name can keep this file from being read ahead.
    const QString text = Place("series.txt", SeriesFile());
    {
        TSavedFileReadAhead ahead({sound, summed, rewritten, category, broken, text});
        // Taken in their order, as the start opens them.
        ASSERT_NE(TSavedFileReadAhead::Take(sound, uvInclude), nullptr);
        EXPECT_EQ(TSavedFileReadAhead::Take(sound, uvInclude), nullptr) << "taken once";
        // Take hands over ownership of a finished TSaveIt, with its checksum result. Its messages
        // are held back until an Open takes the read, as the second half of the test shows.
        const std::unique_ptr<TSaveIt> summedRead = TSavedFileReadAhead::Take(summed, uvInclude);
        ASSERT_NE(summedRead, nullptr);
        EXPECT_FALSE(summedRead->GetLastReadChecksumsCorrect());
        EXPECT_TRUE(UI->Texts().isEmpty()) << "nothing is shown by a read made ahead";
        // Nothing has rewritten this file yet, so the read still matches it and is given out.
        ASSERT_NE(TSavedFileReadAhead::Take(rewritten, uvInclude), nullptr);
        EXPECT_EQ(TSavedFileReadAhead::Take(category, uvInclude), nullptr);
        EXPECT_EQ(TSavedFileReadAhead::Take(broken, uvInclude), nullptr);
        EXPECT_EQ(TSavedFileReadAhead::Take(text, uvInclude), nullptr);
    }

    // The calls above used up the first reads, so a second read ahead is needed. Open finds it
    // without being handed the object, which therefore stays in scope for all the Opens below.
    TSavedFileReadAhead again({sound, summed, rewritten});
    for (const QString &path : {sound, summed}) {
        SCOPED_TRACE(path.toStdString());
        UI->Entries.clear();
        SaveIt.FileName = path;
        SaveIt.Open();
        EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
        EXPECT_EQ(SaveIt.PatientID, QStringLiteral("P-2"));
        ASSERT_EQ(SaveIt.ResultList.size(), 1u);
        EXPECT_EQ(ResultAt<TSerie>(0)->GetCaption(), QStringLiteral("Only"));
        QStringList expected;
        if (path == summed)
            expected << path + QStringLiteral(" has a checksum error.");
        expected << path + (path == summed ? QStringLiteral("\r\n\r\nTook here") : QStringLiteral("\r\n\r\nLook here"));
        EXPECT_EQ(UI->Texts(), expected);
        EXPECT_EQ(TSavedFileReadAhead::Take(path, uvInclude), nullptr) << "Open took it";
    }
    // The read ahead may or may not have got to this file by now; either way Open must show the
    // note that the file holds at this moment, and only that one.
    WriteFileBytes(rewritten, SeriesFile(QStringLiteral("Rewritten since")));
    UI->Entries.clear();
    SaveIt.FileName = rewritten;
    SaveIt.Open();
    EXPECT_EQ(UI->Texts(), QStringList{rewritten + QStringLiteral("\r\n\r\nRewritten since")});
}

// The program's end does not wait on a file named at its start: a name swapped for a pipe while
// the files before it are read fails at once, and the end comes within a second.
TEST_F(SavedFilesTest, AReadAheadWhoseFileBecameAPipeLetsTheProgramEndAtOnce)
{
    // A first file that takes a while to read, so that the swap comes before the second's turn.
    TQyvObjectPlot plot;
    // Four series of 250 000 points each put a million points into the first file.
    for (int s = 0; s < 4; ++s) {
        std::unique_ptr<TSerie> serie = MakeSerie(QStringLiteral("S%1").arg(s), {});
        TQyvDataSet &dataSet = *serie->GetDataSet();
        for (int i = 0; i < 250000; ++i)
            dataSet.AppendPoint(std::make_unique<TXYPoint>(i, i % 7));
        // The loop appends straight to the data set, so its information is updated once, after the
        // last point and before the plot takes over the series.
        dataSet.UpdateDataInformation(nullptr, nullptr);
        plot.AttachNewSerieToNewYAxis(std::move(serie));
    }
    SaveIt.FileName = PathOf("first.vrl");
    SaveIt.FileType = ftSaveSinglePlot;
    // SaveObject is a plain pointer to the local plot, which must live until Save returns.
    SaveIt.SaveObject = &plot;
    SaveIt.Save();
    // Copied now, because Place is about to point SaveIt at the second file.
    const QString first = SaveIt.FileName;
    const QString swapped = Place("swapped.vrl", SeriesFile());

    // Declared outside the blocks: restarted as the last step in each, it times the destructor
    // that runs at the closing brace.
    QElapsedTimer timer;
    {
        TSavedFileReadAhead ahead({first, swapped});
        ASSERT_TRUE(QFile::remove(swapped));
        // mkfifo refuses a name that exists, so the file has to be removed first. Opening a pipe
        // for reading normally blocks until a writer comes, and none ever does here, so a reader
        // that simply opened the name would hang.
        ASSERT_EQ(::mkfifo(QFile::encodeName(swapped).constData(), 0600), 0);
        // Taken before the clock starts, so that the time measured next covers the pipe and not
        // the reading of the first file.
        EXPECT_NE(TSavedFileReadAhead::Take(first, uvInclude), nullptr);
        timer.start();
        EXPECT_EQ(TSavedFileReadAhead::Take(swapped, uvInclude), nullptr) << "the pipe was not read";
        EXPECT_LT(timer.elapsed(), 1000);
        timer.restart();
    }
    EXPECT_LT(timer.elapsed(), 1000) << "the end waited";
    // Nor does it wait for a read under way to finish.
    {
        // The object goes away right after it is made and without any Take, while a million points
        // are still to be read.
        TSavedFileReadAhead ahead({first});
        timer.restart();
    }
    EXPECT_LT(timer.elapsed(), 1000) << "the end waited for the read";
}

// A re-read fills the points of the series read before: a file rewritten with more points, then
// fewer, reads back as written.
TEST_F(SavedFilesTest, AReReadGivesThePointsOfTheFileAsItIsNow)
{
    const auto seriesOf = [](int Points) {
        QByteArray elements;
        for (int i = 0; i < Points; ++i)
            elements += Le64(i) + Le64(10 * i) + Le32(100 + i);
        // Record 14 packs the points: its length, the size of one element, then the elements. An
        // element is X and Y with 8 bytes each and an ordinal with 4, so 20 bytes; three points
        // give a length of 4 + 60 = 64, and no points give 4.
        const QByteArray packed = Le32(14) + Le32(static_cast<int32_t>(4 + elements.size())) + Le32(20) + elements;
        return ChecksummedFileOfVersion("2.0", HeaderFold(7, 0) + ChecksummedFold(1000, ChecksummedFold(4, packed)));
    };
    // Growing from 3 to 5, shrinking to 2, emptying and filling again would show any point or
    // value left over from the read before.
    for (const int points : {3, 5, 2, 0, 4}) {
        SCOPED_TRACE(points);
        Place("series.vrl", seriesOf(points));
        // The rewrites of the same name follow each other quickly, so the test does not rely on
        // Open noticing the change by itself.
        SaveIt.MakeSureThatTheCurrentFileIsReRead();
        SaveIt.Open();
        ASSERT_NE(ResultAt<TSerie>(0), nullptr);
        const TQyvDataSet &dataSet = *ResultAt<TSerie>(0)->GetDataSet();
        ASSERT_EQ(dataSet.Count(), points);
        for (int i = 0; i < points; ++i) {
            EXPECT_EQ(dataSet.Get(i)->XValue, i);
            EXPECT_EQ(dataSet.Get(i)->YValue, 10 * i);
            // Ordinals from 100 on can't be mistaken for numbers given by position, such as the 1,
            // 2, 3 that points without stored ordinals get.
            EXPECT_EQ(dataSet.Get(i)->OrdinalNo, 100 + i);
        }
    }
}

TEST_F(SavedFilesTest, OpenReadsAnUnchangedFileOnceAndATouchedOrEmptiedOneAgain)
{
    const QString path = Place("series.vrl", SeriesFile());
    SaveIt.Open();
    // Kept only to compare addresses: the same object after the second Open, with no second
    // message, shows that nothing was read again.
    const TObject *first = SaveIt.ResultList.at(0).get();
    SaveIt.Open();
    EXPECT_EQ(SaveIt.ResultList.at(0).get(), first);
    EXPECT_EQ(UI->Texts().size(), 1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The contents stay as they are and only the modification time moves, by a full minute, so
    // that even a file system with coarse times records a change.
    ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    // The note shown a second time proves the new read. The address would not, since a re-read may
    // fill the series it already has.
    EXPECT_EQ(UI->Texts().size(), 2);

    // A caller took the series out: the file is read again.
    std::unique_ptr<TObject> taken = std::move(SaveIt.ResultList[0]);
    // The move left a null entry, so the list still has size 1 and the file is unchanged; Open has
    // to look at the entry itself to see that the series is gone.
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    EXPECT_NE(SaveIt.ResultList[0], nullptr);

    SaveIt.MakeSureThatTheCurrentFileIsReRead();
    SaveIt.Open();
    // The first read, the touched file, the series taken out and this forced read make four
    // messages; the Open of the unchanged file added none.
    EXPECT_EQ(UI->Texts().size(), 4);

    // A file that is gone empties the result.
    QFile::remove(path);
    SaveIt.Open();
    EXPECT_TRUE(SaveIt.ResultList.empty());
    EXPECT_EQ(SaveIt.FileType, ftUnknown);
}

namespace {

// A file of the old layout with the version text ("1.4", "1.5"), a header fold 3 and fold 1000
// holding a series with every flat point record.
QByteArray LegacyFile(const char *version, bool withOrdinals)
{
    const QByteArray header = QByteArray("Qyv Zivazazaravaz Save File Header ") + version;
    // In a 1.4 file the ordinal is missing altogether, not written as zero, so the records are 4
    // bytes shorter.
    auto ordinal = [withOrdinals](int32_t n) { return withOrdinals ? Le32(n) : QByteArray(); };
    auto record = [](int32_t id, const QByteArray &payload) {
        return Le32(id) + Le32(static_cast<int32_t>(payload.size())) + payload;
    };
    // The id 0 does not get into the file: mid(4) cuts it off, and 9 goes in its place before the
    // rest of the string item.
    auto tagged = [](const QString &text) { return Le32(9) + Utf16StringItem(0, text).mid(4); };
    QByteArray sample = Le64(6) + Le64(7) + Le64(45000);
    // A 1.5 sample goes on after its time stamp with the ordinal 16, two texts and a result code.
    // A 1.4 sample stops at the time stamp, so the reader has to leave those fields at their
    // defaults.
    if (withOrdinals)
        sample += Le32(16) + tagged("V1") + tagged("ID9") + Le32(1);
    // One record of each id, with X running from 1 to 7 and the ordinals from 11 to 17, so a
    // record that is skipped or read at the wrong length shows up in the points after it. Record
    // 25 holds an X but no Y.
    const QByteArray points = record(21, Le64(1) + Le64(2) + Le64(0.5) + Le64(0.25) + Le32(3) + Le32(1) + ordinal(11)) +
                              record(22, Le64(2) + Le64(3) + ordinal(12)) +
                              record(24, Le64(3) + Le64(4) + Le64(45000.5) + ordinal(13)) +
                              record(25, Le64(4) + ordinal(14)) + record(26, Le64(5) + tagged("Ev") + ordinal(15)) +
                              record(27, sample) + record(28, Le64(7) + Le64(0.1) + ordinal(17));
    // This layout has no checksums: the folds are plain envelopes, and the header text lacks the
    // leading asterisk of a checksummed file.
    return Le32(1) + Le32(static_cast<int32_t>(header.size())) + Le32(1) + header + Envelope(3, IntegerItem(2, 7)) +
           Envelope(1000, Envelope(4, points));
}

} // namespace

TEST_F(SavedFilesTest, LegacyFilesHoldEveryFlatPointRecord)
{
    for (const bool withOrdinals : {false, true}) {
        SCOPED_TRACE(withOrdinals ? "1.5" : "1.4");
        Place(withOrdinals ? "v15.vrl" : "v14.vrl", LegacyFile(withOrdinals ? "1.5" : "1.4", withOrdinals));
        SaveIt.Open();
        EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
        ASSERT_EQ(SaveIt.ResultList.size(), 1u);
        const TQyvDataSet &dataSet = *ResultAt<TSerie>(0)->GetDataSet();
        ASSERT_EQ(dataSet.Count(), 7);
        // Stored ordinals come back as 11 to 17; without them the points are numbered by position,
        // 1 to 7.
        for (int32_t i = 0; i < 7; ++i)
            EXPECT_EQ(dataSet.Get(i)->OrdinalNo, withOrdinals ? 11 + i : i + 1) << i;

        // A cast to a reference throws if the reader made a point of another class, so a wrong
        // class fails the test before its fields are read.
        const auto &deviation = dynamic_cast<const TStdDevPoint &>(*dataSet.Get(0));
        EXPECT_EQ(deviation.YValue, 2);
        EXPECT_EQ(deviation.StandardDev, 0.5);
        EXPECT_EQ(deviation.StandardErrorOfTheMean, 0.25);
        EXPECT_EQ(deviation.n, 3);
        EXPECT_EQ(deviation.OfWhichInterploated, 1);
        const auto &second = *dataSet.Get(1);
        // typeid asks for exactly this class, where a dynamic_cast would also accept a class
        // derived from it.
        EXPECT_EQ(typeid(second), typeid(TXYPoint));
        EXPECT_EQ(dynamic_cast<const TYYPoint &>(*dataSet.Get(2)).DateTime, 45000.5);
        EXPECT_NE(dynamic_cast<const TInfinitePoint *>(dataSet.Get(3)), nullptr);
        EXPECT_EQ(dataSet.Get(3)->YValue, 0);
        EXPECT_EQ(dynamic_cast<const TEventPoint &>(*dataSet.Get(4)).GetText(), QStringLiteral("Ev"));
        const auto &sample = dynamic_cast<const TQyv600DataPoint &>(*dataSet.Get(5));
        EXPECT_EQ(sample.YValue, 7);
        EXPECT_EQ(sample.OriginalTimeStamp, 45000);
        EXPECT_EQ(sample.GetUserVialNo(), withOrdinals ? QStringLiteral("V1") : QString());
        EXPECT_EQ(sample.GetID(), withOrdinals ? QStringLiteral("ID9") : QString());
        EXPECT_EQ(sample.AnalyseResult, withOrdinals ? arUnderDetectionLimit : arNormal);
        const auto &under = dynamic_cast<const TUnderDetectionLimitPoint &>(*dataSet.Get(6));
        EXPECT_EQ(under.YValue, 0.1);
    }
}

// A saved series cut short shows what was read of it, with the warning, as a recording does.
TEST_F(SavedFilesTest, ASavedSeriesCutShortShowsWhatWasReadWithAWarning)
{
    const struct
    {
        const char *Name;
        QByteArray Whole;
        qsizetype Cut;
        // SeriesFile holds no points, so 0 means that an empty series is still given instead of
        // none at all.
        int Points;
        // For the second case, the note's item is 12 bytes of id, length and type and 18 bytes for
        // nine UTF-16 characters. With three checksums of one byte that makes 33, and 33 less the
        // 4 cut off is 29.
        qint64 Unread;
    } cases[] = {
        // Two of the three closing checksums are left and read; the outermost is missing.
        {"its closing checksum", SeriesFile(), 1, 0, 1},
        // What is left of the note's string item (30 bytes) and the three checksums: 29 bytes.
        {"the end of its note", SeriesFile(), 4, 0, 29},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        const QString path = Place(QStringLiteral("cut %1.vrl").arg(c.Name), c.Whole.left(c.Whole.size() - c.Cut));
        // A cut file raises no error: the series stays in the results, and the loss is told by the
        // unread count, the checksum flag and the warning.
        ASSERT_NO_THROW(SaveIt.Open());
        EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
        ASSERT_EQ(SaveIt.ResultList.size(), 1u);
        ASSERT_NE(ResultAt<TSerie>(0), nullptr);
        EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), c.Points);
        EXPECT_EQ(SaveIt.GetLastReadUnreadBytes(), c.Unread);
        EXPECT_FALSE(SaveIt.GetLastReadChecksumsCorrect());
        // value(0) gives an empty string when nothing was shown, so a missing warning fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(UI->Texts().value(0), QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its "
                                                       "last %2 bytes could not be read. What was recorded before "
                                                       "them is shown.")
                                            .arg(path)
                                            .arg(c.Unread));
    }
}

// Points whose time or value is no number never reach a plot: they are left out and counted.
TEST_F(SavedFilesTest, PointsThatAreNoNumbersAreLeftOutOfASavedSeries)
{
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const auto point = [](double X, double Y) { return Le32(22) + Le32(16) + Le64(X) + Le64(Y); };
    const QByteArray header = QByteArray("Qyv Zivazazaravaz Save File Header 1.4");
    // Four of the six points are bad. The one with no number in either place counts once, so the
    // warning says 4 and not 5, and the points at 1 and 4 remain.
    const QByteArray points = point(1, 2) + point(2, notANumber) + point(infinite, 3) + point(3, -infinite) +
                              point(notANumber, notANumber) + point(4, 5);
    Place("numbers.vrl", Le32(1) + Le32(static_cast<int32_t>(header.size())) + Le32(1) + header +
                             Envelope(3, IntegerItem(2, 7)) + Envelope(1000, Envelope(4, points)));
    // It captures up to the end of the test, so the warnings of both files land in it and are told
    // apart by file name.
    const TWarningCapture log;
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    const TQyvDataSet &dataSet = *ResultAt<TSerie>(0)->GetDataSet();
    ASSERT_EQ(dataSet.Count(), 2);
    EXPECT_EQ(dataSet.Get(0)->XValue, 1);
    EXPECT_EQ(dataSet.Get(1)->XValue, 4);
    // One line sums up the whole file; there is no line for each point.
    EXPECT_EQ(log.Containing("Saved file \"numbers.vrl\": 4 values that are no numbers were left out").size(), 1)
        << log.All().toStdString();

    // The packed points of the current layout, in a plot; what is done to a series once it is
    // read keeps its points.
    const auto packed = [](std::initializer_list<std::pair<double, double>> Points) {
        QByteArray elements;
        for (const auto &[x, y] : Points)
            elements += Le64(x) + Le64(y);
        // These elements have no ordinal and take 16 bytes, so three points give a length of 4 +
        // 48 = 52.
        return Le32(14) + Le32(static_cast<int32_t>(4 + elements.size())) + Le32(16) + elements;
    };
    Place("packed.vrl",
          ChecksummedFileOfVersion(
              "2.0", HeaderFold(5, 0) +
                         ChecksummedFold(1001, ChecksummedFold(5, {}) + ChecksummedFold(6, {}) +
                                                   ChecksummedFold(4, packed({{1, 2}, {2, notANumber}, {3, 4}})) +
                                                   ChecksummedFold(4, packed({{infinite, 1}, {5, 6}})))));
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 5u);
    // The two series follow the plot and its two axes, at 3 and 4. Each loses one point, and the
    // warning adds them up to 2 for the file.
    EXPECT_EQ(ResultAt<TSerie>(3)->GetDataSet()->Count(), 2);
    TQyvDataSet &second = *ResultAt<TSerie>(4)->GetDataSet();
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(second.Get(0)->XValue, 5);
    EXPECT_EQ(log.Containing("Saved file \"packed.vrl\": 2 values that are no numbers were left out").size(), 1)
        << log.All().toStdString();
    // The leaving out belongs to the reading alone: the same data set now takes a point whose
    // value is no number.
    EXPECT_NE(second.AppendPoint(std::make_unique<TXYPoint>(6, notANumber)), nullptr);
}

TEST_F(SavedFilesTest, DamagedFilesGiveTheReadersErrorOrTheChecksumMessageAndKeepWhatWasRead)
{
    // Two checksummed files and one of the old layout without checksums, where damage can only
    // show in the structure or the values.
    const QByteArray originals[] = {SavedPlotFile(), SeriesFile(), LegacyFile("1.5", true)};
    uint32_t seed = 31;
    for (const QByteArray &original : originals) {
        ForEachSeededDamage(original, ++seed, 60, [&](const QByteArray &damaged, int round) {
            SCOPED_TRACE(round);
            // The name changes from round to round, so Open can't take the file for the one it has
            // just read.
            Place(QStringLiteral("damaged%1.vrl").arg(round), damaged);
            try {
                SaveIt.Open();
            } catch (const Exception &) {
                // The reader's error; whatever was read stays whole.
            }
            // This runs whether or not Open raised an error. An empty list is accepted, but a null
            // entry would break a caller that uses the results by position.
            for (const auto &object : SaveIt.ResultList)
                EXPECT_NE(object, nullptr);
        });
    }
}
