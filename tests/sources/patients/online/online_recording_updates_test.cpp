// The once-a-second update over a recording that a collect program writes, read through the
// data browser's own readers: how often the file is read and digested per update, whatever the
// number of series shown from it, and what the series show afterwards.

#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_change_stamp.h"
#include "core/series/serie_object.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/warning_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr double kFirstTime = 46000.0;
constexpr double kSecond = 1.0 / 86400;

double RecordedValue(int Round, int Index) { return 50.0 + (Round * 7 + Index) % 40; }

// The collect program's side: a recording of some parameters, one value each a round.
class TCollectedRecording
{
public:
    TCollectedRecording(const QString &FileName, int Parameters) : FParameters(Parameters)
    {
        FSaveIt.FileName = FileName;
        FSaveIt.InitiateMonitorSaveFile(QStringLiteral("Test monitor"), QStringLiteral("TEST"), QStringLiteral("19"),
                                        QStringLiteral("Doe"));
        for (int i = 0; i < Parameters; ++i)
            FSaveIt.WriteParameterIndex(i, QStringLiteral("P%1").arg(i), QString(), QString(), QString(),
                                        QStringLiteral("u"));
    }
    void AppendRound()
    {
        for (int i = 0; i < FParameters; ++i)
            FSaveIt.WriteSingleMonitorData(static_cast<uint16_t>(i), kFirstTime + FRounds * kSecond,
                                           RecordedValue(FRounds, i));
        ++FRounds;
    }
    int Rounds() const { return FRounds; }

private:
    TSaveIt FSaveIt;
    int FParameters;
    int FRounds = 0;
};

// What one update cost.
struct TUpdateCost
{
    int64_t WholeReads = 0;
    int64_t AppendedReads = 0;
    int64_t Digests = 0;
};

// A recording's parameters opened as the data browser opens them: each shown (held here) and its
// copy in the motor sharing the shown data set.
class OnlineRecordingUpdatesTest : public ::testing::Test
{
protected:
    OnlineRecordingUpdatesTest()
    {
        auto *reader = new TVeltrascanReader(&FOwner);
        reader->SetSaveIt(new TSaveIt(&FOwner));
        FBrowser = new TDiscBrowser(&FOwner);
        FBrowser->SetFileInterprenter(new TFileInterprenter(&FOwner));
        FBrowser->SetStartPath(FFolder.path() + QLatin1Char('/'));
        FController = new TTreeViewController(&FOwner);
        Motor.SetRemoveUnusedSeries(false);
        Motor.SetTreeViewController(FController);
    }
    ~OnlineRecordingUpdatesTest() override
    {
        for (const std::unique_ptr<TSerieObject> &serie : Shown)
            Motor.DeleteDataSet(serie->GetDataSet());
    }

    QString FileName() const { return FFolder.filePath(QStringLiteral("Patient.vrl")); }

    void Open()
    {
        TBrowseItemList items;
        ASSERT_TRUE(FBrowser->ExpandFile(nullptr, FileName(), items));
        ASSERT_GT(items.Count(), 0);
        TGetDataResultList results;
        TGetDataResultType type = gdrtSeries;
        ASSERT_TRUE(FController->GetData(items[items.Count() - 1], results, true, type));
        for (std::unique_ptr<TObject> &result : results)
            if (auto *serie = dynamic_cast<TSerieObject *>(result.get())) {
                result.release();
                Shown.emplace_back(serie);
                Motor.AddSerie(serie->Clone(serie->GetDataSet(), true), 0, false);
            }
    }

    TUpdateCost Update()
    {
        const TUpdateCost before{TSaveIt::FilesReadSoFar(), TSaveIt::AppendedReadsSoFar(), TFileLook::DigestsTaken()};
        Motor.UpdateAllSeriesFromChangedFiles();
        return {TSaveIt::FilesReadSoFar() - before.WholeReads, TSaveIt::AppendedReadsSoFar() - before.AppendedReads,
                TFileLook::DigestsTaken() - before.Digests};
    }

    // Whether every shown series (the first Series) holds the recorded values of Rounds rounds,
    // in order.
    ::testing::AssertionResult ShowRounds(int Rounds, size_t Series = SIZE_MAX) const
    {
        for (size_t i = 0; i < std::min(Series, Shown.size()); ++i) {
            const TPointList &points = Shown[i]->GetDataSet()->GetPoints();
            if (points.size() != static_cast<size_t>(Rounds))
                return ::testing::AssertionFailure() << "series " << i << " holds " << points.size() << " points";
            for (int round = 0; round < Rounds; ++round)
                if (points[static_cast<size_t>(round)]->YValue != RecordedValue(round, static_cast<int>(i)))
                    return ::testing::AssertionFailure() << "series " << i << " round " << round;
        }
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir FFolder;
    QObject FOwner;
    TDiscBrowser *FBrowser = nullptr;
    TTreeViewController *FController = nullptr;
    TVeltrascanDataMotor Motor;
    std::vector<std::unique_ptr<TSerieObject>> Shown;
    // The recording as it was after its first round.
    QByteArray FAfterFirstRound;
};

struct TChangeCase
{
    const char *Name;
    // Changes the recording after it was read; returns the rounds it holds then.
    std::function<int(TCollectedRecording &, const QString &)> Change;
    int64_t WholeReadsAtMost;
    int64_t AppendedReads;
    int64_t DigestsAtMost;
    // Whether it changes the last value of the last parameter.
    bool Rewrites;
};

// The value the last record is rewritten to.
constexpr double kRewrittenValue = 1234.5;

// The same recording with its last value told otherwise, in place.
int RewriteLastValue(TCollectedRecording &Recording, const QString &FileName)
{
    QFile file(FileName);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // A value record ends in its value: the last 8 bytes of the file.
    EXPECT_TRUE(file.seek(file.size() - 8));
    file.write(reinterpret_cast<const char *>(&kRewrittenValue), 8);
    return Recording.Rounds();
}

} // namespace

