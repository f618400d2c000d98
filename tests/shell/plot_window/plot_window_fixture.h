#pragma once

#include "core/axis/axis.h"
#include "core/series/serie.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVariant>

// A shown main window with recorded dialogs and requests, and helpers to fill plot windows.
class PlotWindowFixture : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        Main->RequestRecorder = [this](const QString &Request, const QVariant &Argument) {
            Requests.push_back({Request, Argument});
        };
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Main->RequestRecorder = nullptr;
        MainWindowTest::TearDown();
        SetDialogServices(nullptr);
    }

    // A series through (x, y) for x from X0 to X1 in steps of one, y = x.
    static std::unique_ptr<TSerie> Line(const QString &Caption, int X0, int X1)
    {
        std::vector<std::pair<double, double>> points;
        for (int x = X0; x <= X1; ++x)
            points.emplace_back(x, x);
        return MakeSerie(Caption, points);
    }
    // A new plot window showing the series, laid out.
    TPlotMDIChild *Window(std::vector<std::unique_ptr<TSerie>> Series)
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->resize(500, 420);
        for (std::unique_ptr<TSerie> &serie : Series)
            child->Plot->AttachNewSerieToNewYAxis(std::move(serie));
        QApplication::processEvents();
        child->Plot->ArrangeAllAxis();
        return child;
    }
    static TAxis &XAxisOf(const TPlotMDIChild &Child) { return *Child.Plot->GetXAxis().Get(0); }
    static TAxis &YAxisOf(const TPlotMDIChild &Child, int Index) { return *Child.Plot->GetYAxis().Get(Index); }
    // The records of the undo list with this caption.
    std::vector<TUndoObject *> Records(const QString &Caption) const
    {
        std::vector<TUndoObject *> found;
        for (int32_t i = 0; i < Main->DataRoad().UndoList().Count(); ++i)
            if (Main->DataRoad().UndoList().Get(i)->Caption == Caption)
                found.push_back(Main->DataRoad().UndoList().Get(i));
        return found;
    }
    static void Mouse(TPlotMDIChild &Child, QEvent::Type Type, QPoint P, Qt::KeyboardModifiers Modifiers = {})
    {
        const Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, QPointF(P), Child.Plot->mapToGlobal(QPointF(P)), button, buttons, Modifiers);
        QApplication::sendEvent(Child.Plot, &event);
    }
    static void Drag(TPlotMDIChild &Child, QPoint From, QPoint To, Qt::KeyboardModifiers Modifiers = {})
    {
        Mouse(Child, QEvent::MouseButtonPress, From, Modifiers);
        Mouse(Child, QEvent::MouseMove, To, Modifiers);
        Mouse(Child, QEvent::MouseButtonRelease, To, Modifiers);
    }
    // A point well inside the plot area.
    static QPoint Inside(const TPlotMDIChild &Child)
    {
        const TRect r = Child.Plot->GetPlotArea().GetBoundsRect();
        return {(r.Left + r.Right) / 2 - 50, (r.Top + r.Bottom) / 2 - 40};
    }
    // The requests the main window was asked, by name.
    QStringList RequestNames() const
    {
        QStringList names;
        for (const auto &[name, argument] : Requests)
            names << name;
        return names;
    }

    TRecordingDialogServices *Dialogs = nullptr;
    std::vector<std::pair<QString, QVariant>> Requests;
};

// The same with the history window, whose series motor takes the copies of new series.
class PlotWindowHistoryFixture : public PlotWindowFixture
{
protected:
    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
    }
    void TearDown() override
    {
        Main->ClearAll(true);
        History.reset();
        PlotWindowFixture::TearDown();
    }
    int MotorCount() const { return History->VeltrascanDataMotor1->GetCount(); }
    // The plot window opened last (a calculation's result).
    TPlotMDIChild *NewestPlotWindow() const
    {
        TPlotMDIChild *newest = nullptr;
        for (QMdiSubWindow *window : Main->Frame().Children())
            if (auto *child = dynamic_cast<TPlotMDIChild *>(window))
                newest = child;
        return newest;
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};
