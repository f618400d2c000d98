/*
 * Builds a small modal form in which the user picks a time of day and a number of periods per day,
 * and converts the time between the QTimeEdit and a fraction of a day. The constructor creates and
 * lays out the controls; the getters and setters work directly on them, so the dialog keeps no
 * copy of the values.
 */
#include "care/dialogs/adv_evnt_summary_dlg.h"

#include "core/controls/qyv_spin_edit.h"
#include "platform/base/tdatetime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

TfrmAdvEvntSummary::TfrmAdvEvntSummary(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Adverse Event Summary"));
    setProperty("HelpContext", HelpContext);
    lblStartTime = new QLabel(tr("Start time (daily)"), this);
    lblPeriodsPerDay = new QLabel(tr("Periods per day"), this);
    dtpickerTimeOfDay = new QTimeEdit(this);
    seditPeriodsPerDay = new TQyvSpinEdit(this);
    seditPeriodsPerDay->SetMinValue(1);
    seditPeriodsPerDay->SetMaxValue(48);
    seditPeriodsPerDay->SetValue(1);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(lblStartTime, 0, 0);
    fields->addWidget(dtpickerTimeOfDay, 0, 1);
    fields->addWidget(lblPeriodsPerDay, 1, 0);
    fields->addWidget(seditPeriodsPerDay, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// 06:00 comes back as 0.25. Taking off the whole part keeps the result below 1 whatever day number
// the encoded time might carry.
double TfrmAdvEvntSummary::GetSyncTimeOfDay() const
{
    const QTime time = dtpickerTimeOfDay->time();
    const double value = EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
    return value - std::trunc(value);
}

void TfrmAdvEvntSummary::SetSyncTimeOfDay(double Value)
{
    // floor() rounds down, so a negative value still gives a fraction from 0 up to 1: -0.25
    // becomes 0.75, which is 18:00.
    const double fraction = Value - std::floor(Value);
    // A fraction just under 1 can round up to a full day of milliseconds, which is no valid QTime;
    // the remainder turns it into midnight.
    dtpickerTimeOfDay->setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround(fraction * MSecsPerDay)) %
                                                               static_cast<int>(MSecsPerDay)));
}

int32_t TfrmAdvEvntSummary::GetPeriodsPerDay() const { return seditPeriodsPerDay->GetValue(); }

void TfrmAdvEvntSummary::SetPeriodsPerDay(int32_t Value) { seditPeriodsPerDay->SetValue(Value); }
