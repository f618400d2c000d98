#include "core/browse/tree_view_controller.h"
#include "core/environment/settings_paths.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "shell/actions/action_updater.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/web/inet_browser.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/stand_in_web_browser.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

class WebBrowserWindowTest : public MainWindowTest
{
protected:
    // The main window is shown first because isVisible() of a bar inside a web window is true only
    // when its ancestors are visible too.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override { MainWindowTest::TearDown(); }
    // The result is dereferenced unchecked, so this is for tests in which a window can be made.
    // Those that expect a refusal call CreateWebBrowserChild and compare with nullptr.
    TfrmINetBrowser &NewWindow() { return *Main->ChildWindows().CreateWebBrowserChild(); }
    // Writes a setting of the local machine's key, which the home and search commands read.
    // ASSERT_TRUE needs a function returning void, and its failure leaves this helper only; the
    // calling test goes on.
    static void SetMachineValue(const QString &Name, const QString &Value)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(RegPathMaker, true));
        registry.WriteString(Name, Value);
    }
    // Sends the key straight to the widget, so it needs neither the focus nor a turn of the event
    // loop and is handled on return.
    static void PressKey(QWidget &Widget, int Key, const QString &Text)
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
        QApplication::sendEvent(&Widget, &press);
    }

    // As a member it exists before SetUp runs and outlives TearDown, so it is in place whenever a
    // test makes a window.
    TStandInWebBrowsers StandIns;
};

} // namespace

TEST_F(WebBrowserWindowTest, TheWindowHasItsBarsMenuAndActions)
{
    TfrmINetBrowser &window = NewWindow();
    EXPECT_EQ(window.windowTitle(), "Web Browser");
    EXPECT_EQ(window.property("HelpContext").toInt(), 1052);
    EXPECT_TRUE(window.editURL->text().isEmpty());
    EXPECT_TRUE(window.toolbarWeb->isVisible());
    EXPECT_TRUE(window.statusbar->isVisible());
    EXPECT_FALSE(window.actionForward->isEnabled());
    EXPECT_FALSE(window.actionAddFavorite->isVisible());
    // -1 goes with the empty list: there is no current entry.
    EXPECT_EQ(window.HistoryIndex, -1);
    EXPECT_TRUE(window.HistoryList.isEmpty());

    // Separators are written as "-", so a single comparison covers the texts, their order and
    // their grouping.
    QStringList menu;
    for (QAction *entry : window.WebMenu->actions())
        menu << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(window.WebMenu->title(), "&Web");
    EXPECT_EQ(menu, QStringList({"&Toolbar", "Status &Bar", "-", "Forward", "Back", "Stop", "-", "Refresh"}));
    QStringList zooms;
    for (QAction *entry : window.popZoomLevel->actions())
        zooms << entry->text();
    EXPECT_EQ(zooms, QStringList({"50 %", "75 %", "100 %", "125 %", "150 %", "200 %", "400 %"}));

    // The view menu entries hide and show their bars.
    window.actionToolbar->trigger();
    window.actionStatusBar->trigger();
    EXPECT_FALSE(window.toolbarWeb->isVisible());
    EXPECT_FALSE(window.statusbar->isVisible());
    // Only the toolbar is brought back, to show that the entry works both ways and that its check
    // mark follows the bar.
    window.actionToolbar->trigger();
    EXPECT_TRUE(window.toolbarWeb->isVisible());
    EXPECT_TRUE(window.actionToolbar->isChecked());
}

