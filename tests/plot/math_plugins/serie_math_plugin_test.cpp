/*
 * Takes math plug-ins through a whole calculation: sample libraries are copied into a temporary
 * folder, a TSerieMath loads them, and the tests send input series through Run and check the
 * result data sets or the raised message. SetUp fills the operation registry and sets the plug-in
 * folder, both of which live outside the fixture, so TearDown resets them. A plug-in can only be
 * run after RefreshPlugins(true) has put it in PluginList, which is why the plug-in tests start
 * with that call.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/plugins/math_plugin_library.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "plot/math/series_math_operations.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Numbers passed to the library as PluginModuleFunctionNo. They count up from 1 without gaps, so
// fnFixedPair is 2 and fnInterpolatedIdentity is 7; an entry inserted in the middle would shift
// the later ones away from the library's functions.
enum SampleFunction : int32_t {
    fnIdentity = 1,
    fnFixedPair,
    fnBadShape,
    fnLongerRow,
    fnRowsWithoutStorage,
    fnNegativeCount,
    fnInterpolatedIdentity
};

// The caller owns the series and has to keep it alive as long as an engine or a result refers to
// its data set, because those links are raw pointers.
std::unique_ptr<TSerie> MakeSerie(const QString &Caption, const std::vector<std::pair<double, double>> &Points)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    serie->GetDataSet()->SetSilentCaption(Caption);
    for (const auto &[x, y] : Points)
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(x, y));
    return serie;
}

// Copies the points into plain pairs, so that whole results can be compared at once. The
// comparison is exact and depends on the order, and a NaN would not even equal itself.
std::vector<std::pair<double, double>> PointsOf(const TQyvDataSet &DataSet)
{
    std::vector<std::pair<double, double>> points;
    for (const auto &p : DataSet.GetPoints())
        points.emplace_back(p->XValue, p->YValue);
    return points;
}

// An engine whose plug-in folder holds copies of the sample libraries.
class SerieMathPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry outlives a single test, so it is emptied before it is filled.
        ResetSerieMathOperations();
        RegisterSeriesMathOperations();
        ASSERT_TRUE(Dir.isValid());
        // The closing slash is needed, because file names are appended to Folder by plain
        // concatenation.
        Folder = Dir.path() + QStringLiteral("/Plugin/");
        ASSERT_TRUE(QDir().mkpath(Folder));
        for (const char *name : {"sample.m1", "sample_no_function_list.m1", "sample_no_calculate.m1"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/") + QLatin1String(name),
                                    Folder + QLatin1String(name)));
        SetMathPluginFolder(Folder);
    }
    void TearDown() override
    {
        // Results go first, then the libraries that computed them, and only then the folder
        // setting.
        Math.EmptyResulTQyvDataSets();
        Math.RefreshPlugins(false);
        SetMathPluginFolder(QString());
        ResetSerieMathOperations();
    }

    // The path is normalised because Entry compares it with FullFileName as a whole string; a
    // doubled slash would already prevent a match.
    QString Library(const char *Name) const { return QDir::cleanPath(Folder + QLatin1String(Name)); }

    // Inputs are added in the order given, which is also the order of the ancestors in the
    // results. CustomCalcData is not touched here, so a test sets it beforehand. An exception from
    // DoCalc passes through to the caller, where MessageOf picks it up.
    bool Run(int32_t FunctionNo, const std::vector<TSerie *> &Inputs, const char *LibraryName = "sample.m1")
    {
        Math.SetCalcType(ctPlugIn);
        Math.PluginModuleFullFileName = Library(LibraryName);
        Math.PluginModuleFunctionNo = FunctionNo;
        for (TSerie *input : Inputs)
            EXPECT_TRUE(Math.AddSeries(*input));
        return Math.DoCalc();
    }
    const TQyvDataSet &Result(size_t Index) const { return *Math.GetResulTQyvDataSets().at(Index); }
    size_t Results() const { return Math.GetResulTQyvDataSets().size(); }
    // Gives nullptr when no entry has this path. The pointer is borrowed from PluginList and must
    // not be used after a refresh that drops the entry.
    const TPlugIn *Entry(const char *Name) const
    {
        for (const auto &plugIn : Math.PluginList)
            if (plugIn->FullFileName == Library(Name))
                return plugIn.get();
        return nullptr;
    }

    // Declared before Math and so destroyed after it: the folder still exists while the engine
    // goes.
    QTemporaryDir Dir;
    QString Folder;
    TSerieMath Math;
};

} // namespace

TEST_F(SerieMathPluginTest, RefreshLoadsEachLibraryOnceAndDropsWhatIsGone)
{
    // With this file the folder holds four names ending in .m1, yet three entries are expected:
    // what cannot be loaded is passed over without an error.
    WriteFileBytes(Folder + QStringLiteral("junk.m1"), "not a library");
    Math.RefreshPlugins(true);
    ASSERT_EQ(Math.PluginList.size(), 3u);
    const TPlugIn *full = Entry("sample.m1");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->Loaded);
    EXPECT_TRUE(full->Active);
    EXPECT_EQ(full->Description, "Sample math plug-in");
    EXPECT_EQ(full->GroupName, "Sample");
    EXPECT_EQ(full->Functions.size(), 7);
    const TPlugIn *withoutList = Entry("sample_no_function_list.m1");
    ASSERT_NE(withoutList, nullptr);
    EXPECT_EQ(withoutList->Description, "Sample math plug-in");
    EXPECT_TRUE(withoutList->Functions.isEmpty());

    // The address is compared as well as the count, since a library dropped and loaded anew would
    // also leave three entries.
    Math.RefreshPlugins(true);
    EXPECT_EQ(Math.PluginList.size(), 3u);
    EXPECT_EQ(Entry("sample.m1"), full) << "loaded again";

    ASSERT_TRUE(QFile::remove(Library("sample_no_calculate.m1")));
    Math.RefreshPlugins(true);
    EXPECT_EQ(Math.PluginList.size(), 2u);
    EXPECT_EQ(Entry("sample_no_calculate.m1"), nullptr);

    // The list has to become empty although two usable libraries are still in the folder.
    Math.RefreshPlugins(false);
    EXPECT_TRUE(Math.PluginList.empty());
}

TEST_F(SerieMathPluginTest, TwoNamesWithRowsOfThreeGiveTwoResults)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 1}});
    Math.CustomCalcData = QStringLiteral("given");
    ASSERT_TRUE(Run(fnFixedPair, {a.get()}));
    ASSERT_EQ(Results(), 2u);
    EXPECT_EQ(Result(0).GetCaption(), "First");
    EXPECT_EQ(Result(1).GetCaption(), "Second");
    // The row (1, 1.5, NaN) gives a point to the first result only.
    EXPECT_EQ(PointsOf(Result(0)), (std::vector<std::pair<double, double>>{{1, 1.5}, {2, 2.5}}));
    EXPECT_EQ(PointsOf(Result(1)), (std::vector<std::pair<double, double>>{{2, 3.5}}));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The prefix shows that the text went into the library and came back changed.
        EXPECT_EQ(Result(i).CustomCalcData, "seen:given");
        EXPECT_EQ(Result(i).PlugInFullFileName, Library("sample.m1"));
        EXPECT_EQ(Result(i).PluginFunctionNo, fnFixedPair);
        // Each result remembers its position among the results of its calculation; a later
        // recalculation uses it to pick the right one.
        EXPECT_EQ(Result(i).GetAfterCalcUseDataSetNumber(), static_cast<int32_t>(i));
        // AxisFormats 2 is the value format.
        EXPECT_EQ(Result(i).GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue}));
        EXPECT_EQ(Result(i).GetCalcType(), ctPlugIn);
    }
}

TEST_F(SerieMathPluginTest, OneToOneResultsHaveTheirOwnInputOthersHaveAll)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 10}, {2, 20}});
    // The x values differ on purpose: together the inputs have rows 1, 1.5 and 2, so A lacks 1.5
    // and B lacks 1.
    auto b = MakeSerie("B", {{1.5, 100}, {2, 200}});
    ASSERT_TRUE(Run(fnIdentity, {a.get(), b.get()}));
    ASSERT_EQ(Results(), 2u);
    EXPECT_EQ(Result(0).GetCaption(), "A");
    EXPECT_EQ(Result(0).GetAncestorDataSets(), std::vector<TQyvDataSet *>{a->GetDataSet()});
    EXPECT_EQ(Result(1).GetAncestorDataSets(), std::vector<TQyvDataSet *>{b->GetDataSet()});
    // Both numbers are 0, unlike for fnFixedPair: each result has a single ancestor, and
    // recalculating from that one input gives one result, at index 0.
    EXPECT_EQ(Result(0).GetAfterCalcUseDataSetNumber(), 0);
    EXPECT_EQ(Result(1).GetAfterCalcUseDataSetNumber(), 0);
    // Formats 0 keep the engine's.
    EXPECT_EQ(Result(0).GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacOrdinal}));
    // Without interpolation each keeps only its own points.
    EXPECT_EQ(PointsOf(Result(0)), (std::vector<std::pair<double, double>>{{1, 10}, {2, 20}}));
    EXPECT_EQ(PointsOf(Result(1)), (std::vector<std::pair<double, double>>{{1.5, 100}, {2, 200}}));
    EXPECT_TRUE(Entry("sample.m1")->OneToOne);

    // The same engine runs again: the two new results replace the earlier two, and OneToOne of the
    // entry follows the function that ran last.
    ASSERT_TRUE(Run(fnFixedPair, {a.get(), b.get()}));
    ASSERT_EQ(Results(), 2u);
    const std::vector<TQyvDataSet *> both = {a->GetDataSet(), b->GetDataSet()};
    EXPECT_EQ(Result(0).GetAncestorDataSets(), both);
    EXPECT_EQ(Result(1).GetAncestorDataSets(), both);
    EXPECT_FALSE(Entry("sample.m1")->OneToOne);
}

TEST_F(SerieMathPluginTest, TheInputTableIsInterpolatedOnlyWhenAsked)
{
    Math.RefreshPlugins(true);
    // The common rows are 1, 2 and 3. A has no point at 2, halfway between (1, 10) and (3, 30), so
    // it gets 10 + 20 / 2 = 20.
    auto a = MakeSerie("A", {{1, 10}, {3, 30}});
    auto b = MakeSerie("B", {{2, 200}});
    ASSERT_TRUE(Run(fnInterpolatedIdentity, {a.get(), b.get()}));
    ASSERT_EQ(Results(), 2u);
    EXPECT_EQ(PointsOf(Result(0)), (std::vector<std::pair<double, double>>{{1, 10}, {2, 20}, {3, 30}}));
    // B has no points on both sides of 1 and 3.
    EXPECT_EQ(PointsOf(Result(1)), (std::vector<std::pair<double, double>>{{2, 200}}));
}

TEST_F(SerieMathPluginTest, OutputOfTheWrongShapeGivesNoResult)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 1}});
    // A wrong shape makes DoCalc return false without raising anything, in contrast to the
    // unusable outputs of the next test.
    EXPECT_FALSE(Run(fnBadShape, {a.get()}));
    EXPECT_EQ(Results(), 0u);
}

TEST_F(SerieMathPluginTest, UnusableOutputFailsTheCalculationAndStoresNothing)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 1}});
    struct Case
    {
        int32_t Function;
        const char *Message;
    };
    const std::vector<Case> cases = {
        {fnLongerRow, "Exception:The plug-in returned row 2 longer than its first row"},
        {fnRowsWithoutStorage, "Exception:The plug-in returned an array without storage"},
        {fnNegativeCount, "Exception:The plug-in returned a negative count"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Function);
        EXPECT_EQ(MessageOf([&] { Run(c.Function, {a.get()}); }), c.Message);
        EXPECT_EQ(Results(), 0u);
        // The inputs must be dropped after a failure too: the engine is used again for the next
        // case, where leftovers would join the calculation.
        EXPECT_TRUE(Math.GetDataSetsIn().empty());
    }
}

TEST_F(SerieMathPluginTest, LibrariesThatCannotCalculate)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 1}});
    // This library is in the list, so asking it to calculate raises an error; a library that is
    // not in the list merely gives false.
    EXPECT_EQ(MessageOf([&] { Run(fnIdentity, {a.get()}, "sample_no_calculate.m1"); }),
              "Exception:Not a correct plugin");
    // Not in the list, or named in another letter case: nothing is computed.
    EXPECT_FALSE(Run(fnIdentity, {a.get()}, "missing.m1"));
    EXPECT_FALSE(Run(fnIdentity, {a.get()}, "SAMPLE.m1"));
    EXPECT_EQ(Results(), 0u);
    Math.RefreshPlugins(false);
    EXPECT_FALSE(Run(fnIdentity, {a.get()}));
}

TEST_F(SerieMathPluginTest, RecalculationFromAResultTakesItsStoredNumber)
{
    Math.RefreshPlugins(true);
    auto a = MakeSerie("A", {{1, 1}});
    auto b = MakeSerie("B", {{2, 2}});
    Math.CustomCalcData = QStringLiteral("given");
    ASSERT_TRUE(Run(fnFixedPair, {a.get(), b.get()}));
    TQyvDataSet *second = Math.GetResulTQyvDataSets().at(1);
    second->AddUser(1);
    const auto expected = PointsOf(*second);

    TSerieMath again;
    // The loaded libraries are lent to the second engine by moving the list, so Math has none
    // until they are moved back at the end.
    again.PluginList = std::move(Math.PluginList);
    // Type, library, function, custom data and inputs all come from the stored result, as its
    // recalculation has nothing else to go by.
    again.SetCalcType(second->GetCalcType());
    again.PluginModuleFullFileName = second->PlugInFullFileName;
    again.PluginModuleFunctionNo = second->PluginFunctionNo;
    again.CustomCalcData = second->CustomCalcData;
    for (TQyvDataSet *input : second->GetAncestorDataSets())
        again.AddDataSetIn(input);
    ASSERT_TRUE(again.DoCalc());
    // The function gives two results again; the stored number, 1 here, selects "Second".
    const TQyvDataSet &recomputed =
        *again.GetResulTQyvDataSets().at(static_cast<size_t>(second->GetAfterCalcUseDataSetNumber()));
    EXPECT_EQ(recomputed.GetCaption(), "Second");
    EXPECT_EQ(PointsOf(recomputed), expected);
    // The stored text was already "seen:given", so passing it through the library once more adds a
    // second prefix.
    EXPECT_EQ(recomputed.CustomCalcData, "seen:seen:given");
    // The results go while their library is still in this engine's list.
    again.EmptyResulTQyvDataSets();
    Math.PluginList = std::move(again.PluginList);
    TQyvDataSet::TryDestroy(second);
}

TEST_F(SerieMathPluginTest, TypesWithoutAnOperation)
{
    auto a = MakeSerie("A", {{1, 1}});
    // The adverse-event operations register with their own library.
    Math.SetCalcType(ctAdverseEvent);
    Math.AddDataSetIn(a->GetDataSet());
    EXPECT_FALSE(Math.DoCalc());
    EXPECT_EQ(Results(), 0u);
    // ctNOP succeeds without a result, whereas a type that has no registered operation fails.
    Math.SetCalcType(ctNOP);
    Math.AddDataSetIn(a->GetDataSet());
    EXPECT_TRUE(Math.DoCalc());
    EXPECT_EQ(Results(), 0u);
}
