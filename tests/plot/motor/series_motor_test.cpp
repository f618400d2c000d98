/*
 * Drives a series motor together with calculations and plots, and checks which series an update
 * refreshes, in what order, and what a deletion takes along. The motor holds clones, while Held or
 * a plot keeps the originals; both use the same data set, so a test can change points through its
 * own series and see the motor's work there. Calculated series come from the engine that the motor
 * also uses to recompute them. Queued series are handled by DoUpdate, while the UpdateAll methods
 * go through the loaded series without being given a list.
 */
#include "core/browse/browse_variables.h"
#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "plot/math/series_math_operations.h"
#include "plot/motor/plot_registry.h"
#include "plot/motor/series_motor.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// Pairs are compared exactly and in stored order.
Points PointsOf(const TQyvDataSet &DataSet)
{
    Points points;
    for (const auto &p : DataSet.GetPoints())
        points.emplace_back(p->XValue, p->YValue);
    return points;
}

// A motor that records the order in which it refreshes; a series reads the file Files names for
// its caption (none: several files).
class TRecordingMotor : public TSeriesMotor
{
public:
    // Filled in call order and never cleared by the motor, so a test empties it before each update
    // it wants to look at alone.
    std::vector<QString> Refreshed;
    std::map<QString, QString> Files;

protected:
    // The caption is noted before the real refresh runs, so a series is listed even when its
    // refresh fails.
    void RefreshSerie(TSerieObject &ASerie, bool ReadAgain) override
    {
        Refreshed.push_back(ASerie.GetCaption());
        TSeriesMotor::RefreshSerie(ASerie, ReadAgain);
    }
    // The lookup goes by caption, so the captions within a test have to be distinct and equal to
    // the keys in Files.
    QString SourceFileOf(const TSerieObject &ASerie) const override
    {
        const auto found = Files.find(ASerie.GetCaption());
        return found == Files.end() ? QString() : found->second;
    }
};

class SeriesMotorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSerieMathOperations();
        RegisterSeriesMathOperations();
        Motor.SetSerieMath(&Math);
        Motor.OnSerieRemoved = [this](TObject *, TSerieObject *S) { Removed.push_back(S->GetCaption()); };
        SetPlotLeftEmptyHook([this](TQyvObjectPlot *Plot) { LeftEmpty.push_back(Plot); });
    }
    // Both callbacks append to vectors that are declared after Held and so destroyed before it.
    // Left in place, a removal during destruction could write to a vector that is already gone,
    // and the plot hook would even outlive the fixture.
    void TearDown() override
    {
        // The held series go after this; the motor then drops its copies.
        Motor.OnSerieRemoved = nullptr;
        SetPlotLeftEmptyHook(nullptr);
        ResetSerieMathOperations();
    }

    // A read series: a plain series with its points, loaded into the motor; the test keeps the
    // other user (as a plot would).
    TSerie &Input(const QString &Caption, const Points &Values)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetSilentCaption(Caption);
        for (const auto &[x, y] : Values)
            serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(x, y));
        Motor.AddSerie(serie->Clone(serie->GetDataSet(), false), 0, false);
        Held.push_back(std::move(serie));
        // Held stores the base type, but a TSerie was just added, so the cast holds. The reference
        // stays valid when Held grows, because only the owning pointers move.
        return static_cast<TSerie &>(*Held.back());
    }
    // A series read from a source item, loaded into the motor.
    TSerie &Read(const QString &Caption)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetSilentCaption(Caption);
        // The source item is what sets this series apart from one made by Input, which has points
        // but nothing to read them from.
        serie->GetDataSet()->SetVariable(std::make_unique<TDiscBrowseItem>());
        Motor.AddSerie(serie->Clone(serie->GetDataSet(), false), 0, false);
        Held.push_back(std::move(serie));
        return static_cast<TSerie &>(*Held.back());
    }
    // A calculated series over the inputs, loaded into the motor.
    TSerieObject &Calculated(TCalcType CalcType, const std::vector<TSerie *> &Inputs)
    {
        Math.SetCalcType(CalcType);
        for (TSerie *input : Inputs)
            EXPECT_TRUE(Math.AddSeries(*input));
        EXPECT_TRUE(Math.DoCalc());
        TQyvDataSet *result = Math.GetResulTQyvDataSets().at(0);
        // The result is a raw pointer from the engine's list, so the series has to be built on it
        // before the list is emptied.
        std::unique_ptr<TSerieObject> serie = CreateSeriesObject(CalcType, result);
        Math.EmptyResulTQyvDataSets();
        Motor.AddSerie(serie->Clone(result, false), 0, false);
        Held.push_back(std::move(serie));
        return *Held.back();
    }

    // The order of these members matters: Held is destroyed first, then Motor, and Math last,
    // since the motor was given its address.
    TSerieMath Math;
    TRecordingMotor Motor;
    std::vector<std::unique_ptr<TSerieObject>> Held;
    std::vector<QString> Removed;
    std::vector<TQyvObjectPlot *> LeftEmpty;
};

} // namespace

