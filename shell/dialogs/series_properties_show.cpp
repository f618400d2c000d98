/*
 * Fills the dialog's pages from the listed series. FormShow resets the change flags, lets Gather
 * reduce the list to one set of values with notes on where the series differ, and hands these to
 * the Show functions. Gather also sets ATSerie, WellDefinedSyncPointFormat and
 * FShown.MovingAveragesAgree, which the later steps and Apply read, so it has to run before them.
 * Which editors end up hidden matters beyond the display, because Apply reads its values from the
 * unhidden ones.
 */
#include "core/browse/disc_browse_item.h"
#include "core/controls/color_box.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/series/serie.h"
#include "core/units/unit_converter.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/series_properties.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/static_patient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <cmath>

namespace {

// A series whose values were calculated from other series.
bool IsCalculated(const TQyvDataSet &DataSet)
{
    // Either sign is enough: a calculation type other than ctNOP, or at least one ancestor data
    // set.
    return DataSet.GetCalcType() != ctNOP || !DataSet.GetAncestorDataSets().empty();
}

void ShowState(QCheckBox &Box, bool Checked, bool Mixed)
{
    // The third state is offered only for a mixed value, where it stands for "leave each series as
    // it is". When the series agree, a click just switches between on and off.
    Box.setTristate(Mixed);
    Box.setCheckState(Mixed ? Qt::PartiallyChecked : (Checked ? Qt::Checked : Qt::Unchecked));
}

} // namespace

void TfrmSeriesProperties::FormShow()
{
    // Stays false while the fields are being filled and turns true as the last step, which
    // separates values set here from edits by the user. With an empty list it remains false.
    AllHasBeenInitialized = false;
    OffSetHasChanged = false;
    SerieCaptionHasChanged = false;
    SyncPointHasChanged = false;
    // Must be reset before Gather, which records in it whether the moving averages agree.
    FShown = {};
    if (ModifyingSerieList.empty())
        return;
    const TGathered gathered = Gather();
    const TSerieObject &first = *ModifyingSerieList.front();

    // 2. and 3.
    const bool single = ModifyingSerieList.size() == 1;
    // Information and parameter texts describe one series, so both pages are hidden for a longer
    // list. ApplyParameter relies on this visibility to know whether it may write.
    PageControl->setTabVisible(PageControl->indexOf(tabInfo), single);
    PageControl->setTabVisible(PageControl->indexOf(tabParameter), single);
    // ATSerie has just been set by Gather: a single series of another kind in the list disables
    // all the drawing boxes.
    for (const TPlotTypeBox &box : FPlotTypeBoxes) {
        ShowState(*box.Box, gathered.PlotTypes.Contains(box.Flag), gathered.MixedPlotTypes.Contains(box.Flag));
        box.Box->setEnabled(ATSerie);
    }
    ShowState(*cboxCustomColor, gathered.CustomColor, gathered.CustomColorMixed);
    editIndex100->setEnabled(ATSerie);
    lblIndex100->setEnabled(ATSerie);
    EnableMovingAverageSpin();

    // 4. and 5.
    const TSerieAxisCapabilities format = first.GetUsedPlotFormat();
    // The time editors follow the unit of the plot's first X axis when the plot shows elapsed
    // time. Without a plot, with another format or with no axis they use days; the count is tested
    // before Get(0) is reached.
    const TIncreasingTimeScaleUnit unit =
        Plot && Plot->GetXAxisFormat() == sacElapsedTime && Plot->GetXAxis().Count() > 0
            ? Plot->GetXAxis().Get(0)->GetIncreasingTimeScaleUnit()
            : itsuDays;
    relTimeEditOffset->SetMajorTimeUnit(unit);
    relTimeEditSync->SetMajorTimeUnit(unit);
    ShowOffsetEditors(format, gathered.Offset, gathered.OffsetsAgree);
    ShowSyncEditors(format, gathered.SharedXFormats, gathered.SyncPoint, gathered.SyncPointsAgree);

    // 6.
    if (ATSerie)
        seditMA->SetValue(gathered.MovingAverage);
    // Differing captions give an empty field, which Apply takes as "do not rename".
    editName->setText(gathered.CaptionsAgree ? gathered.Caption : QString());
    editIndex100->setText(ATSerie && gathered.Index100Agree ? FloatToStr(gathered.Index100, SystemFormatSettings())
                                                            : QString());
    for (QLineEdit *field : {editName, editIndex100})
        ShowWindowColor(field, !field->text().isEmpty());
    colorBoxSeriesColor->SetSelected(first.GetColor());

    // 7. to 9.
    if (single)
        ShowParameterPage();
    ShowInformation();
    // The dialog opens on the display page even if an earlier Apply had brought the data page
    // forward. The size is adjusted last, once the editors and tabs to be shown are settled.
    PageControl->setCurrentWidget(tabDisplay);
    adjustSize();
    AllHasBeenInitialized = true;
}

