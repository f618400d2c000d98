#include "shell/web/inet_browser.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/media_sanitizer_defaults.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class EngineWebBrowserTest : public MainWindowTest
{};

} // namespace

TEST_F(EngineWebBrowserTest, ALocalPageOpensAndItsTitleBecomesTheCaption)
{
    QTemporaryDir folder;
    const QString page = folder.filePath("rounds.html");
    WriteFileBytes(page, "<html><head><title>Ward rounds</title></head><body>Beds 1 to 8</body></html>");
    Main->show();
    QPointer<TfrmINetBrowser> window = Main->CreateWebBrowserChild();
    window->FindAddress(page);
    const QString url = QUrl::fromLocalFile(page).toString();
    const bool loaded =
        ProcessEventsUntil([&] { return !window || !UI->Entries.isEmpty() || window->editURL->text() == url; }, 60000);
    if (!window || !UI->Entries.isEmpty())
        GTEST_SKIP() << "the web engine could not start here: " << UI->Texts().join("; ").toStdString();
    ASSERT_TRUE(loaded) << "the page did not load within a minute";
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->windowTitle() == "Ward rounds"; }));
    EXPECT_EQ(window->WebBrowser.LocationURL().toString(), url);
    window->close();
}
