/*
 * Checks which dialog Properties opens for what is selected in a plot window. The fixture fills a
 * plot with two series and installs a modal runner that notes each dialog's title and then cancels
 * it. Tests select objects, call Properties and compare the noted titles, the series handed to the
 * dialog and the requests sent to the main window.
 */
#include "plot_window_fixture.h"

#include "care/dialogs/modal_runner.h"
#include "plot/control/marching_ants_rect.h"
#include "shell/dialogs/series_properties.h"

#include <QDialog>

namespace {

class PlotWindowPropertiesTest : public PlotWindowFixture
{
protected:
    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        Child = Window({});
        // The series are attached here and not through Window, because the calls return the
        // pointers the tests select by.
        A = Child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 10));
        B = Child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("B"), 0, 10));
        Child->Plot->ArrangeAllAxis();
        SetModalRunner([this](QDialog &Dialog) {
            Shown << Dialog.windowTitle();
            // Other dialogs leave Listed as it was, so it holds the series of the last series
            // dialog.
            if (auto *series = dynamic_cast<TfrmSeriesProperties *>(&Dialog))
                Listed = series->ModifyingSerieList;
            // Runs before the runner returns, while the dialog still counts as open, so a test can
            // act from within it.
            if (OnShow)
                OnShow();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        PlotWindowFixture::TearDown();
    }

    TPlotMDIChild *Child = nullptr;
    TSerieObject *A = nullptr;
    TSerieObject *B = nullptr;
    QStringList Shown;
    std::vector<TSerieObject *> Listed;
    std::function<void()> OnShow;
};

TEST_F(PlotWindowPropertiesTest, TheSelectionDecidesTheDialog)
{
    struct Case
    {
        const char *Name;
        std::function<void(TQyvObjectPlot &)> Select;
        QStringList Dialogs;
        bool Options;
    };
    const Case cases[] = {
        {"a value axis",
         [](TQyvObjectPlot &P) { P.AddActivePlotObjects(P.GetYAxis().Get(0), nullptr); },
         {QStringLiteral("Y-Axis")},
         false},
        {"the time axis",
         [](TQyvObjectPlot &P) { P.AddActivePlotObjects(P.GetXAxis().Get(0), nullptr); },
         {QStringLiteral("Time-Axis")},
         false},
        {"two series",
         [this](TQyvObjectPlot &P) {
             // The expected title is each caption followed by a space, hence "A B " with a space
             // at its end.
             P.AddActivePlotObjects(A, A);
             P.AddActivePlotObjects(B, B);
         },
         {QStringLiteral("A B ")},
         false},
        {"an axis and a series",
         [this](TQyvObjectPlot &P) {
             // The axis is selected first and still the series dialog opens, for B alone.
             P.AddActivePlotObjects(P.GetYAxis().Get(0), nullptr);
             P.AddActivePlotObjects(B, B);
         },
         {QStringLiteral("B ")},
         false},
        {"the plot itself",
         [](TQyvObjectPlot &P) { P.AddActivePlotObjects(&P, nullptr); },
         {QStringLiteral("Options")},
         true},
        {"nothing", [](TQyvObjectPlot &) {}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        Requests.clear();
        Child->Plot->ClearActivePlotObjects();
        c.Select(*Child->Plot);
        Child->Properties();
        EXPECT_EQ(Shown, c.Dialogs);
        if (c.Options) {
            ASSERT_EQ(Requests.size(), 1U);
            EXPECT_EQ(Requests[0].first, QStringLiteral("ShowOptionsDlg"));
            EXPECT_EQ(Requests[0].second.toInt(), 5);
        } else {
            EXPECT_TRUE(Requests.empty());
        }
    }
    // Left by the case of an axis and a series; the plot and the empty selection after it open no
    // series dialog.
    EXPECT_EQ(Listed, (std::vector<TSerieObject *>{B}));
}

TEST_F(PlotWindowPropertiesTest, TwoSelectedSeriesAreListedInTheSeriesProperties)
{
    Child->Plot->AddActivePlotObjects(A, A);
    Child->Plot->AddActivePlotObjects(B, B);
    Child->Properties();
    // The series are listed in the order they were selected.
    EXPECT_EQ(Listed, (std::vector<TSerieObject *>{A, B}));
}

TEST_F(PlotWindowPropertiesTest, TheMarkingRectangleOpensOneStatisticsDialogAtATime)
{
    Main->SetCurrentTool(ptSelect);
    TMarchingAntsRect *rect = Child->Plot->GetMarchingAntsRect();
    ASSERT_NE(rect, nullptr);
    Child->Plot->AddActivePlotObjects(rect, nullptr);
    OnShow = [this] {
        OnShow = nullptr;
        Child->Properties();
    };
    Child->Properties();
    // Properties was called a second time while the first dialog was up, and that call must open
    // nothing.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Statistics")});
    // Closed again: the next one opens.
    Child->Properties();
    EXPECT_EQ(Shown.size(), 2);
}

} // namespace
