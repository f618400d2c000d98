/*
 * Edits a span of time, held as a double in days, one digit group at a time. BuildText leads from
 * the value to the text and the four fields. Keys, arrow buttons and digits go the other way:
 * TakeFieldAtCaret picks the field, ChangeField wraps it, and ComposeValue makes the value that
 * StoreValue keeps, shows and reports. The drop-down panel enters at PanelChanged and skips the
 * wrapping. The caret decides which field is edited, so the text and FMajorTimeUnit must agree
 * whenever a caret is turned into a field.
 */
#include "core/controls/relative_time_edit.h"

#include "core/controls/set_relative_time_panel.h"
#include "core/util/monotonic_clock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t TypingWindowMs = 500;
// Digits a field takes in a row before the next goes to the next field: as many as a field
// below the largest shows.
constexpr int DigitsPerTypedField = 2;

// Lets nothing but the text the edit set itself stand, so neither paste, drop, undo nor a typed
// character reaches the text behind the edit's back.
class TOwnTextValidator : public QValidator
{
public:
    TOwnTextValidator(const QString &ownText, QObject *parent) : QValidator(parent), FOwnText(ownText) {}

    State validate(QString &input, int &) const override { return input == FOwnText ? Acceptable : Invalid; }

private:
    const QString &FOwnText;
};

// C++ gives a remainder the sign of the dividend, hence the added modulus: for -1 and 60 it is (-1
// + 60) % 60 = 59.
int WrapBelowZero(int32_t value, int32_t modulus) { return (value % modulus + modulus) % modulus; }

QToolButton *NewArrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A click must not take the focus from the edit, whose caret picks the field to step.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TQyvCustomRelativeTimeEdit::TQyvCustomRelativeTimeEdit(QWidget *parent)
    : QLineEdit(parent), FFormatSettings(SystemFormatSettings()), FClock(&SystemMonotonicClock()),
      FSetRelativeTimePanel(new TSetRelativeTimePanel(this)), FPopupButton(NewArrowButton(Qt::DownArrow, this)),
      FIncButton(NewArrowButton(Qt::UpArrow, this)), FDecButton(NewArrowButton(Qt::DownArrow, this))
{
    setValidator(new TOwnTextValidator(FCurrentText, this));
    setAcceptDrops(false);
    FSetRelativeTimePanel->OnUpdateDateTimeValue = [this](QObject *, int32_t Days, int32_t Hours, int32_t Minutes,
                                                          int32_t Seconds, bool Negative) {
        PanelChanged(Days, Hours, Minutes, Seconds, Negative);
    };
    FSetRelativeTimePanel->OnClosed = [this] { PanelClosed(); };
    FPopupWidth = FSetRelativeTimePanel->width();
    FPopupHeight = FSetRelativeTimePanel->height();

    connect(FPopupButton, &QToolButton::clicked, this, [this] { PopupOpen(); });
    FIncButton->setAutoRepeat(true);
    FDecButton->setAutoRepeat(true);
    connect(FIncButton, &QToolButton::clicked, this, [this] { StepField(1); });
    connect(FDecButton, &QToolButton::clicked, this, [this] { StepField(-1); });
    BuildText();
    PlaceButtons();
}

// The panel would report its closing to a half-destroyed edit if it went with the children.
TQyvCustomRelativeTimeEdit::~TQyvCustomRelativeTimeEdit()
{
    FSetRelativeTimePanel->OnClosed = nullptr;
    delete FSetRelativeTimePanel;
}

void TQyvCustomRelativeTimeEdit::SetDateTimeValue(double value)
{
    if (!FAllowNegative)
        value = std::fabs(value);
    if (value == FDateTimeValue)
        return;
    StoreValue(value);
}

// Rebuilds the text even for an equal value, since a caller may have changed the fields or the
// sign rule. OnChange runs last, when value, fields and text already agree, and only for a
// different value.
void TQyvCustomRelativeTimeEdit::StoreValue(double value)
{
    if (!FAllowNegative)
        value = std::fabs(value);
    const bool changed = value != FDateTimeValue;
    FDateTimeValue = value;
    BuildText();
    if (changed && OnChange)
        OnChange(this);
}

void TQyvCustomRelativeTimeEdit::SetMajorTimeUnit(TIncreasingTimeScaleUnit value)
{
    FMajorTimeUnit = value;
    FSetRelativeTimePanel->SetTimeUnitMajor(value);
    FSetRelativeTimePanel->FillFromValue(FDateTimeValue);
    BuildText();
}

void TQyvCustomRelativeTimeEdit::SetAllowNegative(bool value)
{
    FAllowNegative = value;
    // SetDateTimeValue would return early on an equal value; this way the plus sign comes or goes,
    // and forbidding negatives turns -1.5 into 1.5 and reports it.
    StoreValue(FDateTimeValue);
}

