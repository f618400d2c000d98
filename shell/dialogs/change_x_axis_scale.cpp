/*
 * Edits where an X axis starts and how long an interval it shows, each fixed or automatic, plus
 * the date display or time unit that goes with its format. FillFromAxis loads the axis while the
 * change handlers are held back; afterwards typing in a field ticks the radio button it belongs
 * to. The interval editor and the quick list follow each other, and the elapsed-time editors
 * follow the chosen unit. btnOKClick reads all the texts before it writes, turns start and
 * interval into a start and an end, and then applies them to the axis.
 */
#include "shell/dialogs/change_x_axis_scale.h"

#include "core/axis/axis.h"
#include "core/controls/form_layout.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/float_format.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/axis_limit_editors.h"
#include "shell/dialogs/dialog_layout.h"
#include "shell/dialogs/quick_interval_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace {

const QString IntervalPercentName = QStringLiteral("% of Series");

// Used both to fill the box and to see on OK whether the user changed it, so the two must keep
// using the same test.
bool ShowsDates(const TAxis &Axis) { return Axis.GetAxisDateScaleType() != adstNone; }

} // namespace

// Only the start gets a date-time text. On a date-time axis the start is therefore typed as a date
// and time while the interval is typed as an elapsed time. The three unit buttons exclude one
// another through their common parent, panelSettings.
TfrmChangeXAxisScale::TfrmChangeXAxisScale(QWidget *parent)
    : TAxisScaleDialog(QStringLiteral("Time-Axis"), parent),
      panelAxisStart(new QGroupBox(QStringLiteral("Axis Start"), this)),
      rbtnAxisStartSet(new QRadioButton(QStringLiteral("Fixed Start Value"), panelAxisStart)),
      StartEditors(new TAxisLimitEditors(QStringLiteral("Axis Start"), true, panelAxisStart)),
      editXAxisStart(StartEditors->DateTimeEdit), relTimeEditStart(StartEditors->RelativeTimeEdit),
      seditOrdinalStart(StartEditors->SpinEdit), numeditXValueStart(StartEditors->NumberEdit),
      rbtnAxisStartAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisStart)),
      panelAxisInterval(new QGroupBox(QStringLiteral("Axis Interval"), this)),
      rbtnIntervalSet(new QRadioButton(QStringLiteral("Fixed Interval"), panelAxisInterval)),
      IntervalEditors(new TAxisLimitEditors(QStringLiteral("Axis Interval"), false, panelAxisInterval)),
      relTimeEditInterval(IntervalEditors->RelativeTimeEdit), seditOrdinalInterval(IntervalEditors->SpinEdit),
      numeditXValueInterval(IntervalEditors->NumberEdit),
      rbtnIntervalAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisInterval)),
      editAxisIntervalPercent(new QLineEdit(QStringLiteral("110"), panelAxisInterval)),
      lblIntervalPercent(new QLabel(IntervalPercentName, panelAxisInterval)),
      lblQuickList(new QLabel(QStringLiteral("Quick List"), panelAxisInterval)),
      cboxFastInterval(new QComboBox(panelAxisInterval)),
      panelSettings(new QGroupBox(QStringLiteral("Settings"), this)),
      cboxShowDate(new QCheckBox(QStringLiteral("Show Date"), panelSettings)),
      rbtnDays(new QRadioButton(QStringLiteral("Days"), panelSettings)),
      rbtnHours(new QRadioButton(QStringLiteral("Hours"), panelSettings)),
      rbtnMinutes(new QRadioButton(QStringLiteral("Minutes"), panelSettings))
{
    setObjectName(QStringLiteral("frmChangeXAxisScale"));
    NameControls(this, {{panelAxisStart, "panelAxisStart"},
                        {rbtnAxisStartSet, "rbtnAxisStartSet"},
                        {editXAxisStart, "editXAxisStart"},
                        {relTimeEditStart, "relTimeEditStart"},
                        {seditOrdinalStart, "seditOrdinalStart"},
                        {numeditXValueStart, "numeditXValueStart"},
                        {rbtnAxisStartAutomatic, "rbtnAxisStartAutomatic"},
                        {panelAxisInterval, "panelAxisInterval"},
                        {rbtnIntervalSet, "rbtnIntervalSet"},
                        {relTimeEditInterval, "relTimeEditInterval"},
                        {seditOrdinalInterval, "seditOrdinalInterval"},
                        {numeditXValueInterval, "numeditXValueInterval"},
                        {rbtnIntervalAutomatic, "rbtnIntervalAutomatic"},
                        {editAxisIntervalPercent, "editAxisIntervalPercent"},
                        {cboxFastInterval, "cboxFastInterval"},
                        {panelSettings, "panelSettings"},
                        {cboxShowDate, "cboxShowDate"},
                        {rbtnDays, "rbtnDays"},
                        {rbtnHours, "rbtnHours"},
                        {rbtnMinutes, "rbtnMinutes"}});

    auto *startGrid = new QGridLayout(panelAxisStart);
    startGrid->addWidget(rbtnAxisStartSet, 0, 0);
    startGrid->addWidget(StartEditors, 0, 1);
    startGrid->addWidget(rbtnAxisStartAutomatic, 1, 0);
    // Column 2 holds nothing and takes the spare width, which keeps the controls together at the
    // left. Column 4 does the same in the interval panel.
    startGrid->setColumnStretch(2, 1);
    auto *intervalGrid = new QGridLayout(panelAxisInterval);
    intervalGrid->addWidget(rbtnIntervalSet, 0, 0);
    intervalGrid->addWidget(IntervalEditors, 0, 1);
    intervalGrid->addWidget(lblQuickList, 0, 2);
    intervalGrid->addWidget(cboxFastInterval, 0, 3);
    intervalGrid->addWidget(rbtnIntervalAutomatic, 1, 0);
    // The percent and its label side by side, whatever the width of the interval editors above.
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(editAxisIntervalPercent);
    percentRow->addWidget(lblIntervalPercent);
    percentRow->addStretch();
    intervalGrid->addLayout(percentRow, 1, 1, 1, 3);
    intervalGrid->setColumnStretch(4, 1);
    auto *settingsRow = new QHBoxLayout(panelSettings);
    for (QWidget *control : {static_cast<QWidget *>(cboxShowDate), static_cast<QWidget *>(rbtnDays),
                             static_cast<QWidget *>(rbtnHours), static_cast<QWidget *>(rbtnMinutes)})
        settingsRow->addWidget(control);
    settingsRow->addStretch();
    AddPanels({panelAxisStart, panelAxisInterval, panelSettings});

    rbtnAxisStartAutomatic->setChecked(true);
    rbtnIntervalAutomatic->setChecked(true);
    cboxFastInterval->addItems(QuickIntervalTexts());
    // Adding items to an empty combo box selects the first one; -1 undoes that, so no interval
    // seems chosen before one is known.
    cboxFastInterval->setCurrentIndex(-1);
    editAxisIntervalPercent->setFixedWidth(TextWidthOnForm(editAxisIntervalPercent, QStringLiteral("0000000000")));

    StartEditors->OnChange = [this] {
        if (!FInhibitChangeRbtn)
            rbtnAxisStartSet->setChecked(true);
    };
    // The flag holds back only the radio button. The quick list is matched again on every change,
    // also while the dialog is being filled or the unit changes, so that it does not show an
    // outdated entry.
    IntervalEditors->OnChange = [this] {
        if (!FInhibitChangeRbtn)
            rbtnIntervalSet->setChecked(true);
        SelectQuickIntervalEntry();
    };
    // The percent field stays enabled here whichever button is ticked, so typing in it can itself
    // choose the automatic interval.
    connect(editAxisIntervalPercent, &QLineEdit::textChanged, this, [this] {
        if (!FInhibitChangeRbtn)
            rbtnIntervalAutomatic->setChecked(true);
    });
    // activated is emitted for the user's choice only, not for setCurrentIndex, so
    // SelectQuickIntervalEntry does not come back through this handler and rewrite the interval.
    connect(cboxFastInterval, &QComboBox::activated, this, &TfrmChangeXAxisScale::cboxFastIntervalChoose);
    const std::pair<QRadioButton *, TIncreasingTimeScaleUnit> units[] = {
        {rbtnDays, itsuDays}, {rbtnHours, itsuHours}, {rbtnMinutes, itsuMinutes}};
    // Each change of unit emits toggled twice, for the button cleared and for the one ticked; only
    // the ticked one may set the unit. The unit is copied into the handler because the loop's
    // reference does not outlive the loop.
    for (const auto &[radio, unit] : units)
        connect(radio, &QRadioButton::toggled, this, [this, unit = unit](bool checked) {
            if (checked)
                ChooseTimeUnit(unit);
        });
}