// Makes one pass over the list, taking the first series as reference and comparing each later one
// with it. If all of them equal the first they also equal each other, so no other pairs need
// comparing. It is not a pure read: it completes missing sync points and sets members of the
// dialog.
TfrmSeriesProperties::TGathered TfrmSeriesProperties::Gather()
{
    TGathered gathered;
    ATSerie = true;
    bool firstSerie = true;
    bool anyMovingAverage = false;
    for (TSerieObject *serie : ModifyingSerieList) {
        // Has to precede the GetSyncPoint calls below, or a sync point not yet defined would be
        // shown and compared.
        serie->DefineMissingSyncPoint();
        const TQyvDataSet &dataSet = *serie->GetDataSet();
        const auto *plain = dynamic_cast<const TSerie *>(serie);
        if (!plain)
            ATSerie = false;
        if (firstSerie) {
            gathered.PlotTypes = serie->PlotTypesSet;
            gathered.CustomColor = serie->GetUseCustomColor();
            gathered.Offset = dataSet.GetOffSetX();
            gathered.Caption = serie->GetCaption();
            gathered.SyncPoint = serie->GetSyncPoint();
            gathered.SharedXFormats = dataSet.GetSupportedAxisFormats_X();
            gathered.Index100 = dataSet.GetIndex100();
            firstSerie = false;
        } else {
            // Adds the flags that exactly one of the two series has. With line and points in the
            // first and line and bar in this one, the differences are points and bar, so those
            // become mixed while line does not. Flags found mixed earlier stay mixed.
            gathered.MixedPlotTypes = gathered.MixedPlotTypes + ((gathered.PlotTypes - serie->PlotTypesSet) +
                                                                 (serie->PlotTypesSet - gathered.PlotTypes));
            gathered.CustomColorMixed |= serie->GetUseCustomColor() != gathered.CustomColor;
            // The comparison is exact, so offsets that differ only by rounding count as different
            // and are shown grayed.
            gathered.OffsetsAgree &= dataSet.GetOffSetX() == gathered.Offset;
            gathered.CaptionsAgree &= serie->GetCaption() == gathered.Caption;
            gathered.SyncPointsAgree &= serie->GetSyncPoint() == gathered.SyncPoint;
            // Keeps only the formats that every series so far supports: date-time and elapsed time
            // followed by elapsed time alone leaves elapsed time.
            gathered.SharedXFormats = gathered.SharedXFormats * dataSet.GetSupportedAxisFormats_X();
            gathered.Index100Agree &= dataSet.GetIndex100() == gathered.Index100;
        }
        if (plain) {
            // Compared with the previous plain series, because the gathered value is overwritten
            // each time. Averages of 5, 5 and 10 are found to differ at the third, and 10 is
            // shown. anyMovingAverage keeps the first plain series from being compared with the
            // preset 10.
            if (anyMovingAverage && plain->GetMovingAverage() != gathered.MovingAverage)
                FShown.MovingAveragesAgree = false;
            gathered.MovingAverage = plain->GetMovingAverage();
            anyMovingAverage = true;
        }
    }
    // With no common format no sync editor is shown, and Apply does not write a sync point.
    WellDefinedSyncPointFormat = !gathered.SharedXFormats.IsEmpty();
    return gathered;
}

void TfrmSeriesProperties::ShowOffsetEditors(TSerieAxisCapabilities Format, double Offset, bool OffsetsAgree)
{
    // Date-time and elapsed-time axes share one editor, since an offset between two instants is
    // itself a span of time.
    const bool time = Format == sac1900DateTime || Format == sacElapsedTime;
    relTimeEditOffset->setVisible(time);
    seditOrdinalOffset->setVisible(Format == sacOrdinal);
    numeditValueOffset->setVisible(Format == sacValue);
    lblOffSet->setVisible(true);
    // All three editors are filled, hidden ones included. Rounding for the ordinal editor, such as
    // 2.6 to 3, does not affect the others, and VisibleOffset skips hidden editors.
    relTimeEditOffset->SetDateTimeValue(Offset);
    seditOrdinalOffset->SetValue(static_cast<int32_t>(std::lround(Offset)));
    numeditValueOffset->SetValue(Offset);
    // When the offsets differ the editors still hold the first series' value, marked by the gray
    // base colour. It is written only if the user changes the offset.
    for (QWidget *edit : std::initializer_list<QWidget *>{relTimeEditOffset, seditOrdinalOffset, numeditValueOffset})
        ShowWindowColor(edit, OffsetsAgree);
}

