// The delayed part of start-up: waiting for the analyzer's data folder and the history window.

#include "settings_store_fixture.h"

#include "core/browse/tree_view_controller.h"
#include "platform/messages/messages.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/readers/disc/disc_browser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace {

// Counts how often the data browser is built afresh: each build browses its top level.
class TopLevelCountingBrowser : public TDiscBrowser
{
public:
    using TDiscBrowser::TDiscBrowser;
    // One per build, so a tree built twice would show as 2.
    int TopLevelBrowses = 0;

protected:
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override
    {
        // A null start item asks for the top level; browsing below an item is not counted.
        if (!BrowseStartItem)
            ++TopLevelBrowses;
        TDiscBrowser::DoBrowse(BrowseStartItem, ResultList);
    }
};

// Returns when Done holds or when the time is up without telling which, so callers must check the
// condition again themselves.
void ProcessEventsUntil(const std::function<bool()> &Done, int TimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < TimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST_F(SettingsStoreTest, TheStartWaitsForTheAnalyzerFolderWithoutBlockingTheLoop)
{
    MakeMain();
    ASSERT_FALSE(Store().TreeBranchesLoaded);
    auto *counting = new TopLevelCountingBrowser(Main.get());
    counting->SetStartPath(Sandbox.Home() + "/");
    counting->SetEnabled(true);
    Main->DataBrowser().TreeViewController1().InsertBrowser(counting);
    int historyLooks = 0;
    // Answering true ends the wait after a single look; the test below answers false and is asked
    // again.
    Store().HistoryWindowExists = [&] {
        ++historyLooks;
        return true;
    };
    // Each tick posts an event; it counts once the loop has handled it.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        QMetaObject::invokeMethod(
            &ticker, [&] { ++ticks; }, Qt::QueuedConnection);
    });
    // At 200 ms a tick, the 3 seconds without the folder have room for about 15 ticks. Asking for
    // 10 leaves slack for a slow machine, while a blocked loop would fall short.
    ticker.start(200);
    const QString folder = QFileInfo(Main->Bedside().PatientManager1().GetGoxDataIniFullFileName()).path();
    // Only the folder is made, not the ini file in it, and that is enough for the start to go on.
    QTimer::singleShot(3000, [&] { QDir().mkpath(folder); });

    ProcessEventsUntil([&] { return Store().TreeBranchesLoaded; }, 8000);
    ASSERT_TRUE(Store().TreeBranchesLoaded);
    // Copied now, because the next loop lets further ticks through.
    const int ticksWhileWaiting = ticks;
    ProcessEventsUntil([&] { return historyLooks > 0; }, 1000);

    EXPECT_GE(ticksWhileWaiting, 10); // posted events were handled between the retries
    EXPECT_EQ(counting->TopLevelBrowses, 1);
    EXPECT_EQ(historyLooks, 1);
    EXPECT_TRUE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableDatabase());
    EXPECT_TRUE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableOnline());
    EXPECT_FALSE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableArchive());
}

TEST_F(SettingsStoreTest, AfterTheCloseTheDelayedStartDoesNothing)
{
    MakeMain();
    int historyLooks = 0;
    Store().HistoryWindowExists = [&] {
        ++historyLooks;
        return false;
    };
    Store().TreeBranchesLoaded = true;
    Store().IsClosing = true;
    PostMessage(Store().GetWindowHandle(), TVorelStateControl::WMDelayedInitialization);
    QCoreApplication::processEvents();
    EXPECT_EQ(historyLooks, 0);

    // The same message with the flag cleared does look, so the zero above came from the flag and
    // not from a message that failed to arrive.
    Store().IsClosing = false;
    PostMessage(Store().GetWindowHandle(), TVorelStateControl::WMDelayedInitialization);
    QCoreApplication::processEvents();
    EXPECT_EQ(historyLooks, 1);
    // Waiting for the history window looks again soon.
    ProcessEventsUntil([&] { return historyLooks > 1; }, 1000);
    EXPECT_EQ(historyLooks, 2);
    // The lambda holds historyLooks by reference, so no further retry may look once the test has
    // returned.
    Store().IsClosing = true;
}

} // namespace