void TfrmChangeXAxisScale::FillFromAxis()
{
    using enum TAxisAutomaticScaleTypes;
    const TAxis &axis = *ModifyingAxis;
    // Must precede ShowEditorsOfFormat, which ticks the unit button and sets the editors from this
    // field.
    WantedIncreasingTimeScaleUnit = axis.GetIncreasingTimeScaleUnit();
    for (TAxisLimitEditors *editors : {StartEditors, IntervalEditors})
        editors->SetFormatSettings(axis.GetFormatSettings());
    ShowEditorsOfFormat(axis.GetAxisFormat());
    StartEditors->SetValue(axis.GetAxisMin());
    IntervalEditors->SetValue(axis.GetInterval());
    // Called directly because the interval editors report nothing when the new interval equals the
    // one they already held.
    SelectQuickIntervalEntry();
    // This text change would tick the automatic interval if the flag were not set. The radio
    // buttons are set from the axis's own flags just after.
    editAxisIntervalPercent->setText(FloatToStrF(axis.GetPercent(), ffGeneral, 5, 0, axis.GetFormatSettings()));
    (axis.GetAutomaticScale().Contains(AutomaticInterval) ? rbtnIntervalAutomatic : rbtnIntervalSet)->setChecked(true);
    (axis.GetAutomaticScale().Contains(TimeAutomaticMinLast) ? rbtnAxisStartAutomatic : rbtnAxisStartSet)
        ->setChecked(true);
    cboxShowDate->setChecked(ShowsDates(axis));
}