TEST_F(SeriesMotorTest, DoUpdateRefreshesInputsBeforeWhatIsDerivedFromThem)
{
    TSerie &a = Input("A", {{1, 1}, {2, 2}});
    TSerieObject &sum = Calculated(ctAddConstant, {&a});
    // With false only A is queued, and the sum has to be drawn in through its ancestor. With true
    // the sum is queued ahead of A, yet it must still come second and only once.
    for (bool derivedFirst : {false, true}) {
        SCOPED_TRACE(derivedFirst);
        Motor.Refreshed.clear();
        if (derivedFirst)
            Motor.AddDataSetToWorkList(sum.GetDataSet());
        Motor.AddDataSetToWorkList(a.GetDataSet());
        Motor.DoUpdate(false);
        EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"A", sum.GetCaption()}));
        EXPECT_TRUE(Motor.GetWorkList().empty());
    }
}

TEST_F(SeriesMotorTest, RecomputingASumKeepsItsOffsetsAndSyncPoint)
{
    TSerie &a = Input("A", {{1, 1}, {2, 2}});
    TSerie &b = Input("B", {{1, 10}, {2, 20}});
    TSerieObject &sum = Calculated(ctPlus, {&a, &b});
    TQyvDataSet &result = *sum.GetDataSet();
    ASSERT_EQ(PointsOf(result), (Points{{1, 11}, {2, 22}}));
    // These settings are made on the finished result, so a recomputation that built a fresh data
    // set or reset this one would lose them.
    result.SetOffsetXNoEvent(0.5);
    result.SetOffSetY(3);
    result.SetTheSyncPoint(1.5);
    result.SetIsSyncPointDefined(true);
    const QString caption = result.GetCaption();

    // Changes the input in place and announces nothing; queueing A below is what leads to the
    // recomputation.
    a.GetDataSet()->Get(0)->YValue = 5;
    Motor.AddDataSetToWorkList(a.GetDataSet());
    Motor.DoUpdate(false);
    // 5 + 10 gives 15 and the second point stays 22. The offset of 3 is not added to the stored
    // values.
    EXPECT_EQ(PointsOf(result), (Points{{1, 15}, {2, 22}}));
    EXPECT_DOUBLE_EQ(result.GetOffSetX(), 0.5);
    EXPECT_DOUBLE_EQ(result.GetOffSetY(), 3);
    EXPECT_DOUBLE_EQ(result.GetTheSyncPoint(), 1.5);
    EXPECT_TRUE(result.GetIsSyncPointDefined());
    EXPECT_EQ(result.GetCaption(), caption);
    EXPECT_EQ(result.GetAncestorDataSets(), (std::vector<TQyvDataSet *>{a.GetDataSet(), b.GetDataSet()}));
}

