/*
 * Checks the window messages by which other programs and the monitoring side tell the main window
 * of changes, and whether pasting is available. Deliver posts a message and has it handled at
 * once; the bus test sends it through a TInstanceClaim, whose callback posts it to the same
 * window. Handling re-reads patient data, changes the list of active patients or refreshes the
 * browser tree. The tests recognise a refresh by the hourglass count in UI, or by folders that
 * were created after the tree was filled and now appear in it.
 */
#include "core/browse/tree_view_controller.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/single_instance.h"
#include "platform/messages/messages.h"
#include "plot/persist/plot_clipboard_formats.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/reader_set.h"
#include "support/file_bytes.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"

#include <QMdiArea>
#include <QMimeData>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Handles the message as the window's queue does.
void Deliver(TfrmMain &Main, uint32_t Msg, intptr_t WParam, intptr_t LParam)
{
    // PostMessage merely queues the message. Flushing just this event type runs the handler before
    // Deliver returns and leaves other posted events waiting.
    PostMessage(&Main, Msg, WParam, LParam);
    QCoreApplication::sendPostedEvents(&Main, TMessageEvent::EventType());
}

QStringList ChildTexts(const QTreeWidgetItem &Item)
{
    QStringList texts;
    for (int i = 0; i < Item.childCount(); ++i)
        texts << Item.child(i)->text(0);
    return texts;
}

} // namespace

