/*
 * Builds the button and value editors of a choice from Qt widgets and turns the user's input into
 * one change event. A click on the button goes straight to Notify, while a changed editor value
 * first checks the button through CheckAndNotify. Setting the data type decides which editors
 * exist, and the typed getters and setters work on whichever editor is there. HeldControls lists
 * the button first and then the editors from left to right, and the base class relies on that
 * order for placing, parent and font.
 */
#include "care/input/pool_choice_components.h"

#include "care/input/care_display_layout.h"
#include "care/input/editor_activity_filter.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/format/float_format.h"
#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <cmath>

namespace {

// Being noreturn lets the value getters end in this call without a return statement after it.
[[noreturn]] void RaiseNoComponent(const char *operation)
{
    throw Exception(QStringLiteral("TPoolComponent_CustomChoice.%1 - no component").arg(QLatin1String(operation)));
}

// The platform's smallest date-time: 1 January of the year 100.
constexpr TDateTime kMinDateTime = -657434;

} // namespace

TPoolComponent_SimpleChoice::TPoolComponent_SimpleChoice(TChoiceType ChoiceType) : FChoiceType(ChoiceType)
{
    CreateSelect();
}

void TPoolComponent_SimpleChoice::SetChoiceType(TChoiceType Value)
{
    if (Value == FChoiceType)
        return;
    // Parent, position and caption are read from the old control, so they have to be taken before
    // it is freed.
    QWidget *parent = GetParent();
    const int32_t left = GetLeft();
    const int32_t top = GetTop();
    const QString caption = FSelectComponent ? GetSelectComponent()->text() : QString();
    FreeControl(FSelectComponent);
    FChoiceType = Value;
    CreateSelect();
    if (QAbstractButton *select = GetSelectComponent()) {
        select->setText(caption);
        Adopt(*select);
        // The new button is already the first held control and has no parent yet, so Adopt finds
        // no parent to pass on and only sets the font. Without this step the button would stay off
        // the panel.
        if (parent) {
            select->setParent(parent);
            select->setVisible(true);
        }
    }
    SetTop(top);
    // Setting the left also moves a custom choice's editors, which follow the button's width.
    SetLeft(left);
}

void TPoolComponent_SimpleChoice::CreateSelect()
{
    QAbstractButton *select = nullptr;
    if (FChoiceType == ctSingle) {
        // Radio buttons on one parent (a set's panel or group box) exclude each other.
        select = new QRadioButton();
    } else if (FChoiceType == ctComposite)
        select = new QCheckBox();
    if (!select)
        return;
    FSelectComponent = select;
    // The clicked signal comes from clicks and not from setChecked, so checking a choice in code
    // does not notify. With the button as context, the connection ends when the button is freed.
    QObject::connect(select, &QAbstractButton::clicked, select, [this] { Notify(); });
}

TPoolComponent_SimpleChoice::~TPoolComponent_SimpleChoice() { FreeControl(FSelectComponent); }

QString TPoolComponent_SimpleChoice::DoGetCaption() const
{
    if (!GetSelectComponent())
        RaiseNoComponent("GetCaption");
    return GetSelectComponent()->text();
}

void TPoolComponent_SimpleChoice::DoSetCaption(const QString &Value)
{
    if (QAbstractButton *select = GetSelectComponent())
        select->setText(Value);
}

void TPoolComponent_SimpleChoice::DoAdjustSize(TCanvas &Canvas)
{
    QAbstractButton *select = GetSelectComponent();
    if (!select)
        return;
    // The text has to be measured in the component's own font, so the font goes to the canvas
    // first. A caption 80 wide with a row height of 20 gives a width of 100.
    Canvas.Font() = GetFont();
    select->resize(Canvas.TextWidth(select->text()) + CareDisplayLayout().RowHeight, select->sizeHint().height());
}

bool TPoolComponent_SimpleChoice::DoGetChecked() const
{
    const QAbstractButton *select = GetSelectComponent();
    return select && select->isChecked();
}

