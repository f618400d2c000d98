// The plot window on a real (virtual) X screen: two series zoomed in, an axis selected with the
// arrow buttons shown on it. Runs under tests/support/run_on_screen; the pictures go to the build
// folder's screenshots/.

#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/series/serie.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>

namespace {

void LetTheScreenSettle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

// What the X server shows of Widget, kept as Name under the build folder.
QImage Screenshot(const QWidget &Widget, const QString &Name)
{
    const QWidget &window = *Widget.window();
    const QPoint at = Widget.mapTo(&window, QPoint(0, 0));
    const QImage image = Widget.screen()
                             ->grabWindow(window.winId(), at.x(), at.y(), Widget.width(), Widget.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_FOLDER));
    image.save(QStringLiteral(VOREL_SCREENSHOT_FOLDER "/") + Name);
    return image;
}

int PixelsOfColour(const QImage &Image, const QRect &Area, QColor Colour)
{
    int count = 0;
    const QRect inside = Area.intersected(Image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Image.pixelColor(x, y) == Colour;
    return count;
}

class PlotWindowScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)";
        MainWindowTest::SetUp();
    }
};

TEST_F(PlotWindowScreenTest, TwoSeriesZoomedInWithTheArrowsOnTheSelectedAxis)
{
    Main->resize(1100, 800);
    Main->show();
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(700, 560);
    TSerieObject *a = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose Patient 12"), 2, 9));
    TSerieObject *b = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate Patient 12"), 8, 1));
    LetTheScreenSettle();
    child->DoAutoZoom();
    child->DoZoomIn(46000.5);
    TAxis &y = *b->GetUseYAxis();
    child->Plot->AddActivePlotObjects(&y, nullptr);
    child->StartFastRescale();
    LetTheScreenSettle();
    const QImage window = Screenshot(*child, QStringLiteral("plot_window_zoomed.png"));

    EXPECT_EQ(child->windowTitle(), QStringLiteral("Patient 12"));
    // The scroll-bar panel lies along the bottom of the plot.
    ASSERT_TRUE(child->panelXInterval->isVisible());
    const QRect plot(child->Plot->mapTo(child, QPoint(0, 0)), child->Plot->size());
    const QRect panel(child->panelXInterval->mapTo(child, QPoint(0, 0)), child->panelXInterval->size());
    EXPECT_EQ(panel.top(), plot.bottom() + 1);
    EXPECT_EQ(panel.width(), plot.width());
    // The arrows stand at the ends of the selected axis.
    ASSERT_TRUE(child->updownAxis->isVisible());
    ASSERT_TRUE(child->updownAxisOffset->isVisible());
    const QPoint plotAt = child->Plot->mapTo(child, QPoint(0, 0));
    const QPoint top = child->updownAxis->mapTo(child, QPoint(0, 0)) - plotAt;
    const QRect offset(child->updownAxisOffset->mapTo(child, QPoint(0, 0)) - plotAt, child->updownAxisOffset->size());
    EXPECT_EQ(top.y(), y.GetCenterY() - y.GetLength() / 2);
    EXPECT_EQ(offset.bottom() + 1, y.GetCenterY() + y.GetLength() / 2);
    // The series of the selected axis shows in its colour; the other is greyed while it is selected.
    const TRect r = child->Plot->GetPlotArea().GetBoundsRect();
    const QRect area(child->Plot->mapTo(child, QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
    EXPECT_GT(PixelsOfColour(window, area, ToQColor(b->GetColor())), 20);
    child->Plot->ClearActivePlotObjects();
    child->Plot->Invalidate();
    LetTheScreenSettle();
    const QImage unselected = Screenshot(*child, QStringLiteral("plot_window_unselected.png"));
    for (const TSerieObject *serie : {a, b})
        EXPECT_GT(PixelsOfColour(unselected, area, ToQColor(serie->GetColor())), 20)
            << serie->GetCaption().toStdString();
}

TEST_F(PlotWindowScreenTest, AnEventInThePlotAndABoldCommentAboveIt)
{
    Main->resize(1100, 800);
    Main->show();
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(700, 560);
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 2, 9));
    LetTheScreenSettle();
    child->DoAutoZoom();
    SetModalRunner([](QDialog &Dialog) {
        if (auto *event = dynamic_cast<TfrmAddEvent *>(&Dialog))
            event->GeteditEventText()->setText(QStringLiteral("Intubated"));
        return int(QDialog::Accepted);
    });
    Main->SetCurrentTool(ptEvents);
    const TRect r = child->Plot->GetPlotArea().GetBoundsRect();
    child->PlotEventToolClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    SetModalRunner(nullptr);
    // The comment editor opened, its text bold.
    QList<int> sizes = child->splitterEditor->sizes();
    sizes[1] -= 80 - sizes[0];
    sizes[0] = 80;
    child->splitterEditor->setSizes(sizes);
    child->Editor->setHtml(QStringLiteral("<b>Shift report</b> and notes"));
    child->Plot->Invalidate();
    LetTheScreenSettle();
    const QImage window = Screenshot(*child, QStringLiteral("plot_window_event_and_comment.png"));

    EXPECT_GT(child->Editor->height(), 60);
    EXPECT_LT(child->Editor->mapTo(child, QPoint(0, 0)).y(), child->Plot->mapTo(child, QPoint(0, 0)).y());
    // The event's marker stands in the event band above the plot area, in its series' colour
    // (its text is the plot's hint under the pointer).
    const TSerieObject *events = child->Plot->GetSeries().Get(1);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetCaption(), QStringLiteral("New Event Series"));
    const QRect band(child->Plot->mapTo(child, QPoint(r.Left, 0)), QSize(r.Width(), r.Top));
    EXPECT_GT(PixelsOfColour(window, band, ToQColor(events->GetColor())), 3);
}

} // namespace
