/*
 * Checks how the main window's caption alternates between the disclaimer and the edition name, and
 * how long either stands. CaptionTimeline calls the timer's handler by hand and adds up the
 * timer's intervals instead of waiting, so ten minutes of rotation pass at once. The last test
 * lets the real timer fire, which shows that it is wired to the rotation.
 */
#include "shell/main/frame/frame_part.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QTimer>

namespace {

const QString Disclaimer = QStringLiteral("Always verify the data against the original monitor");

// The caption after each change, with the second it changed at, over the first Seconds of a run.
QStringList CaptionTimeline(TfrmMain &Main, int Seconds)
{
    QStringList timeline;
    QString caption = Main.windowTitle();
    for (int elapsedMs = 0;;) {
        // Read before the step, because Timer1Timer sets the interval that leads up to the
        // following step.
        elapsedMs += Main.Frame().Timer1()->interval();
        if (elapsedMs > Seconds * 1000)
            return timeline;
        Main.Timer1Timer();
        if (Main.windowTitle() != caption) {
            caption = Main.windowTitle();
            timeline << QStringLiteral("%1 s %2").arg(elapsedMs / 1000).arg(caption);
        }
    }
}

} // namespace

TEST_F(MainWindowTest, TheCaptionShowsTheDisclaimerAfterASecondThenTheEditionNameForARandomTime)
{
    EXPECT_EQ(Main->Frame().Timer1()->interval(), 1000);
    EXPECT_EQ(Main->Frame().Timer1Tag(), 0);
    for (const int32_t random : {1, 7, 60}) {
        SCOPED_TRACE(random);
        Main.reset();
        Main = std::make_unique<TfrmMain>();
        Main->Frame().ReplaceCaptionRandom([random] { return random; });
        // The name comes at 6 s (1 s, then 5 s), and random + 1 steps of 10 s follow: random 1
        // gives 6 + 20 = 26 s, random 60 gives 616 s.
        const int again = 6 + (random + 1) * 10;
        // The last change falls exactly on the limit, which the > in CaptionTimeline still lets
        // through.
        EXPECT_EQ(CaptionTimeline(*Main, again + 5),
                  QStringList({QStringLiteral("1 s ") + Disclaimer, QStringLiteral("6 s JUXvorel"),
                               QStringLiteral("%1 s ").arg(again) + Disclaimer,
                               QStringLiteral("%1 s JUXvorel").arg(again + 5)}));
    }
    // The program's own numbers lie between 1 and 60.
    Main.reset();
    Main = std::make_unique<TfrmMain>();
    for (int round = 0; round < 50; ++round) {
        // Through the edition name's turn to the disclaimer: the step after it draws the number.
        while (Main->windowTitle() != Disclaimer)
            Main->Timer1Timer();
        Main->Timer1Timer();
        EXPECT_GE(Main->Frame().Timer1Tag(), 1);
        EXPECT_LE(Main->Frame().Timer1Tag(), 60);
        EXPECT_EQ(Main->Frame().Timer1()->interval(), 10000);
    }
}

TEST_F(MainWindowTest, TheCaptionTimerDrivesTheRotation)
{
    Main->show();
    ASSERT_TRUE(Main->Frame().Timer1()->isActive());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Main->windowTitle() == Disclaimer; }, 5000));
    EXPECT_EQ(Main->Frame().Timer1()->interval(), 5000);
}
