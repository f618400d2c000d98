/*
 * Checks the dialog that records an event for a patient. The fixture writes a small StdEvents.txt
 * into a temporary folder and fills a TEventValues, which ExecuteEvent shows in the dialog and
 * updates when OK is pressed. Scripts play the user from inside that call, so the returned values
 * are checked after it. One test shows a TfrmEvent directly instead, because it needs the same
 * form twice.
 */
#include "shell/dialogs/event_dialog.h"

#include "scripted_dialogs.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

class EventDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteFileBytes(Templates.filePath(QStringLiteral("StdEvents.txt")), QByteArray("Visit\nBath\n"));
        Values.PatientID = QStringLiteral("123");
        Values.PatientLastName = QStringLiteral("Doe");
        Values.PatientFirstName = QStringLiteral("Jo");
        // Days since 30 December 1899 with the time as a fraction: day 45000 is 15 March 2023, and
        // 0.75 * 24 gives 18:00.
        Values.Time = 45000.75;
        Values.TemplatePath = Templates.path() + QLatin1Char('/');
    }

    // Picks the standard event Text as the user does from the drop-down list.
    static void Pick(TfrmEvent &Dialog, const QString &Text)
    {
        QComboBox &list = *Dialog.GetcboxStandardEvents();
        const int index = list.findText(Text, Qt::MatchExactly);
        ASSERT_GE(index, 0) << Text.toStdString();
        list.setCurrentIndex(index);
        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // signal is sent by hand.
        emit list.activated(index);
    }

    QTemporaryDir Templates;
    TEventValues Values;
};

} // namespace

TEST_F(EventDialogTest, ShowsThePatientAndTheTimeAndGivesTheTimeBack)
{
    const ScriptedDialogs script([](QDialog &Dialog) {
        auto &form = dynamic_cast<TfrmEvent &>(Dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add event for Doe"));
        EXPECT_EQ(form.GetlblPatient()->text(), QStringLiteral("123 Doe Jo"));
        EXPECT_TRUE(form.GetlblPatient()->font().bold());
        EXPECT_EQ(form.GetDatePicker()->date(), QDate(1899, 12, 30).addDays(45000));
        EXPECT_EQ(form.GetTimePicker()->time(), QTime(18, 0));
        EXPECT_EQ(form.GetmemoEventText()->toPlainText(), QString());
        form.GetbtnOK()->click();
    });
    EXPECT_EQ(ExecuteEvent(Values), QDialog::Accepted);
    // Date and time went through two separate pickers; 0.75 has an exact binary form, so the
    // rejoined value can be compared for equality.
    EXPECT_EQ(Values.Time, 45000.75);
}

TEST_F(EventDialogTest, PickedStandardEventsAreAddedBetweenBlanks)
{
    const ScriptedDialogs script([](QDialog &Dialog) {
        auto &form = dynamic_cast<TfrmEvent &>(Dialog);
        const QComboBox &list = *form.GetcboxStandardEvents();
        // The two lines of the file plus an empty entry in front.
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.itemText(0), QString());
        Pick(form, QStringLiteral("Visit"));
        Pick(form, QStringLiteral("Visit"));
        // Each pick adds the text with a blank on both sides, so two picks leave two blanks in the
        // middle. The same event may be added repeatedly, and the empty entry adds nothing.
        EXPECT_EQ(form.GetmemoEventText()->toPlainText(), QStringLiteral(" Visit  Visit "));
        Pick(form, QString());
        EXPECT_EQ(form.GetmemoEventText()->toPlainText(), QStringLiteral(" Visit  Visit "));
        form.GetbtnOK()->click();
    });
    EXPECT_EQ(ExecuteEvent(Values), QDialog::Accepted);
    // The outer blanks are trimmed from the result, the inner ones stay.
    EXPECT_EQ(Values.EventText, QStringLiteral("Visit  Visit"));
}

TEST_F(EventDialogTest, WorksWithoutStandardEventsAndCancelKeepsTheValues)
{
    // The test creates no such folder, so there is no list to read.
    Values.TemplatePath = Templates.filePath(QStringLiteral("elsewhere/"));
    Values.EventText = QStringLiteral("before");
    const ScriptedDialogs script([this](QDialog &Dialog) {
        auto &form = dynamic_cast<TfrmEvent &>(Dialog);
        EXPECT_EQ(form.GetcboxStandardEvents()->count(), 0);
        // The empty list says where it is read from.
        EXPECT_FALSE(form.GetcboxStandardEvents()->isEnabled());
        EXPECT_EQ(form.GetcboxStandardEvents()->placeholderText(),
                  QStringLiteral("None: write them, one a line, into %1")
                      .arg(QDir::toNativeSeparators(Templates.filePath(QStringLiteral("elsewhere/StdEvents.txt")))));
        // Differs from "before", so a Cancel that copied the text would be noticed.
        form.GetmemoEventText()->setPlainText(QStringLiteral("typed"));
        form.GetbtnCancel()->click();
    });
    EXPECT_EQ(ExecuteEvent(Values), QDialog::Rejected);
    EXPECT_EQ(Values.EventText, QStringLiteral("before"));
    EXPECT_EQ(Values.Time, 45000.75);
}

TEST_F(EventDialogTest, ShowingAgainReadsTheListAfreshAndEmptiesTheText)
{
    TfrmEvent form;
    form.TemplatePath = Values.TemplatePath;
    form.show();
    form.GetmemoEventText()->setPlainText(QStringLiteral("old"));
    form.hide();
    // Replaced while the form is hidden. The count of 2, the empty entry and "Round", shows that
    // the old entries were dropped and not added to.
    WriteFileBytes(Templates.filePath(QStringLiteral("StdEvents.txt")), QByteArray("Round\n"));
    form.show();
    EXPECT_EQ(form.GetcboxStandardEvents()->count(), 2);
    EXPECT_EQ(form.GetcboxStandardEvents()->itemText(1), QStringLiteral("Round"));
    EXPECT_EQ(form.GetmemoEventText()->toPlainText(), QString());
}
