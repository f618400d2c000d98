/*
 * Edits the maximum and minimum of an axis, each either fixed or automatic, together with its
 * logarithmic setting. FillFromAxis copies the axis into the controls, and from then on the user's
 * typing in a limit editor moves the choice to the fixed value. Nothing reaches the axis until
 * btnOKClick, which first reads every text it needs and only then writes, so an unreadable text
 * leaves the axis as it was. Date-time axes are turned away by Edits before any filling.
 */
#include "shell/dialogs/change_axis_scale.h"

#include "core/axis/axis.h"
#include "core/controls/form_layout.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/float_format.h"
#include "platform/base/ui_services.h"
#include "shell/dialogs/axis_limit_editors.h"
#include "shell/dialogs/dialog_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These names serve both as captions in the dialog and as the field names in error messages, so a
// message calls a field what the user sees on screen.
const QString MaxFieldName = QStringLiteral("Axis Max");
const QString MinFieldName = QStringLiteral("Axis Min");
const QString LimitPercentName = QStringLiteral("% of Max");

} // namespace

// Members are initialised in the order the class declares them, which puts each panel before the
// controls it owns and each TAxisLimitEditors before the pointers taken from it. Keep that order
// when adding members. The two radio buttons of a panel exclude each other because they share it
// as parent, so maximum and minimum are chosen independently.
TfrmChangeAxisScale::TfrmChangeAxisScale(QWidget *parent)
    : TAxisScaleDialog(QStringLiteral("Y-Axis"), parent), panelAxisMax(new QGroupBox(MaxFieldName, this)),
      rbtnMaxSet(new QRadioButton(panelAxisMax)), MaxEditors(new TAxisLimitEditors(MaxFieldName, false, panelAxisMax)),
      numeditMax(MaxEditors->NumberEdit), seditOrdinalMax(MaxEditors->SpinEdit),
      relTimeEditMax(MaxEditors->RelativeTimeEdit),
      rbtnMaxAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisMax)),
      editAxisMaxPercent(new QLineEdit(QStringLiteral("110"), panelAxisMax)),
      lblMaxPercent(new QLabel(LimitPercentName, panelAxisMax)), panelAxisMin(new QGroupBox(MinFieldName, this)),
      rbtnMinSet(new QRadioButton(panelAxisMin)), MinEditors(new TAxisLimitEditors(MinFieldName, false, panelAxisMin)),
      numeditMin(MinEditors->NumberEdit), seditOrdinalMin(MinEditors->SpinEdit),
      relTimeEditMin(MinEditors->RelativeTimeEdit),
      rbtnMinAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisMin)),
      cboxLogaritmicScale(new QCheckBox(QStringLiteral("Logarithmic"), this))
{
    setObjectName(QStringLiteral("frmChangeAxisScale"));
    NameControls(this, {{panelAxisMax, "panelAxisMax"},
                        {rbtnMaxSet, "rbtnMaxSet"},
                        {numeditMax, "numeditMax"},
                        {seditOrdinalMax, "seditOrdinalMax"},
                        {relTimeEditMax, "relTimeEditMax"},
                        {rbtnMaxAutomatic, "rbtnMaxAutomatic"},
                        {editAxisMaxPercent, "editAxisMaxPercent"},
                        {panelAxisMin, "panelAxisMin"},
                        {rbtnMinSet, "rbtnMinSet"},
                        {numeditMin, "numeditMin"},
                        {seditOrdinalMin, "seditOrdinalMin"},
                        {relTimeEditMin, "relTimeEditMin"},
                        {rbtnMinAutomatic, "rbtnMinAutomatic"},
                        {cboxLogaritmicScale, "cboxLogaritmicScale"}});

    auto *maxGrid = new QGridLayout(panelAxisMax);
    maxGrid->addWidget(rbtnMaxSet, 0, 0);
    maxGrid->addWidget(MaxEditors, 0, 1, 1, 2);
    maxGrid->addWidget(rbtnMaxAutomatic, 1, 0);
    maxGrid->addWidget(editAxisMaxPercent, 1, 1);
    maxGrid->addWidget(lblMaxPercent, 1, 2);
    auto *minGrid = new QGridLayout(panelAxisMin);
    minGrid->addWidget(rbtnMinSet, 0, 0);
    minGrid->addWidget(MinEditors, 0, 1);
    minGrid->addWidget(rbtnMinAutomatic, 1, 0);
    AddPanels({panelAxisMax, panelAxisMin, cboxLogaritmicScale});

    rbtnMaxAutomatic->setChecked(true);
    rbtnMinAutomatic->setChecked(true);
    editAxisMaxPercent->setFixedWidth(TextWidthOnForm(editAxisMaxPercent, QStringLiteral("0000000000")));
    // The percent matters only for an automatic maximum, so its field is enabled only while that
    // button is ticked.
    connect(rbtnMaxAutomatic, &QRadioButton::toggled, editAxisMaxPercent, &QLineEdit::setEnabled);
    // Typing a limit is taken as choosing a fixed one. The flag keeps FillFromAxis, which changes
    // the same editors, from making that choice.
    MaxEditors->OnChange = [this] {
        if (!FInhibitChangeRbtn)
            rbtnMaxSet->setChecked(true);
    };
    MinEditors->OnChange = [this] {
        if (!FInhibitChangeRbtn)
            rbtnMinSet->setChecked(true);
    };
}

