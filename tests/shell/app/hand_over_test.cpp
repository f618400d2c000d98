#include "support/shell/program_fixture.h"

#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "shell/app/instance_hand_over.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/main/main_form.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The tests stand in for the editions' running instances under their real names; CTest runs
// them one at a time.
class HandOverTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
        ProgramTest::SetUp();
    }
};

struct TRunning
{
    const char *Edition;
    bool Answers;
    QStringList Expected; // what it receives
};

} // namespace

TEST_F(HandOverTest, TheFilesGoInOrderToTheFirstEditionFoundRunning)
{
    const QStringList files = {QStringLiteral("a.vrl"), QStringLiteral("b.vrl")};
    const struct
    {
        const char *Name;
        std::vector<TRunning> Running;
        QStringList Arguments;
        bool HandedOver;
        QStringList NotHandedOver;
    } cases[] = {
        {"intensive-care edition runs", {{"JUXvorel", true, files}}, files, true, {}},
        {"no arguments", {{"JUXvorel", true, {}}}, {}, false, {}},
        {"none runs", {}, files, false, {}},
        {"both run: the laboratory edition only", {{"MUBvorel", true, files}, {"JUXvorel", true, {}}}, files, true, {}},
        // The intensive-care edition is not asked once the laboratory one was found.
        {"the laboratory edition runs but is silent",
         {{"MUBvorel", false, {}}, {"JUXvorel", true, {}}},
         files,
         false,
         files},
        {"its name is held but silent", {{"JUXvorel", false, {}}}, files, false, files},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<FakeInstance>> running;
        for (const TRunning &r : c.Running) {
            running.push_back(std::make_unique<FakeInstance>(QString::fromLatin1(r.Edition), r.Answers));
            ASSERT_TRUE(running.back()->IsClaimed());
        }
        const THandOver result = HandOverToRunningInstance(c.Arguments);
        EXPECT_EQ(result.HandedOver, c.HandedOver);
        EXPECT_EQ(result.NotHandedOver, c.NotHandedOver);
        for (size_t i = 0; i < running.size(); ++i)
            EXPECT_EQ(running[i]->Received(), c.Running[i].Expected) << c.Running[i].Edition;
    }
}

TEST_F(HandOverTest, AStartThatEndsAtASilentInstanceNamesTheFilesItCouldNotHandOverOnce)
{
    FakeInstance silent(QStringLiteral("JUXvorel"), false);
    ASSERT_TRUE(silent.IsClaimed());
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    EXPECT_EQ(RunProgram({QStringLiteral("/data/a.vrl"), QStringLiteral("b.vrl")}, std::move(ui)), 0);
    EXPECT_EQ(recorded->Texts(), QStringList{QStringLiteral("JUXvorel is already running but did not answer, so "
                                                            "these files were not opened:\n/data/a.vrl\nb.vrl")});
    EXPECT_FALSE(AnyMainWindow());
}

TEST_F(HandOverTest, AStartWithoutFilesWhileAnInstanceRunsEndsSilentlyWithoutAWindow)
{
    FakeInstance running(QStringLiteral("JUXvorel"), true);
    ASSERT_TRUE(running.IsClaimed());
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    EXPECT_EQ(RunProgram({}, std::move(ui)), 0);
    EXPECT_TRUE(recorded->Texts().isEmpty());
    EXPECT_TRUE(running.Received().isEmpty());
    EXPECT_FALSE(AnyMainWindow());
}
