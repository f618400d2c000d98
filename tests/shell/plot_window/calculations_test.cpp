/*
 * Runs a plot window's calculations and checks what they leave behind: histograms, means, sums,
 * regression and plug-in functions, started through click handlers, main window actions or
 * Calculate itself. A run that succeeds opens one new plot window with the results, and histograms
 * also put a copy of each result into the history; a run that cannot succeed opens none. The tests
 * therefore count windows or history series before the call and compare afterwards, and check that
 * the undo list has no transaction left open. The fixture can also install a plug-in folder, which
 * it takes away again at the end.
 */
#include "core/series/histogram_serie.h"
#include "platform/plugins/math_plugin_library.h"
#include "plot/math/serie_math.h"
#include "plot_window_fixture.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/math_plugin_menus.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

class PlotCalculationsTest : public PlotWindowHistoryFixture
{
protected:
    // A plot window of Count day series, the active window.
    TPlotMDIChild *SeriesWindow(int Count)
    {
        std::vector<std::unique_ptr<TSerie>> series;
        // Each series spans different values: S0 runs from 1 to 5, S1 from 2 to 7, S2 from 3 to 9.
        // The hours expected of the dependent histograms below are derived from S0's span.
        for (int i = 0; i < Count; ++i)
            series.push_back(DaySerie(QStringLiteral("S%1").arg(i), 1 + i, 5 + 2 * i));
        TPlotMDIChild *child = Window(std::move(series));
        Main->Frame().ActivateChild(child);
        return child;
    }
    int PlotWindowCount() const
    {
        int count = 0;
        for (QMdiSubWindow *window : Main->Frame().Children())
            count += dynamic_cast<TPlotMDIChild *>(window) != nullptr;
        return count;
    }
    // A folder holding the sample plug-in, made the program's plug-in folder.
    void InstallSamplePlugin()
    {
        const QString folder = PluginDir.path() + QStringLiteral("/Plugin/");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/sample.m1"), folder + QStringLiteral("sample.m1")));
        // The file has to be in place before the folder is named and the plug-ins are refreshed
        // from it.
        SetMathPluginFolder(folder);
        Main->DataRoad().SerieMath1().RefreshPlugins(true);
    }
    void TearDown() override
    {
        // The plug-in folder is set through a free function and would outlast the test, so it is
        // emptied here. This still uses Main and therefore comes before the base class tears down.
        Main->DataRoad().SerieMath1().RefreshPlugins(false);
        SetMathPluginFolder(QString());
        PlotWindowHistoryFixture::TearDown();
    }

    QTemporaryDir PluginDir;
};

} // namespace

TEST_F(PlotCalculationsTest, ThreeResultsOpenOneWindowWithThreeSeriesAndThreeHistoryCopies)
{
    TPlotMDIChild *source = SeriesWindow(3);
    // Counted after the source window is open, so that the difference is the result alone.
    const int windows = PlotWindowCount();
    const int motor = MotorCount();
    source->mmPlotHistogramClick();
    ASSERT_EQ(PlotWindowCount(), windows + 1);
    TPlotMDIChild *result = NewestPlotWindow();
    ASSERT_NE(result, source);
    ASSERT_EQ(result->Plot->GetSeries().SerieCount(), 3);
    for (TSerieObject *series : result->Plot->GetSeries().Items())
        EXPECT_NE(dynamic_cast<THistogramSerie *>(series), nullptr);
    EXPECT_EQ(result->Plot->GetYAxis().Count(), 3);
    EXPECT_EQ(MotorCount(), motor + 3);
    // The history's copies share the results' data sets.
    const std::vector<TSerieObject *> copies = History->VeltrascanDataMotor1->GetSerieList();
    // The history held motor series before the click, so the three copies are at motor, motor + 1
    // and motor + 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copies[motor + i]->GetDataSet(), result->Plot->GetSeries().Get(i)->GetDataSet());
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
    // The list that hands the results on has to be empty again once window and history hold the
    // data sets.
    EXPECT_TRUE(Main->DataRoad().SerieMath1().GetResulTQyvDataSets().empty());
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlotCalculationsTest, DependentHistogramsAreIndependentThenMinorAndMajorByTurns)
{
    // Every series but the first gives a minor and a major result.
    struct TDependentWindowCase
    {
        int Series;
        std::vector<THistogramDependency> Dependencies;
    };
    // n series give 1 + 2 (n - 1) results: 3 for two series, 5 for three.
    const TDependentWindowCase cases[] = {
        {2, {hdIndependent, hdDependentMinor, hdDependentMajor}},
        {3, {hdIndependent, hdDependentMinor, hdDependentMajor, hdDependentMinor, hdDependentMajor}},
    };
    for (const TDependentWindowCase &c : cases) {
        SCOPED_TRACE(c.Series);
        TPlotMDIChild *source = SeriesWindow(c.Series);
        const int motor = MotorCount();
        source->mmPlotDependentHistogramsClick();
        // Halfway between the first series' 1 and 5: it lies below for the first 12 of its 24 hours.
        EXPECT_DOUBLE_EQ(Main->DataRoad().SerieMath1().HistogramDependencySplitter, 3);
        TPlotMDIChild *result = NewestPlotWindow();
        ASSERT_NE(result, source);
        const std::vector<TSerieObject *> shown = result->Plot->GetSeries().Items();
        // The loop below indexes both lists by position, so a wrong count has to stop the test
        // here.
        ASSERT_EQ(shown.size(), c.Dependencies.size());
        ASSERT_EQ(MotorCount(), motor + static_cast<int>(c.Dependencies.size()));
        const std::vector<TSerieObject *> copies = History->VeltrascanDataMotor1->GetSerieList();
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            const auto *histogram = dynamic_cast<const THistogramSerie *>(shown[i]);
            ASSERT_NE(histogram, nullptr);
            EXPECT_EQ(histogram->HistogramDependency, c.Dependencies[i]);
            // The copies follow the order of the shown series. Their data sets are shared, while
            // the dependency is a field of each series object and has to be carried over
            // separately.
            const auto *copy = dynamic_cast<const THistogramSerie *>(copies[static_cast<size_t>(motor) + i]);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetDataSet(), histogram->GetDataSet());
            EXPECT_EQ(copy->HistogramDependency, c.Dependencies[i]);
            double hours = 0;
            for (const auto &point : histogram->GetDataSet()->GetPoints())
                hours += point->YValue;
            // The histogram values are hours, so their sum is the time covered: 24 for the
            // independent one, and 12 for each of the others, as the first series spends 12 hours
            // below 3 and 12 above.
            EXPECT_NEAR(hours, i == 0 ? 24 : 12, 1e-9);
        }
        EXPECT_EQ(result->Plot->GetYAxis().Count(), static_cast<int>(c.Dependencies.size()));
        EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
        EXPECT_TRUE(Main->DataRoad().SerieMath1().GetResulTQyvDataSets().empty());
        EXPECT_TRUE(UI->Entries.isEmpty());
    }
}