// A command the control cannot carry out disables its own action and leaves the other alone; a
// Back that succeeds also enables Forward.
TEST_F(WebBrowserWindowTest, BackAndForwardFollowWhetherTheControlCouldGo)
{
    struct Case
    {
        bool Back; // else Forward
        bool ControlCould;
        bool BackEnabledAfter;
        bool ForwardEnabledAfter;
    };
    // A window starts with Back enabled and Forward disabled. Back that works gives both enabled;
    // Back that fails turns itself off and leaves Forward off. Forward that fails turns itself off
    // and leaves Back on.
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, false},
        {false, true, true, true},
        {false, false, true, false},
    };
    for (const Case &c : cases) {
        // Each case gets a window of its own, since the actions' state left by one case would
        // change the next.
        TfrmINetBrowser &window = NewWindow();
        TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
        // Both answers are set alike, so the one the command does not ask for cannot matter.
        control.CanGoBack = control.CanGoForward = c.ControlCould;
        // A disabled QAction ignores trigger(), and Forward starts disabled, so it is enabled by
        // hand first.
        if (!c.Back)
            window.actionForward->setEnabled(true);
        (c.Back ? window.actionBack : window.actionForward)->trigger();
        EXPECT_EQ(window.actionBack->isEnabled(), c.BackEnabledAfter) << c.Back << c.ControlCould;
        EXPECT_EQ(window.actionForward->isEnabled(), c.ForwardEnabledAfter) << c.Back << c.ControlCould;
    }

    // A navigation about to start makes Back available again; Alt and the arrows stand for them.
    TfrmINetBrowser &window = NewWindow();
    // Back is turned off first, so that finding it enabled below can come only from the event.
    window.actionBack->setEnabled(false);
    TStandInWebBrowsers::Of(window).OnBeforeNavigate();
    EXPECT_TRUE(window.actionBack->isEnabled());
    EXPECT_EQ(window.actionBack->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(window.actionForward->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
}

// ZoomActions stands in the order of the zoom menu, so the factors are matched by index: entry 0
// is "50 %" and gives 0.5, entry 6 is "400 %" and gives 4.
TEST_F(WebBrowserWindowTest, TheZoomLevelsGiveTheirFactors)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    const double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0};
    // The loop indexes factors by the window's actions, so a difference in number must end the
    // test before it.
    ASSERT_EQ(window.ZoomActions.size(), std::size(factors));
    for (size_t i = 0; i < window.ZoomActions.size(); ++i) {
        window.ZoomActions[i]->trigger();
        EXPECT_DOUBLE_EQ(control.ZoomFactor, factors[i]) << window.ZoomActions[i]->text().toStdString();
        EXPECT_TRUE(window.ZoomActions[i]->isChecked());
    }
    // Zoom called with a factor must move the check mark as well. The loop left it on 400 %; 1.25
    // belongs to index 3, "125 %".
    window.Zoom(1.25);
    EXPECT_DOUBLE_EQ(control.ZoomFactor, 1.25);
    EXPECT_TRUE(window.ZoomActions[3]->isChecked());
}

TEST_F(WebBrowserWindowTest, TheControlsEventsReachCaptionAddressAndStatusBar)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    control.OnTitleChange("X");
    EXPECT_EQ(window.windowTitle(), "X");
    // OnNavigateComplete passes no address, so the window has to take it from the control's
    // Location, which must be set before the call.
    control.Location = QUrl("http://ward.test/beds");
    control.OnNavigateComplete();
    EXPECT_EQ(window.editURL->text(), "http://ward.test/beds");
    control.OnStatusTextChange("http://ward.test/next");
    EXPECT_EQ(window.statusbar->currentMessage(), "http://ward.test/next");
}

TEST_F(WebBrowserWindowTest, TheAddressFieldNavigatesOnEnter)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    struct Case
    {
        QString Typed;
        QString Url; // empty: no navigation
    };
    const Case cases[] = {
        {"ward.test/beds", "http://ward.test/beds"},
        {"https://ward.test/", "https://ward.test/"},
        {"/tmp/page.html", "file:///tmp/page.html"},
        {"   ", "about:blank"},
        {"http://[broken", ""},
        {"http://", ""},
    };
    for (const Case &c : cases) {
        control.Navigated.clear();
        window.editURL->setText(c.Typed);
        // The event is built here instead of through PressKey because its accepted flag is read
        // afterwards: Enter is taken even when the address leads nowhere.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window.editURL, &enter);
        EXPECT_TRUE(enter.isAccepted()) << c.Typed.toStdString();
        if (c.Url.isEmpty()) {
            EXPECT_TRUE(control.Navigated.empty()) << c.Typed.toStdString();
            continue;
        }
        ASSERT_EQ(control.Navigated.size(), 1U) << c.Typed.toStdString();
        EXPECT_EQ(control.Navigated[0].toString(), c.Url) << c.Typed.toStdString();
    }
    // Other keys are the field's own.
    control.Navigated.clear();
    window.editURL->clear();
    PressKey(*window.editURL, Qt::Key_A, "a");
    EXPECT_EQ(window.editURL->text(), "a");
    EXPECT_TRUE(control.Navigated.empty());
}

