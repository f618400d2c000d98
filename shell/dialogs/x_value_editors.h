#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QWidget>
#include <functional>
#include <vector>

class QDateEdit;
class QTimeEdit;
class TQyvNumberEdit;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// One X value in the form its plot's X format calls for, in one row: a date and a time edit for
// day numbers, a number edit for plain values, a spin edit for point numbers, a relative-time
// edit for elapsed times. Only the editors of the current format are visible; a value is written
// into every editor and read from the current format's.
class TXValueEditors : public QWidget
{
public:
    explicit TXValueEditors(QWidget *Parent = nullptr);

    // The caption of the format's X editors ("Date-Time", "X-Value", ...).
    static QString FormatCaption(TSerieAxisCapabilities Format);

    TSerieAxisCapabilities GetXFormat() const { return FXFormat; }
    void SetXFormat(TSerieAxisCapabilities Value);
    // The X axis's time unit, in which the relative-time edit shows elapsed times.
    void SetTimeUnit(TIncreasingTimeScaleUnit Value);

    // Values outside an editor's range take its nearest limit.
    void SetValue(double Value);
    // Raises EConvertError when the number edit is current and holds no number.
    double GetValue() const;

    QDateEdit *GetDatePicker() const { return FDatePicker; }
    QTimeEdit *GetTimePicker() const { return FTimePicker; }
    TQyvNumberEdit *GetNumberEdit() const { return FNumberEdit; }
    TQyvSpinEdit *GetSpinEdit() const { return FSpinEdit; }
    TQyvRelativeTimeEdit *GetRelTimeEdit() const { return FRelTimeEdit; }
    // The editors that show for Format.
    std::vector<QWidget *> EditorsOf(TSerieAxisCapabilities Format) const;
    // The first editor of the current format, for the focus.
    QWidget *CurrentEditor() const { return EditorsOf(FXFormat).front(); }

private:
    void SetDateTime(double Value);
    double GetDateTime() const;

    QDateEdit *FDatePicker;
    QTimeEdit *FTimePicker;
    TQyvNumberEdit *FNumberEdit;
    TQyvSpinEdit *FSpinEdit;
    TQyvRelativeTimeEdit *FRelTimeEdit;
    TSerieAxisCapabilities FXFormat = sac1900DateTime;
};

// A date edit and a time edit in the user's short date and long time formats.
QDateEdit *NewDatePicker(QWidget *Parent);
QTimeEdit *NewTimePicker(QWidget *Parent);
// A day number shown in a date and a time edit (whole days and the time of day), and read back.
void SetDateTimePickers(QDateEdit &Date, QTimeEdit &Time, double Value);
double GetDateTimePickers(const QDateEdit &Date, const QTimeEdit &Time);

// Runs Read, which takes a dialog's values from its editors. A value that cannot be read
// (EConvertError) is told to the user with the caption of its field, and answers false so that
// the dialog stays open.
bool ReadField(const QString &Caption, const std::function<void()> &Read);
