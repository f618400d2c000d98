/*
 * Checks the connection, location and icon dialogs: what their lists hold, in which order, and
 * which actions answer them. The monitor names come from a registry file that the test writes into
 * the sandbox, so the machine's own settings play no part. Each icon dialog item carries its data
 * under Qt::UserRole, and the tests read it back from the selected item after the dialog has
 * closed. Clicks on the list go to its viewport, the widget whose coordinates visualItemRect()
 * uses.
 */
#include "patient_dialogs_fixture.h"
#include "sources/patients/dialogs/edit_connection_dialog.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

QStringList Entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

void Mouse(QWidget *Target, QEvent::Type Type, QPoint At)
{
    // A mouse event reports the buttons still held after it, so a release has none while a press
    // or double click has the left one.
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(Type, QPointF(At), Target->mapToGlobal(QPointF(At)), Qt::LeftButton, held, {});
    QApplication::sendEvent(Target, &event);
}

void DoubleClick(QWidget *Target, QPoint At)
{
    // This is the order in which Qt delivers a double click: the second press arrives as
    // MouseButtonDblClick, with a release after it.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        Mouse(Target, type, At);
}

} // namespace

TEST_F(PatientDialogsTest, TheMonitorListHoldsTheRegisteredProgramsThatExist)
{
    const QString program = Dir.path() + "/collect";
    WriteFileBytes(program, "a program");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Sandbox.MachineConfig()).path()));
    // The opening bracket is here, and each entry below adds its own subkey name and the closing
    // bracket.
    const QString key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0";
    // Each entry but one lacks something: Gone points to a file that does not exist, Nameless has
    // a program but no name, and Folder points to a directory. Only Valid has both a name and an
    // existing program file, so "Bedside Monitor" is the one name expected.
    WriteFileBytes(Sandbox.MachineConfig(),
                   ("Windows Registry Editor Version 5.00\r\n\r\n" + key +
                    "\\Gone]\r\n\"Name\"=\"Missing program\"\r\n@=\"" + Dir.path() + "/nothing\"\r\n\r\n" + key +
                    "\\Nameless]\r\n@=\"" + program + "\"\r\n\r\n" + key +
                    "\\Valid]\r\n\"Name\"=\"Bedside Monitor\"\r\n@=\"" + program + "\"\r\n\r\n" + key +
                    "\\Folder]\r\n\"Name\"=\"A folder\"\r\n@=\"" + Dir.path() + "\"\r\n")
                       .toUtf8());
    EXPECT_EQ(RegisteredMonitorNames(), QStringList{"Bedside Monitor"});

    TfrmEditConnection dialog({"Bed 1", "Bed 2"});
    EXPECT_EQ(dialog.windowTitle(), "Connection");
    EXPECT_EQ(Entries(dialog.GetcboxMonitorNames()), QStringList{"Bedside Monitor"});
    EXPECT_EQ(Entries(dialog.GetcboxLocationNames()), (QStringList{"Bed 1", "Bed 2"}));
    const QStringList ports = Entries(dialog.GetcboxCOMport());
    // Stops the test on a wrong count, because front() and back() must not be called on an empty
    // list.
    ASSERT_EQ(ports.size(), 40);
    EXPECT_EQ(ports.front(), "COM 1");
    EXPECT_EQ(ports.back(), "COM 40");
    // A port outside the 40 listed can be typed, while the location and the monitor have to be
    // picked from their lists.
    EXPECT_TRUE(dialog.GetcboxCOMport()->isEditable());
    EXPECT_FALSE(dialog.GetcboxLocationNames()->isEditable());
    EXPECT_FALSE(dialog.GetcboxMonitorNames()->isEditable());
}

