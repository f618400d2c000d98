/*
 * Tests the external devices page, where locations and connections are listed, added, edited and
 * removed. The page works directly on the two lists the fixture owns, so a click shows both in the
 * widgets and in those lists. Input boxes, messages and the connection dialog are answered by
 * recorders and a modal runner, which have to be set up before the click that needs them.
 */
#include "shell/options/external_devices_page.h"

#include "care/dialogs/modal_runner.h"
#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "sources/patients/dialogs/edit_connection_dialog.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"
#include "support/shell/recording_dialog_services.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Holds the lists and the answers for one page. A test first fills Locations and Connections, then
// calls Open, then sets an answer and clicks.
class ExternalDevicesPageTest : public testing::Test
{
protected:
    ExternalDevicesPageTest()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // The raw pointer is kept because ownership goes to SetUIServices, and the tests read the
        // messages through it.
        UI = ui.get();
        SetUIServices(std::move(ui));
        Dialogs = &InstallRecordingDialogServices();
    }
    ~ExternalDevicesPageTest() override
    {
        // The runner and both services are global, so each is reset before the next test starts.
        SetModalRunner(nullptr);
        SetDialogServices(nullptr);
        SetUIServices(nullptr);
    }
    void Open(bool ChannelsExist = false)
    {
        Page = std::make_unique<TOptionsExternalDevicesPage>(Locations, Connections, ChannelsExist);
    }
    QStringList Listed() const
    {
        QStringList texts;
        for (int i = 0; i < Page->lboxLocations->count(); ++i)
            texts << Page->lboxLocations->item(i)->text();
        return texts;
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Page->lviewConnections->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = Page->lviewConnections->topLevelItem(i);
            // The columns are port, location and monitor. A connection without a monitor therefore
            // ends in a bare bar, as in "COM 3|Bed 1|".
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return rows;
    }
    // The connection dialog answers with the port text and location; Seen gets what it showed.
    void AnswerConnection(const QString &Port, const QString &Location, QString *Seen = nullptr)
    {
        // The runner is called later, at the click, so it captures copies of the texts. Seen is
        // copied as a pointer, and the string it points to must still exist at that time.
        SetModalRunner([=](QDialog &Dialog) {
            // A cast to a reference throws when some other dialog opens, so a wrong dialog cannot
            // go unnoticed.
            auto &d = dynamic_cast<TfrmEditConnection &>(Dialog);
            // Read before the two boxes are overwritten, so it holds what the page put into the
            // dialog.
            if (Seen)
                *Seen = d.GetcboxCOMport()->currentText() + "|" + d.GetcboxLocationNames()->currentText();
            d.GetcboxCOMport()->setEditText(Port);
            d.GetcboxLocationNames()->setCurrentText(Location);
            return int(QDialog::Accepted);
        });
    }

    SettingsSandbox Sandbox;
    RecordingUIServices *UI = nullptr;
    TRecordingDialogServices *Dialogs = nullptr;
    // Out of order on purpose, so that the sorting can be seen.
    QStringList Locations{"Bed 3", "Bed 1"};
    TConnectionList Connections;
    // Declared after the lists it works on, so it is destroyed before them.
    std::unique_ptr<TOptionsExternalDevicesPage> Page;
};

TEST_F(ExternalDevicesPageTest, LocationsAreSortedAndABlankOrKnownAnswerAddsNothing)
{
    Open();
    EXPECT_EQ(Listed(), (QStringList{"Bed 1", "Bed 3"}));
    // Only the first answer is new. Blanks, a name already listed and an empty text must leave the
    // list as it is.
    for (const char *answer : {"Bed 2", "   ", "Bed 1", ""}) {
        Dialogs->InputAnswer = QString::fromLatin1(answer);
        Page->btnAddLocation->click();
    }
    EXPECT_EQ(Dialogs->InputBoxes.front(), "Enter location|Enter a location (bed name)");
    EXPECT_EQ(Listed(), (QStringList{"Bed 1", "Bed 2", "Bed 3"}));
    // The page's own list and the fixture's agree, so the addition and the sorting both reached
    // Locations.
    EXPECT_EQ(Locations, Listed());
}

TEST_F(ExternalDevicesPageTest, ALocationThatAConnectionUsesStaysWithAMessageNamingIt)
{
    // The connection has to be in the list before Open, since the page is made from it.
    auto connection = std::make_unique<TConnection>();
    connection->SetCOMport(1);
    connection->SetMonitorLocation("Bed 3");
    Connections.push_back(std::move(connection));
    Open();
    // Both locations are selected. Bed 1 is free and goes, while Bed 3 is held back, so one
    // refusal does not stop the rest of the removal.
    Page->lboxLocations->selectAll();
    Page->btnRemoveLocation->click();
    EXPECT_EQ(Listed(), QStringList{"Bed 3"});
    EXPECT_EQ(UI->Texts(), QStringList{"Bed 3 is used in a connection. Can not be removed."});
}

TEST_F(ExternalDevicesPageTest, WhileChannelsExistBothGroupsAreDisabled)
{
    Open(true);
    EXPECT_FALSE(Page->gboxPatientLocation->isEnabled());
    EXPECT_FALSE(Page->gboxConnections->isEnabled());
    // The first page is destroyed before the second is made. Assignment alone would build the new
    // one while the old one still existed.
    Page.reset();
    Open(false);
    EXPECT_TRUE(Page->gboxPatientLocation->isEnabled());
    EXPECT_TRUE(Page->gboxConnections->isEnabled());
}

TEST_F(ExternalDevicesPageTest, ConnectionsAreAddedEditedAndRemovedByTheirRules)
{
    Open();
    // The runner stays in force until it is replaced, so a new answer is set before each click.
    AnswerConnection("COM 3", "Bed 1");
    Page->btnAddConnection->click();
    AnswerConnection("COM3", "Bed 3");
    Page->btnAddConnection->click(); // the same port
    AnswerConnection("COM 4", "Bed 1");
    Page->btnAddConnection->click(); // the same location and monitor
    AnswerConnection("x1y2", "Bed 3");
    Page->btnAddConnection->click();
    // The monitor is left empty in all four answers. That is why COM 4 at Bed 1 collides with COM
    // 3 at Bed 1: location and monitor are the same.
    EXPECT_EQ(Rows(), (QStringList{"COM 3|Bed 1|", "COM 12|Bed 3|"}));
    EXPECT_TRUE(UI->Texts().isEmpty()) << "discarded without a message";

    // An edit that would collide keeps the old values in place.
    QString seen;
    Page->lviewConnections->topLevelItem(1)->setSelected(true);
    AnswerConnection("COM 3", "Bed 3", &seen);
    Page->btnEditConnection->click();
    EXPECT_EQ(seen, "COM 12|Bed 3");
    EXPECT_EQ(Rows(), (QStringList{"COM 3|Bed 1|", "COM 12|Bed 3|"}));
    // The row is selected again before each button, so the test does not rely on the selection
    // outliving the previous edit.
    Page->lviewConnections->topLevelItem(1)->setSelected(true);
    AnswerConnection("COM 7", "Bed 3");
    Page->btnEditConnection->click();
    EXPECT_EQ(Rows(), (QStringList{"COM 3|Bed 1|", "COM 7|Bed 3|"}));
    EXPECT_EQ(Connections[1]->GetCOMport(), 7);

    Page->lviewConnections->topLevelItem(0)->setSelected(true);
    Page->btnRemoveConnection->click();
    EXPECT_EQ(Rows(), QStringList{"COM 7|Bed 3|"});
    ASSERT_EQ(Connections.size(), 1u);
}

} // namespace
