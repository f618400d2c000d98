// Building a template page's plot windows from the motor, and saving them back into the page.

#include "core/datasets/qyv_data_set.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/shell/recording_dialog_services.h"
#include "support/shell/template_window_fixture.h"

#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The Y axis number of each series of the plot: the part's own axes first.
std::vector<int32_t> ShownYAxisNumbers(const TQyvObjectPlot &Plot)
{
    // The numbers come back in the plot's series order, so a test can compare them entry by entry
    // with the axes it expects.
    std::vector<int32_t> numbers;
    for (const TSerieObject *series : Plot.GetSeries().Items())
        numbers.push_back(Plot.GetYAxis().IndexOf(series->GetUseYAxis()));
    return numbers;
}

} // namespace

TEST_F(TemplateWindowTest, AGraphPartShowsTheMotorsSeriesOnTheAxesItNames)
{
    TSerieObject *heartRate = AddMotorSeries(QStringLiteral("HR"));
    AddMotorSeries(QStringLiteral("ABP"));
    AddMotorSeries(QStringLiteral("SpO2"));
    // Three of the four cases show this series, yet the offset checked at the end is -0.25 and not
    // -0.75, so showing it again must not add the delay a second time.
    heartRate->GetDataSet()->SetAnalysisDelay(0.25);
    const struct
    {
        // Every case starts from a part with two Y axes, numbers 0 and 1, so the first axis added
        // for a series is number 2. With {7, 0}, 7 names no axis and series 0 gets new axis 2,
        // while series 1 stays on axis 0, making three axes.
        const char *Name;
        std::vector<int32_t> Positions;
        // Entries pair with Positions by index, and a skipped position still uses up its entry.
        // With {0, 5, 2} and {0, 0, 1}, position 5 is dropped and series 2 still takes the third
        // entry, axis 1.
        std::vector<int32_t> YAxisNumbers;
        std::vector<int32_t> ShownAxes; // of each shown series
        int32_t YAxes;                  // on the plot afterwards
    } cases[] = {
        // Series 0 on the part's second axis, 1 and 2 (no list entry) on new ones.
        {"list [1]", {0, 1, 2}, {1}, {1, 2, 3}, 4},
        {"a number naming no axis", {0, 1}, {7, 0}, {2, 0}, 3},
        {"a position beyond the motor", {0, 5, 2}, {0, 0, 1}, {0, 1}, 2},
        {"-1 everywhere", {2}, {-1}, {2}, 3},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<TGraphPart> part =
            TemplateGraphPart(2, c.Positions, c.YAxisNumbers, QRect(10, 20, 300, 200));
        TPlotMDIChild *child = Main->CreateMDIChild();
        ShowGraphPart(*child, *part, Motor());
        const TQyvObjectPlot &plot = *child->Plot;
        EXPECT_EQ(ShownYAxisNumbers(plot), c.ShownAxes) << c.Name;
        EXPECT_EQ(plot.GetYAxis().Count(), c.YAxes) << c.Name;
        EXPECT_EQ(plot.GetXAxis().Count(), 1) << c.Name;
        // The shown series are the motor's data sets, one more user each, no points copied.
        std::vector<int32_t> positions;
        for (const TSerieObject *series : plot.GetSeries().Items())
            positions.push_back(Motor().IndexOfDataSet(series->GetDataSet()));
        // Positions outside the motor's three series are left out and the rest keep their order,
        // so {0, 5, 2} becomes {0, 2}.
        std::vector<int32_t> expected;
        for (const int32_t position : c.Positions)
            if (position < Motor().GetCount())
                expected.push_back(position);
        EXPECT_EQ(positions, expected) << c.Name;
        // A deletion queued with deleteLater() needs its event delivered, and no event loop runs
        // here. The next line delivers it, so one case's window does not linger into the next;
        // child must not be used after that.
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The X offset makes up for the analysis delay.
    EXPECT_DOUBLE_EQ(heartRate->GetDataSet()->GetOffSetX(), -0.25);
}

TEST_F(TemplateWindowTest, AShownSeriesSharesItsDataSetWithTheMotor)
{
    TSerieObject *heartRate = AddMotorSeries(QStringLiteral("HR"));
    // The count is taken before the window exists, so the check measures only what showing the
    // series adds, whatever the motor itself holds.
    const int32_t usersBefore = heartRate->GetDataSet()->GetNoOfUsers();
    const std::unique_ptr<TGraphPart> part = TemplateGraphPart(1, {0}, {0}, QRect(0, 0, 200, 150));
    // The colour is set on the recipe, not on the motor's series, so finding it on the shown
    // series proves that it was carried over from the part.
    part->TheSeriesTemplates[0]->CustomColor = true;
    part->TheSeriesTemplates[0]->Color = 0x0000ff;
    TPlotMDIChild *child = Main->CreateMDIChild();
    ShowGraphPart(*child, *part, Motor());
    const TSerieObject &shown = *child->Plot->GetSeries().Items().front();
    EXPECT_EQ(shown.GetDataSet(), heartRate->GetDataSet());
    EXPECT_EQ(heartRate->GetDataSet()->GetNoOfUsers(), usersBefore + 1);
    EXPECT_TRUE(shown.GetUseCustomColor());
    EXPECT_EQ(shown.GetColor(), TColor(0x0000ff));
}

TEST_F(TemplateWindowTest, APageBuildsItsWindowsAtTheirPlacesHighestZOrderFirst)
{
    AddTemplatePages({QStringLiteral("ICU"), QStringLiteral("Lab")});
    AddMotorSeries(QStringLiteral("HR"));
    AddMotorSeries(QStringLiteral("ABP"));
    TPageRecipe &page = *Controller().Get(1);
    page.ExplorerVisible = false;
    std::unique_ptr<TGraphPart> lower = TemplateGraphPart(1, {0}, {0}, QRect(5, 6, 320, 210), QStringLiteral("Vitals"));
    // ZOrder 0 is the front window. Building from the highest number down creates the front window
    // last.
    lower->ZOrder = 1;
    std::unique_ptr<TGraphPart> upper = TemplateGraphPart(1, {1}, {0}, QRect(340, 6, 300, 200));
    upper->ZOrder = 0;
    upper->PlotSettings.SetTopMargin(60);
    // The parts are added in the opposite order to the one expected of the windows, so building in
    // plain page order would fail the checks below.
    page.Add(std::move(upper));
    page.Add(std::move(lower));
    Main->DataRoad().UndoList().Add(std::make_unique<TUndoObject>(), true);
    // The panels' heights hold once the windows are laid out on the screen.
    Main->show();
    Main->UpdateTemplatePage(1);
    const QList<QMdiSubWindow *> children = Children();
    // This has to be an ASSERT, because the lines below index both entries and would run past a
    // shorter list.
    ASSERT_EQ(children.size(), 2);
    const auto *first = dynamic_cast<TPlotMDIChild *>(children[0]);
    const auto *second = dynamic_cast<TPlotMDIChild *>(children[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->geometry(), QRect(5, 6, 320, 210));
    EXPECT_EQ(first->windowTitle(), "Vitals");
    // Only the part that was given a caption marks its window as having one; the part without a
    // caption leaves the flag unset.
    EXPECT_TRUE(first->WindowCaptionHasBeenSet);
    EXPECT_EQ(second->geometry(), QRect(340, 6, 300, 200));
    EXPECT_FALSE(second->WindowCaptionHasBeenSet);
    // The part's top margin of 60 comes back as the height of the splitter's first pane.
    EXPECT_EQ(second->splitterEditor->sizes().front(), 60);
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().currentIndex(), 1);
    // isHidden() reports the widget's own hidden state, so the result does not depend on whether
    // its parents are on screen.
    EXPECT_TRUE(Main->DataBrowser().TreeView1().isHidden());
    EXPECT_TRUE(Main->DataRoad().UndoList().GetEnabled());

    // An empty page gives an empty work area; -1 stands for the first page.
    Main->UpdateTemplatePage(-1);
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().currentIndex(), 0);
    EXPECT_FALSE(Main->DataBrowser().TreeView1().isHidden());
}

