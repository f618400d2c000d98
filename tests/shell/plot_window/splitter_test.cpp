#include "plot_window_fixture.h"

#include "core/controls/container_panel.h"

#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <tuple>

namespace {

class PlotWindowSplitterTest : public PlotWindowFixture
{};

// A drag of the handle with the left button, by Dy pixels, as the mouse makes it.
void DragHandle(QSplitterHandle &Handle, int Dy)
{
    const QPoint from = Handle.rect().center();
    const QPoint to = from + QPoint(0, Dy);
    const auto send = [&Handle](QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
        QMouseEvent event(Type, QPointF(At), Handle.mapToGlobal(QPointF(At)), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(&Handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, Dy / 2), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST_F(PlotWindowSplitterTest, APaneDraggedBelowTwentyPixelsClosesAndThePlotKeepsTwenty)
{
    const struct
    {
        const char *Name;
        int Handle;
        int Dy;
        int Pane;
        // The pane's height after the drag: exactly 1 (closed), or at least this.
        int Closed;
        int AtLeast;
    } cases[] = {
        {"the editor opened a little", 1, 12, 0, 1, 0},
        {"the editor opened", 1, 60, 0, 0, 50},
        {"the table opened a little", 2, -12, 2, 1, 0},
        {"the table opened", 2, -80, 2, 0, 70},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TPlotMDIChild &child = *Window({});
        child.show();
        QApplication::processEvents();
        ASSERT_EQ(child.splitterEditor->sizes()[c.Pane], 1);
        DragHandle(*child.splitterEditor->handle(c.Handle), c.Dy);
        QApplication::processEvents();
        const int height = child.splitterEditor->sizes()[c.Pane];
        if (c.Closed > 0)
            EXPECT_EQ(height, c.Closed);
        else
            EXPECT_GE(height, c.AtLeast);
        EXPECT_GE(child.splitterEditor->sizes()[1], 20);
        child.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Whatever the drag, the plot keeps the splitters' minimum size: the editor's handle pulled
    // down past the window's bottom, the table's pulled up past its top.
    for (const auto &[handle, dy, grown] : {std::tuple{1, 1, 0}, std::tuple{2, -1, 2}}) {
        SCOPED_TRACE(handle);
        TPlotMDIChild &child = *Window({});
        child.show();
        QApplication::processEvents();
        DragHandle(*child.splitterEditor->handle(handle), dy * 2 * child.height());
        QApplication::processEvents();
        EXPECT_GE(child.ContainerPanelPlot->height(), 20);
        EXPECT_GE(child.splitterEditor->sizes()[1], 20);
        EXPECT_GT(child.splitterEditor->sizes()[grown], 20);
        child.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
