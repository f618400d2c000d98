/*
 * Edits one X value, a double, through whichever editors suit the current X format. SetValue
 * writes the value into all editors, SetXFormat swaps which of them are visible, and GetValue
 * reads back from the visible ones alone. The date and time pair is handled by free functions that
 * split a day number into a whole day and a time of day and join them again. ReadField wraps such
 * reading for dialogs and turns a conversion error into a message.
 */
#include "shell/dialogs/x_value_editors.h"

#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/date_time_edit_format.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <cmath>

QDateEdit *NewDatePicker(QWidget *Parent)
{
    auto *picker = new QDateEdit(Parent);
    picker->setCalendarPopup(true);
    // Qt's own default minimum for a date edit lies in 1752. SetDateTimePickers reads its lower
    // limit from the picker, so it follows a change made here.
    picker->setMinimumDate(QDate(100, 1, 1));
    picker->setDisplayFormat(DateTimeEditFormat(SystemFormatSettings().ShortDateFormat, SystemFormatSettings()));
    return picker;
}

QTimeEdit *NewTimePicker(QWidget *Parent)
{
    auto *picker = new QTimeEdit(Parent);
    picker->setDisplayFormat(DateTimeEditFormat(SystemFormatSettings().LongTimeFormat, SystemFormatSettings()));
    return picker;
}

void SetDateTimePickers(QDateEdit &Date, QTimeEdit &Time, double Value)
{
    const double firstDay = QDateToDateTime(Date.minimumDate());
    const double lastDay = QDateToDateTime(Date.maximumDate());
    // NaN would fail both range comparisons below and reach the decoding, so it is replaced by day
    // 0 first.
    if (std::isnan(Value))
        Value = 0;
    // Beyond the date edit's days the nearest limit shows, its first or last moment.
    if (std::trunc(Value) < firstDay) {
        Date.setDate(Date.minimumDate());
        Time.setTime(QTime(0, 0));
    } else if (std::trunc(Value) > lastDay) {
        Date.setDate(Date.maximumDate());
        Time.setTime(QTime(23, 59, 59, 999));
    } else {
        const TDateParts date = DecodeDate(Value);
        const TTimeParts time = DecodeTime(Value);
        Date.setDate(QDate(date.Year, date.Month, date.Day));
        Time.setTime(QTime(time.Hour, time.Minute, time.Second, time.MilliSecond));
    }
}

double GetDateTimePickers(const QDateEdit &Date, const QTimeEdit &Time)
{
    const double days = QDateToDateTime(Date.date());
    // For days before day 0 the time is subtracted: day -1 at 06:00 is -1 - 0.25 = -1.25, where
    // adding would give -0.75, a time on day 0.
    const double fraction = Time.time().msecsSinceStartOfDay() / MSecsPerDay;
    // Before the first day the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

TXValueEditors::TXValueEditors(QWidget *Parent)
    : QWidget(Parent), FDatePicker(NewDatePicker(this)), FTimePicker(NewTimePicker(this)),
      FNumberEdit(new TQyvNumberEdit(this)), FSpinEdit(new TQyvSpinEdit(this)),
      FRelTimeEdit(new TQyvRelativeTimeEdit(this))
{
    // Elapsed times before the sync point are as valid as those after it.
    FRelTimeEdit->SetAllowNegative(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *editor :
         std::initializer_list<QWidget *>{FDatePicker, FTimePicker, FNumberEdit, FSpinEdit, FRelTimeEdit})
        row->addWidget(editor);
    // The single editors are made as wide as the date and time edits together, so the row keeps
    // about the same width when the format changes.
    for (QWidget *editor : std::initializer_list<QWidget *>{FNumberEdit, FSpinEdit, FRelTimeEdit})
        editor->setMinimumWidth(FDatePicker->sizeHint().width() + FTimePicker->sizeHint().width());
    // The date and time edits stay visible because FXFormat starts as sac1900DateTime. SetXFormat
    // returns early for the format already set, so the visible editors must match it from the
    // start.
    for (const TSerieAxisCapabilities format : {sacValue, sacOrdinal, sacElapsedTime})
        for (QWidget *editor : EditorsOf(format))
            editor->hide();
}

QString TXValueEditors::FormatCaption(TSerieAxisCapabilities Format)
{
    switch (Format) {
    case sac1900DateTime:
        return tr("Date-Time");
    case sacValue:
        return tr("X-Value");
    case sacOrdinal:
        return tr("Ordinal Number");
    case sacElapsedTime:
        return tr("Elapsed Time");
    }
    return QString();
}

std::vector<QWidget *> TXValueEditors::EditorsOf(TSerieAxisCapabilities Format) const
{
    switch (Format) {
    case sac1900DateTime:
        return {FDatePicker, FTimePicker};
    case sacValue:
        return {FNumberEdit};
    case sacOrdinal:
        return {FSpinEdit};
    case sacElapsedTime:
        return {FRelTimeEdit};
    }
    // A value outside the enumeration gets the date and time edits, as in GetValue; the result is
    // thus never empty, which CurrentEditor relies on when it takes the front.
    return {FDatePicker, FTimePicker};
}

void TXValueEditors::SetXFormat(TSerieAxisCapabilities Value)
{
    if (Value == FXFormat)
        return;
    // The old editors must be hidden while FXFormat still names them.
    for (QWidget *editor : EditorsOf(FXFormat))
        editor->hide();
    FXFormat = Value;
    for (QWidget *editor : EditorsOf(FXFormat))
        editor->show();
}

void TXValueEditors::SetTimeUnit(TIncreasingTimeScaleUnit Value) { FRelTimeEdit->SetMajorTimeUnit(Value); }

void TXValueEditors::SetValue(double Value)
{
    SetDateTimePickers(*FDatePicker, *FTimePicker, Value);
    FNumberEdit->SetValue(Value);
    // The spin edit holds whole numbers, so 2.7 shows as 3 and reads back as 3 in the ordinal
    // format.
    FSpinEdit->SetValue(ClampToInt32(Round(Value)));
    FRelTimeEdit->SetDateTimeValue(Value);
}

// What the user types into one editor is not carried to the others: after a change of format this
// answers what the last SetValue left in the newly shown editor, unless the caller sets the value
// again.
double TXValueEditors::GetValue() const
{
    switch (FXFormat) {
    case sacValue:
        return FNumberEdit->GetValue();
    case sacOrdinal:
        return FSpinEdit->GetValue();
    case sacElapsedTime:
        return FRelTimeEdit->GetDateTimeValue();
    case sac1900DateTime:
        break;
    }
    return GetDateTimePickers(*FDatePicker, *FTimePicker);
}

bool ReadField(const QString &Caption, const std::function<void()> &Read)
{
    // Only EConvertError is handled; other exceptions pass through to the caller. Values that Read
    // stored before the error stay stored.
    try {
        Read();
        return true;
    } catch (const EConvertError &Error) {
        UIServices().ShowMessage(QWidget::tr("%1: %2").arg(Caption, Error.Message()), mtError);
        return false;
    }
}
