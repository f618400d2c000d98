/*
 * Checks that loading a long series notifies listeners once and not once per point, and that no
 * point is lost or altered on the way. The fixture makes the readers create a TCountingSerie,
 * which records each notification of its data set. LongSerie supplies points from a formula, so
 * the checks can recompute every value after a trip through a saved file or a plot stream. Pasted
 * text is checked for its points alone.
 */
#include "saved_files_fixture.h"

#include "core/series/tab_separated_text.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/qyv_stream_parser.h"

#include <QBuffer>
#include <QStringList>
#include <functional>

namespace {

constexpr int kPoints = 10000;

// A plain series that hears every announcement of its data set, from the first point read on.
class TCountingSerie : public TSerie
{
public:
    explicit TCountingSerie(TQyvDataSet *ADataSet) : TSerie(ADataSet)
    {
        GetDataSet()->SetEditingDataChangedCallback(this, {}, {this, &TCountingSerie::Changed});
    }
    QString ClassName() const override { return QStringLiteral("TCountingSerie"); }

    int Count(TDSNotification Event) const { return static_cast<int>(std::count(Heard.begin(), Heard.end(), Event)); }
    std::vector<TDSNotification> Heard;

private:
    void Changed(TObject *, TDSNotification Event, TObject *) { Heard.push_back(Event); }
};

// Gives repeatable values from -50.5 to 49.5 that jump about: 0, 1, 2 and 3 give -50.5, -13.5,
// 23.5 and -40.5. Each is a multiple of one half, which a double holds exactly.
double YOf(int i) { return (i * 37) % 101 - 50.5; }

std::unique_ptr<TSerie> LongSerie()
{
    auto serie = std::make_unique<TSerie>(nullptr);
    for (int i = 0; i < kPoints; ++i) {
        // X advances by one minute, 1/1440 of a day. The check repeats this very expression, which
        // is why it can demand exact equality.
        auto point = std::make_unique<TXYPoint>(45000 + i / 1440.0, YOf(i));
        point->OrdinalNo = i + 1;
        serie->GetDataSet()->AppendPoint(std::move(point));
    }
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    return serie;
}

void ExpectThePointsOfLongSerie(const TSerieObject &Serie)
{
    const TQyvDataSet &dataSet = *Serie.GetDataSet();
    ASSERT_EQ(dataSet.Count(), kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // ASSERT leaves at the first wrong point, so a broken load does not report thousands of
        // failures. It leaves only this function; the calling test carries on.
        const TXYPoint &point = *dataSet.Get(i);
        ASSERT_EQ(point.XValue, 45000 + i / 1440.0) << i;
        ASSERT_EQ(point.YValue, YOf(i)) << i;
        ASSERT_EQ(point.OrdinalNo, i + 1) << i;
    }
}

// One announcement for the whole load: no point is announced on its own.
void ExpectOneUpdateForTheLoad(const TSerieObject *Serie)
{
    // The cast gives null for any other series class, so a reader that bypassed the registry fails
    // here and not in the counts.
    const auto *counting = dynamic_cast<const TCountingSerie *>(Serie);
    ASSERT_NE(counting, nullptr) << "read as the counting series";
    EXPECT_EQ(counting->Count(dsnHasBeenUpdated), 1);
    EXPECT_EQ(counting->Count(dsnPointAppended), 0);
    EXPECT_EQ(counting->Count(dsnPointAdded), 0);
    ExpectThePointsOfLongSerie(*counting);
}

// The readers create the counting series for plain series records.
class BulkLoads : public SavedFilesTest
{
protected:
    BulkLoads()
    {
        ResetSeriesClassRegistry();
        // Registered ahead of the regular classes, between the reset and their registration; the
        // tests rely on plain series records then being read as this class.
        RegisterSerieObjectClass(SerieObjectClassOf<TCountingSerie>());
        RegisterSeriesClasses();
    }
    ~BulkLoads() override
    {
        // The registry outlives the fixture, so it is rebuilt without the counting class;
        // otherwise later tests in the same process would get counting series too.
        ResetSeriesClassRegistry();
        RegisterSeriesClasses();
    }
};

} // namespace

TEST_F(BulkLoads, ASavedSeriesIsHandedOverAtOnce)
{
    std::unique_ptr<TSerie> serie = LongSerie();
    SaveIt.FileName = PathOf(QStringLiteral("long.vrl"));
    SaveIt.FileType = ftSingleSerie;
    SaveIt.SaveObject = serie.get();
    SaveIt.Save();

    // A separate object does the reading, so the result comes from the file and not from state
    // left by saving.
    TSaveIt opened;
    opened.FileName = SaveIt.FileName;
    opened.Open();
    ASSERT_EQ(opened.ResultList.size(), 1u);
    ExpectOneUpdateForTheLoad(dynamic_cast<const TSerieObject *>(opened.ResultList.front().get()));
}

TEST_F(BulkLoads, APlotRecordHandsEachSeriesOverAtOnce)
{
    TQyvObjectPlot plot;
    plot.resize(800, 600);
    plot.AttachNewSerieToNewYAxis(LongSerie());
    plot.AttachNewSerieToNewYAxis(LongSerie());
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    TQyvStreamParser().SavePlot(plot, &out);

    TQyvObjectPlot read;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TVeltReader reader;
    // Each item in the stream is passed by its id to the empty plot, which rebuilds itself from
    // them.
    reader.ReadStream(&in, [&](int32_t id, TVeltReader &r) { read.ReadItemFromStream(id, r); });
    ASSERT_EQ(read.GetSeries().SerieCount(), 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        ExpectOneUpdateForTheLoad(read.GetSeries().Get(s));
    }
}

TEST_F(BulkLoads, PastedTabSeparatedTextKeepsItsPoints)
{
    FormatSettings settings;
    // Matches the point that QString::arg writes in the numbers below, whatever the system's
    // locale.
    settings.DecimalSeparator = QLatin1Char('.');
    QString text = QStringLiteral("X\tA\tB\r\n");
    for (int i = 0; i < kPoints; ++i)
        text += QStringLiteral("%1\t%2\t%3\r\n").arg(i).arg(YOf(i)).arg(i % 3 ? QString::number(-i) : QString());
    std::vector<std::unique_ptr<TSerieObject>> series;
    ConvertTabSeparatedTextToSeries(text, series, QStringLiteral("Pasted"), settings);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0]->GetCaption(), QStringLiteral("A"));
    const TQyvDataSet &a = *series[0]->GetDataSet();
    const TQyvDataSet &b = *series[1]->GetDataSet();
    ASSERT_EQ(a.Count(), kPoints);
    // Column B is blank in rows 0, 3, 6 up to 9999, which is (10000 + 2) / 3 = 3334 rows. A blank
    // cell gives no point, leaving 6666.
    ASSERT_EQ(b.Count(), kPoints - (kPoints + 2) / 3);
    for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ(a.Get(i)->XValue, i);
        ASSERT_EQ(a.Get(i)->YValue, YOf(i));
    }
    EXPECT_EQ(b.Get(0)->XValue, 1);
    EXPECT_EQ(b.Get(0)->YValue, -1);
    // Row 9999 is divisible by three and blank in B, so the last point comes from row 9998.
    EXPECT_EQ(b.Get(b.Count() - 1)->XValue, kPoints - 2);
}
