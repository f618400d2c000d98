/*
 * Writes the dialog's fields into the listed series and their data sets. Apply works in two
 * phases: it reads and checks the data fields, where it can still stop with false, and then loops
 * over the series with the values already in hand. The Visible functions take a value from
 * whichever editor was left unhidden, and the Apply helpers each write one aspect of one series.
 * What to write is decided by the change flags, by partially checked boxes and by the texts kept
 * in FShown, so FormShow must have run for the current list first.
 */
#include "core/browse/browse_item.h"
#include "core/controls/color_box.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "plot/motor/series_motor.h"
#include "shell/dialogs/series_properties.h"
#include "shell/history/history_list_view.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <optional>

namespace {

// A number field's value; nullopt for a text that is no number.
std::optional<double> NumberIn(const TQyvNumberEdit &Edit)
{
    // The test comes before the read so that callers can tell a bad text from a real 0.
    if (!Edit.IsNumber())
        return std::nullopt;
    return Edit.GetValue();
}

} // namespace

bool TfrmSeriesProperties::Apply()
{
    // An empty list counts as success, since nothing had to be written.
    if (ModifyingSerieList.empty())
        return true;
    // 1. and 2.: read every field first, so that a field that stops the apply leaves every
    // series as it was.
    const auto stopAt = [this](QWidget *Field) {
        // The stopping fields are taken to sit on the data page, which comes forward first so that
        // the focused field can be seen. The returned false becomes Apply's own result.
        PageControl->setCurrentWidget(tabData);
        Field->setFocus();
        return false;
    };
    double offset = 0;
    // An untouched offset is neither checked nor written, so series with different offsets keep
    // them.
    if (OffSetHasChanged) {
        if (!numeditValueOffset->isHidden() && !numeditValueOffset->IsNumber())
            return stopAt(numeditValueOffset);
        offset = VisibleOffset();
    }
    // Both flags are needed: the user changed the sync point, and the listed series share at least
    // one X format in which it can be expressed.
    const bool writeSyncPoint = SyncPointHasChanged && WellDefinedSyncPointFormat;
    if (writeSyncPoint && !numeditValueSync->isHidden() && !numeditValueSync->IsNumber())
        return stopAt(numeditValueSync);
    // An empty optional means "leave each series as it is". With averages of 5 and 10 listed and
    // the spin box untouched, this one stays empty and both series keep their own.
    std::optional<int32_t> movingAverage;
    std::optional<double> index100;
    if (ATSerie) {
        // Differing moving averages stay unless the user set one.
        if (seditMA->isEnabled() && !seditMA->isHidden() && (FShown.MovingAverageChanged || FShown.MovingAveragesAgree))
            movingAverage = seditMA->GetValue();
        const QString text = editIndex100->text().trimmed();
        // A blank field is valid and leaves the index of each series alone; FormShow blanks it
        // when the series differ.
        if (!text.isEmpty()) {
            double value = 0;
            // 0 would divide every value shown.
            if (!TryStrToFloat(text, value, SystemFormatSettings()) || value == 0)
                return stopAt(editIndex100);
            index100 = value;
        }
    }
    const double syncPoint = writeSyncPoint ? VisibleSyncPoint() : 0;

    // 3.
    TfrmSerieCanvas *history = GetSerieCanvas();
    bool refresh = false;
    for (TSerieObject *serie : ModifyingSerieList) {
        TQyvDataSet &dataSet = *serie->GetDataSet();
        ApplyColor(*serie);
        if (OffSetHasChanged)
            dataSet.SetOffSetX(offset);
        // The two optionals are filled only when ATSerie is true, so in a mixed list even the
        // plain series get neither value.
        if (auto *plain = dynamic_cast<TSerie *>(serie)) {
            if (movingAverage)
                plain->SetMovingAverage(*movingAverage);
            if (index100)
                dataSet.SetIndex100(*index100);
        }
        if (writeSyncPoint)
            serie->SetSyncPoint(syncPoint);
        // The drawing flags belong to plain series; with other kinds listed they stay as they are.
        if (ATSerie)
            ApplyPlotTypes(*serie);
        // A moved offset or sync point queues the data set with the history's motor, if there is a
        // history canvas. The refresh is requested either way.
        if (OffSetHasChanged || writeSyncPoint) {
            if (history)
                history->VeltrascanDataMotor1->AddDataSetToWorkList(&dataSet);
            refresh = true;
        }
        // An emptied name field renames nothing, even though the user changed it.
        if (SerieCaptionHasChanged && !editName->text().isEmpty()) {
            ApplyName(*serie);
            refresh = true;
        }
        ApplyParameter(*serie);
    }

    // 4.
    if (refresh)
        FMain.DoDelayedUpdateSeries(false, false);
    // The repaint does not depend on refresh, because colours and drawing flags can change without
    // setting it.
    if (Plot)
        Plot->Invalidate();
    return true;
}