void TPoolComponent_SimpleChoice::DoSetChecked(bool Value)
{
    QAbstractButton *select = GetSelectComponent();
    if (!select)
        return;
    // An exclusive radio button refuses to be unchecked; clearing a choice must still work.
    const bool exclusive = select->autoExclusive();
    if (!Value && exclusive)
        select->setAutoExclusive(false);
    select->setChecked(Value);
    // Restored only after the change; left off, this radio button would no longer exclude the
    // others on its panel.
    select->setAutoExclusive(exclusive);
}

int32_t TPoolComponent_SimpleChoice::DoGetWidth() const
{
    const QAbstractButton *select = GetSelectComponent();
    return select ? select->width() : 0;
}

std::vector<QWidget *> TPoolComponent_SimpleChoice::HeldControls() const
{
    if (FSelectComponent)
        return {FSelectComponent.data()};
    return {};
}

void TPoolComponent_SimpleChoice::Notify() const
{
    // Release hands over a null handler, so signals from a component without a handler end here.
    if (FOnChange)
        FOnChange(FSelectComponent.data());
}

// A click into a text edit, or focus entering or leaving it, already checks the choice. The other
// editors only notify on such activity and check the choice once their value changes.
TPoolComponent_CustomChoice::TPoolComponent_CustomChoice(TChoiceType ChoiceType)
    : TPoolComponent_SimpleChoice(ChoiceType),
      FCheckingActivity(std::make_unique<TEditorActivityFilter>([this](QObject *) { CheckAndNotify(); })),
      FNotifyingActivity(std::make_unique<TEditorActivityFilter>([this](QObject *) { Notify(); }))
{
}

// The editors go while the filters watching them, members of this object, still exist.
TPoolComponent_CustomChoice::~TPoolComponent_CustomChoice() { FreeEditors(); }

void TPoolComponent_CustomChoice::SetCustomDataType(TCustomDataType Value)
{
    // Keeping the editors also keeps the value entered in them; a change of type starts with fresh
    // ones.
    if (Value == FCustomDataType && FCustomValueComponent)
        return;
    FreeEditors();
    FCustomDataType = Value;
    CreateEditors();
}

void TPoolComponent_CustomChoice::FreeEditors()
{
    FreeControl(FCustomValueComponent2);
    FreeControl(FCustomValueComponent);
}

void TPoolComponent_CustomChoice::CreateEditors()
{
    switch (FCustomDataType) {
    case cdtString: {
        auto *edit = new QLineEdit();
        // textEdited reports the user's typing and not setText, so the setters need no signal
        // blocker for the text edit. The change signals of the other editors also fire for values
        // set in code, which is why the setters block those.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { CheckAndNotify(); });
        AddEditor(FCustomValueComponent, edit, true);
        break;
    }
    case cdtInteger: {
        auto *spin = new TQyvSpinEdit();
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this] { CheckAndNotify(); });
        AddEditor(FCustomValueComponent, spin, false);
        break;
    }
    case cdtDouble: {
        auto *numeric = new QDoubleSpinBox();
        // Wide enough for any care value, narrow enough for the edit to size itself sensibly.
        numeric->setRange(-1e12, 1e12);
        // Values are rounded to this precision: 0.12345678 is held as 0.123457.
        numeric->setDecimals(6);
        numeric->setGroupSeparatorShown(false);
        QObject::connect(numeric, &QDoubleSpinBox::valueChanged, numeric, [this] { CheckAndNotify(); });
        AddEditor(FCustomValueComponent, numeric, false);
        break;
    }
    case cdtDateTime: {
        auto *date = new QDateEdit();
        date->setCalendarPopup(true);
        // Qt's default minimum lies in 1752, so earlier dates could not be entered without this.
        date->setMinimumDate(QDate(100, 1, 1));
        QObject::connect(date, &QDateEdit::dateChanged, date, [this] { CheckAndNotify(); });
        AddEditor(FCustomValueComponent, date, false);
        // Read after AddEditor, which resizes the picker to its size hint; before that the width
        // would not be the one shown.
        CareDisplayLayout().DatePickerWidth = date->width();
        auto *time = new QTimeEdit();
        QObject::connect(time, &QTimeEdit::timeChanged, time, [this] { CheckAndNotify(); });
        AddEditor(FCustomValueComponent2, time, false);
        break;
    }
    case cdtUndefined:
        break;
    }
}

