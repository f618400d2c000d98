// The dialog of whatever is selected on the plot.

#include "core/axis/axis.h"
#include "core/points/event_point.h"
#include "plot/control/active_item.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/change_axis_scale.h"
#include "shell/dialogs/change_x_axis_scale.h"
#include "shell/dialogs/series_properties.h"
#include "shell/dialogs/statistics_form.h"
#include "shell/dialogs/window_dialog.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <typeinfo>

namespace {

// The options dialog's "Appearance" page.
constexpr int32_t AppearanceOptionsPage = 5;

// At most one statistics dialog is open at a time.
bool &StatisticsDialogOpen()
{
    // One flag for the whole program, not one per plot window. It is returned by reference so that
    // Properties can both test and set it.
    static bool open = false;
    return open;
}

bool AllOfOneClass(const std::vector<std::unique_ptr<TActiveItem>> &Items)
{
    // Items must not be empty and its first object must not be null. Properties checks both before
    // it calls this.
    const TObject &first = *Items.front()->ActiveObject;
    for (const std::unique_ptr<TActiveItem> &item : Items) {
        if (!item->ActiveObject)
            return false;
        const TObject &object = *item->ActiveObject;
        // Compares the exact classes, so an object of a derived class does not count as alike with
        // one of its base. A null object anywhere gives false.
        if (typeid(object) != typeid(first))
            return false;
    }
    return true;
}

// What the axis dialog sets: which ends follow the series, and where the axis runs.
struct TAxisScaleSnapshot
{
    TAxisAutomaticScale Automatic;
    double Start = 0;
    double Interval = 0;
    double Percent = 0;
    // Doubles are compared exactly, so even the smallest change made in the dialog counts as one.
    bool operator==(const TAxisScaleSnapshot &) const = default;
};

TAxisScaleSnapshot ScaleOf(const TAxis &Axis)
{
    return {Axis.GetAutomaticScale(), Axis.GetStartValue(), Axis.GetInterval(), Axis.GetPercent()};
}

} // namespace

// The last selected object picks the dialog, but only if all selected objects are of its class. A
// mixed selection falls through to the properties of the active series, and without any of those
// the options dialog opens.
void TPlotMDIChild::Properties()
{
    const auto &selection = Plot->GetActivePlotObjectsList();
    if (selection.empty() || !selection.front()->ActiveObject)
        return;
    TObject *looked = selection.back()->ActiveObject;
    const bool alike = AllOfOneClass(selection);
    if (auto *axis = dynamic_cast<TAxis *>(looked); axis && alike) {
        TAxisScaleDialog *made = nullptr;
        // Plain values get the ordinary scale dialog. All other formats get the one for X axes,
        // which also needs to know the plot.
        if (axis->GetAxisFormat() == sacValue) {
            made = new TfrmChangeAxisScale(this);
        } else {
            auto *timeDialog = new TfrmChangeXAxisScale(this);
            timeDialog->OwnerPlot = Plot;
            made = timeDialog;
        }
        TWindowDialog<TAxisScaleDialog> dialog(made);
        dialog->ModifyingAxis = axis;
        // Taken before the dialog runs, since the dialog works on the axis itself. Accepting
        // without a change then does not mark the window as holding work.
        const TAxisScaleSnapshot before = ScaleOf(*axis);
        if (dialog.Run() != QDialog::Accepted)
            return;
        // A scale set by hand exists nowhere else: the window holds work from now on.
        if (Plot->GetYAxis().IndexOf(axis) >= 0 || Plot->GetXAxis().IndexOf(axis) >= 0)
            if (ScaleOf(*axis) != before)
                MarkUnsavedWork();
        Plot->Invalidate();
        return;
    }
    if (dynamic_cast<TEventPoint *>(looked) && alike) {
        EditSelectedEvent();
        return;
    }
    if (dynamic_cast<TMarchingAntsRect *>(looked) && alike) {
        if (StatisticsDialogOpen())
            return;
        StatisticsDialogOpen() = true;
        // Resets the flag however this block is left, by an exception too. It is declared before
        // the dialog and so destroyed after it: the flag stays set until the dialog is gone.
        struct TClosed
        {
            ~TClosed() { StatisticsDialogOpen() = false; }
        } closed;
        TWindowDialog<TfrmStatistics> dialog(new TfrmStatistics(this));
        dialog->CalculateStatisticsFromAreaAndSeries(*Plot);
        dialog.Run();
        return;
    }
    const std::vector<TSerieObject *> &series = Plot->GetActiveSeriesList();
    if (series.empty()) {
        // With no series active there is nothing to edit, so the plot's general appearance is
        // offered instead.
        FMain.ShowOptionsDlg(AppearanceOptionsPage);
        return;
    }
    TWindowDialog<TfrmSeriesProperties> dialog(new TfrmSeriesProperties(FMain, this));
    dialog->ModifyingSerieList = series;
    dialog->Plot = Plot;
    QString caption;
    // Each caption is followed by a space, so series A and B give the title "A B " with the space
    // at the end.
    for (const TSerieObject *serie : series)
        caption += serie->GetCaption() + QLatin1Char(' ');
    dialog->setWindowTitle(caption);
    dialog->Execute();
}