TEST_F(PlotCalculationsTest, MovingTheIndependentHistogramsMarkerSplitsTheDependentOnesAnew)
{
    TPlotMDIChild *source = SeriesWindow(2);
    // As shown data is, the series are held by the history too.
    for (TSerieObject *series : source->Plot->GetSeries().Items())
        History->VeltrascanDataMotor1->AddSerie(series->Clone(series->GetDataSet(), true), 0, false);
    source->mmPlotDependentHistogramsClick();
    TPlotMDIChild *result = NewestPlotWindow();
    ASSERT_NE(result, source);
    const std::vector<TSerieObject *> shown = result->Plot->GetSeries().Items();
    ASSERT_EQ(shown.size(), 3u);
    const auto hoursOf = [](const TSerieObject &Series) {
        double hours = 0;
        for (const auto &point : Series.GetDataSet()->GetPoints())
            hours += point->YValue;
        return hours;
    };
    // The first series rises from 1 to 5 in 24 hours: below 2 for its first 6.
    Main->UpdateDependentHistograms(dynamic_cast<THistogramSerie *>(shown[0]), 2);
    // The marker at 2 splits at (2 - 1) / (5 - 1) x 24 = 6 hours, leaving 18 above. The
    // independent histogram keeps its 24. The series objects read here are the ones fetched before
    // the update, so it has to change their data and not replace the series.
    EXPECT_NEAR(hoursOf(*shown[0]), 24, 1e-9);
    EXPECT_NEAR(hoursOf(*shown[1]), 6, 1e-9);
    EXPECT_NEAR(hoursOf(*shown[2]), 18, 1e-9);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlotCalculationsTest, EntriesRunOnlyWithTheSeriesTheyNeed)
{
    struct TCalculationEntryCase
    {
        const char *Name;
        void (TPlotMDIChild::*Entry)();
        int Series;
        bool Runs;
    };
    // The entries are member function pointers, called on the source window as a click would.
    // Division, means and dependent histograms do nothing with a single series.
    const TCalculationEntryCase cases[] = {
        {"divide, one series", &TPlotMDIChild::mmPlotDivideClick, 1, false},
        {"divide, two series", &TPlotMDIChild::mmPlotDivideClick, 2, true},
        {"mean, one series", &TPlotMDIChild::mmPlotMeanClick, 1, false},
        {"mean and SD, one series", &TPlotMDIChild::mmPlotMeanStdDevClick, 1, false},
        {"mean and SEM, two series", &TPlotMDIChild::mmPlotMeanSEMClick, 2, true},
        {"add, two series", &TPlotMDIChild::mmPlotAddClick, 2, true},
        {"dependent histograms, one series", &TPlotMDIChild::mmPlotDependentHistogramsClick, 1, false},
    };
    for (const TCalculationEntryCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TPlotMDIChild *source = SeriesWindow(c.Series);
        const int windows = PlotWindowCount();
        (source->*c.Entry)();
        // Too few series is not treated as an error: no window opens and no message appears.
        EXPECT_EQ(PlotWindowCount(), windows + (c.Runs ? 1 : 0));
        EXPECT_TRUE(UI->Entries.isEmpty());
        EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
    }
}

