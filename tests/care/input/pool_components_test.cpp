/*
 * Checks the wrappers that hold the Qt controls of a choice, a button or a date with time, without
 * a tree or an engine. Editor activity has to reach the wrapper's event handler and, where it
 * counts as an edit, check the choice, while values set from code stay silent. A wrapper can be
 * released and used again with the same controls, and it must cope with a parent that is destroyed
 * before it. Sizes come from the canvas metrics and the shared layout, so the fixture sets that
 * layout first and resets it afterwards.
 */
#include "care/input/care_display_layout.h"
#include "care/input/pool_choice_components.h"
#include "care/input/pool_other_components.h"
#include "core/controls/qyv_spin_edit.h"
#include "platform/base/exception.h"
#include "platform/canvas/recording_canvas.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PoolComponentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // After the reset the row height and half character width are 0. No tree measures a font
        // here, so both are given by hand.
        ResetCareDisplayLayout();
        CareDisplayLayout().RowHeight = 22;
        CareDisplayLayout().HalfCharWidth = 4;
    }
    void TearDown() override { ResetCareDisplayLayout(); }

    // A custom choice of the type whose notifications are counted.
    std::unique_ptr<TPoolComponent_CustomChoice> Custom(TCustomDataType type, TChoiceType choice = ctSingle)
    {
        auto component = std::make_unique<TPoolComponent_CustomChoice>(choice);
        component->SetCustomDataType(type);
        // The lambda takes the raw pointer because the unique_ptr is moved out to the caller. The
        // sender must be the select component even when the editor caused the notification.
        component->SetEventHandler([this, raw = component.get()](QObject *sender) {
            ++Notifications;
            EXPECT_EQ(sender, raw->GetSelectComponent());
        });
        return component;
    }

    // Delivers the event before it returns and leaves it with the caller, so events on the stack
    // are fine and no event loop has to run.
    static void Send(QObject *target, QEvent &event) { QCoreApplication::sendEvent(target, &event); }
    // A press alone, without a release, is enough for what the tests expect of a click on an
    // editor.
    static void Click(QWidget *target)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        Send(target, press);
    }
    // Sent straight to the widget, so no visible or active window is needed to change the focus.
    static void Focus(QWidget *target, QEvent::Type type)
    {
        QFocusEvent focus(type, Qt::OtherFocusReason);
        Send(target, focus);
    }

    // Counted over all the components a test makes with Custom, so a test that needs a fresh start
    // sets it back to 0.
    int Notifications = 0;
};

} // namespace

TEST_F(PoolComponentsTest, TypingIntoAnUncheckedTextChoiceChecksItAndNotifiesPerChange)
{
    auto choice = Custom(cdtString);
    auto *edit = qobject_cast<QLineEdit *>(choice->GetCustomValueComponent());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(choice->GetChecked());
    // The edit takes the text from the event and not from the key code, so both presses can use
    // Key_A. The first press both checks the choice and changes the text, yet it must notify once,
    // which leaves 2 after two keys.
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("b")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, key);
        Send(edit, press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    EXPECT_TRUE(choice->GetChecked());
    EXPECT_EQ(Notifications, 2);

    // Unchecking from code does not notify: the count goes from 2 to 3 through the click alone.
    choice->SetChecked(false);
    Click(edit);
    EXPECT_TRUE(choice->GetChecked()) << "a click on the text edit checks too";
    EXPECT_EQ(Notifications, 3);

    choice->SetCustomValueAsString(QStringLiteral("set"));
    EXPECT_EQ(Notifications, 3) << "a value set from outside is no edit";
}