TEST_F(PatientWindowTest, ThePatientsDataFileIsPatientElsePatientQyx)
{
    // The folder's path ends in a slash, so file names are appended as they stand; chopped(1)
    // below takes the slash off to show that a location without one works too.
    const QString both = PatientFolder(QStringLiteral("Both"));
    WriteFileBytes(both + QStringLiteral("PATIENT"), "x");
    WriteFileBytes(both + QStringLiteral("Patient.qyx"), "x");
    const QString qyx = PatientFolder(QStringLiteral("Qyx"));
    // Written in another case than Patient.qyx: the search ignores case, and the result keeps the
    // name as it is on disk.
    WriteFileBytes(qyx + QStringLiteral("patient.QYX"), "x");
    const QString neither = PatientFolder(QStringLiteral("Neither"));
    // A folder named Patient is no data file, so the result stays empty.
    QDir().mkpath(neither + QStringLiteral("Patient"));
    const struct
    {
        QString Location;
        QString Expected;
    } cases[] = {
        {both, both + QStringLiteral("PATIENT")},
        {qyx.chopped(1), qyx + QStringLiteral("patient.QYX")},
        {neither, QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFramePart::PatientDataFileOf(c.Location), c.Expected) << c.Location.toStdString();
}

TEST_F(PatientWindowTest, PatientDataChangedReReadsThePatientsFileAndRefreshesTheTree)
{
    WriteFileBytes(PatientFolder(QStringLiteral("WithPatient")) + QStringLiteral("Patient"), "x");
    WriteFileBytes(PatientFolder(QStringLiteral("WithQyx")) + QStringLiteral("Patient.qyx"), "x");
    Activate(QStringLiteral("WithPatient"), 1);
    Activate(QStringLiteral("WithQyx"), 2);
    Activate(QStringLiteral("Empty"), 3);
    // Patient 1 has Patient and patient 2 has Patient.qyx, so both refresh; 3 is active without a
    // data file and does not; 9 was given to no patient here and refreshes all the same.
    const struct
    {
        intptr_t RegistrationNo;
        bool Refreshed;
    } cases[] = {{1, true}, {2, true}, {3, false}, {9, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.RegistrationNo);
        // Set to true first, so the false expected below shows that handling the message overwrote
        // it, even in the cases without a data file.
        Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult = true;
        const int refreshes = UI->HourglassCount;
        Deliver(*Main, TFramePart::WMPatientDataChangedMessage, c.RegistrationNo, 0);
        EXPECT_FALSE(Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult);
        EXPECT_EQ(UI->HourglassCount > refreshes, c.Refreshed);
    }
    // The data files hold a single x, yet nothing may be reported to the user.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PatientWindowTest, PatientDataChangedForAllReloadsTheActivePatientsWithTheRuleOfLParam)
{
    // Without the analyzer's list, a registered number is dropped by its rules and kept
    // (renumbered) without them.
    const struct
    {
        intptr_t LParam;
        bool StaysActive;
    } cases[] = {{0, false}, {1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.LParam);
        TStaticPatient *patient = Activate(QStringLiteral("Registered"), 4);
        // Asserted first, because a patient without the number 4 would say nothing about the rules
        // for registered ones.
        ASSERT_EQ(patient->GetPatientRegistrationNo(), 4);
        const int refreshes = UI->HourglassCount;
        // WParam 0 addresses all patients. LParam 0 applies the rules and 1 leaves them out, so
        // the patient stays in the list with 1 alone.
        Deliver(*Main, TFramePart::WMPatientDataChangedMessage, 0, c.LParam);
        const auto &active = Main->Bedside().PatientManager1().GetActivePatients();
        // Compares pointers without looking into the patient, which may no longer exist once it
        // has left the list.
        EXPECT_EQ(std::find(active.begin(), active.end(), patient) != active.end(), c.StaysActive);
        EXPECT_GT(UI->HourglassCount, refreshes);
        Main->Bedside().PatientManager1().PatientActivation(PatientFolder(QStringLiteral("Registered")), false, 0);
    }
}

TEST_F(PatientWindowTest, CollectingStartedRefreshesTheChannelsPatientFolderElseEverything)
{
    Main->DataBrowser().SetInternetEnabled(false);
    TStaticPatient *patient = Activate(QStringLiteral("A"), -1);
    QDir().mkpath(PatientFolder(QStringLiteral("A")) + QStringLiteral("old"));
    QDir().mkpath(PatientFolder(QStringLiteral("B")) + QStringLiteral("old"));
    Main->AddBrowserPath(Sandbox.Path() + QStringLiteral("/patients"));
    Main->DataBrowser().RebuildTree();
    QTreeWidgetItem *branch = nullptr;
    for (int i = 0; i < Main->DataBrowser().TreeView1().topLevelItemCount(); ++i)
        if (Main->DataBrowser().TreeView1().topLevelItem(i)->text(0).endsWith(QStringLiteral("/patients/")))
            branch = Main->DataBrowser().TreeView1().topLevelItem(i);
    ASSERT_NE(branch, nullptr);
    branch->setExpanded(true);
    ASSERT_EQ(ChildTexts(*branch), QStringList({"A", "B"}));
    for (int i = 0; i < 2; ++i)
        branch->child(i)->setExpanded(true);
    ASSERT_EQ(ChildTexts(*branch->child(0)), QStringList({"old"}));
    // Created after the expansion, so the tree does not show them until the folder that holds them
    // is read again.
    QDir().mkpath(PatientFolder(QStringLiteral("A")) + QStringLiteral("new"));
    QDir().mkpath(PatientFolder(QStringLiteral("B")) + QStringLiteral("new"));

    TDataCollectChannel *channel =
        Main->Bedside().PatientManager1().GetNewDataCollectChannel(patient, Connection(1, "M1"));
    ASSERT_NE(channel, nullptr);
    // WParam carries the channel's index, which leads to patient A's folder and so to a refresh of
    // that folder alone.
    Deliver(*Main, TFramePart::WMCollectingStartedMessage, channel->GetChannelIndex(), 0);
    // Looks the item up by name on each call, since a refresh may put new items in place of the
    // old ones; "(gone)" tells a missing item from one without children.
    const auto childrenOf = [&](const char *Name) {
        for (int i = 0; i < branch->childCount(); ++i)
            if (branch->child(i)->text(0) == QLatin1String(Name))
                return ChildTexts(*branch->child(i));
        return QStringList({"(gone)"});
    };
    EXPECT_EQ(childrenOf("A"), QStringList({"new", "old"}));
    EXPECT_EQ(childrenOf("B"), QStringList({"old"})) << "only the channel's patient folder";

    // This test made one channel, and the index sent here is 5 past it, so it names none.
    Deliver(*Main, TFramePart::WMCollectingStartedMessage, channel->GetChannelIndex() + 5, 0);
    // The full refresh may leave the folders collapsed, so they are expanded before their children
    // are compared.
    branch->setExpanded(true);
    for (int i = 0; i < branch->childCount(); ++i)
        branch->child(i)->setExpanded(true);
    EXPECT_EQ(childrenOf("B"), QStringList({"new", "old"})) << "an unknown channel refreshes everything";
    Main->Bedside().PatientManager1().FreeChannel(channel->GetChannelIndex());
}

TEST_F(PatientWindowTest, ExternalMonitorStateChangedPostsCollectingStartedOnlyWhenCollecting)
{
    // These calls merely post, so the count taken next still dates from before any handling.
    Main->ExternalMonitorStateChanged(7, false);
    Main->ExternalMonitorStateChanged(8, true);
    const int refreshes = UI->HourglassCount;
    // No channel 8 was made here, so its message refreshes everything, once. Had 7 been posted as
    // well, the count would have risen by 2.
    QCoreApplication::sendPostedEvents(Main.get(), TMessageEvent::EventType());
    EXPECT_EQ(UI->HourglassCount, refreshes + 1) << "one message, for channel 8";
}

TEST_F(PatientWindowTest, TheMessagesOfOtherProgramsArriveOverTheBusAsPosted)
{
    if (!SessionBusAvailable())
        GTEST_SKIP() << "no session bus";
    // The process id keeps test runs side by side from claiming the same name.
    const QString edition = QStringLiteral("TestWindowP%1").arg(QCoreApplication::applicationPid());
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    // Posts instead of handling, so the work is done later in the event loop and not inside the
    // bus call.
    claim.SetOnMessage([main = Main.get()](uint32_t Msg, intptr_t WParam, intptr_t LParam) {
        PostMessage(main, Msg, WParam, LParam);
    });
    WriteFileBytes(PatientFolder(QStringLiteral("Bus")) + QStringLiteral("Patient"), "x");
    Activate(QStringLiteral("Bus"), 1);
    // Activated with -1 in place of a registered number, so the later message for all patients
    // drops Bus and leaves this one: 2 active patients become 1.
    Activate(QStringLiteral("Kept"), -1);
    Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult = true;
    const int refreshes = UI->HourglassCount;
    // The empty string expected here stands for a call that went through without an error.
    EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QStringLiteral("PatientDataChanged"),
                                               {QVariant(int(1)), QVariant(int(0))}),
              QString());
    // The call can return before the message is handled, so events are processed until the count
    // moves.
    ASSERT_TRUE(ProcessEventsUntil([&] { return UI->HourglassCount > refreshes; }));
    EXPECT_FALSE(Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult);

    EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QStringLiteral("PatientDataChanged"),
                                               {QVariant(int(0)), QVariant(int(0))}),
              QString());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Main->Bedside().PatientManager1().GetActivePatients().size() == 1; }));
    // The callback holds a bare pointer to the main window, so it is removed before that window
    // goes.
    claim.SetOnMessage(nullptr);
}

