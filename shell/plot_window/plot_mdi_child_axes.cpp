// Stepping axes by the mouse wheel and the arrow buttons, one maximum for all Y axes, and the
// axis presets of the parameters.

#include "core/axis/axis.h"
#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/model/unique_parameter_information.h"
#include "platform/base/rounding.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/main_form.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/settings/vorel_state_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace {

using enum TAxisAutomaticScaleTypes;

// ClearAutomaticLimit() subtracts these three as one set, so a time limit stepped by hand also
// loses its automatic interval.
const TAxisAutomaticScale TimeFlags{TimeAutomaticMinFirst, TimeAutomaticMinLast, AutomaticInterval};

// The primary screen stands in for a widget without one, and a fixed size for no screen at all, so
// callers can divide by or scale from the result without a check.
QSize ScreenSizeOf(const QWidget &Widget)
{
    const QScreen *screen = Widget.screen() ? Widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// The axes a wheel step changes: the Y axes of the selected series, else the selected axes.
std::vector<TAxis *> AxesOfTheSelection(const TQyvObjectPlot &Plot)
{
    // Two selected series may share a Y axis. Without the duplicate check one wheel step would
    // scale that axis twice. Null axes, and selected objects that the cast below finds to be no
    // axis, are dropped at the same place.
    std::vector<TAxis *> axes;
    const auto addOnce = [&axes](TAxis *Axis) {
        if (Axis && std::find(axes.begin(), axes.end(), Axis) == axes.end())
            axes.push_back(Axis);
    };
    for (const TSerieObject *serie : Plot.GetActiveSeriesList())
        addOnce(serie->GetUseYAxis());
    if (Plot.GetActiveSeriesList().empty())
        for (const std::unique_ptr<TActiveItem> &item : Plot.GetActivePlotObjectsList())
            addOnce(dynamic_cast<TAxis *>(item->ActiveObject));
    return axes;
}

// The first preset of the parameter: display name and ID equal to the identity's, trimmed.
const TParameterAxisScale *PresetOf(const std::vector<std::unique_ptr<TParameterAxisScale>> &Presets,
                                    const TUniqueParameterInformation &Identity)
{
    const QString name = Identity.GetParameterName().trimmed();
    const QString id = Identity.GetParameterID().trimmed();
    for (const std::unique_ptr<TParameterAxisScale> &preset : Presets)
        if (preset->ParameterDisplayName == name && preset->ParameterID == id)
            return preset.get();
    // Null means no preset. Otherwise the pointer belongs to the list passed in and must not
    // outlive it.
    return nullptr;
}

} // namespace

// Called before a limit is set by hand, because RescaleAndRepaint() then applies the automatic
// settings and a flag left on could replace the new limit. On a value axis just the flag of the
// chosen end goes. On the other formats Upper has no effect and the time flags go together.
void TPlotMDIChild::ClearAutomaticLimit(TAxis &Axis, bool Upper)
{
    TAxisAutomaticScale flags = Axis.GetAutomaticScale();
    if (Axis.GetAxisFormat() == sacValue)
        flags.Exclude(Upper ? AutomaticMax : AutomaticMin);
    else
        flags = flags - TimeFlags;
    Axis.SetAutomaticScale(flags);
}

void TPlotMDIChild::RescaleAndRepaint(TAxis &Axis)
{
    Axis.ChangeScaleAccordingToTheAutomaticScaleSettings();
    Plot->Invalidate();
}

void TPlotMDIChild::PlotMouseWheel(Qt::KeyboardModifiers Shift, int32_t WheelDelta)
{
    // The step is a fraction of the interval, relative to twice the screen height. A delta of 120
    // on a screen 1080 high gives 120 / 2160, about 0.056: an interval of 100 shrinks to about
    // 94.4, or with Ctrl a minimum of 0 moves to about -5.6. A negative delta works the other way.
    const double d = WheelDelta / (2.0 * ScreenSizeOf(*this).height());
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    for (TAxis *axis : AxesOfTheSelection(*Plot)) {
        ClearAutomaticLimit(*axis, !ctrl);
        if (ctrl)
            axis->SetAxisMin(axis->GetAxisMin() - d * axis->GetInterval());
        else
            axis->SetInterval(axis->GetInterval() - axis->GetInterval() * d);
        RescaleAndRepaint(*axis);
    }
}

// Looks at the front of the selection alone. Null means either that nothing is selected or that
// the first selected object is no axis, so callers must test the result.
TAxis *TPlotMDIChild::FirstSelectedAxis() const
{
    const auto &selection = Plot->GetActivePlotObjectsList();
    return selection.empty() ? nullptr : dynamic_cast<TAxis *>(selection.front()->ActiveObject);
}