TEST_F(PoolComponentsTest, EditingASpinOrNumericEditorChecksAndNotifiesWhileOtherActivityOnlyNotifies)
{
    for (const TCustomDataType type : {cdtInteger, cdtDouble}) {
        SCOPED_TRACE(static_cast<int>(type));
        Notifications = 0;
        auto choice = Custom(type, ctComposite);
        auto *editor = qobject_cast<QAbstractSpinBox *>(choice->GetCustomValueComponent());
        ASSERT_NE(editor, nullptr);
        // stepBy changes the value as the arrow buttons do, so it counts as an edit: the choice is
        // checked and one notification follows.
        editor->stepBy(1);
        EXPECT_TRUE(choice->GetChecked());
        EXPECT_EQ(Notifications, 1);

        // The press, the focus gained and the focus lost notify once each, 1 + 3 = 4, but none of
        // them checks the choice. A text edit differs, since a click on it does check.
        choice->SetChecked(false);
        Click(editor);
        Focus(editor, QEvent::FocusIn);
        Focus(editor, QEvent::FocusOut);
        EXPECT_FALSE(choice->GetChecked());
        EXPECT_EQ(Notifications, 4);
    }
}

TEST_F(PoolComponentsTest, ConvertsValuesBetweenTheEditors)
{
    auto text = Custom(cdtString);
    text->SetCustomValueAsString(QStringLiteral("abc"));
    // Text that is no number reads as 0 and does not throw.
    EXPECT_EQ(text->GetCustomValueAsFloat(), 0);
    EXPECT_EQ(text->GetCustomValueAsInteger(), 0);
    text->SetCustomValueAsInteger(42);
    EXPECT_EQ(text->GetCustomValueAsString(), QStringLiteral("42"));
    EXPECT_EQ(text->GetCustomValueAsInteger(), 42);

    auto spin = Custom(cdtInteger);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding away from zero
    // would give 3 for the first.
    const std::pair<double, int> halves[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}};
    for (const auto &[set, shown] : halves) {
        spin->SetCustomValueAsFloat(set);
        EXPECT_EQ(static_cast<TQyvSpinEdit *>(spin->GetCustomValueComponent())->GetValue(), shown) << set;
        EXPECT_EQ(spin->GetCustomValueAsFloat(), shown);
    }

    auto numeric = Custom(cdtDouble);
    // These values are exact in binary, and 12.375 shows that the editor keeps at least three
    // decimals.
    for (const double value : {0.0, 12.375, -7.25}) {
        numeric->SetCustomValueAsFloat(value);
        EXPECT_DOUBLE_EQ(numeric->GetCustomValueAsFloat(), value);
    }
    numeric->SetCustomValueAsInteger(7);
    EXPECT_EQ(numeric->GetCustomValueAsInteger(), 7);
    // Reading a fraction as an integer gives 2 here; rounding half up would give 3.
    numeric->SetCustomValueAsFloat(2.5);
    EXPECT_EQ(numeric->GetCustomValueAsInteger(), 2);
    EXPECT_EQ(Notifications, 0) << "values set from outside notify nothing";

    auto stamp = Custom(cdtDateTime);
    auto *date = qobject_cast<QDateEdit *>(stamp->GetCustomValueComponent());
    auto *time = qobject_cast<QTimeEdit *>(stamp->GetCustomValueComponent2());
    ASSERT_NE(date, nullptr);
    ASSERT_NE(time, nullptr);
    date->setDate(QDate(2024, 3, 1));
    time->setTime(QTime(6, 0));
    // The date counts as whole days and the time as a fraction of a day, so 6:00 adds 0.25 and
    // 0.75 below comes back as 18:00.
    EXPECT_DOUBLE_EQ(stamp->GetCustomValueAsDateTime(), QDateToDateTime(QDate(2024, 3, 1)) + 0.25);
    stamp->SetCustomValueAsDateTime(QDateToDateTime(QDate(2020, 1, 2)) + 0.75);
    EXPECT_EQ(date->date(), QDate(2020, 1, 2));
    EXPECT_EQ(time->time(), QTime(18, 0));
    // Reading a date from a text choice gives a fixed value, whereas setting one throws, as the
    // next test shows.
    EXPECT_EQ(text->GetCustomValueAsDateTime(), -657434) << "without a date picker";
}

