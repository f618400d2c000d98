#pragma once

#include "core/format/format_settings.h"
#include "core/series/serie_axis_capabilities.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class TQyvNumberEdit;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// A text of an axis dialog that could not be read: the message names the field, and the field
// takes the focus when it is shown.
struct TAxisFieldError
{
    QWidget *Field;
    QString Message;
};

// The editors of one axis limit, all in one place, of which only the one of the axis format is
// shown: an elapsed time (negative values allowed; also a span on a date-time axis), a point
// number, a value and, where the limit is a date-time start, a date-time text. FieldName is how
// error messages call the limit.
class TAxisLimitEditors : public QWidget
{
public:
    TAxisLimitEditors(const QString &FieldName, bool WithDateTimeText, QWidget *parent);

    void SetFormatSettings(const FormatSettings &Value);
    void ShowFormat(TSerieAxisCapabilities Format);
    TSerieAxisCapabilities GetFormat() const { return FFormat; }
    // Every editor: the point number rounded, the date-time text as "ddddd tt".
    void SetValue(double Value);
    // The shown editor's value; raises TAxisFieldError when its text cannot be read.
    double GetValue() const;
    QWidget *ShownEditor() const;

    TQyvRelativeTimeEdit *const RelativeTimeEdit;
    TQyvSpinEdit *const SpinEdit;
    TQyvNumberEdit *const NumberEdit;
    // nullptr without one.
    QLineEdit *const DateTimeEdit;

    // Any of the editors changed.
    std::function<void()> OnChange;

private:
    void Changed();

    QString FFieldName;
    FormatSettings FFormatSettings;
    TSerieAxisCapabilities FFormat = sacValue;
};

// A text of a percent or number field read in the settings' number format; raises
// TAxisFieldError naming FieldName when it is no number.
double ReadNumberField(QLineEdit &Field, const QString &FieldName, const FormatSettings &Settings);

// The width a radio button or check box gets: its caption's plus a fortieth of the screen, and
// never less than the style needs to show the whole caption beside the indicator.
void SizeToCaption(QWidget &Control);

// The error's one message, then the field takes the focus.
void ShowFieldError(const TAxisFieldError &Error);