// The settings panel serves two formats: a date-time axis shows the date box in it, an
// elapsed-time axis the unit buttons. For ordinal and value axes the panel and the quick list are
// both hidden.
void TfrmChangeXAxisScale::ShowEditorsOfFormat(TSerieAxisCapabilities Format)
{
    const bool dateTime = Format == sac1900DateTime;
    const bool elapsed = Format == sacElapsedTime;
    StartEditors->ShowFormat(Format);
    IntervalEditors->ShowFormat(Format);
    lblQuickList->setVisible(dateTime || elapsed);
    cboxFastInterval->setVisible(dateTime || elapsed);
    panelSettings->setVisible(dateTime || elapsed);
    cboxShowDate->setVisible(dateTime);
    for (QRadioButton *radio : {rbtnDays, rbtnHours, rbtnMinutes})
        radio->setVisible(elapsed);
    if (!elapsed)
        return;
    QRadioButton *checked = WantedIncreasingTimeScaleUnit == itsuDays      ? rbtnDays
                            : WantedIncreasingTimeScaleUnit == itsuHours   ? rbtnHours
                            : WantedIncreasingTimeScaleUnit == itsuMinutes ? rbtnMinutes
                                                                           : nullptr;
    // If this button was ticked already, setChecked emits nothing, and the unit reaches the
    // editors only through the direct call below.
    if (checked)
        checked->setChecked(true);
    // A unit of seconds has no radio button; the editors take it all the same.
    ChooseTimeUnit(WantedIncreasingTimeScaleUnit);
}

void TfrmChangeXAxisScale::ChooseTimeUnit(TIncreasingTimeScaleUnit Unit)
{
    // A new unit may make the editors report a change although the user typed no limit, so the
    // radio buttons are held back. The old state is restored, not simply cleared, because
    // FillFromAxis also gets here with the flag set and still has editors to fill afterwards.
    const bool inhibited = FInhibitChangeRbtn;
    FInhibitChangeRbtn = true;
    WantedIncreasingTimeScaleUnit = Unit;
    relTimeEditStart->SetMajorTimeUnit(Unit);
    relTimeEditInterval->SetMajorTimeUnit(Unit);
    FInhibitChangeRbtn = inhibited;
}

