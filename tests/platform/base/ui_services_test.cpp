/*
 * Installs a recorder in place of the real user interface and checks what it keeps and answers.
 */
#include "platform/base/ui_services.h"

#include <gtest/gtest.h>

TEST(UIServices, RecorderKeepsMessagesAndGivesQueuedOrDefaultAnswers)
{
    auto owned = std::make_unique<RecordingUIServices>();
    // Ownership moves on with the next line, so this plain pointer is good only while the recorder
    // is installed.
    RecordingUIServices *ui = owned.get();
    SetUIServices(std::move(owned));

    UIServices().ShowMessage("Could not open", mtError);
    // One queued answer serves one question; the next two get their default.
    ui->QueueAnswer(mrYes);
    EXPECT_EQ(UIServices().Ask("Quit?", mtConfirmation, Buttons({mbYes, mbNo})), mrYes);
    EXPECT_EQ(UIServices().Ask("Again?", mtConfirmation, Buttons({mbYes, mbNo, mbCancel})), mrNo);
    EXPECT_EQ(UIServices().Ask("Go on?", mtConfirmation, Buttons({mbOK, mbCancel})), mrCancel);
    {
        THourglass busy;
        EXPECT_EQ(ui->HourglassDepth, 1);
    }
    EXPECT_EQ(ui->HourglassDepth, 0);
    EXPECT_EQ(ui->Texts(), QStringList({"Could not open", "Quit?", "Again?", "Go on?"}));
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    SetUIServices(nullptr);
}