TEST_F(TemplateWindowTest, SwitchingTabsSavesThePageLeftBeforeTheNextIsBuilt)
{
    AddTemplatePages({QStringLiteral("ICU"), QStringLiteral("Lab")});
    AddMotorSeries(QStringLiteral("HR"));
    AddMotorSeries(QStringLiteral("ABP"));
    Controller().Get(1)->Add(TemplateGraphPart(1, {1}, {0}, QRect(0, 0, 250, 180)));
    Main->UpdateTemplatePage(0);
    // The user makes two windows on page 0, the first on top.
    for (int32_t position : {0, 1}) {
        TPlotMDIChild *child = Main->CreateMDIChild();
        // The recipe is a temporary that dies at the end of this statement, so the later save has
        // to read everything from the window. The left edge is 20 * position, which puts the
        // second window at 20.
        ShowGraphPart(*child, *TemplateGraphPart(1, {position}, {0}, QRect(20 * position, 0, 200, 150)), Motor());
    }
    // The window created first is brought to the front, so the saved ZOrder values 0 and 1 have to
    // come from the stacking and not from a default in which the newest window is on top.
    Main->Frame().ActivateChild(Children().front());
    Children().front()->raise();
    Main->DataRoad().UndoList().Add(std::make_unique<TUndoObject>(), true);
    // Cleared after the setup, so that the comparison at the end sees only what the tab switch
    // requests: exactly one rebuild, of page 1.
    Requests.clear();

    Main->TemplatePages().TabSetTemplate().setCurrentIndex(1);
    TemplateDrain();
    const TPageRecipe &saved = *Controller().Get(0);
    ASSERT_EQ(saved.Count(), 2);
    const auto &firstPart = dynamic_cast<const TGraphPart &>(*saved.Get(0));
    const auto &secondPart = dynamic_cast<const TGraphPart &>(*saved.Get(1));
    EXPECT_EQ(firstPart.TheSeriesTemplates.front()->SerieCanvasPosition, 0);
    EXPECT_EQ(secondPart.TheSeriesTemplates.front()->SerieCanvasPosition, 1);
    EXPECT_EQ(firstPart.ZOrder, 0);
    EXPECT_EQ(secondPart.ZOrder, 1);
    EXPECT_EQ(secondPart.PlotSettings.FormLeft, 20);
    EXPECT_EQ(firstPart.SerieYAxisList, std::vector<int32_t>{0});
    ASSERT_TRUE(firstPart.XAxis);
    EXPECT_EQ(firstPart.YAxisList.size(), 1u);
    // Every motor series has its recipe now.
    EXPECT_EQ(Controller().DataSetTemplateCount(), 2);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
    EXPECT_EQ(Controller().GetActivePage(), 1);
    ASSERT_EQ(Children().size(), 1);
    EXPECT_EQ(Requests, QStringList({"UpdateTemplatePage 1"}));
}

