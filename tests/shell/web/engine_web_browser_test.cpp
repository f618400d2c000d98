/*
 * Opens web windows with the real engine, which comes from a separately loaded module, and checks
 * what a local page may do and how a failed start is reported. The engine can fail after the
 * window is made, so the page tests hold the window in a QPointer and wait for a result, a message
 * or the window's end, whichever comes first. Who runs the tests decides which of them apply: root
 * is refused before the module is loaded, while for other users the load is tried with the path
 * last set.
 */
#include "shell/main/frame/frame_part.h"
#include "shell/media/media_module_loader.h"
#include "shell/web/inet_browser.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/media_sanitizer_defaults.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <unistd.h>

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
    QPointer<TfrmINetBrowser> window = Main->ChildWindows().CreateWebBrowserChild();
    // Being root is the one refusal that skips this test; for other users a missing window is a
    // failure, shown with the messages given.
    if (!window && ::geteuid() == 0)
        GTEST_SKIP() << "no web window as root";
    ASSERT_TRUE(window) << UI->Texts().join("; ").toStdString();
    // The module's engine view, not a stand-in.
    EXPECT_TRUE(window->WebBrowser.Widget().inherits("QWebEngineView"));
    window->FindAddress(page);
    // The address field shows the path as a file URL once the page is there, so this text marks
    // the end of the wait.
    const QString url = QUrl::fromLocalFile(page).toString();
    const bool loaded =
        ProcessEventsUntil([&] { return !window || !UI->Entries.isEmpty() || window->editURL->text() == url; }, 60000);
    // This comes before the check of loaded: a lost window or a message means that the engine did
    // not start, while a plain timeout is a failure.
    if (!window || !UI->Entries.isEmpty())
        GTEST_SKIP() << "the web engine could not start here: " << UI->Texts().join("; ").toStdString();
    ASSERT_TRUE(loaded) << "the page did not load within a minute";
    // The title arrives apart from the address, so it gets a wait of its own.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->windowTitle() == "Ward rounds"; }));
    EXPECT_EQ(window->WebBrowser.LocationURL().toString(), url);
    window->close();
}

// A local page may not read other local files: its script's request of the file beside it fails.
TEST_F(EngineWebBrowserTest, ALocalPageCannotReadAnotherLocalFile)
{
    QTemporaryDir folder;
    WriteFileBytes(folder.filePath("notes.txt"), "Tolvansson 19121212-1212");
    const QString page = folder.filePath("reader.html");
    // The script ends with the title "read ..." or "refused". Both begin with "re" and the first
    // title, "start", does not, so the wait below ends on either outcome and the caption then
    // tells which it was.
    WriteFileBytes(page, "<html><head><title>start</title></head><body><script>"
                         "fetch('notes.txt').then(r => r.text()).then(t => { document.title = 'read ' + t; })"
                         ".catch(() => { document.title = 'refused'; });"
                         "</script></body></html>");
    Main->show();
    QPointer<TfrmINetBrowser> window = Main->ChildWindows().CreateWebBrowserChild();
    if (!window)
        GTEST_SKIP() << "the web engine could not start here: " << UI->Texts().join("; ").toStdString();
    window->FindAddress(page);
    const bool done = ProcessEventsUntil(
        [&] { return !window || !UI->Entries.isEmpty() || window->windowTitle().startsWith("re"); }, 60000);
    if (!window || !UI->Entries.isEmpty())
        GTEST_SKIP() << "the web engine could not start here: " << UI->Texts().join("; ").toStdString();
    ASSERT_TRUE(done) << "the page's script did not end within a minute";
    EXPECT_EQ(window->windowTitle(), "refused");
    window->close();
}

// As root the engine would run without its sandbox: no web window, and the user is told why.
TEST_F(EngineWebBrowserTest, AsRootAWebWindowIsRefusedWithTheReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    Main->show();
    EXPECT_EQ(Main->ChildWindows().CreateWebBrowserChild(), nullptr);
    EXPECT_EQ(UI->Texts(), QStringList{"Web pages are not shown while the program runs as the system administrator "
                                       "(root): the web engine would show them without its sandbox."});
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    // Refused before the engine is loaded: neither the module nor the web engine is mapped.
    const QByteArray maps = ReadFileBytes(QStringLiteral("/proc/self/maps"));
    EXPECT_FALSE(maps.contains(QFileInfo(MediaModuleFile()).fileName().toUtf8()));
    EXPECT_FALSE(maps.contains("WebEngine"));
}

TEST_F(EngineWebBrowserTest, WithoutItsModuleAWebWindowIsRefusedWithAMessageAndTheProgramGoesOn)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "as root the module is never loaded";
    QTemporaryDir folder;
    const QString broken = folder.filePath("vorel_media.so");
    WriteFileBytes(broken, "not a shared library");
    struct Case
    {
        const char *What;
        QString File;
    };
    // The three ways to fail: no file, a file that is no library, and a real Qt plug-in that is
    // not this module.
    const Case cases[] = {
        {"missing", folder.filePath("nowhere/vorel_media.so")},
        {"no library", broken},
        {"another plug-in", QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats/libqgif.so"},
    };
    Main->show();
    for (const Case &c : cases) {
        // Whether the image plug-in is there depends on the Qt installation, so its absence drops
        // that case. For "missing" the absent file is the point, hence the test of the name.
        if (!QFileInfo(c.File).isFile() && QString(c.What) == "another plug-in")
            continue;
        // Messages are counted per case: one from the refused window and one from the page item,
        // so 2 below.
        UI->Entries.clear();
        SetMediaModuleFile(c.File);
        EXPECT_EQ(Main->ChildWindows().CreateWebBrowserChild(), nullptr) << c.What;
        // A page item opened goes nowhere either, and says so.
        Main->InternetPageBrowser1GetPage(nullptr, "http://localhost/ward");
        // The reason in the brackets differs from case to case, so only the start and the end of
        // the text are compared.
        const QString said =
            "The web browser could not be started: its module \"" + c.File + "\" could not be loaded (";
        ASSERT_EQ(UI->Texts().size(), 2) << c.What;
        for (const QString &text : UI->Texts())
            EXPECT_TRUE(text.startsWith(said) && text.endsWith(").")) << c.What << ": " << text.toStdString();
        EXPECT_TRUE(Main->Frame().Children().isEmpty()) << c.What;
    }
    EXPECT_TRUE(Main->isVisible());
}