TEST_F(PoolComponentsTest, NamesTheMissingComponent)
{
    // Returns an empty text when the call does not throw, so a call that wrongly succeeds fails
    // the comparison with the expected message.
    const auto message = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const Exception &error) {
            return error.Message();
        }
        return QString();
    };
    auto text = Custom(cdtString);
    auto spin = Custom(cdtInteger);
    auto numeric = Custom(cdtDouble);
    auto stamp = Custom(cdtDateTime);
    // Has a select component but no value editor, so setting a number has nowhere to go and must
    // throw.
    auto none = Custom(cdtUndefined);
    // Has no select control either, so even its caption cannot be read.
    TPoolComponent_SimpleChoice undefined(ctUndefined);
    const struct
    {
        std::function<void()> Call;
        const char *Operation;
    } cases[] = {
        {[&] { (void)spin->GetCustomValueAsString(); }, "GetCustomValueAsString"},
        {[&] { numeric->SetCustomValueAsString(QStringLiteral("1")); }, "SetCustomValueAsString"},
        {[&] { (void)stamp->GetCustomValueAsFloat(); }, "GetCustomValueAsFloat"},
        {[&] { none->SetCustomValueAsFloat(1); }, "SetCustomValueAsFloat"},
        {[&] { (void)stamp->GetCustomValueAsInteger(); }, "GetCustomValueAsInteger"},
        {[&] { none->SetCustomValueAsInteger(1); }, "SetCustomValueAsInteger"},
        {[&] { text->SetCustomValueAsDateTime(1); }, "SetCustomValueAsDateTime"},
        {[&] { spin->SetCustomValueAsDateTime(1); }, "SetCustomValueAsDateTime"},
        {[&] { (void)undefined.GetCaption(); }, "GetCaption"},
    };
    // The message starts with TPoolComponent_CustomChoice in each case, also for the simple choice
    // in the last row.
    for (const auto &c : cases)
        EXPECT_EQ(message(c.Call),
                  QStringLiteral("TPoolComponent_CustomChoice.%1 - no component").arg(QLatin1String(c.Operation)));
    // Asking for the checked state is allowed without a control and answers false, unlike asking
    // for the caption.
    EXPECT_FALSE(undefined.GetChecked());
}

TEST_F(PoolComponentsTest, ReleaseClearsTheWrapperForItsNextUse)
{
    QWidget parent;
    auto choice = Custom(cdtString);
    choice->SetParent(&parent);
    choice->SetCareEventSetNo(1);
    choice->SetCareEventItemNo(2);
    choice->SetEntryNo(3);
    choice->SetUsed(true);
    EXPECT_EQ(choice->GetParent(), &parent);
    EXPECT_EQ(choice->GetCustomValueComponent()->parentWidget(), &parent);

    // Takes the controls off the parent, sets the three position numbers to -1 and marks the
    // wrapper unused, but keeps the controls for the next use.
    choice->Release();
    EXPECT_EQ(choice->GetParent(), nullptr);
    EXPECT_EQ(choice->GetCustomValueComponent()->parentWidget(), nullptr);
    EXPECT_EQ(choice->GetCareEventSetNo(), -1);
    EXPECT_EQ(choice->GetCareEventItemNo(), -1);
    EXPECT_EQ(choice->GetEntryNo(), -1);
    EXPECT_FALSE(choice->GetUsed());
    // The control still reacts to a click after the release, so a handler left in place would
    // notify an owner that has let go of it.
    choice->GetSelectComponent()->click();
    EXPECT_EQ(Notifications, 0) << "the handler is gone";
}