TEST_F(SeriesMotorTest, TheUpdateWhileValuesArriveReadsAgainOnlyWhatWasWritten)
{
    QTemporaryDir folder;
    const QString growing = folder.filePath("growing.vrl");
    WriteFileBytes(growing, "A");
    // A file nobody wrote for long, one written a moment ago, and data of several files.
    Motor.Files = {{"Old", "/bin/sh"}, {"Growing", growing}};
    TSerie &old = Read("Old");
    Read("Growing");
    Read("Several");
    // Derived from Old but refreshed in every round below, even in those where Old itself is not
    // read. The expected lists follow the order of loading, with this one last.
    TSerieObject &sum = Calculated(ctAddConstant, {&old});
    const QString derived = sum.GetCaption();

    // There is no earlier look to compare with, so everything is read.
    Motor.UpdateAllSeriesFromChangedFiles();
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Old", "Growing", "Several", derived})) << "the first look";
    Motor.Refreshed.clear();
    Motor.UpdateAllSeriesFromChangedFiles();
    // Read within its tick: the first look's digest calls for one more read, which it stands on.
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Growing", "Several", derived}));
    Motor.Refreshed.clear();
    Motor.UpdateAllSeriesFromChangedFiles();
    // Nothing was written: the calculation and the data of several files are made again.
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Several", derived}));
    Motor.Refreshed.clear();
    // The same size within the clock's tick: the times prove nothing, the bytes tell.
    WriteFileBytes(growing, "B");
    Motor.UpdateAllSeriesFromChangedFiles();
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Growing", "Several", derived}));
    Motor.Refreshed.clear();
    // Reading is demanded here whatever the state of the files, so Old is back although its file
    // is unchanged.
    Motor.UpdateAllSeries(true);
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Old", "Growing", "Several", derived})) << "asked for all";

    // Another file for the same series is a change.
    Motor.Files["Old"] = "/bin/ls";
    Motor.Refreshed.clear();
    Motor.UpdateAllSeriesFromChangedFiles();
    // Old is read because the name of its file differs from the one seen before.
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Old", "Growing", "Several", derived}));
}

TEST_F(SeriesMotorTest, TheUpdateRefreshesWhatWaitsOnTheWorkListOnceAndReadsItOnlyWhenItsFileChanged)
{
    Motor.Files = {{"Old", "/bin/sh"}};
    TSerie &old = Read("Old");
    Read("Several");
    TSerieObject &sum = Calculated(ctAddConstant, {&old});
    const QString derived = sum.GetCaption();
    // This first look notes the state of the file; without it the update below would have to read
    // Old as well.
    Motor.UpdateAllSeriesFromChangedFiles();
    Motor.Refreshed.clear();

    // Values came in memory for both read series, twice for one.
    std::vector<TSerieObject *> loaded = Motor.GetSerieList();
    // The list follows the order of loading: 0 is Old, 1 is Several and 2 is the calculation,
    // which is not queued by hand.
    Motor.AddSerieToWorkList(loaded[0]);
    Motor.AddSerieToWorkList(loaded[1]);
    Motor.AddSerieToWorkList(loaded[0]);
    int announced = 0;
    // Other notifications may arrive too, so only dsnHasBeenUpdated is counted.
    const TQyvDataSetChangedEvent counting(
        [&announced](TObject *, TDSNotification Event, TObject *) {
            if (Event == dsnHasBeenUpdated)
                ++announced;
        },
        &announced);
    // The third argument is the event to put in place. At the end the same event is passed as the
    // second argument with an empty third one, which takes it off before the counter goes out of
    // scope.
    old.GetDataSet()->SetEditingDataChangedCallback(nullptr, {}, counting);
    Motor.UpdateAllSeriesFromChangedFiles();
    // The unchanged file's series is announced, not read; each series once.
    EXPECT_EQ(Motor.Refreshed, (std::vector<QString>{"Several", derived}));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Motor.GetWorkList().empty());
    old.GetDataSet()->SetEditingDataChangedCallback(nullptr, counting, {});
}

TEST_F(SeriesMotorTest, UpdateAllSeriesWithoutReadingLeavesReadSeriesAlone)
{
    TSerie &read = Input("Read", {{1, 1}});
    // Attached after loading, which still works because the motor's clone uses the same data set.
    // From here on the series counts as read from a source.
    read.GetDataSet()->SetVariable(std::make_unique<TSingleFileVariable>());
    TSerieObject &derived = Calculated(ctAddConstant, {&read});
    int readUpdates = 0;
    int derivedUpdates = 0;
    // Builds an event around a counter and passes the counter's address along. Lambdas cannot be
    // compared, so that address is what the event built for taking off has in common with the one
    // put in place.
    const auto counter = [](int &count) {
        return TQyvDataSetChangedEvent(
            [&count](TObject *, TDSNotification Event, TObject *) { count += Event == dsnHasBeenUpdated; }, &count);
    };
    read.GetDataSet()->SetEditingDataChangedCallback(nullptr, {}, counter(readUpdates));
    derived.GetDataSet()->SetEditingDataChangedCallback(nullptr, {}, counter(derivedUpdates));
    Motor.UpdateAllSeries(false);
    EXPECT_EQ(readUpdates, 0);
    // How often the derived series is announced is left open; it only has to happen.
    EXPECT_GT(derivedUpdates, 0);
    // RefreshSerie is called for both series, so it is within the refresh that the read one is
    // left alone.
    EXPECT_EQ(Motor.Refreshed.size(), 2u);
    read.GetDataSet()->SetEditingDataChangedCallback(nullptr, counter(readUpdates), {});
    derived.GetDataSet()->SetEditingDataChangedCallback(nullptr, counter(derivedUpdates), {});
}

