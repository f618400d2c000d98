/*
 * Checks the main window as it stands after creation and the rules of its single parts: the
 * frame's colours and bars, the components and their wiring, the file readers' order, cursors,
 * tools, undo handles, broadcasts, browser branches and drags. The tests call Main and its parts
 * directly instead of sending mouse or key events, and the window is shown only where a picture of
 * it is needed. MessageCounter stands in for a control deep inside a plot window and tells whether
 * a broadcast has arrived.
 */
#include "care/browse/care_event_reader.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/idle_detector.h"
#include "core/units/unit_converter.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/screen_cursors.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "support/shell/main_window_fixture.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Counts the messages of one number that reach it.
class MessageCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int Count = 0;
    uint32_t Msg = 0;

protected:
    bool event(QEvent *Event) override
    {
        // The cast is valid only after the type check to its left. A matching message is counted
        // and reported as handled; anything else takes the widget's normal course.
        if (Event->type() == TMessageEvent::EventType() && static_cast<TMessageEvent *>(Event)->Msg == Msg) {
            ++Count;
            return true;
        }
        return QWidget::event(Event);
    }
};

} // namespace

TEST_F(MainWindowTest, TheFramesColourShowsOnTheSplitterWithoutRestylingThePlotWindows)
{
    Main->show();
    QApplication::processEvents();
    const QSplitterHandle *handle = Main->Frame().SplitterTreeView().handle(1);
    ASSERT_TRUE(handle->isVisible());
    // Away from the grip in the handle's middle.
    const QImage picture = Main->Frame().SplitterTreeView().grab().toImage();
    EXPECT_EQ(picture.pixelColor(handle->geometry().center().x(), handle->geometry().top() + 2), QColor(13, 96, 179));
    // A style sheet on the splitter would be passed down to the widgets inside it and give them a
    // QStyleSheetStyle. The colour must therefore come without one, and a plot window made
    // afterwards is checked for that style and for the frame's colour.
    EXPECT_TRUE(Main->Frame().SplitterTreeView().styleSheet().isEmpty());
    TPlotMDIChild *child = Main->CreateMDIChild();
    QApplication::processEvents();
    for (const QWidget *widget : {static_cast<const QWidget *>(child), static_cast<const QWidget *>(child->Plot)}) {
        EXPECT_FALSE(widget->style()->inherits("QStyleSheetStyle")) << widget->metaObject()->className();
        EXPECT_NE(widget->palette().color(QPalette::Window), QColor(13, 96, 179))
            << widget->metaObject()->className() << " keeps its own colours";
    }
}