TEST_F(OnlineRecordingUpdatesTest, EachUpdateLooksAtTheRecordingOnceAndReadsWhatArrived)
{
    const std::vector<TChangeCase> cases = {
        // Within the tick after its read the times prove nothing: one digest tells, and the first
        // look that takes it reads once more, which the next one no longer does.
        {"unchanged", [](TCollectedRecording &r, const QString &) { return r.Rounds(); }, 1, 0, 1, false},
        {"appended",
         [](TCollectedRecording &r, const QString &) {
             r.AppendRound();
             return r.Rounds();
         },
         0, 1, 0, false},
        {"rewritten the same size", RewriteLastValue, 1, 0, 1, true},
        {"shortened",
         [this](TCollectedRecording &, const QString &name) {
             WriteFileBytes(name, FAfterFirstRound);
             return 1;
         },
         1, 0, 0, false},
        {"replaced",
         [](TCollectedRecording &, const QString &name) {
             TCollectedRecording other(name + QStringLiteral(".new"), 500);
             for (int round = 0; round < 4; ++round)
                 other.AppendRound();
             EXPECT_TRUE(QFile::remove(name));
             EXPECT_TRUE(QFile::rename(name + QStringLiteral(".new"), name));
             return 4;
         },
         1, 0, 0, false},
    };
    for (const int series : {1, 10, 500}) {
        for (const TChangeCase &c : cases) {
            SCOPED_TRACE(testing::Message() << series << " series, " << c.Name);
            for (const std::unique_ptr<TSerieObject> &serie : Shown)
                Motor.DeleteDataSet(serie->GetDataSet());
            Shown.clear();
            QFile::remove(FileName());
            // The recording holds 500 parameters; series of the first ones are shown.
            TCollectedRecording recording(FileName(), 500);
            recording.AppendRound();
            FAfterFirstRound = ReadFileBytes(FileName());
            recording.AppendRound();
            Open();
            ASSERT_EQ(Shown.size(), 500u);
            for (size_t i = Shown.size(); i-- > static_cast<size_t>(series);) {
                Motor.DeleteDataSet(Shown[i]->GetDataSet());
                Shown.pop_back();
            }
            // The first look, and the first round that arrives: the shown series still shared the
            // data the reader keeps, which is read whole once for all of them.
            EXPECT_LE(Update().WholeReads, 1);
            recording.AppendRound();
            EXPECT_LE(Update().WholeReads, 1);
            // What the first round showed: a person's selection among its points.
            const TXYPoint *selected = Shown.front()->GetDataSet()->GetPoints().front().get();

            const int rounds = c.Change(recording, FileName());
            const TUpdateCost cost = Update();
            EXPECT_LE(cost.WholeReads, c.WholeReadsAtMost);
            EXPECT_EQ(cost.AppendedReads, c.AppendedReads);
            EXPECT_LE(cost.Digests, c.DigestsAtMost);
            // Settled on the next look: nothing is read again however often it is asked.
            const TUpdateCost next = Update();
            EXPECT_LE(next.WholeReads + next.AppendedReads, c.WholeReadsAtMost);
            EXPECT_LE(next.Digests, 1);
            const TUpdateCost last = Update();
            EXPECT_EQ(last.WholeReads + last.AppendedReads, 0);
            const bool lastRewritten = c.Rewrites && series == 500;
            EXPECT_TRUE(ShowRounds(rounds, lastRewritten ? 499 : SIZE_MAX));
            if (lastRewritten) {
                EXPECT_EQ(Shown.back()->GetDataSet()->GetPoints().back()->YValue, kRewrittenValue);
            }
            if (c.AppendedReads > 0) {
                EXPECT_EQ(Shown.front()->GetDataSet()->GetPoints().front().get(), selected)
                    << "the points shown before stay where they are";
            }
        }
    }
}

TEST_F(OnlineRecordingUpdatesTest, ARecordingThatHasGoneKeepsItsPointsUntilItIsBack)
{
    const auto recording = std::make_unique<TCollectedRecording>(FileName(), 3);
    recording->AppendRound();
    recording->AppendRound();
    Open();
    ASSERT_EQ(Shown.size(), 3u);
    Update();
    ASSERT_TRUE(ShowRounds(2));

    const QString moved = FFolder.filePath(QStringLiteral("Moved.vrl"));
    ASSERT_TRUE(QFile::rename(FileName(), moved));
    const TWarningCapture warnings;
    for (int update = 0; update < 3; ++update)
        EXPECT_EQ(Update().WholeReads, 0);
    EXPECT_TRUE(ShowRounds(2)) << "the points shown before the file went";
    EXPECT_EQ(warnings.Containing(FileName()).size(), 1) << warnings.All().toStdString();

    // Back with a round more: read again.
    ASSERT_TRUE(QFile::rename(moved, FileName()));
    recording->AppendRound();
    const TUpdateCost back = Update();
    EXPECT_EQ(back.WholeReads + back.AppendedReads, 1);
    EXPECT_TRUE(ShowRounds(3));
}
