/*
 * Tests an edit box for a span of time, held as a fraction of days and shown as days, hours,
 * minutes and seconds from a chosen largest unit down. Keys act on the field under the caret, and
 * a fake clock decides whether two digits belong together, so no test has to wait. A drop-down
 * panel edits the same value through spin boxes; its changes go back into the edit, and opening it
 * fills the boxes from the value.
 */
#include "core/controls/relative_time_edit.h"
#include "core/controls/set_relative_time_panel.h"
#include "support/core/fake_monotonic_clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// Values count in days, so a minute is 1 / (24 * 60) and a second 1 / (24 * 60 * 60).
constexpr double Minute = 1.0 / 1440;
constexpr double Second = 1.0 / 86400;

class RelativeTimeEditTest : public ::testing::Test
{
protected:
    RelativeTimeEditTest()
    {
        auto *layout = new QVBoxLayout(&window);
        // The window is the parent and deletes the edit, so the fixture keeps a plain pointer.
        edit = new TQyvRelativeTimeEdit(&window);
        layout->addWidget(edit);
        edit->SetFormatSettings(FormatSettings());
        edit->SetClock(&clock);
        // Counts notifications, so tests can tell a real change from a call that changed nothing.
        edit->OnChange = [this](QObject *) { ++changes; };
        window.resize(200, 40);
        window.show();
        edit->setFocus();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &event);
    }
    // Key code 0 leaves the text as the sole sign of what was typed.
    void Type(QChar character) { Key(0, Qt::NoModifier, QString(character)); }

    // Keys typed over a value shown with a largest unit, the caret placed.
    struct KeysCase
    {
        TIncreasingTimeScaleUnit major;
        double value;
        int caret;
        const char *keys;
        const char *expected;
    };
    // The text after the case's keys, typed 100 ms apart after a pause: '^' is Up, 'v' is Down,
    // '<' is Backspace, 'A' is Ctrl+A, 'H' is Home, any other a character typed.
    QString TextAfter(const KeysCase &c)
    {
        edit->SetMajorTimeUnit(c.major);
        edit->SetDateTimeValue(c.value);
        edit->setCursorPosition(c.caret);
        // The pause ends any digit entry left over from the case before, whose last digit could
        // otherwise join the first one here.
        clock.Advance(1000);
        for (const char *k = c.keys; *k; ++k) {
            if (*k == '^')
                Key(Qt::Key_Up);
            else if (*k == 'v')
                Key(Qt::Key_Down);
            else if (*k == '<')
                Key(Qt::Key_Backspace);
            else if (*k == 'A')
                Key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
            else if (*k == 'H')
                Key(Qt::Key_Home);
            else
                Type(QChar::fromLatin1(*k));
            // 100 ms is well inside the half second in which digits accumulate, so the keys count
            // as one run of typing.
            clock.Advance(100);
        }
        return edit->text();
    }

    QWidget window;
    TQyvRelativeTimeEdit *edit;
    FakeMonotonicClock clock;
    int changes = 0;
};

TEST_F(RelativeTimeEditTest, PositiveValueShowsPlusWhenNegativesAreAllowed)
{
    edit->SetAllowNegative(true);
    // One and a half days are 36 hours; with hours as the largest unit they are not split into a
    // day and 12 hours.
    edit->SetDateTimeValue(1.5);
    EXPECT_EQ(edit->text(), "+36:00:00");
    edit->SetDateTimeValue(-1.5);
    EXPECT_EQ(edit->text(), "-36:00:00");
    EXPECT_EQ(changes, 2);
}

TEST_F(RelativeTimeEditTest, WithoutNegativesValuesAreStoredAbsoluteAndMinusIsIgnored)
{
    edit->SetDateTimeValue(-0.25);
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0.25);
    EXPECT_EQ(edit->text(), "06:00:00");
    Type(u'-');
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0.25);

    edit->SetAllowNegative(true);
    edit->SetDateTimeValue(-0.25);
    // Forbidding negatives also converts the value already held: -0.25 becomes 0.25.
    edit->SetAllowNegative(false);
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0.25);
}

TEST_F(RelativeTimeEditTest, SettingTheSameValueFiresNoChange)
{
    edit->SetDateTimeValue(0.5);
    edit->SetDateTimeValue(0.5);
    EXPECT_EQ(changes, 1);
}

TEST_F(RelativeTimeEditTest, DigitsWithinHalfASecondAccumulateInOneField)
{
    struct Case
    {
        int64_t gapMs;
        double expected;
    };
    // After 300 ms the 5 joins the 4 to make 45 minutes. After 1000 ms it starts anew and replaces
    // the 4, leaving 5 minutes.
    for (const Case &c : {Case{300, 45 * Minute}, Case{1000, 5 * Minute}}) {
        edit->SetDateTimeValue(0);
        // In "00:00:00" position 3 is the first digit of the minutes.
        edit->setCursorPosition(3);
        Type(u'4');
        clock.Advance(c.gapMs);
        Type(u'5');
        EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), c.expected) << c.gapMs;
        // The caret stays on the minutes even after two digits; the move to the next field waits
        // for a further key.
        EXPECT_EQ(edit->cursorPosition(), 3);
        EXPECT_EQ(edit->GetCurrentEditField(), cefMinutes);
        clock.Advance(1000);
    }
}

