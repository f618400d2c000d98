// The about box and the animation control on a real (virtual) X screen: what the user sees of
// each. Runs under tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/datasets/animation_state.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/about/about_box.h"
#include "shell/animation/animate_series.h"
#include "shell/dialogs/x_value_editors.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/file_bytes.h"
#include "support/pixel_count.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class ScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // Checked before the base class sets up its main window, which these tests need a screen
        // for.
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
    }
};

TEST_F(ScreenTest, TheAboutBoxWithItsVersionsList)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/democollect";
    WriteFileBytes(program, "a program");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Sandbox.MachineConfig()).path()));
    // One key with a name and an existing file, the two things the list asks for, so exactly one
    // row is expected below.
    WriteFileBytes(Sandbox.MachineConfig(),
                   ("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz "
                    "AB\\Veltrascan\\External Collect\\1.0\\Demo]\r\n\"Name\"=\"Demo monitor\"\r\n@=\"" +
                    program + "\"\r\n")
                       .toUtf8());
    TfrmAbout box;
    box.MakeAboutBox();
    box.show();
    // Calls the click handler directly; the mouse events themselves are not part of this test.
    box.lblVersionClick();
    // The window system draws in its own time. Without the wait the picture could be taken before
    // the list has opened.
    LetTheScreenSettle();
    const QImage shot = Screenshot(box, "about_box.png");
    // The checks below use widget positions as pixel positions in the picture, which holds only
    // when both have the same size.
    ASSERT_EQ(shot.size(), box.size());

    // The product picture is drawn in its own blue, not the face colour.
    const QRect picture = InWindow(box, *box.Image1);
    const QColor middle = shot.pixelColor(picture.center());
    // A grey face colour has about as much red as blue, so a margin of 40 tells the picture from
    // an empty label.
    EXPECT_GT(middle.blue(), middle.red() + 40) << "the picture's blue";
    // The name in its colour over its grey shadow, which shows 2 pixels right of and below it.
    EXPECT_EQ(InWindow(box, *box.lblQyvScopeShadow).topLeft(),
              InWindow(box, *box.lblQyvScope).topLeft() + QPoint(2, 2));
    // Both labels together, since the shadow reaches 2 pixels beyond the name.
    const QRect name = InWindow(box, *box.lblQyvScope).united(InWindow(box, *box.lblQyvScopeShadow));
    // Lower bounds and not exact counts, as the number of pixels in the full colour depends on the
    // font and its smoothing.
    EXPECT_GT(PixelsOfColour(shot, name, QColor(13, 96, 179)), 50) << "the name";
    EXPECT_GT(PixelsOfColour(shot, name, QColor(128, 128, 128)), 20) << "its shadow";
    // The list, the line and OK inside the box, OK at its right below the list.
    ASSERT_EQ(box.listviewVersions->topLevelItemCount(), 1);
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             box.listviewVersions, box.btnOK, box.lblVersion, box.lblFullVersion, box.Image1})
        EXPECT_TRUE(box.rect().contains(InWindow(box, *control))) << control->objectName().toStdString();
    EXPECT_GT(box.btnOK->y(), box.listviewVersions->geometry().bottom());
    // Qt's right() is left + width - 1, so the extra 1 leaves the number of free pixels. On a
    // screen 1280 wide that has to be 1280 / 80 = 16.
    EXPECT_EQ(box.width() - box.btnOK->geometry().right() - 1, box.screen()->geometry().width() / 80);
    // A label cuts a text wider than itself without any sign, so the widths are compared.
    EXPECT_LE(box.lblVersion->fontMetrics().horizontalAdvance(box.lblVersion->text()), box.lblVersion->width());
}

TEST_F(ScreenTest, TheAnimationControlHalfWayOverAPlot)
{
    TfrmSerieCanvas history(*Main);
    Main->resize(800, 600);
    Main->move(0, 0);
    TPlotMDIChild *child = Main->CreateMDIChild();
    TGetDataResultList list;
    list.push_back(DaySerie("Rising", 0, 10));
    Main->ShowDataObjects(QString(), list, child, gdrtSeries);
    Main->show();
    child->showMaximized();
    Main->Frame().ActivateChild(child);
    LetTheScreenSettle();
    // Zoomed after the maximized window has settled, so that the plot has its final size, and
    // before the first picture, so that both pictures show the same axes.
    child->DoAutoZoom();
    LetTheScreenSettle();
    // The plot's own series: its point count shows how far the animation has come.
    TSerieObject *series = child->Plot->GetSeries().Items().front();
    const QImage before = Screenshot(*child->Plot, "animation_plot_before.png");

    {
        TfrmAnimateSeries form(*Main);
        // The main window starts at 0 and is 800 wide, so a form at 840 stands to its right and
        // does not cover the plot. Only the points should differ between the two plot pictures.
        form.move(840, 40);
        form.show();
        // The user drags the bar half-way.
        form.TrackBar1->setValue(50);
        LetTheScreenSettle();
        // Dragging the bar must leave the animation paused, or the count and the picture could
        // change while they are being checked.
        EXPECT_EQ(form.GetAnimationState(), Pause);
        const int32_t shown = series->GetDataSet()->Count();
        EXPECT_GT(shown, 0);
        // The whole series has 25 points, so at half-way some have to be there and some missing.
        EXPECT_LT(shown, 25);
        const QImage controlShot = Screenshot(form, "animation_control.png");
        EXPECT_EQ(controlShot.size(), form.size());
        const QImage halfway = Screenshot(*child->Plot, "animation_plot_halfway.png");
        EXPECT_NE(halfway, before) << "the plot shows fewer points";
        for (const QWidget *control :
             std::initializer_list<const QWidget *>{form.TrackBar1, form.StartEditors, form.StopEditors, form.lblTime})
            EXPECT_TRUE(form.rect().contains(InWindow(form, *control))) << control->objectName().toStdString();
        // Closing ends the animation and has to give the series its points back. The block then
        // destroys the form, so the checks after it see what is left without it.
        form.close();
    }
    LetTheScreenSettle();
    EXPECT_FALSE(AnimationRunning);
    // All 25 points are back, although fewer were in the data set while the form was open.
    EXPECT_EQ(series->GetDataSet()->Count(), 25);
    // Empties the main window while history, a local built on it, still exists.
    Main->ClearAll(true);
}

} // namespace