TEST_F(PatientWindowTest, PasteIsAvailableForAPlotObjectASeriesObjectOrTextWithOrWithoutAChild)
{
    // Keeps the desktop's clipboard out of the test. The nullptr at the end takes this one away
    // again, so later tests do not meet its contents.
    SetClipboard(std::make_unique<TMemoryClipboard>());
    const auto place = [](const QString &Format, const QString &Text) {
        TClipboardContents contents;
        if (!Format.isEmpty())
            contents.AddData(Format, QByteArray("abc"));
        contents.SetText(Text);
        contents.Place();
    };
    // The first four cases run with a child window, the last two without. Plot data can be pasted
    // either way, and image/png in neither.
    const struct
    {
        QString Format;
        QString Text;
        bool WithChild;
        bool Available;
    } cases[] = {
        {VorelPlotObjectFormat, QString(), true, true},  {VorelObjectFormat, QString(), true, true},
        {QString(), QStringLiteral("12"), true, true},   {QStringLiteral("image/png"), QString(), true, false},
        {VorelPlotObjectFormat, QString(), false, true}, {QStringLiteral("image/png"), QString(), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.Format + c.Text).toStdString());
        place(c.Format, c.Text);
        // The first case creates the child and the next three reuse it; ClearAll closes it before
        // the fifth.
        if (c.WithChild && Main->Frame().Children().isEmpty())
            Main->Frame().ActivateChild(Main->CreateMDIChild());
        if (!c.WithChild)
            Main->ClearAll(true);
        // The value returned and the one the frame keeps must agree.
        EXPECT_EQ(Main->UpdatePasteAvailability(), c.Available);
        EXPECT_EQ(Main->Frame().GetPasteAvailable(), c.Available);
    }
    SetClipboard(nullptr);
}