TEST_F(SeriesMotorTest, ProgressOfEveryRefresh)
{
    // Expected are 0 at the start, the rounded share after each series, and a closing 100. For 3
    // series the shares are 33.3, 66.7 and 100, reported as 33, 67 and 100; for 7 the second one
    // is 200 / 7 = 28.6, reported as 29.
    const std::vector<std::pair<int, std::vector<int32_t>>> cases = {
        {1, {0, 100, 100}},
        {3, {0, 33, 67, 100, 100}},
        {7, {0, 14, 29, 43, 57, 71, 86, 100, 100}},
    };
    for (const auto &[count, expected] : cases) {
        SCOPED_TRACE(count);
        TSeriesMotor motor;
        std::vector<std::unique_ptr<TSerie>> inputs;
        for (int i = 0; i < count; ++i) {
            inputs.push_back(std::make_unique<TSerie>(nullptr));
            motor.AddSerie(inputs.back()->Clone(inputs.back()->GetDataSet(), false), 0, false);
        }
        std::vector<int32_t> reported;
        std::vector<TProcess> processes;
        motor.OnProgress = [&](TObject *, TProcess Process, int32_t Percent) {
            reported.push_back(Percent);
            processes.push_back(Process);
        };
        for (TSerieObject *serie : motor.GetSerieList())
            motor.AddSerieToWorkList(serie);
        motor.DoUpdate(false);
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(processes.front(), pUpdatingParameters);
        reported.clear();
        processes.clear();
        // The same percentages are expected as for the queued update; only the process reported
        // with them differs.
        motor.UpdateAllSeries(false);
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(processes.front(), pUpdatingAllParameters);
        // The inputs are declared after the motor and so destroyed before it, hence the removal of
        // unused series is switched off first.
        motor.SetRemoveUnusedSeries(false);
    }
}

TEST_F(SeriesMotorTest, DeletingAnInputDeletesWhatWasComputedFromItFirst)
{
    TSerie &a = Input("A", {{1, 1}, {2, 2}});
    TSerie &c = Input("C", {{1, 1}});
    TSerieObject &sum = Calculated(ctAddConstant, {&a});
    // Copied now, because it is compared after the deletion.
    const QString sumCaption = sum.GetCaption();
    // This plot shows A and C and so keeps a series when A goes, while onlySum shows nothing but
    // the calculation.
    auto both = std::make_unique<TQyvObjectPlot>();
    both->AttachNewSerieToNewYAxis(a.Clone(a.GetDataSet(), false));
    both->AttachNewSerieToNewYAxis(c.Clone(c.GetDataSet(), false));
    auto onlySum = std::make_unique<TQyvObjectPlot>();
    onlySum->AttachNewSerieToNewYAxis(sum.Clone(sum.GetDataSet(), false));
    ASSERT_TRUE(IsLivePlot(both.get()));

    Motor.DeleteDataSet(a.GetDataSet());
    // The sum goes ahead of A, so at no time does a loaded calculation lack its input.
    EXPECT_EQ(Removed, (std::vector<QString>{sumCaption, "A"}));
    // Only the plot that lost its last series is reported; the other one still shows C.
    EXPECT_EQ(LeftEmpty, (std::vector<TQyvObjectPlot *>{onlySum.get()}));
    EXPECT_EQ(both->GetSeries().SerieCount(), 1);
    EXPECT_EQ(Motor.GetCount(), 1);
    EXPECT_FALSE(Motor.IsThisDatasetPresent(a.GetDataSet()));
    EXPECT_TRUE(Motor.IsThisDatasetPresent(c.GetDataSet()));
    onlySum.reset();
    EXPECT_FALSE(IsLivePlot(onlySum.get()));
}

