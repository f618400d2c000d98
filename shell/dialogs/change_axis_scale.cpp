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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString MaxFieldName = QStringLiteral("Axis Max");
const QString MinFieldName = QStringLiteral("Axis Min");
const QString PercentFieldName = QStringLiteral("% of Max");

} // namespace

TfrmChangeAxisScale::TfrmChangeAxisScale(QWidget *parent)
    : QDialog(parent), panelAxisMax(new QGroupBox(MaxFieldName, this)), rbtnMaxSet(new QRadioButton(panelAxisMax)),
      MaxEditors(new TAxisLimitEditors(MaxFieldName, false, panelAxisMax)), numeditMax(MaxEditors->NumberEdit),
      seditOrdinalMax(MaxEditors->SpinEdit), relTimeEditMax(MaxEditors->RelativeTimeEdit),
      rbtnMaxAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisMax)),
      editAxisMaxPercent(new QLineEdit(QStringLiteral("110"), panelAxisMax)),
      lblMaxPercent(new QLabel(PercentFieldName, panelAxisMax)), panelAxisMin(new QGroupBox(MinFieldName, this)),
      rbtnMinSet(new QRadioButton(panelAxisMin)), MinEditors(new TAxisLimitEditors(MinFieldName, false, panelAxisMin)),
      numeditMin(MinEditors->NumberEdit), seditOrdinalMin(MinEditors->SpinEdit),
      relTimeEditMin(MinEditors->RelativeTimeEdit),
      rbtnMinAutomatic(new QRadioButton(QStringLiteral("Automatic"), panelAxisMin)),
      cboxLogaritmicScale(new QCheckBox(QStringLiteral("Logarithmic"), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)), btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Y-Axis"));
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
                        {cboxLogaritmicScale, "cboxLogaritmicScale"},
                        {btnOK, "btnOK"},
                        {btnCancel, "btnCancel"}});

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
    auto *panels = new QVBoxLayout;
    panels->addWidget(panelAxisMax);
    panels->addWidget(panelAxisMin);
    panels->addWidget(cboxLogaritmicScale);
    panels->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *form = new QHBoxLayout(this);
    form->addLayout(panels);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);

    rbtnMaxAutomatic->setChecked(true);
    rbtnMinAutomatic->setChecked(true);
    editAxisMaxPercent->setFixedWidth(TextWidthOnForm(editAxisMaxPercent, QStringLiteral("0000000000")));
    connect(rbtnMaxAutomatic, &QRadioButton::toggled, editAxisMaxPercent, &QLineEdit::setEnabled);
    MaxEditors->OnChange = [this] {
        if (!FFilling)
            rbtnMaxSet->setChecked(true);
    };
    MinEditors->OnChange = [this] {
        if (!FFilling)
            rbtnMinSet->setChecked(true);
    };
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmChangeAxisScale::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmChangeAxisScale::btnCancelClick);
}

void TfrmChangeAxisScale::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TfrmChangeAxisScale::Refuse() { CloseSoonWith(*this, QDialog::Rejected); }

bool TfrmChangeAxisScale::FormShow()
{
    if (!ModifyingAxis || ModifyingAxis->GetAxisFormat() == sac1900DateTime) {
        Refuse();
        return false;
    }
    try {
        FillFromAxis();
        LayOutByCaptions();
    } catch (...) {
        FFilling = false;
        Refuse();
        return false;
    }
    return true;
}

void TfrmChangeAxisScale::FillFromAxis()
{
    using enum TAxisAutomaticScaleTypes;
    const TAxis &axis = *ModifyingAxis;
    const TSerieAxisCapabilities format = axis.GetAxisFormat();
    FFilling = true;
    for (TAxisLimitEditors *editors : {MaxEditors, MinEditors}) {
        editors->SetFormatSettings(axis.GetFormatSettings());
        editors->ShowFormat(format);
        if (format == sacElapsedTime)
            editors->RelativeTimeEdit->SetMajorTimeUnit(axis.GetIncreasingTimeScaleUnit());
    }
    cboxLogaritmicScale->setVisible(format == sacValue);
    MaxEditors->SetValue(axis.GetAxisMax());
    MinEditors->SetValue(axis.GetAxisMin());
    editAxisMaxPercent->setText(FloatToStrF(axis.GetPercent(), ffGeneral, 5, 0, axis.GetFormatSettings()));
    (axis.GetAutomaticScale().Contains(AutomaticMax) ? rbtnMaxAutomatic : rbtnMaxSet)->setChecked(true);
    (axis.GetAutomaticScale().Contains(AutomaticMin) ? rbtnMinAutomatic : rbtnMinSet)->setChecked(true);
    editAxisMaxPercent->setEnabled(rbtnMaxAutomatic->isChecked());
    cboxLogaritmicScale->setChecked(axis.GetLogarithmic());
    FFilling = false;
}

void TfrmChangeAxisScale::LayOutByCaptions()
{
    for (QWidget *control : {rbtnMaxSet, rbtnMaxAutomatic, rbtnMinSet, rbtnMinAutomatic})
        SizeToCaption(*control);
    SizeToCaption(*cboxLogaritmicScale);
    AlignFirstColumns({panelAxisMax, panelAxisMin});
    SizeButtonsAlike({btnOK, btnCancel});
    CentreOnScreen(*this);
}

void TfrmChangeAxisScale::btnOKClick()
{
    using enum TAxisAutomaticScaleTypes;
    if (!ModifyingAxis) {
        reject();
        return;
    }
    TAxis &axis = *ModifyingAxis;
    double minimum = 0;
    double maximum = 0;
    try {
        if (!rbtnMinAutomatic->isChecked())
            minimum = MinEditors->GetValue();
        maximum = rbtnMaxAutomatic->isChecked()
                      ? ReadNumberField(*editAxisMaxPercent, PercentFieldName, axis.GetFormatSettings())
                      : MaxEditors->GetValue();
    } catch (const TAxisFieldError &error) {
        ShowFieldError(error);
        return;
    }
    if (cboxLogaritmicScale->isVisibleTo(this))
        axis.SetLogarithmic(cboxLogaritmicScale->isChecked());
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
    axis.ChangeScaleAccordingToTheAutomaticScaleSettings();
    accept();
}

void TfrmChangeAxisScale::btnCancelClick() { reject(); }
