/*
 * Puts the alternative editors of one axis limit in a single widget and reads the limit from
 * whichever one is shown. ShownEditor alone decides which editor belongs to the axis format, and
 * both ShowFormat and GetValue ask it, so the value read is the one the user sees. SetValue writes
 * to every editor, shown or not. A text that cannot be read leaves as a thrown TAxisFieldError,
 * which a dialog catches and hands to ShowFieldError.
 */
#include "shell/dialogs/axis_limit_editors.h"

#include "core/controls/form_layout.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/locale_date_time.h"
#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>

namespace {

const QString DateTimeTextFormat = QStringLiteral("ddddd tt");

QString NotANumber(const QString &FieldName) { return QStringLiteral("\"%1\" is not a valid number.").arg(FieldName); }

} // namespace

TAxisLimitEditors::TAxisLimitEditors(const QString &FieldName, bool WithDateTimeText, QWidget *parent)
    : QWidget(parent), RelativeTimeEdit(new TQyvRelativeTimeEdit(this)), SpinEdit(new TQyvSpinEdit(this)),
      NumberEdit(new TQyvNumberEdit(this)), DateTimeEdit(WithDateTimeText ? new QLineEdit(this) : nullptr),
      FFieldName(FieldName)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RelativeTimeEdit);
    layout->addWidget(SpinEdit);
    layout->addWidget(NumberEdit);
    RelativeTimeEdit->SetAllowNegative(true);
    RelativeTimeEdit->OnChange = [this](QObject *) { Changed(); };
    connect(SpinEdit, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(NumberEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
    if (DateTimeEdit) {
        layout->addWidget(DateTimeEdit);
        connect(DateTimeEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
    }
    // One minimum width, measured on a full date and time, goes to every editor, so the place does
    // not get narrower than that when the format changes.
    const int width = TextWidthOnForm(this, QStringLiteral("00/00/0000 00:00:00 PM "));
    for (QWidget *editor : {static_cast<QWidget *>(RelativeTimeEdit), static_cast<QWidget *>(SpinEdit),
                            static_cast<QWidget *>(NumberEdit), static_cast<QWidget *>(DateTimeEdit)})
        if (editor)
            editor->setMinimumWidth(width);
    SetFormatSettings(SystemFormatSettings());
    ShowFormat(sacValue);
}

// Also runs when code fills an editor, because Qt emits textChanged and valueChanged for
// programmatic changes too. An owner that wants only the user's changes must hold OnChange back
// while it fills.
void TAxisLimitEditors::Changed()
{
    if (OnChange)
        OnChange();
}

// The date-time text is neither rewritten nor checked here: SetValue formats it and GetValue
// parses it with the settings stored now. Call this before SetValue, or the two may disagree about
// the text.
void TAxisLimitEditors::SetFormatSettings(const FormatSettings &Value)
{
    FFormatSettings = Value;
    RelativeTimeEdit->SetFormatSettings(Value);
    NumberEdit->SetFormatSettings(Value);
}

void TAxisLimitEditors::ShowFormat(TSerieAxisCapabilities Format)
{
    // Must be stored first, since ShownEditor chooses by FFormat.
    FFormat = Format;
    QWidget *shown = ShownEditor();
    for (QWidget *editor : {static_cast<QWidget *>(RelativeTimeEdit), static_cast<QWidget *>(SpinEdit),
                            static_cast<QWidget *>(NumberEdit), static_cast<QWidget *>(DateTimeEdit)})
        if (editor)
            editor->setVisible(editor == shown);
}

void TAxisLimitEditors::SetValue(double Value)
{
    RelativeTimeEdit->SetDateTimeValue(Value);
    // The spin box holds whole numbers only: 2.7 becomes 3, and a value beyond 32 bits is clamped
    // to fit.
    SpinEdit->SetValue(ClampToInt32(Round(Value)));
    NumberEdit->SetValue(Value);
    if (DateTimeEdit)
        DateTimeEdit->setText(FormatDateTime(DateTimeTextFormat, Value, FFormatSettings));
}

QWidget *TAxisLimitEditors::ShownEditor() const
{
    switch (FFormat) {
    case sac1900DateTime:
        // A date-time start is a date and time; a span on a date-time axis an elapsed time.
        if (DateTimeEdit)
            return DateTimeEdit;
        return RelativeTimeEdit;
    case sacElapsedTime:
        return RelativeTimeEdit;
    case sacOrdinal:
        return SpinEdit;
    case sacValue:
        break;
    }
    return NumberEdit;
}

double TAxisLimitEditors::GetValue() const
{
    QWidget *shown = ShownEditor();
    if (shown == RelativeTimeEdit)
        return RelativeTimeEdit->GetDateTimeValue();
    if (shown == SpinEdit)
        return SpinEdit->GetValue();
    // ShownEditor does not return nullptr, so this cannot match where the limit has no date-time
    // editor.
    if (shown == DateTimeEdit) {
        TDateTime value = 0;
        if (!TryLocaleStrToDateTime(DateTimeEdit->text(), value, FFormatSettings,
                                    {.TimeAlone = true, .WrittenDates = true}))
            throw TAxisFieldError{DateTimeEdit, QStringLiteral("\"%1\" is not a valid date and time.").arg(FFieldName)};
        return value;
    }
    // The text is tested before it is read, so that an unreadable one becomes an error with the
    // field's name instead of a number.
    if (!NumberEdit->IsNumber())
        throw TAxisFieldError{NumberEdit, NotANumber(FFieldName)};
    return NumberEdit->GetValue();
}

double ReadNumberField(QLineEdit &Field, const QString &FieldName, const FormatSettings &Settings)
{
    double value = 0;
    if (!TryStrToFloat(Field.text(), value, Settings))
        throw TAxisFieldError{&Field, NotANumber(FieldName)};
    return value;
}

void SizeToCaption(QWidget &Control)
{
    const QScreen *screen = Control.screen() ? Control.screen() : QGuiApplication::primaryScreen();
    // Whole-number division: a screen 1920 pixels wide adds 48 pixels. Without a screen nothing is
    // added.
    const int share = screen ? screen->geometry().width() / 40 : 0;
    // A control that is no button counts as having an empty caption, which leaves its size hint to
    // set the width unless the screen's share is larger.
    const auto *button = dynamic_cast<QAbstractButton *>(&Control);
    const int byCaption = TextWidthOnForm(&Control, button ? button->text() : QString()) + share;
    Control.setFixedWidth(std::max(byCaption, Control.sizeHint().width()));
}

void ShowFieldError(const TAxisFieldError &Error)
{
    UIServices().ShowMessage(Error.Message, mtError);
    Error.Field->setFocus(Qt::OtherFocusReason);
}