// The commands look the settings up when they run: the window is already open when the pages are
// written, and still goes to them.
TEST_F(WebBrowserWindowTest, HomeSearchAndMessage1400GoWhereTheSettingsSay)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    // Without settings both are a blank page.
    SendMessage(&window, TfrmINetBrowser::WMShowHomePage);
    ASSERT_EQ(control.Navigated.size(), 1U);
    EXPECT_EQ(control.Navigated.back().toString(), "about:blank");

    SetMachineValue("HomePage", "http://home.test/");
    struct Case
    {
        std::function<void()> Do;
        QString Url;
    };
    // The order matters. No search page is set during the first four cases, so Search falls back
    // to the home page; the last case writes one and must then go there. An empty address given to
    // FindAddress also means the home page.
    const Case cases[] = {
        {[&] { SendMessage(&window, TfrmINetBrowser::WMShowHomePage); }, "http://home.test/"},
        {[&] { window.actionHome->trigger(); }, "http://home.test/"},
        {[&] { window.actionSearch->trigger(); }, "http://home.test/"},
        {[&] { window.FindAddress(QString()); }, "http://home.test/"},
        {[&] {
             SetMachineValue("SearchPage", "http://find.test/");
             window.actionSearch->trigger();
         },
         "http://find.test/"},
    };
    for (const Case &c : cases) {
        // Cleared before each command, so that the count of 1 shows that it navigated once and
        // element 0 is its own address.
        control.Navigated.clear();
        c.Do();
        ASSERT_EQ(control.Navigated.size(), 1U) << c.Url.toStdString();
        EXPECT_EQ(control.Navigated[0].toString(), c.Url);
        EXPECT_EQ(window.editURL->text(), c.Url);
    }
    window.actionRefresh->trigger();
    window.actionStop->trigger();
    EXPECT_EQ(control.Refreshes, 1);
    EXPECT_EQ(control.Stops, 1);
}

// The callback answers a page's request with the control that is to show the new page. It must be
// the second window's control, not the opener's, or the page would replace the one that asked.
TEST_F(WebBrowserWindowTest, ANewWindowRequestOpensASecondWebWindow)
{
    TfrmINetBrowser &window = NewWindow();
    TWebBrowserControl *taken = TStandInWebBrowsers::Of(window).OnNewWindow();
    const std::vector<TfrmINetBrowser *> windows = TStandInWebBrowsers::Windows(*Main);
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_EQ(windows[0], &window);
    EXPECT_EQ(taken, &windows[1]->WebBrowser);
    EXPECT_TRUE(windows[1]->isVisible());
}

// A page that opens windows without end meets the window limit: what is open stays, each further
// request is refused with a word on the opener's status bar, not with a box per request.
TEST_F(WebBrowserWindowTest, APageOpeningWindowsPastTheLimitIsRefusedQuietly)
{
    // The limit holds for the whole process, so the destructor puts the old one back even when a
    // failed ASSERT leaves the test early. The old value is read when the object is made, which
    // must come before the limit is set to 5.
    const struct TRestoreLimit
    {
        int32_t Limit = ChildWindowLimit();
        ~TRestoreLimit() { SetChildWindowLimit(Limit); }
    } restore;
    SetChildWindowLimit(5);
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    int taken = 0;
    // A refused request returns null, so the sum counts the windows that were opened.
    for (int i = 0; i < 130; ++i)
        taken += control.OnNewWindow() ? 1 : 0;
    // The opener is one of the 5 windows allowed, which leaves 4 for its page; the other 126
    // requests are refused.
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(TStandInWebBrowsers::Windows(*Main).size(), 5U);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.statusbar->currentMessage(),
              QStringLiteral("The page's new window was not opened: no more windows can be made."));
    // Asked for by the user, the refusal says so.
    EXPECT_EQ(Main->ChildWindows().CreateWebBrowserChild(), nullptr);
    // This one message comes from the direct call just above; the 130 requests of the page added
    // none.
    ASSERT_EQ(UI->Texts().size(), 1);
    EXPECT_TRUE(UI->Texts()[0].startsWith(QStringLiteral("No more windows can be opened")))
        << UI->Texts()[0].toStdString();
}

