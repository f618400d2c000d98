// The analysis of variance on a real (virtual) X screen: the group dialog over two plot windows,
// both shown by point number while it is open, and the result box. Runs under
// tests/support/run_on_screen; the pictures go to the build folder's screenshots/.

#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/anova/anova_groups_dialog.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QMdiArea>
#include <QMessageBox>

namespace {

class AnovaScreenTest : public MainWindowTest
{
protected:
    // Opens a plot window titled Name with one series per inner vector, each on a Y axis of its
    // own and named by a number from 1, such as "Ward A1".
    TPlotMDIChild *AnovaScreenWindow(const QString &Name, const std::vector<std::vector<double>> &Series)
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        for (size_t k = 0; k < Series.size(); ++k) {
            std::vector<std::pair<double, double>> points;
            // X counts in days, so 1/24 puts the values an hour apart: five values span four
            // hours.
            for (size_t i = 0; i < Series[k].size(); ++i)
                points.emplace_back(45000.0 + static_cast<double>(i) / 24.0, Series[k][i]);
            child->Plot->AttachNewSerieToNewYAxis(MakeSerie(Name + QString::number(k + 1), points));
        }
        child->setWindowTitle(Name);
        return child;
    }
};

} // namespace

TEST_F(AnovaScreenTest, TheDialogOverTwoPlotWindowsAndTheResultBox)
{
    SKIP_WITHOUT_AN_X_SCREEN();
    Main->resize(1100, 760);
    Main->show();
    TPlotMDIChild *a = AnovaScreenWindow(QStringLiteral("Ward A"), {{1, 2, 3, 5, 4}, {2, 3, 4, 4, 6}});
    TPlotMDIChild *b = AnovaScreenWindow(QStringLiteral("Ward B"), {{2, 4, 6, 7, 5}, {3, 5, 7, 6, 8}});
    // Tiled, so that neither window hides the other in the picture.
    Main->Frame().MDIArea().tileSubWindows();
    LetTheScreenSettle();

    QString result;
    // Installed before the action is triggered, since it takes the place of the dialog's own modal
    // loop; its return value is the dialog's result.
    SetModalRunner([&](QDialog &Dialog) {
        // A cast of a reference throws std::bad_cast if some other dialog comes up, instead of
        // going on with a null pointer.
        auto &dialog = dynamic_cast<TfrmAnovaGroupsDialog &>(Dialog);
        dialog.show();
        LetTheScreenSettle();
        // The date axes must have switched to point numbers while the dialog is open; the check
        // after the trigger expects the date format back.
        EXPECT_EQ(a->Plot->GetXAxis().Get(0)->GetAxisFormat(), sacOrdinal);
        EXPECT_EQ(b->Plot->GetXAxis().Get(0)->GetAxisFormat(), sacOrdinal);
        Screenshot(*Main, QStringLiteral("anova_plot_windows_ordinal.png"));
        Screenshot(dialog, QStringLiteral("anova_groups_dialog.png"));
        dialog.actionOKExecute();
        // Copied out here because the dialog is only at hand inside this callback.
        result = dialog.AnovaResult;
        return dialog.result();
    });
    Main->Frame().Action(QStringLiteral("actionAnova"))->trigger();
    // The runner captures this test's locals by reference, so it is removed before the assertion
    // below can leave the function early.
    SetModalRunner(nullptr);
    ASSERT_FALSE(result.isEmpty());
    // Exactly one message was shown, and its text is the dialog's result unchanged.
    EXPECT_EQ(UI->Texts(), QStringList{result});
    EXPECT_EQ(a->Plot->GetXAxis().Get(0)->GetAxisFormat(), sac1900DateTime);

    // The box the program's message services show.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vorel"), QString(), QMessageBox::Ok, Main.get());
    // This box is built only for the picture, and shown without a modal loop so that the test goes
    // on to capture it.
    SetMessageText(box, result);
    box.show();
    LetTheScreenSettle();
    Screenshot(box, QStringLiteral("anova_result_box.png"));
}