TEST_F(SeriesMotorTest, ClosingTheLastPlotOfASeriesDropsItAndCalculationsOnlyOverIt)
{
    auto plot = std::make_unique<TQyvObjectPlot>();
    auto other = std::make_unique<TQyvObjectPlot>();
    // The motor's copies and the plots' series are the only users.
    auto load = [&](TQyvObjectPlot &Plot, std::unique_ptr<TSerieObject> Serie) {
        // The motor gets the clone and the plot takes over the original. Nothing goes into Held,
        // since a further user would keep the series loaded after its plot has closed.
        Motor.AddSerie(Serie->Clone(Serie->GetDataSet(), false), 0, false);
        return Plot.AttachNewSerieToNewYAxis(std::move(Serie));
    };
    auto makeInput = [](const QString &Caption) {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetSilentCaption(Caption);
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(1, 1));
        return serie;
    };
    // The plot owns this series, so the pointer must not be used once plot has been reset; the
    // same holds for b and the other plot.
    auto *a = static_cast<TSerie *>(load(*plot, makeInput("A")));
    auto *b = static_cast<TSerie *>(load(*other, makeInput("B")));
    auto calculate = [&](TCalcType CalcType, const std::vector<TSerie *> &Inputs) {
        Math.SetCalcType(CalcType);
        for (TSerie *input : Inputs)
            Math.AddSeries(*input);
        EXPECT_TRUE(Math.DoCalc());
        std::unique_ptr<TSerieObject> serie = CreateSeriesObject(CalcType, Math.GetResulTQyvDataSets().at(0));
        Math.EmptyResulTQyvDataSets();
        return serie;
    };
    load(*plot, calculate(ctAddConstant, {a}));
    // Needs A as well as B, so it has to go with A although B stays. The first plot now shows A
    // and both calculations, the other one only B.
    load(*plot, calculate(ctPlus, {a, b}));
    ASSERT_EQ(Motor.GetCount(), 4);
    EXPECT_TRUE(Motor.IsThisDatasetUsedInCalculations(a->GetDataSet()));

    plot.reset();
    // A and both calculations go; B is still shown.
    ASSERT_EQ(Motor.GetCount(), 1);
    EXPECT_EQ(Motor.GetSerieList()[0]->GetCaption(), "B");
    // Three of the four loaded series were reported as removed: A and the two calculations.
    EXPECT_EQ(Removed.size(), 3u);
}

namespace {

// An operation that always fails.
class TFailingOperation : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    // Serves ctAdverseEvent, a type the standard registration leaves without an operation, so
    // nothing competes with this class for it.
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctAdverseEvent; }
    bool Calculate() override { throw Exception(QStringLiteral("broken")); }
};

} // namespace

TEST_F(SeriesMotorTest, AFailedRecomputationIsReportedOnceAndLeavesTheSeriesEmpty)
{
    // The motor's messages end up in this recorder. Ownership passes to SetUIServices, so the raw
    // pointer is good only until the services are replaced at the end.
    auto *ui = new RecordingUIServices;
    SetUIServices(std::unique_ptr<IUIServices>(ui));
    // Has to come after the registry was filled in SetUp; the reset in TearDown takes it out
    // again.
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TFailingOperation>(QStringLiteral("TFailingOperation")));
    TSerie &a = Input("A", {{1, 1}, {2, 2}});
    // Put together by hand, because Calculated would run the operation and fail before there was a
    // series to load.
    auto failing = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *failing->GetDataSet();
    dataSet.SetSilentCaption(QStringLiteral("Failing"));
    dataSet.SetCalcType(ctAdverseEvent);
    // This link makes the series depend on A, so queueing A alone leads to the failing
    // recomputation.
    dataSet.GetAncestorDataSets() = {a.GetDataSet()};
    // Gives the series something to lose, so that the count of 0 below means it was emptied.
    dataSet.AddPoint(std::make_unique<TXYPoint>(1, 1));
    Motor.AddSerie(failing->Clone(&dataSet, false), 0, false);
    Held.push_back(std::move(failing));

    Motor.AddDataSetToWorkList(a.GetDataSet());
    Motor.DoUpdate(false);
    EXPECT_EQ(dataSet.Count(), 0);
    ASSERT_EQ(ui->Entries.size(), 1u);
    // The message is the caption of the series followed by the text of the exception, which the
    // motor has caught, as DoUpdate returns normally.
    EXPECT_EQ(ui->Entries[0].Text, "Failing: broken");
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    // Removes the recorder, so that later tests do not report to it.
    SetUIServices(nullptr);
}
