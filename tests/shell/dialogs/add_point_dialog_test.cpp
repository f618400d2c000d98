/*
 * Checks the dialog for adding or editing a point, both as a bare form and through
 * ExecuteAddPoint. In the second case a ScriptedDialogs object, created before the call, acts on
 * the dialog from its callback.
 */
#include "shell/dialogs/add_point_dialog.h"

#include "core/controls/number_edit.h"
#include "platform/base/ui_services.h"
#include "scripted_dialogs.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(AddPointDialog, OKIsEnabledOnlyWhileTheYTextIsANumber)
{
    TfrmAddPoint form;
    form.show();
    const struct
    {
        const char *Text;
        bool Enabled;
    } cases[] = {{"abc", false}, {"7", true}, {"", false}, {"-", false}, {"1e", false}, {"-2.5e3", true}};
    for (const auto &c : cases) {
        form.GetnumeditYValue()->setText(QString::fromLatin1(c.Text));
        EXPECT_EQ(form.GetbtnOK()->isEnabled(), c.Enabled) << c.Text;
    }
}

TEST(AddPointDialog, TheCaptionTellsAddingFromEditing)
{
    for (const bool editing : {false, true}) {
        TAddPointValues values;
        values.Editing = editing;
        QString caption;
        // The script reads the title and presses no button; the call is still expected to end as
        // Rejected.
        const ScriptedDialogs script([&caption](QDialog &Dialog) { caption = Dialog.windowTitle(); });
        EXPECT_EQ(ExecuteAddPoint(values), QDialog::Rejected);
        EXPECT_EQ(caption, editing ? QStringLiteral("Editing Point") : QStringLiteral("Adding Point"));
    }
}

TEST(AddPointDialog, ShowsTheYValueAndCancelKeepsTheValues)
{
    TAddPointValues values;
    values.XValue = 12;
    values.YValue = -3.25;
    values.XFormat = sacValue;
    const ScriptedDialogs script([](QDialog &Dialog) {
        auto &form = dynamic_cast<TfrmAddPoint &>(Dialog);
        EXPECT_EQ(form.GetnumeditYValue()->GetValue(), -3.25);
        // A valid number, so it is Cancel and not a failed reading that keeps -3.25.
        form.GetnumeditYValue()->setText(QStringLiteral("8"));
        form.GetbtnCancel()->click();
    });
    EXPECT_EQ(ExecuteAddPoint(values), QDialog::Rejected);
    EXPECT_EQ(values.XValue, 12);
    EXPECT_EQ(values.YValue, -3.25);
}

TEST(AddPointDialog, AYValueThatCannotBeReadKeepsTheDialogOpen)
{
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices &recorder = *ui;
    SetUIServices(std::move(ui));
    TfrmAddPoint form;
    form.show();
    // A text that the validator lets stand but that is no number, with OK forced on.
    form.GetnumeditYValue()->setText(QStringLiteral("1e"));
    // Must follow setText, which sets the button's state anew, and precede trigger(), which a
    // disabled QAction ignores.
    form.GetactionOK()->setEnabled(true);
    form.GetactionOK()->trigger();
    EXPECT_TRUE(form.isVisible());
    // Fatal on failure, since front() on an empty list is undefined.
    ASSERT_EQ(recorder.Entries.size(), 1);
    EXPECT_TRUE(recorder.Entries.front().Text.startsWith(QStringLiteral("Value: ")));
    SetUIServices(nullptr);
}