void TQyvCustomRelativeTimeEdit::SetAllowIncDec(bool value)
{
    FAllowIncDec = value;
    PlaceButtons();
}

void TQyvCustomRelativeTimeEdit::SetReadOnly(bool value)
{
    setReadOnly(value);
    FPopupButton->setEnabled(!value);
    FIncButton->setEnabled(!value);
    FDecButton->setEnabled(!value);
}

void TQyvCustomRelativeTimeEdit::SetFormatSettings(const FormatSettings &value)
{
    FFormatSettings = value;
    BuildText();
}

// The edit keeps the bare pointer and TypeDigit reads it, so it must not be null and must live as
// long as digits can be typed.
void TQyvCustomRelativeTimeEdit::SetClock(TMonotonicClock *value) { FClock = value; }

void TQyvCustomRelativeTimeEdit::BuildText()
{
    const TElapsedTimeText shown = ElapsedTimeToText(FDateTimeValue, FMajorTimeUnit, false, FFormatSettings);
    FDays = shown.Days;
    FHours = shown.Hours;
    FMinutes = shown.Minutes;
    FSeconds = shown.Seconds;
    FCurrentText = shown.Text;
    if (FAllowNegative && FDateTimeValue >= 0)
        FCurrentText.prepend(u'+');

    const int caret = cursorPosition();
    // FCurrentText is set first, because the validator accepts that text alone. setText moves the
    // caret to the end, so its old place is put back, cut to the new length.
    setText(FCurrentText);
    setCursorPosition(std::min(caret, static_cast<int>(FCurrentText.size())));
    // A field that grew or lost a digit must not push the caret into its neighbour.
    const int group = static_cast<int>(FCurrentEditField) - static_cast<int>(FirstField());
    // With "10:00" becoming "9:59", a caret at 2 would fall into the second group and goes back to
    // the first. A negative group means the current field is above the largest one shown, and the
    // caret stays.
    if (group >= 0 && CaretGroup() != group)
        MoveToGroup(group);
    // Needed after setText, which clears the modified flag.
    setModified(true);
}

int32_t &TQyvCustomRelativeTimeEdit::Field(TCurrentEditField field)
{
    switch (field) {
    case cefDays:
        return FDays;
    case cefHours:
        return FHours;
    case cefMinutes:
        return FMinutes;
    case cefSeconds:
        break;
    }
    return FSeconds;
}

TCurrentEditField TQyvCustomRelativeTimeEdit::FirstField() const
{
    // Relies on the two enumerations running in opposite directions, so that a larger unit gives
    // an earlier field.
    return static_cast<TCurrentEditField>(int{cefSeconds} - int{FMajorTimeUnit});
}

// Groups are half-open ranges of text positions: "12:05" gives 0 to 2 and 3 to 5. Signs and
// separators end a group, and the callers count the groups as fields from FirstField on.
std::vector<TQyvCustomRelativeTimeEdit::TDigitGroup> TQyvCustomRelativeTimeEdit::DigitGroups() const
{
    std::vector<TDigitGroup> groups;
    const QString shown = text();
    for (int i = 0; i < shown.size(); ++i) {
        if (!shown[i].isDigit())
            continue;
        if (groups.empty() || groups.back().End != i)
            groups.push_back({i, i + 1});
        else
            groups.back().End = i + 1;
    }
    return groups;
}

int TQyvCustomRelativeTimeEdit::CaretGroup() const
{
    const std::vector<TDigitGroup> groups = DigitGroups();
    const int caret = cursorPosition();
    // A caret just behind the last digit still belongs to that group: in "12:05" position 2 is
    // group 0 and position 3 group 1. Past the last group the last one counts; without digits the
    // result is -1.
    for (size_t i = 0; i < groups.size(); ++i)
        if (caret <= groups[i].End)
            return static_cast<int>(i);
    return static_cast<int>(groups.size()) - 1;
}

void TQyvCustomRelativeTimeEdit::TakeFieldAtCaret()
{
    const auto field = static_cast<TCurrentEditField>(int{FirstField()} + std::max(CaretGroup(), 0));
    // Staying in the field keeps the digit count, so a second digit can join the first; a change
    // of field starts afresh.
    if (field == FCurrentEditField)
        return;
    FCurrentEditField = field;
    LastTimeNumberChanged = -1;
    FTypedDigits = 0;
}

void TQyvCustomRelativeTimeEdit::MoveToGroup(int group)
{
    const std::vector<TDigitGroup> groups = DigitGroups();
    if (groups.empty())
        return;
    group = std::clamp(group, 0, static_cast<int>(groups.size()) - 1);
    setCursorPosition(groups[static_cast<size_t>(group)].Start);
}