// The windows pages open have a small bound of their own, for a chain of pages each opening the
// next as for one page: what is open stays, the person can still open web windows.
TEST_F(WebBrowserWindowTest, PagesOpeningWindowsPastTheirOwnBoundAreRefusedOnTheStatusBar)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    int taken = 0;
    // All 8 stay within the bound, so the window fetched next is one that a page opened.
    for (int i = 0; i < 8; ++i)
        taken += control.OnNewWindow() ? 1 : 0;
    // The last one opened opens others in turn.
    TfrmINetBrowser *opened = TStandInWebBrowsers::Windows(*Main).back();
    for (int i = 0; i < 125; ++i)
        taken += TStandInWebBrowsers::Of(*opened).OnNewWindow() ? 1 : 0;
    // The bound is shared along the chain: 8 windows from the first page and 2 from the opened one
    // make 10, and its other 123 requests are refused. With the user's own window 11 are open.
    EXPECT_EQ(taken, 10);
    EXPECT_EQ(TStandInWebBrowsers::Windows(*Main).size(), 11U);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opened->statusbar->currentMessage(),
              QStringLiteral("The page's new window was not opened: no more windows can be made."));
    // A window the user asks for is not held to the pages' bound, so it is made although that
    // bound is reached.
    EXPECT_NE(Main->ChildWindows().CreateWebBrowserChild(), nullptr);
    // A window a page opened that closes makes room for another.
    opened->close();
    // The closed window goes only when its posted deletion is delivered; then 9 of the 10 are
    // left, and the first page may open one more.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(control.OnNewWindow(), nullptr);
}

TEST_F(WebBrowserWindowTest, AnEngineThatCannotStartIsReportedOnceAndTheWindowCloses)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    // The second call reaches a window that is already closing but not yet freed, as its deletion
    // waits for the posted event below. That keeps the references valid, and the failure must not
    // be reported again.
    control.OnEngineFailed();
    control.OnEngineFailed();
    EXPECT_EQ(UI->Texts(), QStringList{"The web browser could not be started."});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TStandInWebBrowsers::Windows(*Main).empty());
    EXPECT_TRUE(Main->isVisible());
}

TEST_F(WebBrowserWindowTest, CopyTakesTheAddressFieldsSelectionOnly)
{
    TfrmINetBrowser &window = NewWindow();
    // The main window's Copy action works on the active child, so the web window is made active
    // first.
    Main->Frame().ActivateChild(&window);
    QAction &copy = *Main->Frame().Action("actionEditCopy");
    window.editURL->setText("http://ward.test/beds");
    window.editURL->setFocus();
    window.editURL->setSelection(7, 9);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.focusWidget() == window.editURL; }));
    // The enabled state is worked out by the action updates, so they are run by hand after each
    // change of focus or selection.
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(copy.isEnabled());
    // A known text goes onto the clipboard first, so that the copy is seen to replace it.
    QGuiApplication::clipboard()->setText("before");
    copy.trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ward.test");

    // With the focus on the page instead of the address field there is nothing for Copy to take,
    // and the action must go off.
    TStandInWebBrowsers::Of(window).setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.focusWidget() == &window.WebBrowser.Widget(); }));
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_FALSE(window.CanCopyFromFocusedEdit());
}

TEST_F(WebBrowserWindowTest, AddFavoriteWritesAShortcutNamedAfterThePage)
{
    TfrmINetBrowser &window = NewWindow();
    TStandInWebBrowser &control = TStandInWebBrowsers::Of(window);
    control.Location = QUrl("http://ward.test/beds?x=1");
    // The colon and the angle brackets are dropped from the file name, which turns this title into
    // "Beds ward 3"; the address keeps its query unchanged.
    control.Title = "Beds: <ward> 3";
    window.actionAddFavorite->trigger();
    const QString file = UserDataFolder + "Favorites/Beds ward 3.url";
    // Compared as bytes, so the CR LF line ends and the last line's end count too.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[InternetShortcut]\r\nURL=http://ward.test/beds?x=1\r\n"));
}

