/*
 * Checks the series chooser TfrmListBox: when its OK button is enabled, which series it returns
 * and which result each way of closing gives. Two tests hold the form directly, one of them
 * sending it synthetic key and mouse events. The other two call ExecuteListBox while a
 * ScriptedDialogs object is alive; its script receives the shown dialog, selects rows and closes
 * it, so no modal loop waits for a user. Rows keep the order of ThreeSeries, so row 0 stands for
 * First and row 2 for Third.
 */
#include "shell/dialogs/list_box_dialog.h"

#include "scripted_dialogs.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The chooser never looks into a series: any distinct addresses stand for three series.
TSerieObject *const First = reinterpret_cast<TSerieObject *>(0x1000);
TSerieObject *const Second = reinterpret_cast<TSerieObject *>(0x2000);
TSerieObject *const Third = reinterpret_cast<TSerieObject *>(0x3000);

const std::vector<TListBoxSerie> ThreeSeries{
    {QStringLiteral("Glucose"), First}, {QStringLiteral("Lactate"), Second}, {QStringLiteral("pH"), Third}};

// sendEvent delivers at once, so the effects of the key can be checked as soon as this returns.
void PressKey(QWidget &Widget, Qt::Key Key)
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &release);
}

void Click(QWidget &Widget, const QPoint &At)
{
    // At is in the widget's own coordinates; the event also carries the same point on the screen.
    const QPointF local(At);
    const QPointF global(Widget.mapToGlobal(At));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &press);
    // The buttons argument is the state after the event: the left button is still down in the
    // press and no longer in the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &release);
}

} // namespace

TEST(ListBoxDialog, OKFollowsTheSelectionOfMouseAndKeyboard)
{
    TfrmListBox form;
    for (const TListBoxSerie &serie : ThreeSeries)
        form.AddSerie(serie.Caption, serie.Serie);
    form.show();
    QListWidget &list = *form.GetlboxItems();
    EXPECT_FALSE(form.GetbtnOK()->isEnabled());

    list.setFocus();
    PressKey(list, Qt::Key_Down);
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_TRUE(form.GetbtnOK()->isEnabled()) << "a keyboard selection";

    // A selection cleared by code has to disable OK too, not just one changed by the user.
    list.clearSelection();
    EXPECT_FALSE(form.GetbtnOK()->isEnabled());

    const QRect itemRect = list.visualItemRect(list.item(2));
    // visualItemRect is in viewport coordinates, and the viewport is the widget that receives a
    // list's mouse events.
    Click(*list.viewport(), itemRect.center());
    EXPECT_TRUE(form.GetbtnOK()->isEnabled()) << "a click";
}

TEST(ListBoxDialog, OKReturnsTheSelectedSeries)
{
    std::vector<TSerieObject *> selected;
    const ScriptedDialogs script([](QDialog &Dialog) {
        auto &form = dynamic_cast<TfrmListBox &>(Dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose series to save..."));
        form.GetlboxItems()->item(0)->setSelected(true);
        form.GetlboxItems()->item(2)->setSelected(true);
        form.GetbtnOK()->click();
    });
    EXPECT_EQ(ExecuteListBox(QStringLiteral("Choose series to save..."), ThreeSeries, selected), TfrmListBox::ResultOK);
    // Rows 0 and 2 give First and Third in list order, without the Second between them.
    EXPECT_EQ(selected, (std::vector<TSerieObject *>{First, Third}));
}

TEST(ListBoxDialog, EntirePlotAndCancelGiveTheirResultsWhateverIsSelected)
{
    const struct
    {
        const char *Button;
        bool SelectFirst;
        int Result;
    } cases[] = {{"Entire Plot", false, 12}, {"Entire Plot", true, 12}, {"Cancel", true, 2}, {"Escape", true, 2}};
    for (const auto &c : cases) {
        std::vector<TSerieObject *> selected;
        const ScriptedDialogs script([&c](QDialog &Dialog) {
            auto &form = dynamic_cast<TfrmListBox &>(Dialog);
            form.GetlboxItems()->item(0)->setSelected(c.SelectFirst);
            const QString button = QString::fromLatin1(c.Button);
            // Escape is no button, so it goes to the form as a key. A name other than Entire Plot
            // ends at Cancel.
            if (button == QLatin1String("Escape"))
                PressKey(form, Qt::Key_Escape);
            else
                (button == form.GetbtnAll()->text() ? form.GetbtnAll() : form.GetbtnCancel())->click();
        });
        EXPECT_EQ(ExecuteListBox(QStringLiteral("Save"), ThreeSeries, selected), c.Result) << c.Button;
        EXPECT_TRUE(selected.empty()) << c.Button;
    }
}

TEST(ListBoxDialog, IsASizeableToolWindowThatStaysOnTop)
{
    TfrmListBox form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save"));
    // The window type is a value in the masked bits, not one flag: Qt::Tool shares bits with
    // Qt::Dialog, so only the masked comparison tells them apart.
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isSizeGripEnabled());
    EXPECT_EQ(form.GetlboxItems()->selectionMode(), QAbstractItemView::ExtendedSelection);
}