void TfrmSeriesProperties::ShowSyncEditors(TSerieAxisCapabilities Format, TTheSerieAxisCapabilities Shared,
                                           double SyncPoint, bool SyncPointsAgree)
{
    const bool time = Format == sac1900DateTime || Format == sacElapsedTime;
    // A date-time sync point is an instant, which the pickers show; only data of elapsed times
    // alone have their sync point as an elapsed time.
    const bool pickers = WellDefinedSyncPointFormat && time && Shared.Contains(sac1900DateTime);
    const bool relative = WellDefinedSyncPointFormat && time && !pickers && Shared.Contains(sacElapsedTime);
    const bool ordinal = WellDefinedSyncPointFormat && Format == sacOrdinal && Shared.Contains(sacOrdinal);
    const bool value = WellDefinedSyncPointFormat && Format == sacValue && Shared.Contains(sacValue);
    dtpickerSyncDate->setVisible(pickers);
    dtpickerSyncTime->setVisible(pickers);
    relTimeEditSync->setVisible(relative);
    seditOrdinalSync->setVisible(ordinal);
    numeditValueSync->setVisible(value);
    // The label goes with its editors, whereas the offset label stays visible in every format.
    lblSyncPoint->setVisible(pickers || relative || ordinal || value);

    const double magnitude = std::fabs(SyncPoint);
    const double days = std::floor(magnitude);
    dtpickerSyncDate->setDate(DateTimeToQDateTime(days).date());
    // The fraction of the day becomes milliseconds: 0.75 gives 64800000, which is 18:00. A
    // fraction such as 0.999999999 would round up to 86400000, one past the last time a QTime can
    // hold, so the result is capped at 86399999, or 23:59:59.999.
    dtpickerSyncTime->setTime(QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(std::min(std::lround((magnitude - days) * 86400000.0), 86399999L))));
    relTimeEditSync->SetDateTimeValue(SyncPoint);
    seditOrdinalSync->SetValue(static_cast<int32_t>(std::lround(SyncPoint)));
    numeditValueSync->SetValue(SyncPoint);
    for (QWidget *edit : std::initializer_list<QWidget *>{dtpickerSyncDate, dtpickerSyncTime, relTimeEditSync,
                                                          seditOrdinalSync, numeditValueSync})
        ShowWindowColor(edit, SyncPointsAgree);
}

// Called for a single series only, so the front of the list is the series meant.
void TfrmSeriesProperties::ShowParameterPage()
{
    const TQyvDataSet &dataSet = *ModifyingSerieList.front()->GetDataSet();
    const QStringList units = FMain.DataRoad().AllUnits();
    // Cleared first so that showing the dialog again does not list the units twice.
    cboxParameterUnit->clear();
    cboxParameterUnit->addItems(units);

    QString name;
    QString place;
    QString unit = dataSet.GetUnitInUseY();
    bool unitEditable = false;
    const TBrowseItem *item = dataSet.GetVariable();
    // A calculated series, or one without a variable, shows empty name and place fields and its
    // unit in use, with the unit box disabled.
    if (item && !IsCalculated(dataSet)) {
        const TUniqueParameterInformation &parameter = item->GetUniqueParameterInformation();
        name = parameter.GetParameterName();
        if (!parameter.GetParamExtraName().isEmpty())
            name += QLatin1Char(' ') + parameter.GetParamExtraName();
        place = parameter.GetMeasurementPlace();
        // The unit can be edited only when the data source names none. The box then starts empty
        // instead of showing the unit in use.
        unitEditable = dataSet.GetUnitInDataSourceY().isEmpty();
        if (unitEditable)
            unit = dataSet.GetUnitInDataSourceY();
    }
    cboxParameterName->clear();
    cboxParameterName->setEditText(name);
    cboxParameterMeasurementPlace->clear();
    cboxParameterMeasurementPlace->setEditText(place);
    // Set after the list was filled, because adding items to an empty combo box selects the first
    // one and would replace the text.
    cboxParameterUnit->setEditText(unit);
    cboxParameterUnit->setEnabled(unitEditable);
    // These must be the same texts as put in the boxes: ApplyParameter takes any difference from
    // them as a change by the user.
    FShown.ParameterName = name;
    FShown.ParameterUnit = unit;
    FShown.ParameterPlace = place;
}

void TfrmSeriesProperties::ShowInformation()
{
    if (ModifyingSerieList.size() != 1) {
        richeditInformation->setPlainText(QStringLiteral("No Information Available"));
        return;
    }
    const TSerieObject &serie = *ModifyingSerieList.front();
    QString text = serie.SeriesInformation(true);
    // The cast gives null both for a missing variable and for one of another kind, and the patient
    // text is then left out.
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(serie.GetDataSet()->GetVariable());
    if (disc) {
        if (const TStaticPatient *patient = FMain.Bedside().PatientOfFolder(disc->GetPath())) {
            // A line break is added only between two texts that need one, so neither an empty
            // first text nor one already ending in a newline leads to a blank line.
            if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
                text += QStringLiteral("\r\n");
            text += patient->Information();
        }
    }
    // Done after joining, so that line ends from both texts and from the separator are all reduced
    // to a single newline.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    richeditInformation->setPlainText(text);
}
