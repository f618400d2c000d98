// What the user sees of the plot actions on a real (virtual) X screen: the plot window's pop-up
// over a selected series and over a selected axis, and a plot with regression lines. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <cmath>

namespace {

class PlotMenuCommandsScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        Main->show();
        LetTheScreenSettle();
        Child = Main->CreateMDIChild();
        Child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Heart rate"), 60, 90));
        Child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Temperature"), 37, 39));
        Child->Plot->ArrangeAllAxis();
        Child->showMaximized();
        Main->Frame().ActivateChild(Child);
        Child->Plot->setFocus();
        LetTheScreenSettle();
    }
    // The window's pop-up shown at the plot's middle, its picture taken, closed again.
    QImage PopupPicture(const QString &Name)
    {
        Main->Frame().RunActionUpdates();
        QMenu &menu = *Child->popupmenuChild;
        menu.popup(Child->Plot->mapToGlobal(Child->Plot->rect().center()));
        LetTheScreenSettle();
        QImage shot = Screenshot(menu, Name);
        menu.close();
        return shot;
    }
    QAction &Act(const char *Name) { return *Main->Frame().Action(QString::fromLatin1(Name)); }

    TPlotMDIChild *Child = nullptr;
};

} // namespace

TEST_F(PlotMenuCommandsScreenTest, ThePopupOverASelectedSeriesAndAxis)
{
    TSerieObject *series = Child->Plot->GetSeries().Get(0);
    Child->Plot->AddActivePlotObjects(series, series);
    EXPECT_FALSE(PopupPicture(QStringLiteral("plot_popup_series.png")).isNull());
    EXPECT_TRUE(Act("actionPlotDeleteSeries").isVisible());
    Child->Plot->ClearActivePlotObjects();
    Child->Plot->AddActivePlotObjects(Child->Plot->GetYAxis().Get(0), nullptr);
    EXPECT_FALSE(PopupPicture(QStringLiteral("plot_popup_axis.png")).isNull());
    EXPECT_TRUE(Act("actionPlotAutoscaleAxis").isVisible());
    EXPECT_FALSE(Act("actionPlotDeleteSeries").isVisible());
}

TEST_F(PlotMenuCommandsScreenTest, APlotWithRegressionLines)
{
    // A curved, noisy series, so that its line stands apart from the curve.
    std::vector<std::pair<double, double>> points;
    uint32_t noise = 7;
    for (int i = 0; i <= 96; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double t = i / 96.0;
        points.emplace_back(46000 + t, 6 + 4 * t * t + std::sin(t * 9) + ((noise >> 16) % 100) / 60.0);
    }
    Child->Plot->AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("Glucose"), points));
    Child->Plot->ArrangeAllAxis();
    Child->Plot->SelectInterval(46000.2, 46000.7);
    Main->Frame().RunActionUpdates();
    Act("actionPlotAddHelpLine").trigger();
    LetTheScreenSettle();
    EXPECT_FALSE(Screenshot(*Main, QStringLiteral("plot_regression_lines.png")).isNull());
    for (TSerieObject *series : Child->Plot->GetSeries().Items())
        EXPECT_EQ(dynamic_cast<TSerie *>(series)->GetHelpLines().size(), 1U);
}