TEST_F(MainWindowTest, CreationSetsUpTheFrameAndEveryComponent)
{
    EXPECT_EQ(Main->windowTitle(), QStringLiteral("JUXvorel"));
    // isVisibleTo asks whether the bar would show if Main were shown, so it gives a meaningful
    // answer although this test does not show the window.
    EXPECT_FALSE(Main->Frame().StatusBar1().isVisibleTo(Main.get()));
    EXPECT_EQ(Main->Frame().StatusBar1().findChildren<QLabel *>().size(), 2);
    QStringList bars;
    for (QToolBar *bar : Main->Frame().ControlBar1())
        bars << bar->objectName();
    EXPECT_EQ(bars, (QStringList{QStringLiteral("toolbarGeneral"), QStringLiteral("toolbarPlotTools"),
                                 QStringLiteral("toolbarPlot"), QStringLiteral("toolbarRichText"),
                                 QStringLiteral("toolbarXScale"), QStringLiteral("toolbarJUX"),
                                 QStringLiteral("toolbarTemplates")}));
    EXPECT_EQ(Main->Frame().MDIArea().background().color(), QColor(13, 96, 179));
    EXPECT_EQ(Main->TemplatePages().TabSetTemplate().palette().color(QPalette::Window), QColor(13, 96, 179));
    EXPECT_EQ(Main->TemplatePages().TabControlPatients().palette().color(QPalette::Window), QColor(13, 96, 179));

    for (QObject *component : std::initializer_list<QObject *>{
             &Main->DataBrowser().TreeViewController1(), Main->DataBrowser().FileInterprenter1(),
             Main->DataBrowser().Readers().UlvarReader1(), Main->DataBrowser().Readers().CareEventReader1(),
             Main->DataBrowser().Readers().PlexaReader1(), Main->DataBrowser().Readers().Qyv600Reader1(),
             &Main->DataBrowser().DiscBrowserGeneralPurpose(), &Main->Bedside().PatientManager1(),
             &Main->Bedside().PatientManagerArchive(), &Main->Bedside().InternalPatientKeyDB1(),
             Main->DataBrowser().Readers().ReadQyv600QyxFiles1(), &Main->DataRoad().SerieMath1(),
             &Main->DataRoad().UnitConverter1(), &Main->TemplatePages().IdleDetector1(), Main->Frame().Timer1(),
             &Main->Bedside().TcpExportManager1(), &Main->DataRoad().SeriesTableDataExport(),
             Main->GetVorelStateControl()})
    {
        ASSERT_NE(component, nullptr);
        // With Main as its parent, the component is deleted by Qt together with the window.
        EXPECT_EQ(component->parent(), Main.get());
    }
    EXPECT_FALSE(Main->DataBrowser().DiscBrowserGeneralPurpose().GetEnabled());
    EXPECT_FALSE(Main->DataBrowser().DiscBrowserGeneralPurpose().GetReadOnly());
    EXPECT_TRUE(Main->DataBrowser().Readers().UlvarReader1()->GetResearchDataEnabled());
    EXPECT_EQ(Main->Bedside().PatientManager1().GetInternalPatientKeyDB(), &Main->Bedside().InternalPatientKeyDB1());
    EXPECT_EQ(Main->Bedside().PatientManagerArchive().GetFileInterpreter(), Main->DataBrowser().FileInterprenter1());
    EXPECT_TRUE(Main->Frame().Timer1()->isActive());
    EXPECT_EQ(Main->Frame().Timer1()->interval(), 1000);
    EXPECT_EQ(Main->DataRoad().UndoList().GetGroupLimit(), 50);
    EXPECT_EQ(Main->Frame().HelpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/JUXvorel.html"));
    EXPECT_EQ(Main->Frame().HelpContext(), 1018);
    EXPECT_EQ(Main->Frame().CursorInside(), 0);
    EXPECT_EQ(Main->GetCurrentTool(), ptPointer);
    EXPECT_TRUE(Main->GetPatientSupport());
    // The idle detector keeps its defaults: one minute, not running.
    EXPECT_FALSE(Main->TemplatePages().IdleDetector1().GetEnabled());
}

TEST_F(MainWindowTest, TheReadersAreOfferedFilesInTheirOrder)
{
    // The order is compared only after sorting, since the readers may have been registered in
    // another one. WindowsFileReader1 has the level 255 and comes last, so the more specific
    // readers see a file before it.
    Main->DataBrowser().FileInterprenter1()->SortFileReaders();
    QStringList names;
    for (TFileTypeReader *reader : Main->DataBrowser().FileInterprenter1()->GetFileReaders())
        names << reader->objectName();
    // The monitoring-system reader sees ".XML" files before the bedside-analyzer reader.
    EXPECT_EQ(names, (QStringList{"ImageReader1", "UlvarReader1", "CareEventReader1", "PlexaReader1",
                                  "FileFilterReader1", "Qyv600Reader1", "VeltrascanReader1", "LicoxNRXReader1",
                                  "RichTextReader1", "SCGMReader1", "WindowsFileReader1"}));
    EXPECT_EQ(Main->DataBrowser().Readers().Qyv600Reader1()->GetPriorityLevel(), 1);
    EXPECT_EQ(Main->DataBrowser().Readers().WindowsFileReader1()->GetPriorityLevel(), 255);
}

TEST_F(MainWindowTest, TheProgramCursorsAreLoadedByNumber)
{
    // Numbers 1 to 7 are the program's own bitmap cursors. 0 and -1 are Qt's arrow and blank
    // shapes instead: the pointer and line tools use 0, and adding points uses -1.
    for (int32_t number = 1; number <= 7; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ScreenCursor(number).shape(), Qt::BitmapCursor);
        EXPECT_FALSE(ScreenCursor(number).pixmap().isNull());
    }
    EXPECT_EQ(ProgramCursorName(6), QStringLiteral("ZOOMIN"));
    EXPECT_EQ(ScreenCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ScreenCursor(-1).shape(), Qt::BlankCursor);
}

TEST_F(MainWindowTest, TheTemplatePathEndsWithASlashAndPatientSupportStaysOn)
{
    Main->SetTemplatePath(QStringLiteral("/data/Template"));
    EXPECT_EQ(Main->GetTemplatePath(), QStringLiteral("/data/Template/"));
    Main->SetTemplatePath(QStringLiteral("/data/Other/"));
    EXPECT_EQ(Main->GetTemplatePath(), QStringLiteral("/data/Other/"));
    Main->SetPatientSupport(false);
    EXPECT_TRUE(Main->GetPatientSupport());
}