void TPoolComponent_CustomChoice::AddEditor(QPointer<QWidget> &Slot, QWidget *Editor, bool ActivityChecks)
{
    // The slot is filled first because Adopt and SetLeft find the controls through HeldControls.
    // The size must also be known before SetLeft, which uses the widths to place what follows.
    Slot = Editor;
    Adopt(*Editor);
    Editor->resize(Editor->sizeHint());
    (ActivityChecks ? FCheckingActivity : FNotifyingActivity)->Watch(*Editor);
    // Setting the same left again runs the row placing once more, now with the new editor in it.
    SetLeft(GetLeft());
    Editor->move(Editor->x(), GetTop());
}

void TPoolComponent_CustomChoice::CheckAndNotify()
{
    // Checked before notifying, so that a handler asking for the checked state sees the choice as
    // taken. The check itself emits no clicked signal, so the handler is called once.
    SetChecked(true);
    Notify();
}

void TPoolComponent_CustomChoice::DoAdjustSize(TCanvas &Canvas)
{
    TPoolComponent_SimpleChoice::DoAdjustSize(Canvas);
    if (FCustomValueComponent)
        FCustomValueComponent->resize(FCustomValueComponent->width(), CareDisplayLayout().RowHeight);
    // The button's width may have changed, so the editors are placed again: a button growing from
    // 100 to 120 moves them 20 to the right.
    SetLeft(GetLeft());
}

int32_t TPoolComponent_CustomChoice::DoGetWidth() const
{
    int32_t width = TPoolComponent_SimpleChoice::DoGetWidth();
    // The gaps match those of DoSetLeft. A button of 100, a date picker of 90 and a time picker of
    // 60 with a gap of 4 make 100 + 94 + 64 = 258.
    for (const QPointer<QWidget> &editor : {FCustomValueComponent, FCustomValueComponent2})
        if (editor)
            width += CareDisplayLayout().Gap + editor->width();
    return width;
}

std::vector<QWidget *> TPoolComponent_CustomChoice::HeldControls() const
{
    std::vector<QWidget *> controls = TPoolComponent_SimpleChoice::HeldControls();
    for (const QPointer<QWidget> &editor : {FCustomValueComponent, FCustomValueComponent2})
        if (editor)
            controls.push_back(editor.data());
    return controls;
}

QLineEdit *TPoolComponent_CustomChoice::TextEdit() const { return qobject_cast<QLineEdit *>(FCustomValueComponent); }

// Goes by the data type and not by a runtime cast, so the type and the editors must change
// together, as SetCustomDataType does. A freed editor still gives null.
TQyvSpinEdit *TPoolComponent_CustomChoice::SpinEdit() const
{
    return FCustomDataType == cdtInteger ? static_cast<TQyvSpinEdit *>(FCustomValueComponent.data()) : nullptr;
}

QDoubleSpinBox *TPoolComponent_CustomChoice::NumericEdit() const
{
    return qobject_cast<QDoubleSpinBox *>(FCustomValueComponent);
}

QDateEdit *TPoolComponent_CustomChoice::DatePicker() const { return qobject_cast<QDateEdit *>(FCustomValueComponent); }

QTimeEdit *TPoolComponent_CustomChoice::TimePicker() const { return qobject_cast<QTimeEdit *>(FCustomValueComponent2); }