// The first call shows the two arrow buttons at the selected axis; a call while they are visible
// moves on to the next Y axis. The selection itself holds the current axis, which is why each step
// replaces it: PlotArrangeAllAxis() and the click handlers read it back through
// FirstSelectedAxis().
void TPlotMDIChild::StartFastRescale()
{
    if (Plot->GetActivePlotObjectsList().empty())
        return;
    const std::vector<TAxis *> yAxes = Plot->GetYAxis().Items();
    TAxis *axis = FirstSelectedAxis();
    const auto selectOnly = [this](TAxis *Only) {
        Plot->ClearActivePlotObjects();
        Plot->AddActivePlotObjects(Only, nullptr);
    };
    if (!axis) {
        if (yAxes.empty())
            return;
        axis = yAxes.front();
        selectOnly(axis);
    }
    if (updownAxis->isVisible() && !yAxes.empty()) {
        const auto at = std::find(yAxes.begin(), yAxes.end(), axis);
        // Wraps round: with three Y axes, the step after the second selects the third and the one
        // after that the first. A selected X axis is not in the list and leads to the first Y
        // axis. The test for the end must come first, since std::next() may not be applied to it.
        axis = at == yAxes.end() || std::next(at) == yAxes.end() ? yAxes.front() : *std::next(at);
        selectOnly(axis);
    } else {
        updownAxis->show();
    }
    updownAxis->SetPosition(0);
    updownAxisOffset->SetPosition(0);
    updownAxisOffset->show();
    PlotArrangeAllAxis();
    Plot->Invalidate();
}

void TPlotMDIChild::PlotArrangeAllAxis()
{
    const TAxis *axis = FirstSelectedAxis();
    if (!axis)
        return;
    const QSize screen = ScreenSizeOf(*this);
    // Axis coordinates count from the plot's corner, while the buttons are moved in the
    // coordinates the plot's own position is given in, so this offset goes into each move.
    const QPoint origin = Plot->pos();
    if (axis->GetHorizontal()) {
        const int h = screen.height() / 38;
        const int w = screen.width() / 26;
        for (TUpDown *button : {updownAxis, updownAxisOffset}) {
            button->SetHorizontal(true);
            button->resize(w, h);
        }
        updownAxis->move(origin + QPoint(axis->StopPoint.X - w, axis->StopPoint.Y));
        updownAxisOffset->move(origin + QPoint(axis->StartPoint.X, axis->StartPoint.Y));
    } else {
        const int h = screen.height() / 20;
        const int w = screen.width() / 50;
        for (TUpDown *button : {updownAxis, updownAxisOffset}) {
            button->SetHorizontal(false);
            button->resize(w, h);
        }
        // The buttons lie left of the axis line unless its labels are there; then they start at
        // the line and extend to the right.
        const int left = axis->GetCenterX() - (axis->GetLabelPosition() != lpLeft ? w : 0);
        const int half = axis->GetLength() / 2;
        updownAxis->move(origin + QPoint(left, axis->GetCenterY() - half));
        // Subtracting h makes the lower button end where the axis ends. With centre 300, length
        // 400 and h 54, the upper button starts at 100 and the lower one covers 446 to 500.
        updownAxisOffset->move(origin + QPoint(left, axis->GetCenterY() + half - h));
    }
    for (TUpDown *button : {updownAxis, updownAxisOffset}) {
        // The click handlers use the direction of a click and not this counter, so putting it back
        // to zero loses nothing and keeps it away from its ends. With a maximum of 100, a position
        // of 26 is reset and 25 stays.
        if (std::abs(button->GetPosition()) > button->GetMax() / 4)
            button->SetPosition(0);
        button->raise();
    }
}

void TPlotMDIChild::updownAxisClick(TUDBtnType Button)
{
    TAxis *axis = FirstSelectedAxis();
    if (!axis)
        return;
    ClearAutomaticLimit(*axis, true);
    axis->SetAxisMax(axis->GetAxisMax() + axis->GetDeltaValue(true, Button == btPrev, 0.05));
    RescaleAndRepaint(*axis);
}

void TPlotMDIChild::updownAxisOffsetClick(TUDBtnType Button)
{
    TAxis *axis = FirstSelectedAxis();
    if (!axis)
        return;
    // The mirror of updownAxisClick() for the minimum: the lower limit is released, and btNext
    // takes the place of btPrev in the direction flag.
    ClearAutomaticLimit(*axis, false);
    axis->SetAxisMin(axis->GetAxisMin() + axis->GetDeltaValue(false, Button == btNext, 0.05));
    RescaleAndRepaint(*axis);
}