// A false answer makes FormShow close the dialog as rejected.
bool TfrmChangeAxisScale::Edits(const TAxis &Axis) const { return Axis.GetAxisFormat() != sac1900DateTime; }

void TfrmChangeAxisScale::FillFromAxis()
{
    using enum TAxisAutomaticScaleTypes;
    const TAxis &axis = *ModifyingAxis;
    const TSerieAxisCapabilities format = axis.GetAxisFormat();
    for (TAxisLimitEditors *editors : {MaxEditors, MinEditors}) {
        editors->SetFormatSettings(axis.GetFormatSettings());
        editors->ShowFormat(format);
        // The unit goes in before the limits are written below, and only the elapsed-time editors
        // need one.
        if (format == sacElapsedTime)
            editors->RelativeTimeEdit->SetMajorTimeUnit(axis.GetIncreasingTimeScaleUnit());
    }
    // Hiding the box also tells btnOKClick to leave the logarithmic setting of such an axis alone.
    cboxLogaritmicScale->setVisible(format == sacValue);
    MaxEditors->SetValue(axis.GetAxisMax());
    MinEditors->SetValue(axis.GetAxisMin());
    // Five significant digits at most: 110 shows as "110" and 112.3456 as "112.35".
    editAxisMaxPercent->setText(FloatToStrF(axis.GetPercent(), ffGeneral, 5, 0, axis.GetFormatSettings()));
    (axis.GetAutomaticScale().Contains(AutomaticMax) ? rbtnMaxAutomatic : rbtnMaxSet)->setChecked(true);
    (axis.GetAutomaticScale().Contains(AutomaticMin) ? rbtnMinAutomatic : rbtnMinSet)->setChecked(true);
    // Set directly because toggled is emitted only when the button's state changes, and the axis
    // may match the state it already had.
    editAxisMaxPercent->setEnabled(rbtnMaxAutomatic->isChecked());
    cboxLogaritmicScale->setChecked(axis.GetLogarithmic());
}

void TfrmChangeAxisScale::LayOut()
{
    LayOutByCaptions({rbtnMaxSet, rbtnMaxAutomatic, rbtnMinSet, rbtnMinAutomatic, cboxLogaritmicScale},
                     {panelAxisMax, panelAxisMin});
}

void TfrmChangeAxisScale::btnOKClick()
{
    using enum TAxisAutomaticScaleTypes;
    if (!ModifyingAxis) {
        reject();
        return;
    }
    TAxis &axis = *ModifyingAxis;
    // Everything that can fail is read into these locals before the axis is touched. The minimum
    // is read first, so when both texts are bad the message is about the minimum.
    double minimum = 0;
    double maximum = 0;
    try {
        if (!rbtnMinAutomatic->isChecked())
            minimum = MinEditors->GetValue();
        // Holds one of two things: the percent when the maximum is automatic, otherwise the limit
        // itself. An entry of 110 thus ends in SetPercent in the first case and in SetAxisMax in
        // the second, and both places must test the same button.
        maximum = rbtnMaxAutomatic->isChecked()
                      ? ReadNumberField(*editAxisMaxPercent, LimitPercentName, axis.GetFormatSettings())
                      : MaxEditors->GetValue();
    } catch (const TAxisFieldError &error) {
        ShowFieldError(error);
        return;
    }
    // isVisibleTo asks whether the box would show if the dialog did, so the answer reflects
    // FillFromAxis's choice and not whether the dialog is on screen.
    if (cboxLogaritmicScale->isVisibleTo(this))
        axis.SetLogarithmic(cboxLogaritmicScale->isChecked());
    // Only the flags included below are passed on, replacing the axis's automatic settings instead
    // of adding to them. An automatic side gets its flag and no limit, a fixed side its limit and
    // no flag.
    TAxisAutomaticScale flags;
    if (rbtnMinAutomatic->isChecked())
        flags.Include(AutomaticMin);
    else
        axis.SetAxisMin(minimum);
    if (rbtnMaxAutomatic->isChecked()) {
        flags.Include(AutomaticMax);
        axis.SetPercent(maximum);
    } else {
        axis.SetAxisMax(maximum);
    }
    axis.SetAutomaticScale(flags);
    // Comes last, when the limits, the percent and the flags are all in place.
    axis.ChangeScaleAccordingToTheAutomaticScaleSettings();
    accept();
}