void TfrmChangeXAxisScale::SelectQuickIntervalEntry()
{
    // Reads the elapsed-time editor whatever the format. That is the interval editor shown in both
    // formats that show the quick list, date-time and elapsed time.
    cboxFastInterval->setCurrentIndex(
        QuickIntervalIndexOf(QuickIntervalTexts(), relTimeEditInterval->GetDateTimeValue()));
}

void TfrmChangeXAxisScale::cboxFastIntervalChoose(int Index)
{
    // Guards itemText and the conversion against an index that names no entry.
    if (Index < 0 || Index >= cboxFastInterval->count())
        return;
    // The editor takes its time in days, so an entry of 12 hours would arrive as 0.5.
    relTimeEditInterval->SetDateTimeValue(QuickIntervalDays(cboxFastInterval->itemText(Index)));
    // Needed besides the editor's own change handler, which stays silent when the chosen entry
    // equals the interval already there.
    rbtnIntervalSet->setChecked(true);
}

void TfrmChangeXAxisScale::LayOut()
{
    // panelSettings is not among the panels to align, as its controls stand in a single row and
    // not in grid columns.
    LayOutByCaptions({rbtnAxisStartSet, rbtnAxisStartAutomatic, rbtnIntervalSet, rbtnIntervalAutomatic, cboxShowDate,
                      rbtnDays, rbtnHours, rbtnMinutes},
                     {panelAxisStart, panelAxisInterval});
}

void TfrmChangeXAxisScale::btnOKClick()
{
    using enum TAxisAutomaticScaleTypes;
    if (!ModifyingAxis) {
        reject();
        return;
    }
    TAxis &axis = *ModifyingAxis;
    TAxisAutomaticScale flags;
    double start = 0;
    double end = 0;
    // Starts as the axis's own percent, so with a fixed interval the later SetPercent writes back
    // what was there and the percent field is not read at all.
    double percent = axis.GetPercent();
    try {
        if (rbtnAxisStartSet->isChecked()) {
            start = StartEditors->GetValue();
        } else {
            // An automatic start still needs a number here, since a fixed interval is added to it
            // to get the end.
            start = axis.GetAxisMin();
            flags.Include(TimeAutomaticMinLast);
        }
        if (rbtnIntervalSet->isChecked()) {
            // The elapsed-time editor accepts negative values, but only the length counts: a start
            // of 10 with an interval of -2 gives an end of 12, the same as with 2.
            end = start + std::fabs(IntervalEditors->GetValue());
        } else {
            flags.Include(AutomaticInterval);
            percent = ReadNumberField(*editAxisIntervalPercent, IntervalPercentName, axis.GetFormatSettings());
            // The present maximum goes back in unchanged; the flag and the percent carry the
            // user's choice.
            end = axis.GetAxisMax();
        }
    } catch (const TAxisFieldError &error) {
        ShowFieldError(error);
        return;
    }
    // From here on the axis is changed, and no field is read that could still raise an error.
    // Other formats keep their unit, as the user was shown no buttons for it.
    if (axis.GetAxisFormat() == sacElapsedTime)
        axis.SetIncreasingTimeScaleUnit(WantedIncreasingTimeScaleUnit);
    // Acting only on a difference matters twice. A date scale type other than adstDay survives
    // when the box was left ticked, and on an elapsed-time axis, where the panel shows but the box
    // is hidden, the box still has the state it was filled with.
    if (panelSettings->isVisibleTo(this) && cboxShowDate->isChecked() != ShowsDates(axis)) {
        axis.SetAxisDateScaleType(cboxShowDate->isChecked() ? adstDay : adstNone);
        // The plot is optional: without one the scale type is still set, only its axes are not
        // arranged again.
        if (OwnerPlot)
            OwnerPlot->ArrangeAllAxis();
    }
    axis.SetAutomaticScale(flags);
    axis.SetPercent(percent);
    // The start first: the end is kept as an interval from the start, and an end below the old
    // start would shrink to the smallest interval.
    axis.SetAxisMin(start);
    axis.SetAxisMax(end);
    // Follows all the setters, so that it meets the new flags, percent and limits together.
    axis.ChangeScaleAccordingToTheAutomaticScaleSettings();
    accept();
}