TEST_F(RelativeTimeEditTest, DigitInAnotherFieldStartsAfresh)
{
    edit->setCursorPosition(3);
    Type(u'4');
    // The clock stands still between the two digits, so it is the change of field alone that keeps
    // them from making 45.
    edit->setCursorPosition(6);
    Type(u'5');
    EXPECT_EQ(edit->text(), "00:04:05");
}

TEST_F(RelativeTimeEditTest, UpOnMinutesAtFiftyNineWrapsWithoutCarrying)
{
    edit->SetDateTimeValue(59 * Minute);
    edit->setCursorPosition(3);
    Key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "00:00:00");
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0);
}

TEST_F(RelativeTimeEditTest, DownOnHoursAtZeroFlipsTheSign)
{
    edit->SetAllowNegative(true);
    edit->SetDateTimeValue(30 * Minute);
    // The text is "+00:30:00", so the sign takes position 0 and position 1 is in the hours.
    edit->setCursorPosition(1);
    // The hours are 0 and cannot go lower, so the step changes the sign and leaves the 30 minutes
    // as they are.
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "-00:30:00");
    // On a negative value the largest field steps its magnitude: Down moves away from zero.
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "-01:30:00");
    // The way back mirrors the way down: -01:30 goes to -00:30, and the next step flips the sign
    // to +00:30.
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "+00:30:00");
}

TEST_F(RelativeTimeEditTest, FieldsClampAndWrap)
{
    // Caret positions depend on the largest unit. In "1  00:00:00" the hours start at 3 and the
    // seconds at 9, while in "00m00s" the seconds start at 3. Typed values wrap by remainder below
    // the largest unit: 25 hours become 1, 75 minutes become 15, 90 seconds become 30.
    const KeysCase cases[] = {
        {itsuDays, 1, 4, "25", "1  01:00:00"},                       // hours above 23 wrap below days
        {itsuHours, 0, 0, "25", "25:00:00"},                         // but not as the largest unit
        {itsuHours, 0, 3, "75", "00:15:00"},                         // minutes of 60 and more wrap
        {itsuMinutes, 0, 0, "75", "75m00s"},                         // unless largest
        {itsuMinutes, 0, 3, "90", "00m30s"},                         // seconds likewise
        {itsuSeconds, 0, 0, "90", "90s"},                            //
        {itsuHours, 1.0 / 24, 3, "v", "01:59:00"},                   // minutes below 0 wrap, no borrow
        {itsuHours, 1.0 / 24, 6, "v", "01:00:59"},                   // seconds too
        {itsuDays, 1, 4, "v", "1  23:00:00"},                        // hours below 0 wrap
        {itsuDays, 0, 0, "v", "0  00:00:00"},                        // days stop at 0 without negatives
        {itsuHours, 2.5 / 24, 0, "<", "00:30:00"},                   // Backspace empties the field
        {itsuMinutes, 61 * Minute, 0, "^^", "63m00s"},               // the largest field has no limit
        {itsuHours, 23.0 / 24, 0, "^", "24:00:00"},                  //
        {itsuDays, 23.0 / 24 + 59 * Second, 10, "^", "0  23:00:00"}, // seconds wrap alone
    };
    for (const KeysCase &c : cases)
        EXPECT_EQ(TextAfter(c), c.expected) << c.major << " " << c.value << " " << c.keys;
}

// Two digits fill a field; the next goes to the next field, and a separator ends a field early.
TEST_F(RelativeTimeEditTest, TypedDigitsFillTheFieldsInTurnAsInATimeField)
{
    // With Ctrl+A or Home, typing begins at the largest field. After two digits a separator moves
    // on by one field, not two, so "00:00:15" and "000015" give the same result. In the seconds
    // there is no next field, so the 3 of "123" starts them afresh and replaces the 12. Digits
    // moving on still wrap: "7590" gives 75 minutes and 90 - 60 = 30 seconds.
    const KeysCase cases[] = {
        {itsuHours, 5 * Minute, 0, "A00:00:15", "00:00:15"},
        {itsuHours, 5 * Minute, 0, "H000015", "00:00:15"},
        {itsuHours, 5 * Minute, 8, "A1:2", "01:02:00"},
        {itsuHours, 0, 3, "123", "00:12:03"},
        {itsuHours, 0, 6, "123", "00:00:03"},
        {itsuDays, 1, 0, "H205", "20  05:00:00"},
        {itsuMinutes, 0, 0, "A7590", "75m30s"},
    };
    for (const KeysCase &c : cases)
        EXPECT_EQ(TextAfter(c), c.expected) << c.major << " " << c.keys;
}