TEST_F(PlotCalculationsTest, AFailureSaysSoAndLeavesNoWindowNorOpenTransaction)
{
    TPlotMDIChild *source = SeriesWindow(2);
    const int windows = PlotWindowCount();
    // Calculate goes by the calculation type set beforehand, so a plug-in file that does not exist
    // makes it fail; the next two settings name that file and the function wanted from it.
    Main->DataRoad().SerieMath1().SetCalcType(ctPlugIn);
    Main->DataRoad().SerieMath1().PluginModuleFullFileName = QStringLiteral("/nowhere/missing.m1");
    Main->DataRoad().SerieMath1().PluginModuleFunctionNo = 1;
    source->Calculate();
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Could not calculate: the calculation gave no result for these "
                                                      "series (their units may not convert into each other)")});
    EXPECT_EQ(PlotWindowCount(), windows);
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
}

TEST_F(PlotCalculationsTest, SeriesWithoutCommonXSaySoAndOpenNoWindow)
{
    // Glucose in the morning, lactate in the evening of the same day (series of other days would
    // be moved onto the first one's): nothing to subtract or pair.
    std::vector<std::unique_ptr<TSerie>> series;
    // Whole numbers are days and fractions the time of day: glucose ends at 0.4 (09:36) and
    // lactate starts at 0.75 (18:00), so no time falls into both.
    series.push_back(MakeSerie(QStringLiteral("Glucose"), {{46000, 1}, {46000.25, 2}, {46000.4, 3}}));
    series.push_back(MakeSerie(QStringLiteral("Lactate"), {{46000.75, 1}, {46000.9, 2}}));
    TPlotMDIChild *source = Window(std::move(series));
    Main->Frame().ActivateChild(source);
    const int windows = PlotWindowCount();
    const int motor = MotorCount();
    for (const char *action : {"actionSubtract", "actionRegression", "actionAdd"}) {
        SCOPED_TRACE(action);
        UI->Entries.clear();
        // The updates switch actions on or off for the active window, and a disabled QAction
        // ignores trigger(). Without this step and the check below, a missing message could just
        // mean that nothing ran.
        Main->Frame().RunActionUpdates();
        QAction &calculation = *Main->Frame().Action(QString::fromLatin1(action));
        ASSERT_TRUE(calculation.isEnabled());
        calculation.trigger();
        EXPECT_EQ(UI->Texts(),
                  QStringList{QStringLiteral("The series have no time in common, so there is nothing to calculate.")});
        EXPECT_EQ(PlotWindowCount(), windows) << "no empty plot dated today";
        EXPECT_EQ(MotorCount(), motor);
        EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
    }
    // Without the common interval, the mean of the two still has values.
    Main->Frame().RunActionUpdates();
    Main->Frame().Action(QStringLiteral("actionMean"))->trigger();
    EXPECT_EQ(PlotWindowCount(), windows + 1);
}

TEST_F(PlotCalculationsTest, ThePlugInsFillTheCalculateMenuAndTheirClickCalculates)
{
    InstallSamplePlugin();
    TPlotMDIChild *source = SeriesWindow(2);
    // Filling twice shows that the plug-ins are not added a second time: one group is expected
    // below.
    source->FillMenuWithMathPlugins();
    source->FillMenuWithMathPlugins();
    std::vector<TPluginGroupMenu *> groups;
    for (QAction *entry : source->Calculate1->actions())
        if (auto *group = dynamic_cast<TPluginGroupMenu *>(entry->menu()))
            groups.push_back(group);
    ASSERT_EQ(groups.size(), 1u);
    const QList<QAction *> functions = groups[0]->actions();
    ASSERT_EQ(functions.size(), 7);
    // Function numbers count from 1, the positions in the menu from 0. The cast to a reference
    // throws if an entry is of another type.
    for (int i = 0; i < functions.size(); ++i)
        EXPECT_EQ(dynamic_cast<TPluginFunctionAction &>(*functions[i]).Item.FunctionNo, i + 1);
    const int windows = PlotWindowCount();
    // Triggering the entry sets the calculation type to the plug-in one by itself; the test does
    // not set it beforehand.
    functions[0]->trigger();
    EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), ctPlugIn);
    EXPECT_EQ(PlotWindowCount(), windows + 1) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
}