double TfrmSeriesProperties::VisibleOffset() const
{
    // isHidden tells whether the editor itself was hidden, whereas isVisible would also be false
    // for an editor on a page that is not in front. ShowOffsetEditors leaves at most one of the
    // three unhidden, so the order of the tests does not matter.
    if (!relTimeEditOffset->isHidden())
        return relTimeEditOffset->GetDateTimeValue();
    if (!seditOrdinalOffset->isHidden())
        return seditOrdinalOffset->GetValue();
    // Apply has already turned away a text that is no number, so the fallback of 0 is not reached
    // from there.
    if (!numeditValueOffset->isHidden())
        return NumberIn(*numeditValueOffset).value_or(0);
    return 0;
}

double TfrmSeriesProperties::VisibleSyncPoint() const
{
    // The time is added as a fraction of a day: 06:00 is 21600000 ms, and 21600000 / 86400000
    // gives 0.25.
    if (!dtpickerSyncDate->isHidden())
        return QDateToDateTime(dtpickerSyncDate->date()) + dtpickerSyncTime->time().msecsSinceStartOfDay() / 86400000.0;
    if (!relTimeEditSync->isHidden())
        return relTimeEditSync->GetDateTimeValue();
    if (!seditOrdinalSync->isHidden())
        return seditOrdinalSync->GetValue();
    return NumberIn(*numeditValueSync).value_or(0);
}

void TfrmSeriesProperties::ApplyColor(TSerieObject &Serie) const
{
    // Read before the flag is written below; afterwards a series that just gave up its own colour
    // could not be told from one that had none.
    const bool hadOwnColor = Serie.GetUseCustomColor();
    // A partially checked box leaves the flag of each series as it is.
    if (cboxCustomColor->checkState() != Qt::PartiallyChecked)
        Serie.SetUseCustomColor(cboxCustomColor->checkState() == Qt::Checked);
    if (Serie.GetUseCustomColor()) {
        Serie.SetColor(colorBoxSeriesColor->GetSelected());
        return;
    }
    // Past the table of colours a series keeps the random colour it has, unless it just gave
    // up its own colour.
    const int32_t position = Plot ? Plot->GetSeries().IndexOf(&Serie) : -1;
    if (hadOwnColor || (position >= 0 && position < static_cast<int32_t>(SerieColors.size())))
        Serie.SetColor(DefaultColorOf(Serie));
}

void TfrmSeriesProperties::ApplyPlotTypes(TSerieObject &Serie) const
{
    // A partially checked box matches neither branch, so the flag stays as each series has it. If
    // one series has line and another line and points, the points box is partial: unchecking line
    // clears line in both, while points stays on in the second only. Flags without a box are not
    // touched.
    for (const TPlotTypeBox &box : FPlotTypeBoxes) {
        if (box.Box->checkState() == Qt::Checked)
            Serie.PlotTypesSet = Serie.PlotTypesSet + TPlotTypesSet{box.Flag};
        else if (box.Box->checkState() == Qt::Unchecked)
            Serie.PlotTypesSet = Serie.PlotTypesSet - TPlotTypesSet{box.Flag};
    }
}

void TfrmSeriesProperties::ApplyName(TSerieObject &Serie) const
{
    const QString name = editName->text();
    TQyvDataSet *dataSet = Serie.GetDataSet();
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        THistoryListWidget &list = *history->ListView1;
        for (int row = 0; row < list.count(); ++row) {
            QListWidgetItem *item = list.item(row);
            TSerieObject *listed = THistoryListWidget::SeriesOf(item);
            // Rows are matched by data set, not by series object, so each history entry showing
            // the same data gets the new name in both its row text and its caption.
            if (listed && listed->GetDataSet() == dataSet) {
                item->setText(name);
                listed->SetCaption(name);
            }
        }
    }
    // Set separately because the edited series need not be one of the objects in the history list,
    // and there may be no history canvas.
    Serie.SetCaption(name);
    dataSet->SetCustomCaption(true);
}

void TfrmSeriesProperties::ApplyParameter(TSerieObject &Serie) const
{
    TQyvDataSet &dataSet = *Serie.GetDataSet();
    TBrowseItem *item = dataSet.GetVariable();
    // FormShow hides the parameter page when several series are listed, so this test keeps one
    // series' parameter texts from being written to all of them.
    if (!item || !PageControl->isTabVisible(PageControl->indexOf(tabParameter)))
        return;
    // Only what the user changed is written: the name box shows the extra name beside the
    // parameter name, which must not grow into it at every apply.
    TUniqueParameterInformation &parameter = item->GetUniqueParameterInformation();
    if (cboxParameterName->currentText() != FShown.ParameterName)
        parameter.SetParameterName(cboxParameterName->currentText());
    // The unit box is enabled only when the data source gave no unit. The entered unit is then
    // stored as both the source unit and the unit in use, so the two agree.
    if (cboxParameterUnit->isEnabled() && cboxParameterUnit->currentText() != FShown.ParameterUnit) {
        dataSet.SetUnitInDataSourceY(cboxParameterUnit->currentText());
        dataSet.SetUnitInUseY(cboxParameterUnit->currentText());
    }
    if (cboxParameterMeasurementPlace->currentText() != FShown.ParameterPlace)
        parameter.SetMeasurementPlace(cboxParameterMeasurementPlace->currentText());
}
