/*
 * Tests the network page: the export switch with its remote host and port, and the host list. Show
 * fills the fields, and Choice reads them back with the port checked.
 */
#include "shell/options/network_page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(NetworkPage, TheExportShowsAsItRunsAndEmptyValuesShowTheDefaults)
{
    // Show has not been called yet, so the first checks see what a new page starts with.
    TOptionsNetworkPage page;
    EXPECT_FALSE(page.cboxExportData->isChecked());
    EXPECT_EQ(page.editRemoteHost->text().toStdString(), "localhost");
    EXPECT_EQ(page.editRemotePort->text().toStdString(), "12000");
    page.Show(true, QStringLiteral("ward.example"), 4100);
    EXPECT_TRUE(page.cboxExportData->isChecked());
    EXPECT_EQ(page.editRemoteHost->text().toStdString(), "ward.example");
    EXPECT_EQ(page.editRemotePort->text().toStdString(), "4100");
}

TEST(NetworkPage, OnlyAWholeNumberFrom1To65535IsAPort)
{
    // Choice gives the port twice. RemotePort is empty unless the text is a whole number from 1 to
    // 65535, while PortAsTyped keeps any whole number for use in a message: 65536 has no port but
    // is still 65536 as typed. Blanks around the number are ignored, and a text that is no whole
    // number, such as "12x", gives 0.
    const struct
    {
        const char *Text;
        std::optional<int32_t> Port;
        int32_t AsTyped;
    } cases[] = {{"12000", 12000, 12000},        {" 1 ", 1, 1},
                 {"65535", 65535, 65535},        {"0", std::nullopt, 0},
                 {"65536", std::nullopt, 65536}, {"-5", std::nullopt, -5},
                 {"12x", std::nullopt, 0},       {"", std::nullopt, 0},
                 {"1.5", std::nullopt, 0}};
    TOptionsNetworkPage page;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        page.editRemotePort->setText(QString::fromLatin1(c.Text));
        const TDataExportChoice choice = page.Choice();
        EXPECT_EQ(choice.RemotePort, c.Port);
        EXPECT_EQ(choice.PortAsTyped, c.AsTyped);
    }
}

TEST(NetworkPage, TheListsButtonsFollowTheirFieldsAndRemoveAllIsNeverOffered)
{
    TOptionsNetworkPage page;
    EXPECT_FALSE(page.btnAddHost->isEnabled());
    // The add button depends on this field: it is disabled while the field is empty and enabled
    // once there is text.
    page.editHost->setText(QStringLiteral("icu-2"));
    EXPECT_TRUE(page.btnAddHost->isEnabled());
    page.btnAddHost->click();
    EXPECT_EQ(page.lviewMonitored->topLevelItemCount(), 0) << "the list has no function";
    EXPECT_FALSE(page.btnRemoveHost->isEnabled());
    EXPECT_FALSE(page.btnRemoveAllHosts->isEnabled());
}

} // namespace