TEST_F(WebBrowserWindowTest, PagesOpenInTheDropTargetsWindowElseInANewOne)
{
    TfrmINetBrowser &target = NewWindow();
    // WhileDroppedOn names the drop target while the callback runs, so the page must be asked for
    // inside it. The target here is the web control, and its own window navigates.
    Main->DataBrowser().WhileDroppedOn(&target.WebBrowser.Widget(), [&] {
        Main->InternetPageBrowser1GetPage(&Main->DataBrowser().InternetPageBrowser1(), "http://ward.test/a");
    });
    ASSERT_EQ(TStandInWebBrowsers::Of(target).Navigated.size(), 1U);
    EXPECT_EQ(TStandInWebBrowsers::Of(target).Navigated[0].toString(), "http://ward.test/a");
    EXPECT_EQ(TStandInWebBrowsers::Windows(*Main).size(), 1U);

    // The main window is no web control, so the page gets a new window, and the first one's record
    // stays at one address.
    Main->DataBrowser().WhileDroppedOn(Main.get(), [&] {
        Main->InternetPageBrowser1GetPage(&Main->DataBrowser().InternetPageBrowser1(), "http://ward.test/b");
    });
    const std::vector<TfrmINetBrowser *> windows = TStandInWebBrowsers::Windows(*Main);
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_EQ(windows[1]->editURL->text(), "http://ward.test/b");
    EXPECT_EQ(TStandInWebBrowsers::Of(target).Navigated.size(), 1U);
}

TEST_F(WebBrowserWindowTest, TheHomePageItemDroppedOnAWebControlOpensThere)
{
    // Written before the tree is rebuilt and its item opened, so that the page item leads to this
    // address.
    SetMachineValue("HomePage", "http://home.test/");
    TfrmINetBrowser &target = NewWindow();
    Main->DataBrowser().RebuildTree();
    QTreeWidgetItem *internet = nullptr;
    // The item is found by its text, since its place among the top-level items depends on the
    // other sources.
    for (int i = 0; i < Main->DataBrowser().TreeView1().topLevelItemCount(); ++i)
        if (Main->DataBrowser().TreeView1().topLevelItem(i)->text(0) == "Internet")
            internet = Main->DataBrowser().TreeView1().topLevelItem(i);
    ASSERT_NE(internet, nullptr);
    // The item is expanded and the events are processed before its children are counted, so that a
    // branch filled on expansion has them by then.
    internet->setExpanded(true);
    QApplication::processEvents();
    ASSERT_GE(internet->childCount(), 1);
    Main->DataBrowser().TreeView1().setCurrentItem(internet->child(0));

    // The web control takes the drag of a tree item, and the page opens in its window.
    QWidget &control = target.WebBrowser.Widget();
    // Ends the drag on the control as the tree would, at a point inside it. The current item set
    // above is the one that is dropped.
    Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), &control, 5, 5);
    ASSERT_EQ(TStandInWebBrowsers::Of(target).Navigated.size(), 1U);
    EXPECT_EQ(TStandInWebBrowsers::Of(target).Navigated[0].toString(), "http://home.test/");
    EXPECT_EQ(TStandInWebBrowsers::Windows(*Main).size(), 1U);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join("; ").toStdString();
}

TEST_F(WebBrowserWindowTest, TheControlTakesTheDragOfATreeItemOnly)
{
    TfrmINetBrowser &window = NewWindow();
    QWidget &control = window.WebBrowser.Widget();
    QWidget plainSource;
    struct Case
    {
        QObject *Source;
        QVariant Payload;
        bool Accepted;
    };
    // Both conditions are needed: the drag must come from the tree and must carry a valid payload.
    // The second case lacks the payload, the third the right source.
    const Case cases[] = {
        {&Main->DataBrowser().TreeView1(), QVariant(1), true},
        {&Main->DataBrowser().TreeView1(), QVariant(), false},
        {&plainSource, QVariant(1), false},
    };
    for (const Case &c : cases) {
        // The event keeps a bare pointer to the mime data, so the data must stay owned here until
        // the event has been sent.
        const std::unique_ptr<QMimeData> mime = BeginInternalDrag({c.Source, c.Payload, nullptr, nullptr, {}});
        QDragEnterEvent move(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
        EXPECT_EQ(move.isAccepted(), c.Accepted) << c.Payload.isValid();
        // The running drag is shared state, so it is ended before the next case begins its own.
        CancelInternalDrag();
    }
}