TEST_F(PatientDialogsTest, WithoutTheMachineKeyNoMonitorIsListed)
{
    // This test writes no machine configuration, so the list has to be empty rather than fail.
    EXPECT_EQ(RegisteredMonitorNames(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(Sandbox.MachineConfig())) << "a read creates nothing";
}

TEST_F(PatientDialogsTest, TheLocationDialogOffersItsListWithOKOnly)
{
    TfrmPatientLocation dialog;
    dialog.GetlblPatient()->setText("123456-7890 Smith, Anna");
    dialog.GetcboxLocation()->addItems({"", "Bed 1"});
    // Index 1 is "Bed 1". With the empty entry current, OK would first ask about leaving the
    // patient without a bed.
    dialog.GetcboxLocation()->setCurrentIndex(1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Location");
    EXPECT_FALSE(dialog.GetbtnCancel()->isVisible());
    EXPECT_TRUE(dialog.GetbtnOK()->isDefault());
    // The right edge of the label must lie inside the dialog, so that a long name and ID are not
    // cut off.
    EXPECT_GE(dialog.width(), dialog.GetlblPatient()->x() + dialog.GetlblPatient()->width());
    dialog.GetbtnOK()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PatientDialogsTest, TheIconDialogPutsItemsWithoutDataFirstThenByCaption)
{
    TfrmIconDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Deactivate Patient");
    EXPECT_EQ(dialog.GetlblText()->text(), "Please select the patient you would like to deactivate.");
    const struct
    {
        const char *Caption;
        bool HasData;
    } items[] = {{"b", true}, {"Z none", false}, {"B", true}, {"a", true}, {"A none", false}};
    // An item without data gets an invalid QVariant, and that is what sends it to the front,
    // whatever its caption: "Z none" comes before "B".
    for (const auto &item : items)
        dialog.AddItem(item.Caption, QIcon(), item.HasData ? QVariant(QString("/data/") + item.Caption) : QVariant());
    QStringList order;
    for (int i = 0; i < dialog.Getlview()->count(); ++i)
        order << dialog.Getlview()->item(i)->text();
    // The two without data compare equal, so their order among themselves is not fixed.
    ASSERT_EQ(order.size(), 5);
    EXPECT_TRUE(order.mid(0, 2).contains("Z none") && order.mid(0, 2).contains("A none"));
    // Upper case sorts before lower case, so "B" comes ahead of "a".
    EXPECT_EQ(order.mid(2), (QStringList{"B", "a", "b"})) << "case-sensitive";
}

// The list marks a patient as current on its own when it takes the focus; OK must not act on a
// patient nobody picked, so it waits for a pick.
TEST_F(PatientDialogsTest, TheIconDialogsOKIsGreyedUntilAPatientIsPicked)
{
    TfrmIconDialog dialog;
    dialog.AddItem("123456-7890 Smith, Anna", QIcon(), QString("/data/P1/"));
    QListWidgetItem *second = dialog.AddItem("234567-8901 Jones, Bo", QIcon(), QString("/data/P2/"));
    dialog.show();
    // Lets the pending focus and show events run, so that the list has had its chance to mark a
    // patient as current before OK is checked.
    QApplication::processEvents();
    QListWidget *list = dialog.Getlview();
    EXPECT_FALSE(dialog.GetbtnOK()->isEnabled());
    QTest::mouseClick(dialog.GetbtnOK(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "neither OK nor Return answers without a pick";
    EXPECT_EQ(dialog.GetSelectedItem(), nullptr);

    // A click picks; OK then answers with that patient.
    const QRect place = list->visualItemRect(second);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    ASSERT_EQ(dialog.GetSelectedItem(), second);
    EXPECT_TRUE(dialog.GetbtnOK()->isEnabled());
    QTest::mouseClick(dialog.GetbtnOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The selection and its data must outlive the closing of the dialog, since they are read only
    // after the answer.
    EXPECT_EQ(dialog.GetSelectedItem()->data(Qt::UserRole).toString(), "/data/P2/");
}

TEST_F(PatientDialogsTest, ADoubleClickOnTheIconListAnswersOK)
{
    TfrmIconDialog dialog;
    QListWidgetItem *item = dialog.AddItem("123456-7890 Smith, Anna", QIcon(), QString("/data/P1/"));
    dialog.show();
    EXPECT_GE(dialog.width(), TfrmIconDialog::kMinimumWidth);
    EXPECT_GE(dialog.height(), TfrmIconDialog::kMinimumHeight);
    EXPECT_EQ(dialog.GetSelectedItem(), nullptr);
    QListWidget *list = dialog.Getlview();
    // Taken after show(), when the list has been laid out and the item has its place.
    const QRect place = list->visualItemRect(item);
    // The first press picks the item and the double click then answers, so no separate click on OK
    // is needed.
    DoubleClick(list->viewport(), place.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Stops the test if the answer came without the pick.
    ASSERT_EQ(dialog.GetSelectedItem(), item);
    EXPECT_EQ(item->data(Qt::UserRole).toString(), "/data/P1/");
}