TEST_F(MainWindowTest, SetCurrentToolFollowsItsRules)
{
    struct Case
    {
        TPlotTools Current, New, Tool;
        int32_t Cursor;
    };
    // Asking for the tool already in force goes back to the pointer: ptZoomIn on ptZoomIn gives
    // ptPointer and cursor 0. From ptZoomOut to ptLine the cursor falls from 7 to 0, so the old
    // tool's cursor must not linger.
    const Case cases[] = {
        {ptPointer, ptZoomIn, ptZoomIn, 6},   {ptZoomIn, ptZoomIn, ptPointer, 0},
        {ptPointer, ptPointer, ptPointer, 0}, {ptPointer, ptAddPoints, ptAddPoints, -1},
        {ptPointer, ptMoveX, ptMoveX, 1},     {ptPointer, ptMoveY, ptMoveY, 2},
        {ptPointer, ptSelect, ptSelect, 4},   {ptPointer, ptEvents, ptEvents, 5},
        {ptPointer, ptZoomOut, ptZoomOut, 7}, {ptZoomOut, ptLine, ptLine, 0},
    };
    // The child exists before the first change, so it has to follow each switch rather than pick
    // the tool up at its creation. Selecting and both zooms turn on the mark rectangle;
    // ptAddPoints alone turns on adding points.
    TPlotMDIChild *child = Main->CreateMDIChild();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Current) << " -> " << int(c.New));
        // This step is left out when the tool is already right, because setting it again would
        // toggle it off. After the first case ptZoomIn is in force, and the second case starts
        // from just that.
        if (Main->GetCurrentTool() != c.Current)
            Main->SetCurrentTool(c.Current);
        ASSERT_EQ(Main->GetCurrentTool(), c.Current);
        Main->SetCurrentTool(c.New);
        EXPECT_EQ(Main->GetCurrentTool(), c.Tool);
        EXPECT_EQ(Main->Frame().CursorInside(), c.Cursor);
        // The plot window followed at once.
        EXPECT_EQ(child->Plot->GetEnableMarkRect(), c.Tool == ptSelect || c.Tool == ptZoomIn || c.Tool == ptZoomOut);
        EXPECT_EQ(child->Plot->GetAddingPointsGraphically(), c.Tool == ptAddPoints);
    }
}

TEST_F(MainWindowTest, PlotWindowsStartEmptyWithHandlesNeverReused)
{
    // Peeking does not use the handle up: if it is 5, the first window gets 5 and the second 6.
    const int32_t first = TPlotMDIChild::PeekNextPlotUndoHandle();
    TPlotMDIChild *a = Main->CreateMDIChild();
    TPlotMDIChild *b = Main->CreateMDIChild();
    EXPECT_EQ(a->GetPlotUndoHandle(), first);
    EXPECT_EQ(b->GetPlotUndoHandle(), first + 1);
    EXPECT_EQ(a->Plot->GetSeries().SerieCount(), 0);
    EXPECT_EQ(a->Plot->GetXAxis().Get(0), nullptr);
    EXPECT_EQ(a->Plot->GetYAxis().Get(0), nullptr);
    a->close();
    // Delivers the deferred deletion now, so the first window is really gone before the next is
    // made. Its handle is still not given out again: starting from 5, the third window gets 7.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TPlotMDIChild *c = Main->CreateMDIChild();
    EXPECT_EQ(c->GetPlotUndoHandle(), first + 2);

    Main->Frame().ActivateChild(c);
    EXPECT_EQ(Main->GetActivePlotChild(), c);
    // A subwindow that is no plot window: while it is active there is no active plot child, and
    // null comes back instead of the plot that was active before. The MDI area takes ownership of
    // it.
    auto *other = new QMdiSubWindow;
    other->setWidget(new QWidget);
    Main->Frame().MDIArea().addSubWindow(other);
    other->show();
    Main->Frame().ActivateChild(other);
    EXPECT_EQ(Main->GetActivePlotChild(), nullptr);
}

TEST_F(MainWindowTest, BroadcastsReachNestedControlsOfEveryWindowBeforeReturning)
{
    std::vector<MessageCounter *> counters;
    for (int window = 0; window < 2; ++window) {
        TPlotMDIChild *child = Main->CreateMDIChild();
        // The counter sits two levels below the plot, as a child of a plain widget, so a broadcast
        // that stopped at the plot's direct children would leave it at 0.
        auto *outer = new QWidget(child->Plot);
        auto *inner = new MessageCounter(outer);
        inner->Msg = 1126;
        counters.push_back(inner);
    }
    // No events are processed between this call and the counts, so a message that was merely
    // posted would not have arrived yet. A count of exactly 1 also shows that no counter is
    // reached twice.
    Main->BroadCastAllSimple(1126, 0, 0);
    for (MessageCounter *counter : counters)
        EXPECT_EQ(counter->Count, 1);
}