void TPlotMDIChild::SyncAllScales()
{
    const TAxis *first = Plot->GetYAxis().Get(0);
    if (!first)
        return;
    const FormatSettings settings = SystemFormatSettings();
    // Only a proposal for the dialog, to one decimal. The added 0.1 lets the rounding go up a
    // little early: 12.345 becomes 123.55, then 124, and is offered as 12.4.
    const double rounded = static_cast<double>(Round(first->GetAxisMax() * 10 + 0.1)) / 10;
    const std::optional<QString> answer = DialogServices().InputBox(
        tr("Axes Synchronization"), tr("Enter new axis max for all axes!"), FloatToStr(rounded, settings));
    double maximum = 0;
    // Cancelling, or text that is no number, leaves before any axis is touched. The proposal was
    // formatted with the same settings, so it reads back with the same decimal separator.
    if (!answer || !TryStrToFloat(answer->trimmed(), maximum, settings))
        return;
    for (TAxis *axis : Plot->GetYAxis().Items()) {
        axis->SetAxisMin(0);
        axis->SetAxisMax(maximum);
        TAxisAutomaticScale flags = axis->GetAutomaticScale();
        // Both limits become fixed so that a later automatic rescale keeps the common range. Other
        // flags, such as the automatic interval, stay as each axis had them.
        flags.Exclude(AutomaticMin);
        flags.Exclude(AutomaticMax);
        axis->SetAutomaticScale(flags);
    }
    Plot->ArrangeAllAxis();
    Plot->Invalidate();
}

void TPlotMDIChild::PlotUpdateAxisSettings(bool, TAxis *Axis)
{
    // A plot from a saved file keeps the axis settings it was saved with; a template would
    // overwrite them.
    if (!PlotComesFromSavedFile)
        SetThisAxisAccordingToSerieTemplate(Axis);
}

// X axes get either the default time interval or the full range of their series, and are rescaled
// here. Y axes start with both limits automatic, and a preset may then replace that; this path
// sets limits and flags without rescaling.
void TPlotMDIChild::SetThisAxisAccordingToSerieTemplate(TAxis *AAxis)
{
    if (!AAxis)
        return;
    TVorelStateControl *settings = FMain.GetVorelStateControl();
    if (Plot->GetXAxis().IndexOf(AAxis) >= 0) {
        const bool timeAxis = AAxis->GetAxisFormat() == sac1900DateTime || AAxis->GetAxisFormat() == sacElapsedTime;
        if (settings && settings->GetDisplayDefaultTimeIntervalWhenAutoscaling() && timeAxis) {
            AAxis->SetInterval(settings->GetDefaultTimeInterval());
            AAxis->SetAutomaticScale({TimeAutomaticMinLast});
        } else {
            AAxis->SetAutomaticScale({AutomaticMin, AutomaticMax, TimeAutomaticMinLast, AutomaticInterval});
            AAxis->SetPercent(110);
            AAxis->SetAxisMax(AAxis->GetMaxValueOfAttachedSerie());
            AAxis->SetAxisMin(AAxis->GetMinValueOfAttachedSerie());
        }
        AAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
        return;
    }
    AAxis->SetAutomaticScale({AutomaticMin, AutomaticMax});
    // A preset belongs to one parameter, so it is looked up only when a single series uses the
    // axis.
    if (AAxis->AttachedSeriesCount() != 1 || !settings)
        return;
    const TSerieObject *serie = AAxis->GetAttachedSeries(0);
    const TBrowseItem *item = serie && serie->GetDataSet() ? serie->GetDataSet()->GetVariable() : nullptr;
    if (!item)
        return;
    const TParameterAxisScale *preset =
        PresetOf(settings->GetListOfParameterAxisScale(), item->GetUniqueParameterInformation());
    if (!preset)
        return;
    AAxis->SetPercent(110);
    AAxis->SetAxisMax(preset->PresetAxisMax);
    AAxis->SetAxisMin(preset->PresetAxisMin);
    // Starts empty, so each preset limit stays fixed unless the preset itself marks that end as
    // automatic.
    TAxisAutomaticScale flags;
    if (preset->AutomaticMaxScale)
        flags.Include(AutomaticMax);
    if (preset->AutomaticMinScale)
        flags.Include(AutomaticMin);
    AAxis->SetAutomaticScale(flags);
}