TEST_F(TemplateWindowTest, LeavingAPatientTabSavesThePageWhateverTheIndexes)
{
    AddTemplatePages({QStringLiteral("ICU"), QStringLiteral("Lab")});
    Activate(QStringLiteral("doe"), 0);
    Activate(QStringLiteral("roe"), 0);
    TemplateDrain();
    AddMotorSeries(QStringLiteral("HR"));
    // The pairs cover a patient tab index equal to the active page and one that differs from it,
    // since the save must not depend on comparing the two.
    const struct
    {
        int ActivePage;
        int PatientTab;
    } cases[] = {{0, 0}, {1, 1}, {0, 1}};
    for (const auto &c : cases) {
        Controller().SetActivePage(c.ActivePage);
        TemplateDrain();
        // Emptied after the page change has been drained, so any parts counted below were written
        // by the patient tab change.
        Controller().Get(c.ActivePage)->ClearAndFree();
        TPlotMDIChild *child = Main->CreateMDIChild();
        ShowGraphPart(*child, *TemplateGraphPart(1, {0}, {0}, QRect(0, 0, 200, 150)), Motor());
        Main->TabControlPatientsPageChange(Main->TemplatePages().TabControlPatients(), c.PatientTab);
        // Compared with the open windows rather than with 1, because the page may already have
        // windows of its own: the third case returns to page 0, which the first case saved with at
        // least one part.
        EXPECT_EQ(Controller().Get(c.ActivePage)->Count(), int(Children().size()))
            << c.ActivePage << " " << c.PatientTab;
    }
    // The template bar saves only when the page changes.
    Controller().Get(0)->ClearAndFree();
    Controller().SetActivePage(0);
    // The index passed is the page already active, so nothing is saved and the cleared page stays
    // at 0 parts.
    Main->TabControlPatientsPageChange(Main->TemplatePages().TabSetTemplate(), 0);
    EXPECT_EQ(Controller().Get(0)->Count(), 0);
}

TEST_F(TemplateWindowTest, SavingWithoutPagesEmptiesTheTemplate)
{
    TSerieObject *heartRate = AddMotorSeries(QStringLiteral("HR"));
    // With no page to save into, the data set recipes end up empty too, although the motor holds a
    // series. The motor itself keeps that series at position 0.
    Main->SaveCurrentTab();
    EXPECT_EQ(Controller().Count(), 0);
    EXPECT_EQ(Controller().DataSetTemplateCount(), 0);
    EXPECT_EQ(Motor().IndexOfDataSet(heartRate->GetDataSet()), 0);
}

TEST_F(TemplateWindowTest, NewAndDeletedTabsGoThroughTheController)
{
    TRecordingDialogServices &recorded = InstallRecordingDialogServices();
    AddTemplatePages({QStringLiteral("ICU")});
    // No answer has been set yet, and the page count stays at 1, so this prompt adds no page.
    Main->CreateNewTab();
    EXPECT_EQ(Controller().Count(), 1);
    // An empty answer still counts as an answer: a page is added, with an empty name.
    recorded.InputAnswer = QString();
    Main->CreateNewTab();
    recorded.InputAnswer = QStringLiteral("Night");
    Main->CreateNewTab();
    // All three prompts are recorded, including the one that added no page.
    EXPECT_EQ(recorded.InputBoxes, QStringList(3, QStringLiteral("New Tab|Enter new tab name")));
    EXPECT_EQ(recorded.InputDefaults, QStringList(3, QStringLiteral("New Tab")));
    ASSERT_EQ(Controller().Count(), 3);
    EXPECT_EQ(Controller().Get(1)->PageName, "");
    EXPECT_EQ(Controller().Get(2)->PageName, "Night");
    EXPECT_EQ(Controller().GetActivePage(), 2);
    // The newest page, index 2, is the active one, so this delete takes the count from 3 to 2. The
    // tab bar is compared only after the drain.
    Main->DeleteCurrentTab();
    EXPECT_EQ(Controller().Count(), 2);
    TemplateDrain();
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().count(), 2);
}
