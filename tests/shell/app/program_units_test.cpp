/*
 * Checks the start-up registration and the exception guard that share one recorder of user
 * messages. The fixture hands a recorder to the registration call, and the tests then ask the
 * global registries for stream records, series and math operations by their ids. Those registries,
 * the settings paths and the installed services outlive a test, so the fixture resets the paths on
 * both sides and removes the recorder at the end. The guard test needs no registration and
 * installs its recorder directly.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "core/persist/velt_stream_parser.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "core/series/serie_object.h"
#include "core/series/serie_registry.h"
#include "platform/base/exception.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "shell/app/guarded_call.h"
#include "shell/app/program_units.h"
#include "support/settings_sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ProgramUnitsTest : public testing::Test
{
protected:
    void SetUp() override { ResetSettingsPathsForTests(); }
    void TearDown() override
    {
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    RecordingUIServices *Install()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // Taken before the move, which leaves ui empty. The pointer does not own the recorder, so
        // it must not be deleted here.
        RecordingUIServices *raw = ui.get();
        RegisterProgramUnits(std::move(ui));
        return raw;
    }

    // The registered operations really compute: the sum of two series on the same times.
    static void ExpectASumCalculates()
    {
        auto MakeSerie = [](std::initializer_list<std::pair<double, double>> Points) {
            auto serie = std::make_unique<TSerie>(nullptr);
            for (const auto &[x, y] : Points)
                serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(x, y));
            return serie;
        };
        const std::unique_ptr<TSerie> a = MakeSerie({{1, 2}, {2, 4}});
        const std::unique_ptr<TSerie> b = MakeSerie({{1, 1}, {2, 3}});
        TSerieMath math;
        math.SetCalcType(ctSum);
        ASSERT_TRUE(math.AddSeries(*a));
        ASSERT_TRUE(math.AddSeries(*b));
        ASSERT_TRUE(math.DoCalc());
        // The ASSERT checks on the sizes leave this helper before front() or an index could reach
        // into an empty container.
        ASSERT_EQ(math.GetResulTQyvDataSets().size(), 1U);
        const auto &points = math.GetResulTQyvDataSets().front()->GetPoints();
        ASSERT_EQ(points.size(), 2U);
        // Points pair up by their time: 2 + 1 = 3 at x = 1, and 4 + 3 = 7 at x = 2.
        EXPECT_DOUBLE_EQ(points[0]->YValue, 3);
        EXPECT_DOUBLE_EQ(points[1]->YValue, 7);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so both path resets run
    // while it exists.
    SettingsSandbox Sandbox;
};

} // namespace

TEST_F(ProgramUnitsTest, EveryRecordOfTheProgramsFilesCanBeMadeAndASecondCallChangesNothing)
{
    Install();
    // Identity records, quick save, a categorization and a care-event set, a patient key with
    // its history record; the plain point is known by its class.
    EXPECT_TRUE(TVeltStreamParser::RegisteredClassNames().contains(QStringLiteral("TXYPoint")));
    for (int32_t recordType : {-23, -24, -17, -6, -7, -25, -26}) {
        SCOPED_TRACE(recordType);
        EXPECT_NE(TVeltStreamParser::CreateObjectFromID(recordType), nullptr);
    }
    // The plain and the category series.
    for (int32_t recordType : {4, -13}) {
        SCOPED_TRACE(recordType);
        EXPECT_NE(CreateSeries(recordType, nullptr), nullptr);
    }
    EXPECT_NE(FindSerieMathOperation(ctPlus), nullptr);
    ExpectASumCalculates();
    EXPECT_EQ(EditionName, QStringLiteral("JUXvorel"));
    // Copies from after the first call; the second Install must leave the same class names, in the
    // same order, and the same folder.
    const QStringList registered = TVeltStreamParser::RegisteredClassNames();
    const QString dataFolder = UserDataFolder;
    Install();
    EXPECT_EQ(TVeltStreamParser::RegisteredClassNames(), registered);
    EXPECT_EQ(UserDataFolder, dataFolder);
}

TEST_F(ProgramUnitsTest, AnUncreatableDataFolderIsReportedThroughTheServicesGiven)
{
    // An empty file now occupies the path of the data folder, so no directory can be created
    // there.
    QFile blocker(Sandbox.DataHome());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecordingUIServices *ui = Install();
    EXPECT_EQ(ui->Entries.size(), 1);
}

TEST(RunGuarded, AnExceptionBecomesOneErrorMessage)
{
    auto owned = std::make_unique<RecordingUIServices>();
    RecordingUIServices *ui = owned.get();
    SetUIServices(std::move(owned));
    struct Case
    {
        std::function<void()> Call;
        QString Shown;
    };
    // One case for each kind of throw: the program's own exception, a standard one, and a plain
    // int, which carries no text and so gets the general message.
    const Case cases[] = {
        {[] { throw Exception(QStringLiteral("Could not open")); }, QStringLiteral("Could not open")},
        {[] { throw std::runtime_error("broken"); }, QStringLiteral("broken")},
        {[] { throw 42; }, QStringLiteral("Unknown error")},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so that a size of 1 counts this call's message alone.
        ui->Entries.clear();
        EXPECT_FALSE(RunGuarded(c.Call));
        ASSERT_EQ(ui->Entries.size(), 1);
        EXPECT_EQ(ui->Entries.front().Text, c.Shown);
        EXPECT_EQ(ui->Entries.front().Type, mtError);
    }
    ui->Entries.clear();
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_TRUE(ui->Entries.isEmpty());
    // Without a fixture there is no TearDown to remove the recorder, so the test does it last,
    // after its final use of ui.
    SetUIServices(nullptr);
}