TEST_F(PoolComponentsTest, AReleasedWrapperIsHandedOutAgainWithItsControls)
{
    std::vector<std::unique_ptr<TAbstractPoolComponent>> pool;
    // Stands in for a pool: it hands out the first unused wrapper of the wanted type, or else adds
    // a new one. The pool holds unique_ptrs, so a wrapper keeps its address when the vector grows.
    const auto acquire = [&pool]() -> TAbstractPoolComponent * {
        for (const auto &component : pool)
            if (!component->GetUsed() && dynamic_cast<TPoolComponent_TButton *>(component.get())) {
                component->SetUsed(true);
                return component.get();
            }
        pool.push_back(std::make_unique<TPoolComponent_TButton>());
        pool.back()->SetUsed(true);
        return pool.back().get();
    };
    auto *first = static_cast<TPoolComponent_TButton *>(acquire());
    QPushButton *button = first->GetComponent();
    first->Release();
    EXPECT_EQ(acquire(), first);
    EXPECT_EQ(first->GetComponent(), button);
    // The call two lines above marked the wrapper as used again, so this one has to add a second.
    EXPECT_NE(acquire(), first) << "a used wrapper is not handed out";
}

TEST_F(PoolComponentsTest, SettingTheSameCustomTypeKeepsTheEditor)
{
    auto choice = Custom(cdtString);
    // A QPointer turns null when its widget is deleted, which lets the test see the moment an
    // editor is freed.
    QPointer<QWidget> editor = choice->GetCustomValueComponent();
    choice->SetCustomDataType(cdtString);
    EXPECT_EQ(choice->GetCustomValueComponent(), editor.data());

    // The old editor must be gone as soon as the call returns; a deferred deletion would leave the
    // pointer set in the next check.
    choice->SetCustomDataType(cdtDateTime);
    EXPECT_TRUE(editor.isNull()) << "the old editor is freed first";
    QPointer<QWidget> date = choice->GetCustomValueComponent();
    QPointer<QWidget> time = choice->GetCustomValueComponent2();
    EXPECT_NE(date, nullptr);
    // The layout's picker width has to agree with the real picker, since it is shared with code
    // that has only the layout to measure by.
    EXPECT_EQ(CareDisplayLayout().DatePickerWidth, date->width());
    // Going back to no type frees both editors, the date and the time, and leaves no value
    // component.
    choice->SetCustomDataType(cdtUndefined);
    EXPECT_TRUE(date.isNull());
    EXPECT_TRUE(time.isNull());
    EXPECT_EQ(choice->GetCustomValueComponent(), nullptr);
}

TEST_F(PoolComponentsTest, FreesControlsWhoseParentIsStillThere)
{
    QWidget parent;
    QPointer<QWidget> select;
    QPointer<QWidget> editor;
    {
        // The wrapper goes at the end of this block while the parent lives on. It has to delete
        // its controls itself, or they would stay behind as children of the parent.
        auto choice = Custom(cdtInteger);
        choice->SetParent(&parent);
        select = choice->GetSelectComponent();
        editor = choice->GetCustomValueComponent();
    }
    EXPECT_TRUE(select.isNull());
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(parent.children().isEmpty());

    // A parent that goes first takes the controls with it; the wrapper forgets them.
    auto parentFirst = std::make_unique<QWidget>();
    auto choice = Custom(cdtString);
    choice->SetParent(parentFirst.get());
    // Qt deletes the children with their parent. The wrapper must then give null, and its own
    // destruction later must not free them again.
    parentFirst.reset();
    EXPECT_EQ(choice->GetSelectComponent(), nullptr);
}

