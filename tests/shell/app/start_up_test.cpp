/*
 * Exercises the start of the program: what the splash shows and when it may close, how a missing
 * printer ends the run, and where the main window is placed. Two pieces of state live outside the
 * tests, the query installed through SetPrinterQuery and the CELabel registry value. The splash
 * tests pump the Qt event loop themselves until CanClose() turns true, since a timer cannot fire
 * while no events are processed.
 */
#include "support/shell/program_fixture.h"

#include "core/environment/rp_version_info.h"
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/app/start_checks.h"
#include "shell/app/start_splash.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

class StartUpTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        // Done here so that a test that ends early does not leave its own query to the next one.
        SetPrinterQuery(nullptr);
        ProgramTest::TearDown();
    }
    // An empty Value deletes the entry, which keeps "missing" apart from a stored false. A failed
    // ASSERT leaves just this helper; the calling test goes on.
    static void SetCELabel(const std::optional<bool> &Value)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(RegPathBase, true));
        if (Value)
            registry.WriteBool(QStringLiteral("CELabel"), *Value);
        else
            registry.DeleteValue(QStringLiteral("CELabel"));
    }
};

} // namespace

TEST_F(StartUpTest, TheSplashShowsTheVersionAndTheCEMarkOnlyWhenTheMachineSaysSo)
{
    EXPECT_EQ(TrpVersionInfo().GetVersionMajorMinor(), QStringLiteral("0.1"));
    const struct
    {
        const char *Name;
        std::optional<bool> Value;
        bool Shown;
    } cases[] = {{"missing", std::nullopt, false}, {"false", false, false}, {"true", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetCELabel(c.Value);
        EXPECT_EQ(IsCELabelShown(), c.Shown);
        TfrmStartSplash splash;
        splash.show();
        EXPECT_EQ(splash.imgCELabel->isVisible(), c.Shown);
        EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 0.1"));
        EXPECT_FALSE(splash.imgSplashMub->isVisible());
        EXPECT_TRUE(splash.ImageSpashJUX->isVisible());
        EXPECT_EQ(splash.size(), QSize(400, 303));
    }
}

TEST_F(StartUpTest, TheSplashClosesOnlyAfterItsTimerFired)
{
    TfrmStartSplash splash;
    splash.show();
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    // Checked first, because start(10) below replaces the interval.
    EXPECT_EQ(splash.Timer1->interval(), 2000);
    // The timer's end hides the splash and lets it close.
    splash.Timer1->start(10);
    // WaitForMoreEvents sleeps until something arrives, so the loop does not spin; the timer
    // itself wakes it.
    while (!splash.CanClose())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.close());
}

TEST_F(StartUpTest, TheSplashWaitsOutItsWholeTwoSeconds)
{
    // Started before the splash exists, so the measured time covers the timer's whole run.
    QElapsedTimer clock;
    clock.start();
    TfrmStartSplash splash;
    splash.show();
    while (!splash.CanClose())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_GE(clock.elapsed(), 2000);
}

TEST_F(StartUpTest, WithoutAPrinterTheStartEndsWithItsMessageAndNoWindow)
{
    SetPrinterQuery([] { return false; });
    auto ui = std::make_unique<RecordingUIServices>();
    // Ownership moves into RunProgram, so this pointer is the way to read the messages afterwards.
    RecordingUIServices *recorded = ui.get();
    EXPECT_EQ(RunProgram({}, std::move(ui)), 0);
    EXPECT_EQ(recorded->Texts(), QStringList{QStringLiteral(
                                     "JUXvorel can not run unless there is a printer installed. Please install a "
                                     "printer. (Note: This does not mean that you need to connect a printer to your "
                                     "computer, you can just install a generic printer)")});
    EXPECT_FALSE(AnyMainWindow());
    // A printer query that fails counts as no printer.
    SetPrinterQuery([]() -> bool { throw std::runtime_error("no spooler"); });
    EXPECT_FALSE(IsPrinterInstalled());
    SetPrinterQuery(nullptr);
    EXPECT_TRUE(IsPrinterInstalled());
}

TEST_F(StartUpTest, TheMainWindowLiesJustOverTheScreensEdges)
{
    QWidget window;
    PlaceMainWindow(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A 1920 x 1080 screen at (0, 0) gives (-1, -1, 1922, 1082), one pixel beyond each edge.
    EXPECT_EQ(window.geometry(), QRect(screen.x() - 1, screen.y() - 1, screen.width() + 2, screen.height() + 2));
}