TEST_F(RelativeTimeEditTest, CaretMovesBetweenDigitGroupsAndNothingIsInserted)
{
    edit->SetMajorTimeUnit(itsuDays);
    edit->SetDateTimeValue(1);
    ASSERT_EQ(edit->text(), "1  00:00:00");
    edit->setCursorPosition(0);
    // The caret jumps from the days at 0 to the hours at 3, over the two spaces.
    Key(Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(edit->GetCurrentEditField(), cefHours);
    // A letter is not inserted but moves the caret on like a separator, here to the minutes.
    Type(u'x');
    EXPECT_EQ(edit->cursorPosition(), 6);
    EXPECT_EQ(edit->GetCurrentEditField(), cefMinutes);
    Key(Qt::Key_Right);
    // The second press finds no field after the seconds, so the caret stays at 9.
    Key(Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 9);
    Key(Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 6);
    EXPECT_EQ(edit->text(), "1  00:00:00");

    // Insertion by a direct call is held off as well, not just typed characters.
    edit->insert(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), "1  00:00:00");
}

TEST_F(RelativeTimeEditTest, PlusAndMinusSetTheSign)
{
    edit->SetAllowNegative(true);
    edit->SetDateTimeValue(0.5);
    Type(u'-');
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), -0.5);
    Type(u'+');
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0.5);
}

TEST_F(RelativeTimeEditTest, ReadOnlyKeepsTheValueAndDisablesTheButtons)
{
    edit->SetDateTimeValue(0.5);
    edit->SetReadOnly(true);
    edit->setCursorPosition(0);
    Type(u'3');
    Key(Qt::Key_Up);
    // Alt+Down normally opens the panel; on a read-only edit it must not.
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 0.5);
    EXPECT_FALSE(edit->GetSetRelativeTimePanel()->isVisible());
    for (QToolButton *button : edit->findChildren<QToolButton *>())
        EXPECT_FALSE(button->isEnabled());
}

TEST_F(RelativeTimeEditTest, IncDecButtonsStepTheFieldUnderTheCaret)
{
    const QList<QToolButton *> arrows = edit->findChildren<QToolButton *>();
    QToolButton *up = nullptr;
    QToolButton *down = nullptr;
    for (QToolButton *button : arrows) {
        if (button->arrowType() == Qt::UpArrow)
            up = button;
        else if (button->geometry().height() < edit->height() / 2 + 2)
            down = button;
    }
    ASSERT_TRUE(up && down);
    edit->setCursorPosition(3);
    // Two steps up and one down leave one minute, and the caret must remain where it was so that
    // repeated clicks hit the same field.
    up->click();
    up->click();
    down->click();
    EXPECT_EQ(edit->text(), "00:01:00");
    EXPECT_EQ(edit->cursorPosition(), 3);

    edit->SetAllowIncDec(false);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
}

TEST_F(RelativeTimeEditTest, PanelOpensWithTheFieldsFromTheLargestUnitDown)
{
    TSetRelativeTimePanel *panel = edit->GetSetRelativeTimePanel();
    edit->SetAllowNegative(true);
    // This is 1 day, 2 hours, 3 minutes and 4 seconds. With hours as the largest unit the day goes
    // into the hours, 24 + 2 = 26, and the days row stays hidden.
    edit->SetDateTimeValue(-(1 + 2.0 / 24 + 3 * Minute + 4 * Second));
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->SpinEditDays->isVisible());
    EXPECT_EQ(panel->SpinEditHours->value(), 26);
    EXPECT_EQ(panel->SpinEditMinutes->value(), 3);
    EXPECT_EQ(panel->SpinEditSeconds->value(), 4);
    EXPECT_TRUE(panel->cboxNegative->isVisible());
    EXPECT_TRUE(panel->cboxNegative->isChecked());
    // The largest field shown has no upper limit of its own, while the smaller ones stop where the
    // next unit would begin.
    EXPECT_EQ(panel->SpinEditHours->maximum(), std::numeric_limits<int>::max());
    EXPECT_EQ(panel->SpinEditMinutes->maximum(), 59);
    // Check box and three rows of 22 from 8 down, 2 apart, 8 below the last.
    EXPECT_EQ(panel->width(), 139);
    EXPECT_EQ(panel->height(), 8 + 4 * 22 + 3 * 2 + 8);
    EXPECT_EQ(panel->SpinEditSeconds->geometry().bottom() + 1, 8 + 4 * 22 + 3 * 2);
    EXPECT_EQ(edit->GetPopupWidth(), 139);
    edit->PopupClose(edit);
    EXPECT_FALSE(panel->isVisible());

    edit->SetAllowNegative(false);
    edit->SetMajorTimeUnit(itsuDays);
    edit->SetDateTimeValue(2.5);
    edit->PopupOpen();
    EXPECT_FALSE(panel->cboxNegative->isVisible());
    EXPECT_TRUE(panel->SpinEditDays->isVisible());
    EXPECT_EQ(panel->SpinEditDays->value(), 2);
    EXPECT_EQ(panel->SpinEditHours->value(), 12);
    EXPECT_EQ(panel->SpinEditHours->maximum(), 23);
    // The check box is gone but the days row has come in, so there are again four rows and the
    // height stays 8 + 88 + 6 + 8 = 110.
    EXPECT_EQ(panel->height(), 8 + 4 * 22 + 3 * 2 + 8);
    edit->PopupClose(edit);
}