TEST_F(PoolComponentsTest, SizesFollowTheCanvasFontMetrics)
{
    RecordingCanvas canvas;
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -13;
    canvas.Font() = font;
    const int32_t captionWidth = canvas.TextWidth(QStringLiteral("Propofol"));
    // The default font is put back after measuring the caption, so the sizes below match only if
    // AdjustSize measures with the assigned font.
    canvas.Font() = TFont();

    TPoolComponent_SimpleChoice simple(ctSingle);
    simple.AssignFont(font);
    simple.SetCaption(QStringLiteral("Propofol"));
    simple.AdjustSize(canvas);
    EXPECT_EQ(simple.GetWidth(), captionWidth + 22);

    // One type has a single editor and the other has two, which covers both row lengths.
    for (const TCustomDataType type : {cdtInteger, cdtDateTime}) {
        TPoolComponent_CustomChoice custom(ctSingle);
        custom.AssignFont(font);
        custom.SetCaption(QStringLiteral("Propofol"));
        custom.SetCustomDataType(type);
        custom.AdjustSize(canvas);
        // Set after AdjustSize, because each part is placed from the width of the one before it.
        // With a left of 10, the first editor starts at caption width + 44.
        custom.SetLeft(10);
        // Grows by 12 + width for each editor present, so the total has no gap after the last one.
        int32_t expected = captionWidth + 22;
        QWidget *first = custom.GetCustomValueComponent();
        expected += 12 + first->width();
        EXPECT_EQ(first->height(), 22);
        EXPECT_EQ(first->x(), 10 + captionWidth + 22 + 12) << "at the previous control's right edge + 12";
        if (QWidget *second = custom.GetCustomValueComponent2()) {
            expected += 12 + second->width();
            EXPECT_EQ(second->x(), first->x() + first->width() + 12);
        }
        EXPECT_EQ(custom.GetWidth(), expected) << static_cast<int>(type);
    }

    TPoolComponent_TButton button;
    button.AssignFont(font);
    button.SetCaption(QStringLiteral("Propofol"));
    button.AdjustSize(canvas);
    // One pixel less than the row height of 22 used for the editors.
    EXPECT_EQ(button.GetComponent()->height(), 21);
    EXPECT_EQ(button.GetWidth(), captionWidth + 4 * 4);

    TPoolComponent_DateTime dateTime;
    dateTime.AdjustSize(canvas);
    // Moving the wrapper must move both pickers: the time picker follows at 5 + date width + 12
    // and shares the top of 7.
    dateTime.SetLeft(5);
    dateTime.SetTop(7);
    EXPECT_EQ(dateTime.GetdtpickerDate()->height(), 22);
    EXPECT_EQ(dateTime.GetdtpickerTime()->x(), 5 + dateTime.GetdtpickerDate()->width() + 12);
    EXPECT_EQ(dateTime.GetdtpickerTime()->y(), 7);
    EXPECT_EQ(dateTime.GetWidth(), dateTime.GetdtpickerDate()->width() + 12 + dateTime.GetdtpickerTime()->width());
}

TEST_F(PoolComponentsTest, DateTimeGivesBothPickersTheParent)
{
    QWidget parent;
    TPoolComponent_DateTime dateTime;
    dateTime.SetParent(&parent);
    EXPECT_EQ(dateTime.GetdtpickerDate()->parentWidget(), &parent);
    EXPECT_EQ(dateTime.GetdtpickerTime()->parentWidget(), &parent);
    // The second picker must be recognised as well as the first, while the widget that contains
    // both is not one of the wrapper's controls.
    EXPECT_TRUE(dateTime.HoldsControl(dateTime.GetdtpickerTime()));
    EXPECT_FALSE(dateTime.HoldsControl(&parent));
}

// Uses no fixture, because the fixture's SetUp would replace the two zeros checked here.
TEST(CareDisplayLayout, StartUpValues)
{
    ResetCareDisplayLayout();
    const TCareDisplayLayout &layout = CareDisplayLayout();
    // Both stay 0 until a font has been measured or a test sets them, so sizes worked out earlier
    // would lack their row height.
    EXPECT_EQ(layout.RowHeight, 0);
    EXPECT_EQ(layout.HalfCharWidth, 0);
    EXPECT_EQ(layout.DatePickerWidth, 186);
    EXPECT_EQ(layout.MaxWidth, 800);
    EXPECT_EQ(layout.ClassFont.Name, QStringLiteral("Arial"));
    EXPECT_TRUE(layout.ClassFont.Style.Contains(fsBold));
    EXPECT_EQ(layout.TopMargin, 5);
    EXPECT_EQ(layout.LeftMargin, 5);
    EXPECT_EQ(layout.Gap, 12);
}
