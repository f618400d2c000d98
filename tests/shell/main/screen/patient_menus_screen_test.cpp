// The monitors pop-up and the deactivate chooser on a real (virtual) X screen. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "care/dialogs/modal_runner.h"
#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "support/screen_capture.h"
#include "support/shell/patient_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {

// Checks the monitors pop-up and the deactivate chooser against one shared set-up: two active
// patients and three monitor connections, tied together by bed name. SetUp fills the patient
// manager before the window is shown, then each test opens its own menu or dialog, reads the
// entries and takes a picture. The chooser is reached through a modal runner, which TearDown
// removes again.
class PatientMenusOnScreen : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so a skipped run leaves Main unset; TearDown still runs
        // then and has to test for it.
        SKIP_WITHOUT_AN_X_SCREEN();
        PatientWindowTest::SetUp();
        // Two patients, three connections: two at the first patient's bed, one at the second's.
        const struct
        {
            const char *Name;
            int32_t Position;
            const char *First;
            const char *Bed;
        } patients[] = {{"Doe", 3, "John", "Bed1"}, {"Roe", 0, "Jane", "Bed2"}};
        for (const auto &p : patients) {
            TStaticPatient *patient = Activate(QString::fromLatin1(p.Name), p.Position);
            patient->SetFirstName(QString::fromLatin1(p.First));
            patient->SetPatientLocation(QString::fromLatin1(p.Bed));
        }
        const struct
        {
            int32_t Port;
            const char *Monitor;
            // M1 stands at both beds, so only the bed tells whose monitor it is: ports 1 and 2 go
            // to Doe in Bed1, port 3 to Roe in Bed2.
            const char *Bed;
        } connections[] = {{1, "M1", "Bed1"}, {2, "Ventilator", "Bed1"}, {3, "M1", "Bed2"}};
        for (const auto &c : connections) {
            auto connection = std::make_unique<TConnection>(Connection(c.Port, QString::fromLatin1(c.Monitor)));
            // Set before the move below, which hands the connection to the manager's list and
            // leaves this pointer null.
            connection->SetMonitorLocation(QString::fromLatin1(c.Bed));
            Main->Bedside().PatientManager1().GetMonitorConnections().push_back(std::move(connection));
        }
        Main->show();
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        // The runner captures a local of the test body by reference, so it must not outlive the
        // test.
        SetModalRunner(nullptr);
        if (Main)
            PatientWindowTest::TearDown();
    }
};

TEST_F(PatientMenusOnScreen, TheMonitorsPopupListsEachPatientsMonitorsAtItsBed)
{
    QMenu &menu = *Main->Frame().PopupMenuMonitors();
    // popup() returns at once, where exec() would block until the menu closed.
    menu.popup(Main->mapToGlobal(QPoint(200, 150)));
    LetTheScreenSettle();
    ASSERT_TRUE(menu.isVisible());
    QStringList entries;
    // Other kinds of entry are passed over here, but the width check below covers them too.
    for (QAction *action : menu.actions())
        if (dynamic_cast<TMonitorMenuItem *>(action))
            entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{"Doe Doe, John (Bed1) M1", "Doe Doe, John (Bed1) Ventilator", "Roe Roe, Jane (Bed2) M1"}));
    for (QAction *action : menu.actions())
        EXPECT_LE(menu.fontMetrics().horizontalAdvance(action->text()), menu.width()) << action->text().toStdString();
    Screenshot(menu, QStringLiteral("monitors_popup.png"));
    menu.close();
}

TEST_F(PatientMenusOnScreen, TheDeactivateChooserShowsBothPatients)
{
    // Stays 0 if the chooser never opens, so the final check fails in that case as well.
    int rows = 0;
    SetModalRunner([&rows](QDialog &Dialog) {
        if (auto *chooser = dynamic_cast<TfrmIconDialog *>(&Dialog)) {
            chooser->show();
            LetTheScreenSettle();
            QListWidget &list = *chooser->Getlview();
            rows = list.count();
            // Every caption shows whole under its picture.
            for (int i = 0; i < list.count(); ++i)
                EXPECT_GE(list.visualItemRect(list.item(i)).width(),
                          list.fontMetrics().horizontalAdvance(list.item(i)->text()))
                    << list.item(i)->text().toStdString();
            Screenshot(*chooser, QStringLiteral("deactivate_chooser.png"));
        }
        // Answers as Cancel would, so no patient is chosen.
        return int(QDialog::Rejected);
    });
    Main->Frame().Action(QStringLiteral("actionJuxUnregisterPatient"))->trigger();
    EXPECT_EQ(rows, 2);
}

} // namespace