TEST_F(RelativeTimeEditTest, ChangesInThePanelComposeTheValue)
{
    TSetRelativeTimePanel *panel = edit->GetSetRelativeTimePanel();
    edit->SetAllowNegative(true);
    edit->SetDateTimeValue(1.0 / 24);
    edit->PopupOpen();
    // Setting the value above has already counted a change; from here on just the panel's changes
    // are counted.
    changes = 0;
    panel->SpinEditMinutes->setValue(10);
    EXPECT_DOUBLE_EQ(edit->GetDateTimeValue(), 1.0 / 24 + 10 * Minute);
    panel->cboxNegative->setChecked(true);
    EXPECT_EQ(edit->text(), "-01:10:00");
    // Changing the hours keeps the minutes and the sign chosen before, since the value is put
    // together from the whole panel. The three edits give exactly three notifications.
    panel->SpinEditHours->setValue(100);
    EXPECT_EQ(edit->text(), "-100:10:00");
    EXPECT_EQ(changes, 3);
    edit->PopupClose(edit);
}

TEST_F(RelativeTimeEditTest, PanelOpensAboveTheEditNearTheBottomOfTheWorkArea)
{
    TSetRelativeTimePanel *panel = edit->GetSetRelativeTimePanel();
    const QRect workArea = edit->screen()->availableGeometry();
    // The offscreen platform gives every window a frame margin that a real popup does not have.
    const int frameMargin = window.geometry().y() - window.frameGeometry().y();
    window.move(workArea.left() + 10, workArea.top() + 10);
    edit->PopupOpen();
    // With room below, the panel's top lies at the bottom edge of the edit, give or take the frame
    // margin.
    EXPECT_NEAR(panel->y(), edit->mapToGlobal(QPoint(0, edit->height())).y(), frameMargin);
    edit->PopupClose(edit);

    // Here the window touches the bottom of the work area and starts 20 pixels from its right
    // edge. The panel must open upwards, its bottom at the top of the edit, and move left to fit
    // its 139 pixels.
    window.move(workArea.right() - 20, workArea.bottom() - window.height());
    edit->PopupOpen();
    EXPECT_NEAR(panel->geometry().bottom() + 1, edit->mapToGlobal(QPoint(0, 0)).y(), frameMargin);
    EXPECT_LE(panel->geometry().right(), workArea.right() + frameMargin);
    edit->PopupClose(edit);
}

TEST_F(RelativeTimeEditTest, EscapeOrAltUpClosesThePanelAndKeepsTheCaret)
{
    TSetRelativeTimePanel *panel = edit->GetSetRelativeTimePanel();
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case &c : {Case{Qt::Key_Escape, Qt::NoModifier}, Case{Qt::Key_Up, Qt::AltModifier}}) {
        // Position 4 is the second digit of the minutes, so a caret put back at the start of the
        // field would be noticed.
        edit->setCursorPosition(4);
        edit->PopupOpen();
        ASSERT_TRUE(panel->isVisible());
        const int hoursBefore = panel->SpinEditHours->value();
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        // The key goes to a spin box inside the panel, where the focus would be. Alt+Up has to be
        // caught before the box takes it as a step up, which the unchanged hours confirm.
        QApplication::sendEvent(panel->SpinEditHours, &event);
        EXPECT_FALSE(panel->isVisible()) << c.key;
        EXPECT_EQ(panel->SpinEditHours->value(), hoursBefore);
        EXPECT_EQ(edit->cursorPosition(), 4);
    }
}

TEST_F(RelativeTimeEditTest, DestroyingTheEditWithItsPanelOpenIsClean)
{
    // The edit has both a parent and a unique_ptr. That works because it is deleted before the
    // window, and a QObject removes itself from its parent when destroyed.
    auto other = std::make_unique<TQyvRelativeTimeEdit>(&window);
    other->show();
    other->PopupOpen();
    other.reset();
    // Reaching this point without a crash is the whole check.
    SUCCEED();
}

} // namespace
