#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/format/format_settings.h"

#include <QLineEdit>
#include <cstdint>
#include <functional>

class QToolButton;
class TMonotonicClock;
class TSetRelativeTimePanel;

enum TCurrentEditField : uint8_t { cefDays, cefHours, cefMinutes, cefSeconds };

// A one-line edit of a signed elapsed time in days, shown in the layout of its largest unit.
// Every field is changed with the keyboard or through the pop-up panel of spin edits; nothing
// typed is inserted as it stands. Digits typed in a row fill the fields from the caret's on, two
// a field, as in a time field; a separator moves on to the next field.
class TQyvCustomRelativeTimeEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQyvCustomRelativeTimeEdit(QWidget *parent = nullptr);
    ~TQyvCustomRelativeTimeEdit() override;

    double GetDateTimeValue() const { return FDateTimeValue; }
    void SetDateTimeValue(double value);
    TIncreasingTimeScaleUnit GetMajorTimeUnit() const { return FMajorTimeUnit; }
    void SetMajorTimeUnit(TIncreasingTimeScaleUnit value);
    bool GetAllowNegative() const { return FAllowNegative; }
    void SetAllowNegative(bool value);
    bool GetAllowIncDec() const { return FAllowIncDec; }
    void SetAllowIncDec(bool value);
    bool GetReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value);
    int GetPopupHeight() const { return FPopupHeight; }
    void SetPopupHeight(int value) { FPopupHeight = value; }
    int GetPopupWidth() const { return FPopupWidth; }
    void SetPopupWidth(int value) { FPopupWidth = value; }

    TCurrentEditField GetCurrentEditField() const { return FCurrentEditField; }
    TSetRelativeTimePanel *GetSetRelativeTimePanel() const { return FSetRelativeTimePanel; }

    // Tests pin the time separator and the typing clock.
    void SetFormatSettings(const FormatSettings &value);
    void SetClock(TMonotonicClock *value);

    void PopupOpen();
    void PopupClose(QObject *Sender);

    // Fires whenever DateTimeValue changes: typed, through the panel or set by the program.
    std::function<void(QObject *Sender)> OnChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    int32_t FDays = 0;
    int32_t FHours = 0;
    int32_t FMinutes = 0;
    int32_t FSeconds = 0;
    TCurrentEditField FCurrentEditField = cefHours;
    QString FCurrentText;
    // When the last digit was typed (monotonic milliseconds); -1 once the field changed.
    int64_t LastTimeNumberChanged = -1;
    // Digits typed in a row into the current field; at two the next digit goes to the next field.
    int FTypedDigits = 0;

private:
    struct TDigitGroup
    {
        int Start;
        int End;
    };

    void BuildText();
    void StoreValue(double value);
    int32_t &Field(TCurrentEditField field);
    TCurrentEditField FirstField() const;
    std::vector<TDigitGroup> DigitGroups() const;
    int CaretGroup() const;
    void TakeFieldAtCaret();
    void MoveToGroup(int group);
    void NormaliseFields(bool &negative);
    double ComposeValue(bool negative);
    void ChangeField(int32_t newValue);
    void StepField(int delta);
    void TypeDigit(int digit);
    // A selection (Ctrl+A) is typed over from its first field on.
    void StartAtSelection();
    void TypeCharacter(QChar character);
    void PanelChanged(int32_t Days, int32_t Hours, int32_t Minutes, int32_t Seconds, bool Negative);
    void PanelClosed();
    void PlaceButtons();

    double FDateTimeValue = 0;
    TIncreasingTimeScaleUnit FMajorTimeUnit = itsuHours;
    bool FAllowNegative = false;
    bool FAllowIncDec = true;
    int FPopupHeight = 0;
    int FPopupWidth = 0;
    int FCaretBeforePopup = 0;
    FormatSettings FFormatSettings;
    TMonotonicClock *FClock;
    TSetRelativeTimePanel *FSetRelativeTimePanel;
    QToolButton *FPopupButton;
    QToolButton *FIncButton;
    QToolButton *FDecButton;
};

class TQyvRelativeTimeEdit : public TQyvCustomRelativeTimeEdit
{
    Q_OBJECT

public:
    using TQyvCustomRelativeTimeEdit::TQyvCustomRelativeTimeEdit;
};
