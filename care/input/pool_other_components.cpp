/*
 * Wraps Qt widgets as pooled input controls: a combo box, a pair of date and time pickers, and a
 * push button. The constructors make the widgets without a parent, keep them in guarded pointers
 * and wire their signals once to a stored callback, which SetEventHandler can replace at any later
 * time. Widths and control lists are worked out from the widgets that still exist, so one that its
 * parent has deleted simply drops out.
 */
#include "care/input/pool_other_components.h"

#include "care/input/care_display_layout.h"
#include "care/input/editor_activity_filter.h"
#include "platform/base/tdatetime.h"

#include <QLineEdit>

TPoolComponent_DropDown::TPoolComponent_DropDown(bool AllowCustom) : FAllowCustom(AllowCustom)
{
    auto *combo = new QComboBox();
    FDropDown = combo;
    // Must follow the assignment of FDropDown: SetAllowCustom reaches the combo box through it and
    // would otherwise only record the flag.
    SetAllowCustom(AllowCustom);
    // FOnChange is looked up when the signal fires, so a handler set later needs no new
    // connection. With the combo box as context, the connection ends together with the widget.
    QObject::connect(combo, &QComboBox::activated, combo, [this] {
        if (FOnChange)
            FOnChange(FDropDown.data());
    });
    // The text also changes when an entry is picked or set by code. Qt marks the line edit as
    // modified only after typing, so just typed text is reported here.
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [this] {
        if (FOnChange && GetDropDown()->lineEdit() && GetDropDown()->lineEdit()->isModified())
            FOnChange(FDropDown.data());
    });
}

// Freed here because the base destructor can no longer reach this class's HeldControls.
TPoolComponent_DropDown::~TPoolComponent_DropDown() { FreeControl(FDropDown); }

void TPoolComponent_DropDown::SetAllowCustom(bool Value)
{
    FAllowCustom = Value;
    if (QComboBox *combo = GetDropDown())
        combo->setEditable(Value);
}

int32_t TPoolComponent_DropDown::DoGetWidth() const { return FDropDown ? FDropDown->width() : 0; }

std::vector<QWidget *> TPoolComponent_DropDown::HeldControls() const
{
    if (FDropDown)
        return {FDropDown.data()};
    return {};
}

// One filter serves both pickers and passes on the picker concerned, so the handler can tell from
// Sender which one it was.
TPoolComponent_DateTime::TPoolComponent_DateTime()
    : FClicks(std::make_unique<TEditorActivityFilter>([this](QObject *Control) {
          if (FOnClick && Control)
              FOnClick(Control);
      }))
{
    // The clock is read once for both pickers, so date and time cannot come from different sides
    // of midnight.
    const QDateTime now = DateTimeToQDateTime(Now());
    auto *date = new QDateEdit(now.date());
    date->setCalendarPopup(true);
    // QDateEdit by itself accepts nothing before 14 September 1752.
    date->setMinimumDate(QDate(100, 1, 1));
    auto *time = new QTimeEdit(now.time());
    FdtpickerDate = date;
    FdtpickerTime = time;
    for (QWidget *picker : {static_cast<QWidget *>(date), static_cast<QWidget *>(time)}) {
        picker->resize(picker->sizeHint());
        FClicks->Watch(*picker);
    }
    // Taken after the resize above, since a fresh widget still has Qt's default size. The layout
    // is shared, so each new wrapper overwrites this width.
    CareDisplayLayout().DatePickerWidth = date->width();
    // Puts the time picker to the right of the date picker, which needs both pointers set and both
    // widths final.
    SetLeft(0);
}

// The pickers go while FClicks, which watches them, still exists; members are destroyed only after
// this body.
TPoolComponent_DateTime::~TPoolComponent_DateTime()
{
    FreeControl(FdtpickerTime);
    FreeControl(FdtpickerDate);
}

// Only the height changes; the widths stay those of the size hints, so the canvas is not needed.
void TPoolComponent_DateTime::DoAdjustSize(TCanvas &)
{
    for (QWidget *picker : HeldControls())
        picker->resize(picker->width(), CareDisplayLayout().RowHeight);
}

// Widths of 110 and 80 with a gap of 6 give 196.
int32_t TPoolComponent_DateTime::DoGetWidth() const
{
    const int32_t date = FdtpickerDate ? FdtpickerDate->width() : 0;
    const int32_t time = FdtpickerTime ? FdtpickerTime->width() : 0;
    return date + CareDisplayLayout().Gap + time;
}

// The date picker must come first, as this order is the placing order from left to right.
std::vector<QWidget *> TPoolComponent_DateTime::HeldControls() const
{
    std::vector<QWidget *> controls;
    for (const QPointer<QWidget> &picker : {FdtpickerDate, FdtpickerTime})
        if (picker)
            controls.push_back(picker.data());
    return controls;
}

TPoolComponent_TButton::TPoolComponent_TButton()
{
    auto *button = new QPushButton();
    FComponent = button;
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (FOnClick)
            FOnClick(FComponent.data());
    });
}

TPoolComponent_TButton::~TPoolComponent_TButton() { FreeControl(FComponent); }

QString TPoolComponent_TButton::DoGetCaption() const { return GetComponent() ? GetComponent()->text() : QString(); }

void TPoolComponent_TButton::DoSetCaption(const QString &Value)
{
    if (QPushButton *button = GetComponent())
        button->setText(Value);
}

void TPoolComponent_TButton::DoAdjustSize(TCanvas &Canvas)
{
    QPushButton *button = GetComponent();
    if (!button)
        return;
    // The canvas must carry the button's font before it measures. A caption 60 wide with a half
    // character width of 4 and a row height of 22 gives a button of 76 by 21.
    Canvas.Font() = GetFont();
    const TCareDisplayLayout &layout = CareDisplayLayout();
    button->resize(Canvas.TextWidth(button->text()) + 4 * layout.HalfCharWidth, layout.RowHeight - 1);
}

int32_t TPoolComponent_TButton::DoGetWidth() const { return FComponent ? FComponent->width() : 0; }

std::vector<QWidget *> TPoolComponent_TButton::HeldControls() const
{
    if (FComponent)
        return {FComponent.data()};
    return {};
}
