/*
 * Checks drags that start and end inside the program. BeginInternalDrag wraps a source, a payload
 * and an end-of-drag handler in mime data; a drop on the MDI area's viewport, or a direct
 * DeliverInternalDrop, must bring the target and the point to that handler. A drag is live from
 * BeginInternalDrag until it is delivered or cancelled, and from then on the same mime data is
 * refused.
 */
#include "platform/base/exception.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>

namespace {

class InternalDragTest : public MainWindowTest
{
protected:
    // Drops Mime on the MDI area's viewport at P, as the platform would.
    bool DropOnViewport(const QMimeData &Mime, QPoint P)
    {
        QWidget *viewport = Main->Frame().MDIArea().viewport();
        QDragEnterEvent enter(P, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // No drop follows a refused enter, so false means refused at either of the two stages.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(P), Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }
};

} // namespace

TEST_F(InternalDragTest, ADropReachesTheSourcesEndDragWithTargetAndPoint)
{
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->setGeometry(10, 10, 400, 300);
    Main->show();
    // Lets the window settle after being shown, so that positions can be mapped from the child's
    // plot.
    QApplication::processEvents();
    // A plot takes the drag of another plot's selected series.
    TPlotMDIChild *other = Main->CreateMDIChild();
    other->setGeometry(420, 10, 300, 300);
    TSerieObject *dragged = other->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Dragged"), 1, 2));
    other->Plot->AddActivePlotObjects(dragged, dragged);
    QObject &source = *other->Plot;
    QObject *target = nullptr;
    QPoint at;
    // Counted, so that a second call for the same drag would show.
    int calls = 0;
    const std::unique_ptr<QMimeData> mime = BeginInternalDrag({&source,
                                                               QStringLiteral("payload"),
                                                               [&](QObject *Target, int32_t X, int32_t Y) {
                                                                   ++calls;
                                                                   target = Target;
                                                                   at = {X, Y};
                                                               },
                                                               nullptr,
                                                               {}});
    ASSERT_NE(InternalDragOf(mime.get()), nullptr);
    EXPECT_EQ(InternalDragOf(mime.get())->Payload.toString(), QStringLiteral("payload"));
    QWidget *viewport = Main->Frame().MDIArea().viewport();
    // The viewport point that lies at 30, 40 inside the plot. The handler must get 30, 40 back, in
    // the plot's own coordinates and not the viewport's.
    const QPoint inPlot = child->Plot->mapTo(viewport, QPoint(30, 40));
    ASSERT_TRUE(DropOnViewport(*mime, inPlot));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target, static_cast<QObject *>(child->Plot));
    EXPECT_EQ(at, QPoint(30, 40));
    // The drag is over: the same data no longer names a drag.
    EXPECT_EQ(InternalDragOf(mime.get()), nullptr);
    // A second drop of the same data must not reach the handler, so the count stays at 1.
    EXPECT_FALSE(DropOnViewport(*mime, inPlot));
    EXPECT_EQ(calls, 1);
}

TEST_F(InternalDragTest, APlotRefusesWhatItsWindowDoesNotTake)
{
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->setGeometry(10, 10, 400, 300);
    Main->show();
    QApplication::processEvents();
    // A bare QObject, not a plot with a selected series, so the plot does not take the drag.
    QObject source;
    int calls = 0;
    const std::unique_ptr<QMimeData> mime =
        BeginInternalDrag({&source, {}, [&](QObject *, int32_t, int32_t) { ++calls; }, nullptr, {}});
    QWidget *viewport = Main->Frame().MDIArea().viewport();
    // The refusal must leave the drag live, as the next drop uses the same mime data.
    EXPECT_FALSE(DropOnViewport(*mime, child->Plot->mapTo(viewport, QPoint(30, 40))));
    EXPECT_EQ(calls, 0);
    // Off the plot the work area takes it.
    EXPECT_TRUE(DropOnViewport(*mime, QPoint(viewport->width() - 5, viewport->height() - 5)));
    EXPECT_EQ(calls, 1);
}

TEST_F(InternalDragTest, AThrowingHandlerIsReportedOnceAndTheWindowGoesOn)
{
    QObject source;
    const std::unique_ptr<QMimeData> mime =
        BeginInternalDrag({&source,
                           {},
                           [](QObject *, int32_t, int32_t) { throw Exception(QStringLiteral("drop failed")); },
                           nullptr,
                           {}});
    // Delivered directly, without any events. The result is true although the handler throws: the
    // drop counts as taken, and the exception ends as an error message instead of leaving the
    // call.
    EXPECT_TRUE(DeliverInternalDrop(mime.get(), &Main->Frame().MDIArea(), {5, 5}));
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("drop failed")});
    EXPECT_EQ(UI->Entries.front().Type, mtError);
    EXPECT_TRUE(Main->isEnabled());
}

TEST_F(InternalDragTest, ForeignDataAndCancelledDragsAreNoInternalDrops)
{
    // Plain text was not made by BeginInternalDrag, so there is no handler to deliver to.
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_FALSE(DeliverInternalDrop(&text, &Main->Frame().MDIArea(), {}));
    QObject source;
    int calls = 0;
    const std::unique_ptr<QMimeData> mime =
        BeginInternalDrag({&source, {}, [&](QObject *, int32_t, int32_t) { ++calls; }, nullptr, {}});
    // The mime data outlives the cancelled drag, but its handler must not run any more, hence the
    // count of 0.
    CancelInternalDrag();
    EXPECT_FALSE(DeliverInternalDrop(mime.get(), &Main->Frame().MDIArea(), {}));
    EXPECT_EQ(calls, 0);
}
