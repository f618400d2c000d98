// One once-a-second update while a patient is collected from: eight parameters of the patient's
// recording are shown live, the collect program has appended one round to the recording, and the
// update reads what arrived. Over a recording of 16 MiB against the same update over one of
// 100 KiB, in the same run: its cost does not grow with what the recording already holds
// (x_reference: 16 MiB / 100 KiB, target at most 1.5).

#include "bench_support.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/byte_order.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kLivePlots = 8;
constexpr double kFirstTime = 46000.0;
constexpr double kSecond = 1.0 / 86400;

double ValueOf(int Round, int Index) { return 50.0 + (Round + Index) % 40; }

// A patient's recording of eight parameters, written round by round as the collect program does.
class TLiveRecording
{
public:
    TLiveRecording(const QString &FileName, qint64 Bytes)
    {
        FWriter.FileName = FileName;
        FWriter.InitiateMonitorSaveFile(QStringLiteral("Bench monitor"), QStringLiteral("BENCH"), QStringLiteral("19"),
                                        QStringLiteral("Doe"));
        for (int i = 0; i < kLivePlots; ++i)
            FWriter.WriteParameterIndex(i, QStringLiteral("P%1").arg(i), QString(), QString(), QString(),
                                        QStringLiteral("u"));
        // The earlier rounds in one piece, as the collect program appended them record by record.
        QByteArray earlier;
        while (QFileInfo(FileName).size() + earlier.size() < Bytes) {
            for (int i = 0; i < kLivePlots; ++i) {
                AppendLittleEndian<int32_t>(earlier, 220);
                AppendLittleEndian<int32_t>(earlier, 18);
                AppendLittleEndian<uint16_t>(earlier, static_cast<uint16_t>(i));
                AppendLittleEndian<double>(earlier, kFirstTime + FRounds * kSecond);
                AppendLittleEndian<double>(earlier, ValueOf(FRounds, i));
            }
            ++FRounds;
        }
        QFile file(FileName);
        if (file.open(QIODevice::Append))
            file.write(earlier);
    }
    void AppendRound()
    {
        for (int i = 0; i < kLivePlots; ++i)
            FWriter.WriteSingleMonitorData(static_cast<uint16_t>(i), kFirstTime + FRounds * kSecond,
                                           ValueOf(FRounds, i));
        ++FRounds;
    }
    int Rounds() const { return FRounds; }

private:
    TSaveIt FWriter;
    int FRounds = 0;
};

// The recording's eight parameters opened as the data browser opens them, each shown in a live
// plot (held here) with its copy in the motor, and brought to the state of the once-a-second
// updates by the first growth reads.
struct TLivePlots
{
    explicit TLivePlots(qint64 Bytes) : Recording(Folder.filePath(QStringLiteral("Patient.vrl")), Bytes)
    {
        auto *reader = new TVeltrascanReader(&Owner);
        reader->SetSaveIt(new TSaveIt(&Owner));
        auto *browser = new TDiscBrowser(&Owner);
        browser->SetFileInterprenter(new TFileInterprenter(&Owner));
        browser->SetStartPath(Folder.path() + QLatin1Char('/'));
        auto *controller = new TTreeViewController(&Owner);
        Motor.SetRemoveUnusedSeries(false);
        Motor.SetTreeViewController(controller);
        TBrowseItemList items;
        if (!browser->ExpandFile(nullptr, Folder.filePath(QStringLiteral("Patient.vrl")), items) || items.Count() == 0)
            return;
        TGetDataResultList results;
        TGetDataResultType type = gdrtSeries;
        if (!controller->GetData(items[items.Count() - 1], results, true, type))
            return;
        for (std::unique_ptr<TObject> &result : results)
            if (auto *serie = dynamic_cast<TSerieObject *>(result.get())) {
                result.release();
                Shown.emplace_back(serie);
                Motor.AddSerie(serie->Clone(serie->GetDataSet(), true), 0, false);
            }
        Motor.UpdateAllSeriesFromChangedFiles();
        // The first growth read takes the reader's points over; the second leaves the reader's
        // data set a list of its own to read on into, as every update after it.
        for (int round = 0; round < 2; ++round) {
            Recording.AppendRound();
            Motor.UpdateAllSeriesFromChangedFiles();
        }
    }
    ~TLivePlots()
    {
        for (const std::unique_ptr<TSerieObject> &serie : Shown)
            Motor.DeleteDataSet(serie->GetDataSet());
    }
    bool ShowEveryRound() const
    {
        return Shown.size() == static_cast<size_t>(kLivePlots) &&
               std::all_of(Shown.begin(), Shown.end(), [this](const std::unique_ptr<TSerieObject> &serie) {
                   return serie->GetDataSet()->Count() == Recording.Rounds();
               });
    }
    // A round arrives, then the update.
    void NextRound()
    {
        Recording.AppendRound();
        Motor.UpdateAllSeriesFromChangedFiles();
    }

    QTemporaryDir Folder;
    QObject Owner;
    TLiveRecording Recording;
    TVeltrascanDataMotor Motor;
    std::vector<std::unique_ptr<TSerieObject>> Shown;
};

void BM_LiveUpdateOverALargeRecording(benchmark::State &state)
{
    TLivePlots large(16 * 1024 * 1024);
    TLivePlots small(100 * 1024);
    if (!large.ShowEveryRound() || !small.ShowEveryRound()) {
        state.SkipWithError("a recording did not open whole");
        return;
    }
    TPairedSeconds updates;
    for (auto _ : state)
        updates.Time([&] { large.NextRound(); }, [&] { small.NextRound(); });
    if (!large.ShowEveryRound() || !small.ShowEveryRound()) {
        state.SkipWithError("an update lost a round");
        return;
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ms_per_update_16MiB"] = updates.Measured * 1e3 / rounds;
    state.counters["ms_per_update_100KiB"] = updates.Reference * 1e3 / rounds;
    state.counters["x_reference"] = updates.Ratio();
}
BENCHMARK(BM_LiveUpdateOverALargeRecording)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