TEST_F(MainWindowTest, AddBrowserPathAddsAWiredEnabledBranchWithoutRebuildingTheTree)
{
    int renames = 0;
    // The handler is put on the general-purpose browser, not on the new branch. Calling the
    // branch's own event later and finding renames at 1 proves that a rename in the branch ends up
    // here.
    Main->DataBrowser().DiscBrowserGeneralPurpose().OnRenameFileEvent = [&](const QString &, const QString &) {
        ++renames;
    };
    const int topNodes = Main->DataBrowser().TreeView1().topLevelItemCount();
    const size_t branches = Main->DataBrowser().DiscBrowsers().size();
    Main->AddBrowserPath(QStringLiteral("/data/x"));
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), branches + 1);
    TDiscBrowser &branch = *Main->DataBrowser().DiscBrowsers().back();
    EXPECT_EQ(branch.GetStartPath(), QStringLiteral("/data/x/"));
    EXPECT_TRUE(branch.GetEnabled());
    EXPECT_EQ(branch.GetFileInterprenter(), Main->DataBrowser().FileInterprenter1());
    ASSERT_TRUE(branch.OnRenameFileEvent);
    branch.OnRenameFileEvent(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(renames, 1);
    const std::vector<TTreeBranchBrowser *> known = Main->DataBrowser().TreeViewController1().GetBranchBrowsers();
    EXPECT_NE(std::find(known.begin(), known.end(), &branch), known.end());
    // The controller already knows the branch, but its node appears only with RebuildTree, so the
    // number of top nodes is still the one from before.
    EXPECT_EQ(Main->DataBrowser().TreeView1().topLevelItemCount(), topNodes);

    Main->AddBrowserPath(QStringLiteral("/data/y/"));
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().back()->GetStartPath(), QStringLiteral("/data/y/"));
}

TEST_F(MainWindowTest, BranchesShowTheirFolderAndAMissingFolderGivesAnEmptyTopFolder)
{
    // Only this test's branches: not the settings' default branch nor the internet pages.
    Main->FreeDiscBrowsers();
    Main->DataBrowser().SetInternetEnabled(false);
    // Creates "branch" with one folder in it. "missing" is not created, yet its branch gets a top
    // node too.
    QDir(Sandbox.Path()).mkpath(QStringLiteral("branch/Smith"));
    Main->AddBrowserPath(Sandbox.Path() + QStringLiteral("/branch"));
    Main->AddBrowserPath(Sandbox.Path() + QStringLiteral("/missing"));
    Main->DataBrowser().RebuildTree();
    ASSERT_EQ(Main->DataBrowser().TreeView1().topLevelItemCount(), 2);
    QTreeWidgetItem *branch = Main->DataBrowser().TreeView1().topLevelItem(0);
    EXPECT_EQ(branch->text(0), Sandbox.Path() + QStringLiteral("/branch/"));
    branch->setExpanded(true);
    ASSERT_EQ(branch->childCount(), 1);
    EXPECT_EQ(branch->child(0)->text(0), QStringLiteral("Smith"));
    QTreeWidgetItem *missing = Main->DataBrowser().TreeView1().topLevelItem(1);
    missing->setExpanded(true);
    EXPECT_EQ(missing->childCount(), 0);

    // Freeing the browsers also takes their nodes out of the tree, without a rebuild. UI must have
    // stayed empty through all of this, so the missing folder raised no message either.
    Main->FreeDiscBrowsers();
    EXPECT_TRUE(Main->DataBrowser().DiscBrowsers().empty());
    EXPECT_EQ(Main->DataBrowser().TreeView1().topLevelItemCount(), 0);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(MainWindowTest, TheFrameAcceptsDragsFromAPlotOrATreeNodeWithData)
{
    TPlotMDIChild *child = Main->CreateMDIChild();
    EXPECT_TRUE(Main->FormDragOver(child->Plot));
    // Refused as long as the test has made no node current; the same call is accepted below, once
    // the new branch's node is current. The MDI area is neither a plot nor the tree and is refused
    // too.
    EXPECT_FALSE(Main->FormDragOver(&Main->DataBrowser().TreeView1()));
    Main->AddBrowserPath(Sandbox.Path());
    Main->DataBrowser().RebuildTree();
    Main->DataBrowser().TreeView1().setCurrentItem(Main->DataBrowser().TreeView1().topLevelItem(0));
    EXPECT_TRUE(Main->FormDragOver(&Main->DataBrowser().TreeView1()));
    EXPECT_FALSE(Main->FormDragOver(&Main->Frame().MDIArea()));
}
