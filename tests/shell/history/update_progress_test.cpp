// The progress of a full series update while a person works: nothing for an update that ends at
// once, the window only after a moment, and never a window that closes the menu they opened.

#include "shell/history/jux_idle_warning.h"
#include "shell/history/serie_canvas.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/core/fake_monotonic_clock.h"
#include "support/mouse_clicks.h"
#include "support/shell/main_window_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace {

class UpdateProgressTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        History->ProgressClock = &Clock;
        Main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        History.reset();
        MainWindowTest::TearDown();
    }

    // Opens the first menu of the menu bar with a click, as a person does.
    QMenu *OpenFirstMenu()
    {
        QMenuBar &bar = *Main->menuBar();
        QAction *heading = bar.actions().front();
        ClickLeft(bar, bar.actionGeometry(heading).center());
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    void Report(int32_t Percent) { History->VeltrascanDataMotor1Progress(nullptr, pUpdatingAllParameters, Percent); }

    FakeMonotonicClock Clock;
    std::unique_ptr<TfrmSerieCanvas> History;
};

} // namespace

TEST_F(UpdateProgressTest, ALongUpdateShowsItsProgressAfterAMomentWithoutClosingTheOpenMenu)
{
    QMenu *menu = OpenFirstMenu();
    ASSERT_NE(menu, nullptr);
    Report(0);
    Clock.Advance(200);
    Report(40);
    EXPECT_EQ(History->ProgressForm, nullptr) << "not yet: most updates end sooner";
    Clock.Advance(150);
    Report(60);
    ASSERT_NE(History->ProgressForm, nullptr);
    EXPECT_TRUE(History->ProgressForm->isVisible());
    EXPECT_EQ(History->ProgressForm->lblInfo->text(), QStringLiteral("Updating. Please wait..."));
    EXPECT_EQ(History->ProgressForm->ProgressBar1->value(), 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), menu) << "the menu stays open";
    EXPECT_NE(QApplication::activeWindow(), History->ProgressForm.get()) << "nor does it take the focus";
    Report(100);
    EXPECT_EQ(History->ProgressForm, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);

    // The next update times itself from its own start.
    Report(0);
    Clock.Advance(100);
    Report(50);
    EXPECT_EQ(History->ProgressForm, nullptr);
    Report(100);
}

TEST_F(UpdateProgressTest, AnUpdateWithNoSeriesOrThatEndsAtOnceShowsNothing)
{
    QMenu *menu = OpenFirstMenu();
    ASSERT_NE(menu, nullptr);
    History->VeltrascanDataMotor1->UpdateAllSeries(true);
    Report(0);
    Report(100);
    Clock.Advance(1000);
    Report(0);
    Report(100);
    EXPECT_EQ(History->ProgressForm, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    // A part of an update (not the whole) never has a window.
    Report(0);
    Clock.Advance(1000);
    History->VeltrascanDataMotor1Progress(nullptr, pUpdatingParameters, 50);
    EXPECT_EQ(History->ProgressForm, nullptr);
    Report(100);
}
