#pragma once

#include "platform/base/ui_services.h"
#include "plot/control/serie_caption.h"
#include "support/plot/overlay_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

// A shown plot of three day series, each on a Y axis of its own, driven by synthesized mouse and
// key events. Skips itself when the platform gives the plot no focus (presses need it).
class InteractionTest : public OverlayTest
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        // Rising, falling and a V: at hour 6 they lie apart, and above the middle of the plot
        // area none passes.
        Series.push_back(Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10)));
        Series.push_back(Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 10, 0)));
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i <= 24; ++i)
            v.emplace_back(46000 + i / 24.0, std::abs(12 - i) * 10 / 12.0);
        Series.push_back(Plot.AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("C"), v)));
        Plot.show();
        Plot.activateWindow();
        Plot.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (!Plot.hasFocus())
            GTEST_SKIP() << "the platform gives the plot no focus";
        PaintAll();
    }
    void TearDown() override { SetUIServices(nullptr); }

    void Mouse(QEvent::Type Type, TPoint P, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers = {})
    {
        const Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
        const QPointF local(P.X, P.Y);
        QMouseEvent event(Type, local, Plot.mapToGlobal(local), Type == QEvent::MouseMove ? Qt::NoButton : Button,
                          buttons, Modifiers);
        QApplication::sendEvent(&Plot, &event);
    }
    void Press(TPoint P, Qt::KeyboardModifiers Modifiers = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, P, Button, Modifiers);
    }
    void Release(TPoint P, Qt::MouseButton Button = Qt::LeftButton) { Mouse(QEvent::MouseButtonRelease, P, Button); }
    // A move with the left button held when Held, else with none.
    void Move(TPoint P, bool Held, Qt::KeyboardModifiers Modifiers = {})
    {
        Mouse(QEvent::MouseMove, P, Held ? Qt::LeftButton : Qt::NoButton, Modifiers);
    }
    void Click(TPoint P, Qt::KeyboardModifiers Modifiers = {})
    {
        Press(P, Modifiers);
        Release(P);
    }
    void DoubleClick(TPoint P)
    {
        Click(P);
        Mouse(QEvent::MouseButtonDblClick, P, Qt::LeftButton);
        Release(P);
    }
    void Key(int Key)
    {
        QKeyEvent event(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&Plot, &event);
    }

    TAxis &XAxis() { return *Plot.GetXAxis().Get(0); }
    // The pixel of a point of a series on its axes.
    TPoint PixelOf(const TSerieObject &Serie, double X, double Y) const
    {
        return {Serie.GetUseXAxis()->GetXValue(X, 0), Serie.GetUseYAxis()->GetYValue(0, Y)};
    }
    TPoint CaptionOf(const TSerieObject &Serie) const
    {
        return {Serie.CaptionRect.Left + 2, Serie.CaptionRect.Top + 2};
    }
    TPoint Centre() const
    {
        return {(PlotRect().Left + PlotRect().Right) / 2, (PlotRect().Top + PlotRect().Bottom) / 2};
    }
    // A point of the plot area where nothing lies.
    TPoint Nothing() const { return {Centre().X, PlotRect().Top + 3}; }
    // A point on the line of series I (at hour 6).
    TPoint LineOf(size_t I) const
    {
        const TXYPoint &p = *Series[I]->GetDataSet()->Get(6);
        return PixelOf(*Series[I], p.XValue, p.YValue);
    }
    std::vector<TSerieObject *> Selected() const { return Plot.GetActiveSeriesList(); }

    RecordingUIServices *UI = nullptr;
    std::vector<TSerieObject *> Series;
};