QString TPoolComponent_CustomChoice::GetCustomValueAsString() const
{
    if (!TextEdit())
        RaiseNoComponent("GetCustomValueAsString");
    return TextEdit()->text();
}

void TPoolComponent_CustomChoice::SetCustomValueAsString(const QString &Value)
{
    if (!TextEdit())
        RaiseNoComponent("SetCustomValueAsString");
    TextEdit()->setText(Value);
}

double TPoolComponent_CustomChoice::GetCustomValueAsFloat() const
{
    if (const QDoubleSpinBox *numeric = NumericEdit())
        return numeric->value();
    if (const QLineEdit *edit = TextEdit()) {
        double value = 0;
        return TryStrToFloat(edit->text(), value, SystemFormatSettings()) ? value : 0;
    }
    if (const TQyvSpinEdit *spin = SpinEdit())
        return spin->GetValue();
    // Reached with date and time pickers or with no editor at all.
    RaiseNoComponent("GetCustomValueAsFloat");
}

void TPoolComponent_CustomChoice::SetCustomValueAsFloat(double Value)
{
    // Values set from outside are no edits of the user's: nothing is checked or notified.
    if (QDoubleSpinBox *numeric = NumericEdit()) {
        const QSignalBlocker blocker(numeric);
        numeric->setValue(Value);
    } else if (QLineEdit *edit = TextEdit())
        edit->setText(FloatToStr(Value, SystemFormatSettings()));
    else if (TQyvSpinEdit *spin = SpinEdit()) {
        const QSignalBlocker blocker(spin);
        spin->SetValue(SafeRound(Value));
    } else
        RaiseNoComponent("SetCustomValueAsFloat");
}

int32_t TPoolComponent_CustomChoice::GetCustomValueAsInteger() const
{
    if (const TQyvSpinEdit *spin = SpinEdit())
        return spin->GetValue();
    if (const QLineEdit *edit = TextEdit()) {
        int32_t value = 0;
        return TryStrToInt(edit->text(), value) ? value : 0;
    }
    if (const QDoubleSpinBox *numeric = NumericEdit())
        return SafeRound(numeric->value());
    RaiseNoComponent("GetCustomValueAsInteger");
}

void TPoolComponent_CustomChoice::SetCustomValueAsInteger(int32_t Value)
{
    if (TQyvSpinEdit *spin = SpinEdit()) {
        const QSignalBlocker blocker(spin);
        spin->SetValue(Value);
    } else if (QLineEdit *edit = TextEdit())
        edit->setText(IntToStr(Value));
    else if (QDoubleSpinBox *numeric = NumericEdit()) {
        const QSignalBlocker blocker(numeric);
        numeric->setValue(Value);
    } else
        RaiseNoComponent("SetCustomValueAsInteger");
}

TDateTime TPoolComponent_CustomChoice::GetCustomValueAsDateTime() const
{
    const QDateEdit *date = DatePicker();
    if (!date)
        return kMinDateTime;
    double fraction = 0;
    // The time becomes a part of a day: 18:00 is 64800000 ms, and divided by 86400000 ms this
    // gives 0.75.
    if (const QTimeEdit *time = TimePicker())
        fraction = time->time().msecsSinceStartOfDay() / 86400000.0;
    return std::trunc(QDateToDateTime(date->date())) + fraction;
}

void TPoolComponent_CustomChoice::SetCustomValueAsDateTime(TDateTime Value)
{
    QDateEdit *date = DatePicker();
    if (!date)
        RaiseNoComponent("SetCustomValueAsDateTime");
    const QDateTime value = DateTimeToQDateTime(Value);
    {
        // Unblocked, the date change would check the choice and notify while the time picker still
        // showed the old time.
        const QSignalBlocker blocker(date);
        date->setDate(value.date());
    }
    if (QTimeEdit *time = TimePicker()) {
        const QSignalBlocker blocker(time);
        time->setTime(value.time());
    }
}
