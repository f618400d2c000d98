// Files that do not change cost the once-a-second update nothing after its first look: a large
// saved series dated a year ahead (its modification time says nothing of its last write) and a
// bedside export larger than any digest is worth.

#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/file_change_stamp.h"
#include "core/series/serie.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_fixture.h"
#include "sources/saved_files/save_it.h"
#include "support/process_reads.h"

#include <QFile>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A saved series of Bytes or a little more.
void WriteSavedSeries(const QString &FileName, qint64 Bytes)
{
    TSerie serie(nullptr);
    TSaveIt writer;
    writer.FileType = ftSingleSerie;
    writer.FileName = FileName;
    writer.SaveObject = &serie;
    int points = 0;
    // About 20 bytes a point.
    const int wanted = static_cast<int>(Bytes / 20);
    while (points < wanted) {
        serie.GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000 + points / 8640.0, points % 97));
        ++points;
    }
    serie.GetDataSet()->SetSilentCaption(QStringLiteral("Dated ahead"));
    serie.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    writer.Save();
}

// An export of one patient's glucose recording of Bytes or a little more.
QByteArray BedsideExport(qint64 Bytes)
{
    QByteArray measurements;
    for (int i = 0; measurements.size() < Bytes; ++i)
        measurements += PlexaXml::Measurement(QStringLiteral("2024-%1-%2T%3:%4:00")
                                                  .arg(1 + i / (60 * 24 * 28) % 12, 2, 10, QLatin1Char('0'))
                                                  .arg(1 + (i / (60 * 24)) % 28, 2, 10, QLatin1Char('0'))
                                                  .arg((i / 60) % 24, 2, 10, QLatin1Char('0'))
                                                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                                                  .toLatin1(),
                                              QByteArray::number(1.0 + (i % 100) / 10.0));
    return PlexaXml::Plexa(PlexaXml::Admission("U", PlexaXml::Patient("P"),
                                               PlexaXml::Recording("mmol/L", "Brain", "Glucose", measurements)));
}

void DateAYearAhead(const QString &FileName)
{
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += 365 * 86400;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(FileName).constData(), times, 0), 0);
}

} // namespace

TEST(OnlineUnchangedFilesTest, ALargeFileDatedAheadAndALargeBedsideExportAreNotReadAgain)
{
    QTemporaryDir folder;
    const QString series = folder.filePath(QStringLiteral("Dated ahead.vrl"));
    WriteSavedSeries(series, 16 * kMiB - 64 * 1024);
    DateAYearAhead(series);
    const QString bedside = folder.filePath(QStringLiteral("Bedside.xml"));
    WriteFileBytes(bedside, BedsideExport(29 * kMiB));

    QObject owner;
    auto *reader = new TVeltrascanReader(&owner);
    reader->SetSaveIt(new TSaveIt(&owner));
    new TPlexaReader(&owner);
    auto *browser = new TDiscBrowser(&owner);
    browser->SetFileInterprenter(new TFileInterprenter(&owner));
    browser->SetStartPath(folder.path() + QLatin1Char('/'));
    auto *controller = new TTreeViewController(&owner);
    TVeltrascanDataMotor motor;
    motor.SetRemoveUnusedSeries(false);
    motor.SetTreeViewController(controller);
    std::vector<std::unique_ptr<TSerieObject>> shown;
    const auto open = [&](TBrowseItem *Item) {
        TGetDataResultList results;
        TGetDataResultType type = gdrtSeries;
        ASSERT_TRUE(controller->GetData(Item, results, true, type));
        ASSERT_EQ(results.size(), 1u);
        auto *serie = dynamic_cast<TSerieObject *>(results.front().release());
        ASSERT_NE(serie, nullptr);
        shown.emplace_back(serie);
        motor.AddSerie(serie->Clone(serie->GetDataSet(), true), 0, false);
    };
    // Down the tree as the data browser goes: the patient, the catheter, the recording.
    TBrowseItemList patients;
    ASSERT_TRUE(browser->ExpandFile(nullptr, bedside, patients));
    ASSERT_GT(patients.Count(), 0);
    TBrowseItemList catheters;
    browser->Browse(patients[0], catheters);
    ASSERT_GT(catheters.Count(), 0);
    TBrowseItemList recordings;
    browser->Browse(catheters[0], recordings);
    ASSERT_GT(recordings.Count(), 0);
    ASSERT_NE(dynamic_cast<TPlexaRecording *>(recordings[0]), nullptr);
    open(recordings[0]);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t bedsidePoints = shown[0]->GetDataSet()->Count();
    ASSERT_GT(bedsidePoints, 0);

    // A tick after both were written: a file dated ahead is no newer than its change time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    motor.UpdateAllSeriesFromChangedFiles();
    const int64_t before = BytesReadSoFar();
    for (int update = 0; update < 10; ++update)
        motor.UpdateAllSeriesFromChangedFiles();
    EXPECT_LT(BytesReadSoFar() - before, kMiB);
    EXPECT_EQ(shown[0]->GetDataSet()->Count(), bedsidePoints);
    // The large file dated ahead is not looked at by digest either once its change time settled.
    TFileChangeWatch watch;
    watch.LookBeforeRead(series);
    const int64_t digests = TFileLook::DigestsTaken();
    const int64_t beforeLooks = BytesReadSoFar();
    for (int update = 0; update < 10; ++update)
        EXPECT_FALSE(watch.ChangedSinceLastRead(series));
    EXPECT_EQ(TFileLook::DigestsTaken(), digests);
    EXPECT_LT(BytesReadSoFar() - beforeLooks, kMiB);
    for (const std::unique_ptr<TSerieObject> &serie : shown)
        motor.DeleteDataSet(serie->GetDataSet());
}