// Fields below the largest wrap without carrying: minutes 60 become 0 and -1 becomes 59, with the
// hours untouched. The largest has no upper limit here; below zero it stops at 0 and flips the
// sign where negatives are allowed, which is how stepping crosses zero.
void TQyvCustomRelativeTimeEdit::NormaliseFields(bool &negative)
{
    const TCurrentEditField major = FirstField();
    if (major != cefDays && FDays > 0)
        FDays = 0;
    if (major != cefHours && FHours > 23)
        FHours %= 24;
    if (major != cefMinutes && FMinutes >= 60)
        FMinutes %= 60;
    if (major != cefSeconds && FSeconds >= 60)
        FSeconds %= 60;
    for (TCurrentEditField field : {cefDays, cefHours, cefMinutes, cefSeconds}) {
        int32_t &value = Field(field);
        if (value >= 0)
            continue;
        if (field == major || field == cefDays) {
            value = 0;
            if (FAllowNegative)
                negative = !negative;
        } else {
            value = WrapBelowZero(value, field == cefHours ? 24 : 60);
        }
    }
}

// Clamps where NormaliseFields wraps, which matters for the panel's fields: with days largest, 25
// hours count as 23. The result is in days, so 1 day and 12 hours give 1 + 12 / 24.0 = 1.5.
double TQyvCustomRelativeTimeEdit::ComposeValue(bool negative)
{
    const TCurrentEditField major = FirstField();
    const int32_t days = FMajorTimeUnit == itsuDays ? FDays : 0;
    const int32_t hours = major != cefHours && FHours > 23 ? 23 : FHours;
    const int32_t minutes = major != cefMinutes && FMinutes >= 60 ? 59 : FMinutes;
    const int32_t seconds = major != cefSeconds && FSeconds >= 60 ? 59 : FSeconds;
    const double value = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    return negative ? -value : value;
}

void TQyvCustomRelativeTimeEdit::ChangeField(int32_t newValue)
{
    Field(FCurrentEditField) = newValue;
    // The sign is not part of the fields, so it comes from the stored value, still the old one
    // here.
    bool negative = FDateTimeValue < 0;
    NormaliseFields(negative);
    StoreValue(ComposeValue(negative));
}

void TQyvCustomRelativeTimeEdit::StepField(int delta)
{
    if (isReadOnly())
        return;
    TakeFieldAtCaret();
    // On a negative value the largest field counts its magnitude, so Up moves towards zero.
    if (FDateTimeValue < 0 && FCurrentEditField == FirstField())
        delta = -delta;
    ChangeField(Field(FCurrentEditField) + delta);
}

// Digits less than 500 ms apart build one number: 4 then 5 gives 4 * 10 + 5 = 45. ChangeField
// wraps what is too large, so 7 then 5 in minutes below the largest field gives 75 % 60 = 15. A
// third digit in a row moves on.
void TQyvCustomRelativeTimeEdit::TypeDigit(int digit)
{
    TakeFieldAtCaret();
    const int64_t now = FClock->MilliSecondsNow();
    const bool inARow = LastTimeNumberChanged >= 0 && now - LastTimeNumberChanged < TypingWindowMs;
    if (!inARow)
        FTypedDigits = 0;
    if (FTypedDigits >= DigitsPerTypedField) {
        // The field is full: the digit overwrites the next one, or this one afresh at the last.
        MoveToGroup(CaretGroup() + 1);
        TakeFieldAtCaret();
        // At the last group the field does not change, so TakeFieldAtCaret leaves the count alone
        // and it is cleared here.
        FTypedDigits = 0;
    }
    int64_t value = digit;
    if (FTypedDigits > 0)
        value += int64_t{Field(FCurrentEditField)} * 10;
    ++FTypedDigits;
    LastTimeNumberChanged = now;
    ChangeField(static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max())));
}

void TQyvCustomRelativeTimeEdit::StartAtSelection()
{
    if (!hasSelectedText())
        return;
    const int start = selectionStart();
    setCursorPosition(start);
    const std::vector<TDigitGroup> groups = DigitGroups();
    int group = 0;
    // Unlike in CaretGroup, a start at the end of a group means the next one: in "12:05" a
    // selection from 2 begins at group 1.
    while (group + 1 < static_cast<int>(groups.size()) && groups[static_cast<size_t>(group)].End <= start)
        ++group;
    MoveToGroup(group);
    TakeFieldAtCaret();
    // Cleared even when the field stays the same, so the next digit replaces its number.
    LastTimeNumberChanged = -1;
    FTypedDigits = 0;
}

void TQyvCustomRelativeTimeEdit::TypeCharacter(QChar character)
{
    if (hasSelectedText()) {
        StartAtSelection();
        // The separator that would end the first field only places the caret there.
        if (!character.isDigit() && character != u'+' && character != u'-')
            return;
    }
    if (character.isDigit()) {
        if (!isReadOnly())
            TypeDigit(character.digitValue());
    } else if (character == u'+') {
        if (!isReadOnly())
            StoreValue(std::fabs(FDateTimeValue));
    } else if (character == u'-') {
        if (!isReadOnly() && FAllowNegative)
            StoreValue(-std::fabs(FDateTimeValue));
    } else {
        // Another character, a typed separator for instance, moves on one field, also in a
        // read-only edit.
        MoveToGroup(CaretGroup() + 1);
        TakeFieldAtCaret();
    }
}

void TQyvCustomRelativeTimeEdit::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys may carry the keypad flag, which would otherwise fail the comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier) {
        PopupOpen();
        return;
    }
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            StepField(1);
            return;
        case Qt::Key_Down:
            StepField(-1);
            return;
        case Qt::Key_Backspace:
            if (!isReadOnly()) {
                TakeFieldAtCaret();
                ChangeField(0);
            }
            return;
        case Qt::Key_Right:
            MoveToGroup(CaretGroup() + 1);
            TakeFieldAtCaret();
            return;
        case Qt::Key_Left:
            MoveToGroup(CaretGroup() - 1);
            TakeFieldAtCaret();
            return;
        default:
            break;
        }
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        TypeCharacter(typed[0]);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQyvCustomRelativeTimeEdit::PopupOpen()
{
    if (isReadOnly() || FSetRelativeTimePanel->isVisible())
        return;
    TSetRelativeTimePanel &panel = *FSetRelativeTimePanel;
    panel.SetAllowNegative(FAllowNegative);
    panel.FillFromValue(FDateTimeValue);
    FPopupWidth = panel.width();
    FPopupHeight = panel.height();

    const QRect workArea = screen()->availableGeometry();
    const QPoint editTopLeft = mapToGlobal(QPoint(0, 0));
    int top = editTopLeft.y() + height();
    // QRect::bottom() is the last row inside, hence the + 1. With a bottom of 1079, an edit ending
    // at 1000 and a panel 100 high, 1100 exceeds 1080 and the panel opens above.
    if (top + panel.height() > workArea.bottom() + 1)
        top = editTopLeft.y() - panel.height();
    const int left = std::max(std::min(editTopLeft.x(), workArea.right() + 1 - panel.width()), workArea.left());
    panel.move(left, top);

    // Saved for PanelClosed, which puts the caret back, and with it the field that keys edit.
    FCaretBeforePopup = cursorPosition();
    panel.show();
    QSpinBox *majorSpin = FMajorTimeUnit == itsuDays      ? panel.SpinEditDays
                          : FMajorTimeUnit == itsuHours   ? panel.SpinEditHours
                          : FMajorTimeUnit == itsuMinutes ? panel.SpinEditMinutes
                                                          : panel.SpinEditSeconds;
    majorSpin->setFocus(Qt::PopupFocusReason);
}

void TQyvCustomRelativeTimeEdit::PopupClose(QObject *) { FSetRelativeTimePanel->hide(); }

void TQyvCustomRelativeTimeEdit::PanelChanged(int32_t Days, int32_t Hours, int32_t Minutes, int32_t Seconds,
                                              bool Negative)
{
    FDays = Days;
    FHours = Hours;
    FMinutes = Minutes;
    FSeconds = Seconds;
    StoreValue(ComposeValue(Negative));
}

void TQyvCustomRelativeTimeEdit::PanelClosed()
{
    setFocus(Qt::PopupFocusReason);
    setCursorPosition(FCaretBeforePopup);
}

void TQyvCustomRelativeTimeEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButtons();
}

// Lays out from the right edge. With width 100, height 24 and frame 2, inner is 20, the popup
// button is 15 wide at 83, the step buttons are 10 wide at 73, and the text margin is 100 - 73 - 2
// = 25, just the room the buttons take.
void TQyvCustomRelativeTimeEdit::PlaceButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int inner = height() - 2 * frame;
    const int popupWidth = std::max(inner * 3 / 4, 12);
    int right = width() - frame - popupWidth;
    FPopupButton->setGeometry(right, frame, popupWidth, inner);
    FIncButton->setVisible(FAllowIncDec);
    FDecButton->setVisible(FAllowIncDec);
    if (FAllowIncDec) {
        const int stepWidth = std::max(inner / 2, 10);
        right -= stepWidth;
        FIncButton->setGeometry(right, frame, stepWidth, inner / 2);
        FDecButton->setGeometry(right, frame + inner / 2, stepWidth, inner - inner / 2);
    }
    setTextMargins(0, 0, width() - right - frame, 0);
}
