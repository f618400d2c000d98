/*
 * Checks the way from a tree node or a file name to a plot window, and from there to the copies of
 * the series that the history's motor keeps. A recording branch is put into the data browser, so
 * the tests can count how often data is asked for while nodes are double-clicked, dropped or
 * updated. Update requests wait in the event queue until a test sends the posted events, and the
 * motor's progress calls show how many passes ran. Other tests bring in files by name, whole or
 * split at a blank, through test readers and real ones. Tree nodes hold plain pointers to items,
 * so the tree has to be emptied before the items go.
 */
#include "core/axis/axis.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "core/browse/file_type_reader.h"
#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "core/series/video_serie.h"
#include "core/units/unit_converter.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/plexa/plexa_fixture.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Stamped on the items and variables made here and reported by TRoadBrowser as its own type, so
// both sides have to keep the same string.
const QString RoadType = QStringLiteral("Road");

// A branch that delivers one series of its items' data per request (the value Y), offers two item
// actions and nothing new, and records what it is asked.
class TRoadBrowser : public TTreeBranchBrowser
{
public:
    using TTreeBranchBrowser::TTreeBranchBrowser;
    QString GetBrowserID() const override { return QStringLiteral("ID-Road"); }
    QString GetBrowserType() const override { return RoadType; }

    int Deliveries = 0;
    double Y = 7;
    QStringList Performed;

protected:
    // Adds no items: the tests build the nodes they need by hand with NodeFor.
    void DoBrowse(TBrowseItem *, TBrowseItemList &) override {}
    // Hands back a flat series of two points, at 46000 and 46001, both with the value Y. The
    // result type is left as the caller set it.
    bool DoGetData(TBrowseItem *, TGetDataResultList &ResultList, TGetDataResultType &) override
    {
        ++Deliveries;
        auto serie = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        auto item = std::make_unique<TSingleFileVariable>();
        item->SetBrowserType(RoadType);
        // The variable carries the branch's type along with the data, so that a full update can
        // ask this branch for the series again.
        dataSet.SetVariable(std::move(item));
        dataSet.AddPoint(std::make_unique<TXYPoint>(46000, Y));
        dataSet.AddPoint(std::make_unique<TXYPoint>(46001, Y));
        ResultList.push_back(std::move(serie));
        return true;
    }
    // The order counts: the menu test triggers the last entry and expects it to be "Second".
    bool DoGetItemActions(TBrowseItem *, TMenuItemList &MenuItemsList) override
    {
        for (const char *caption : {"First", "Second"}) {
            auto item = std::make_unique<TItemActionMenuItem>();
            item->Caption = QString::fromLatin1(caption);
            MenuItemsList.push_back(std::move(item));
        }
        return true;
    }
    // Logs the item and the action as one string, for example "Var:Second", so a test sees both
    // which node and which entry arrived.
    bool DoPerformItemAction(TBrowseItem *Item, TItemActionMenuItem *MenuItem) override
    {
        Performed << Item->GetCaption() + QLatin1Char(':') + MenuItem->Caption;
        return true;
    }
};

class DataRoadTest : public MainWindowTest
{
protected:
    // The order is fixed: the history window needs the main window, and Motor() reaches into the
    // history window, so the progress handler can only be set once that window exists.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        // Created with the main window as parent, so the fixture keeps a plain pointer and does
        // not delete it.
        Browser = new TRoadBrowser(Main.get());
        Main->DataBrowser().TreeViewController1().InsertBrowser(Browser);
        Motor().OnProgress = [this](TObject *, TProcess Process, int32_t Percent) {
            // Turns a call into an entry such as "all:0" for the start of a re-reading pass. Any
            // process other than pUpdatingAllParameters is logged as "work".
            Progress << QStringLiteral("%1:%2").arg(Process == pUpdatingAllParameters ? "all" : "work").arg(Percent);
        };
    }
    // Takes things down in the reverse order of their dependence. The nodes go before the items
    // they point to, the plot windows close while the motor still exists, and the history window
    // goes before the base class ends the main window it was made with.
    void TearDown() override
    {
        Main->DataBrowser().TreeViewAdapter()->Clear();
        Items.clear();
        Main->ClearAll(true);
        History.reset();
        MainWindowTest::TearDown();
    }

    // The reference is valid only while History exists, which is from SetUp until TearDown resets
    // it.
    TVeltrascanDataMotor &Motor() const { return *History->VeltrascanDataMotor1; }

    // A node at the top of the tree for an item of the given kind, which the test keeps.
    template <typename T>
    TTreeNode *NodeFor(const QString &Caption, const QString &Path = {})
    {
        Items.push_back(std::make_unique<T>());
        return NodeForItem(Items.back().get(), Caption, Path);
    }
    // Does not take ownership: the caller keeps the item alive for as long as the node is in the
    // tree. The path is applied only to items derived from TDiscBrowseItem and is dropped without
    // notice for others.
    TTreeNode *NodeForItem(TBrowseItem *Item, const QString &Caption, const QString &Path = {})
    {
        Item->SetCaption(Caption);
        Item->SetBrowserType(RoadType);
        if (auto *disc = dynamic_cast<TDiscBrowseItem *>(Item))
            disc->SetPath(Path);
        TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->AddChild(nullptr, Caption);
        node->SetData(Item);
        return node;
    }

    // A plot window showing one series of the given values, through the data road.
    TPlotMDIChild *WindowWithSeries(double Y)
    {
        TGetDataResultList list;
        list.push_back(DaySerie(QStringLiteral("S"), Y, Y));
        Main->ShowDataObjects(QString(), list, Main.get(), gdrtSeries);
        return dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
    }

    // Counts entries that match as a whole, so "work:0" does not count "work:50".
    int Count(const QString &Entry) const { return static_cast<int>(Progress.count(Entry)); }

    std::unique_ptr<TfrmSerieCanvas> History;
    TRoadBrowser *Browser = nullptr;
    // Owns the items behind the nodes made by NodeFor. It has to outlive those nodes, which store
    // plain pointers.
    std::vector<std::unique_ptr<TBrowseItem>> Items;
    QStringList Progress;
};

// Differs from a bare DaySerie in having a variable of the branch's type on its data set. That
// gives a re-reading pass something to ask the branch for, where a series without it has no link
// to the branch.
std::unique_ptr<TSerie> SerieOfVariable(double Y)
{
    auto serie = DaySerie(QStringLiteral("Read"), Y, Y);
    auto item = std::make_unique<TSingleFileVariable>();
    item->SetBrowserType(RoadType);
    serie->GetDataSet()->SetVariable(std::move(item));
    return serie;
}

// What a saved plot written under Name gives to the program, as its reader hands it over.
TGetDataResultList SavedPlotResults(const QString &Name)
{
    WriteFileBytes(Name, SavedPlotFile(0));
    TSaveIt saveIt;
    saveIt.FileName = Name;
    saveIt.Open();
    // The list is a member of a local object, so it is moved out explicitly; a plain return would
    // try to copy a list of owning pointers.
    return std::move(saveIt.ResultList);
}

} // namespace

// Three requests with two different flag pairs are queued before any is handled. They stand for a
// burst in which equal requests have to merge while different ones are kept apart.
TEST_F(DataRoadTest, UpdateRequestsOfABurstDoTheWorkOncePerFlagPair)
{
    for (double y : {1.0, 2.0}) {
        TGetDataResultList list;
        list.push_back(SerieOfVariable(y));
        Main->ShowDataObjects(QString(), list, Main.get(), gdrtSeries);
    }
    ASSERT_EQ(Motor().GetCount(), 2);
    // Showing the two series may have reported progress already, and that must not enter the
    // counts below.
    Progress.clear();
    Main->DoDelayedUpdateSeries(false, true);
    Main->DoDelayedUpdateSeries(false, true);
    Main->DoDelayedUpdateSeries(true, false);
    // Delivers the events waiting for the main window right here, so the test needs no running
    // event loop and no waiting time.
    QCoreApplication::sendPostedEvents(Main.get());
    // Two passes, not three: one of the two identical requests did the work. The re-reading
    // pass took the work list too, each series once.
    EXPECT_EQ(Count("work:0"), 1);
    // The re-reading pass asked the branch once for each series; the other pass asked nothing.
    EXPECT_EQ(Count("all:0"), 1);
    // Two series with one request each make 2; a second re-reading pass would make it 4.
    EXPECT_EQ(Browser->Deliveries, 2);
}

TEST_F(DataRoadTest, AnUpdateOfChangedSeriesRepaintsOnlyTheirWindows)
{
    // A fixed time makes the moment of the last full update a value that can be compared exactly
    // at the end of the test.
    SetClock(std::make_unique<TFixedClock>(46100));
    TPlotMDIChild *changed = WindowWithSeries(5);
    TPlotMDIChild *unchanged = WindowWithSeries(5);
    // Both windows get the same new point of 1000 above a flat line of 5, but only one data set is
    // marked for redrawing. An axis that reaches 1000 therefore shows which window was
    // recalculated.
    for (TPlotMDIChild *child : {changed, unchanged}) {
        TQyvDataSet &dataSet = *child->Plot->GetSeries().Get(0)->GetDataSet();
        TXYPoint *added = dataSet.AppendPoint(std::make_unique<TXYPoint>(46002, 1000));
        dataSet.UpdateDataInformation(added, nullptr);
        dataSet.NeedsToBeRedrawn = child == changed;
    }
    // With the first flag false the pass works on marked data sets only and reads nothing from the
    // branch.
    Main->DoDelayedUpdateSeries(false, true);
    QCoreApplication::sendPostedEvents(Main.get());
    EXPECT_GE(changed->Plot->GetYAxis().Get(0)->GetAxisMax(), 1000);
    EXPECT_LT(unchanged->Plot->GetYAxis().Get(0)->GetAxisMax(), 1000);
    EXPECT_FALSE(changed->Plot->GetSeries().Get(0)->GetDataSet()->NeedsToBeRedrawn);
    EXPECT_EQ(Count("all:0"), 0) << "nothing is read again";

    // A full update recalculates every window and notes its time.
    Main->DoDelayedUpdateSeries(true, false);
    QCoreApplication::sendPostedEvents(Main.get());
    // This data set was not marked, so its axis can only have grown because a full update does not
    // look at the mark.
    EXPECT_GE(unchanged->Plot->GetYAxis().Get(0)->GetAxisMax(), 1000);
    EXPECT_EQ(Main->DataRoad().LastGraphUpdate(), 46100);
    // The clock is set outside the fixture, so the fixed one is removed here before other tests
    // run.
    SetClock(nullptr);
}

// Passing an existing plot window as the target adds the series to it instead of opening another
// one. The list mixes two plain series with a video series, because the video series gets no Y
// axis of its own and also changes the current tool.
TEST_F(DataRoadTest, SeriesShownOnAPlotWindowGetNewAxesAndOneHistoryCopyEach)
{
    TPlotMDIChild *child = Main->CreateMDIChild();
    TGetDataResultList list;
    list.push_back(DaySerie(QStringLiteral("A"), 0, 1));
    auto video = std::make_unique<TVideoSerie>(nullptr);
    list.push_back(std::move(video));
    list.push_back(DaySerie(QStringLiteral("B"), 2, 3));
    // The line tool has to be chosen before the series are shown, otherwise the change to the
    // pointer could not be seen.
    Main->SetCurrentTool(ptLine);
    Main->ShowDataObjects(QString(), list, child, gdrtSeries);

    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Main->Frame().Children().size(), 1) << "no new window";
    EXPECT_EQ(Main->GetCurrentTool(), ptPointer) << "a video series turns the line tool into the pointer";
    const std::vector<TSerieObject *> shown = child->Plot->GetSeries().Items();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(child->Plot->GetYAxis().Count(), 2) << "a Y axis for each plain series";
    const std::vector<TSerieObject *> copies = Motor().GetSerieList();
    ASSERT_EQ(copies.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i) {
        // The same pointer on both sides: the copy is a new series object that shares the data
        // set, so points are not duplicated.
        EXPECT_EQ(copies[i]->GetDataSet(), shown[i]->GetDataSet());
        EXPECT_EQ(copies[i]->ClassName(), shown[i]->ClassName());
        // The plot's series, the motor's copy and the history list's own copy.
        EXPECT_EQ(shown[i]->GetDataSet()->GetNoOfUsers(), 3);
    }
    EXPECT_EQ(copies[0]->GetUseYAxis(), nullptr) << "the history's copies have no axes";
}

// The branch's delivery count tells whether an action led to reading data. The double click makes
// it 1, the drop on the plot makes it 2, and the folder and the status bar leave it there.
TEST_F(DataRoadTest, ADroppedOrDoubleClickedItemShowsItsDataInOneUndoTransaction)
{
    TTreeNode *node = NodeFor<TSingleFileVariable>(QStringLiteral("Var"));
    Main->DataBrowser().TreeViewAdapter()->SetSelected(node);
    Main->TreeView1DblClick();
    ASSERT_EQ(Main->Frame().Children().size(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 1);

    // Onto the plot control; the transaction ends with the drop.
    Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), child->Plot, 10, 10);
    // The drop lands in the window that the double click opened, so its plot goes from one series
    // to two and no further window is needed.
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 2);
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
    EXPECT_EQ(Main->DataBrowser().DragAndDropTarget(), nullptr);
    EXPECT_EQ(Browser->Deliveries, 2);

    // A folder does not open on a double click; a drop on anything else does nothing.
    Main->DataBrowser().TreeViewAdapter()->SetSelected(
        NodeFor<TFolder>(QStringLiteral("Folder"), QStringLiteral("/d/")));
    Main->TreeView1DblClick();
    Main->DataBrowser().TreeViewAdapter()->SetSelected(node);
    // The status bar stands for a target that is neither a plot nor the window area. The variable
    // is selected again first, so that it is the target and not the selected node that stops the
    // drop.
    Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), static_cast<QObject *>(&Main->Frame().StatusBar1()), 0, 0);
    EXPECT_EQ(Browser->Deliveries, 2);
}

// A failure in the middle of reading must leave nothing half done: one message, no open undo
// transaction and no empty plot window.
TEST_F(DataRoadTest, AnItemThatCannotBeReadSaysCouldNotOpenOnce)
{
    // Inherits the type of TRoadBrowser, so the same items lead to it, and throws in place of
    // delivering.
    struct TFailingBrowser : TRoadBrowser
    {
        using TRoadBrowser::TRoadBrowser;
        bool DoGetData(TBrowseItem *, TGetDataResultList &, TGetDataResultType &) override
        {
            throw Exception(QStringLiteral("damaged"));
        }
    };
    // The fixture's branch has the same type and would deliver normally, so it is switched off to
    // let the failing one answer.
    Browser->SetEnabled(false);
    auto *failing = new TFailingBrowser(Main.get());
    Main->DataBrowser().TreeViewController1().InsertBrowser(failing);
    Main->DataBrowser().TreeViewAdapter()->SetSelected(NodeFor<TSingleFileVariable>(QStringLiteral("Var")));
    Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), Main->Frame().MDIArea().viewport(), 0, 0);
    // The list is compared as a whole: a second message, or the text "damaged" of the exception,
    // would fail the test.
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Could not open")});
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
}

// Compares pairs of nodes directly instead of sorting a tree, in both directions where the order
// matters, so that a comparison which contradicts itself shows up.
TEST_F(DataRoadTest, TheTreeSortsByLevelThenCaptionAndTopFoldersKeepTheirOrder)
{
    TTreeNode *top1 = NodeFor<TTopFolder>(QStringLiteral("Z top"));
    TTreeNode *top2 = NodeFor<TTopFolder>(QStringLiteral("A top"));
    TTreeNode *folderB = NodeFor<TFolder>(QStringLiteral("B"));
    TTreeNode *folderb = NodeFor<TFolder>(QStringLiteral("b"));
    TTreeNode *variable = NodeFor<TSingleFileVariable>(QStringLiteral("A"));
    // A node without an item has no level to compare.
    TTreeNode *bare = Main->DataBrowser().TreeViewAdapter()->AddChild(nullptr, QStringLiteral("bare"));
    // A result of 0 leaves two nodes as they stand, which holds for the two top folders, for a
    // node without an item and for a missing node. The level counts before the caption: folder "B"
    // comes before variable "A". Captions that differ only in case still get a fixed order, "B"
    // before "b".
    const struct
    {
        TTreeNode *A;
        TTreeNode *B;
        int Sign;
    } cases[] = {
        {bare, folderB, 0},      {folderB, nullptr, 0},  {top1, top2, 0},       {top2, top1, 0},
        {folderB, folderb, -1},  {folderb, folderB, 1},  {folderB, folderB, 0}, {top1, folderB, -1},
        {folderB, variable, -1}, {variable, folderB, 1},
    };
    for (const auto &c : cases) {
        const int result = Main->TreeView1Compare(c.A, c.B);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1: a result of -5
        // gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign)
            << (c.A ? Main->DataBrowser().TreeViewAdapter()->GetText(c.A) : QString()).toStdString() << " / "
            << (c.B ? Main->DataBrowser().TreeViewAdapter()->GetText(c.B) : QString()).toStdString();
    }
}

// A variable or top folder gives its own path, while a catheter has to take that of its father,
// here "/data/P1/". A catheter without a father gives an empty path and not the default, which is
// kept for the case that no node is selected.
TEST_F(DataRoadTest, ThePathOfTheSelectedNodeFollowsItsItem)
{
    TBrowseItemList tops;
    auto *patient = tops.Create<TPatient>(nullptr);
    patient->SetPath(QStringLiteral("/data/P1/"));
    auto *catheter = tops.Create<TCatheter>(patient);
    const struct
    {
        const char *Name;
        TTreeNode *Node;
        QString Expected;
    } cases[] = {
        {"variable", NodeFor<TSingleFileVariable>("v", "/data/P1/"), "/data/P1/"},
        {"top folder", NodeFor<TTopFolder>("t", "/data/"), "/data/"},
        {"catheter", NodeForItem(catheter, "c"), "/data/P1/"},
        {"catheter without father", NodeFor<TCatheter>("c2"), ""},
        {"no node", nullptr, "default"},
    };
    for (const auto &c : cases) {
        Main->DataBrowser().TreeViewAdapter()->SetSelected(c.Node);
        EXPECT_EQ(Main->GetPathFromActiveTreeNode(QStringLiteral("default")), c.Expected) << c.Name;
    }
    // The list tops ends with this test body, before TearDown runs, and the catheter's node points
    // into it. The tree is therefore emptied here while the item still exists.
    Main->DataBrowser().TreeViewAdapter()->Clear();
    Items.clear();
}

// The steps build on each other: the two presets added by hand are changed or kept, a third is
// appended, and the later lookups read the list in that state.
TEST_F(DataRoadTest, ParameterPresetsFollowTheirRules)
{
    auto &presets = Main->GetVorelStateControl()->GetListOfParameterAxisScale();
    // The display name differs from the name on purpose: "Lac" is shown as "Lac shown". This tells
    // a kept preset from one made anew, and a lookup of the display name from one of the plain
    // name.
    const auto preset = [](const char *Name, const char *ID, const char *Unit) {
        auto p = std::make_unique<TParameterAxisScale>();
        p->ParameterName = QString::fromLatin1(Name);
        p->ParameterDisplayName = p->ParameterName + QStringLiteral(" shown");
        p->ParameterID = QString::fromLatin1(ID);
        p->UsedParameterUnit = QString::fromLatin1(Unit);
        return p;
    };
    presets.push_back(preset("Glc", "", "mmol/L"));
    presets.push_back(preset("Lac", "Qyv600Substance2", "mmol/L"));

    // The unit no longer converts: the preset starts again from the source.
    Main->TreeViewController1Parameter(QStringLiteral("Glc"), QString(), QStringLiteral("mg/dL"));
    EXPECT_EQ(presets[0]->ParameterName, QStringLiteral("Glc"));
    EXPECT_EQ(presets[0]->ParameterDisplayName, QStringLiteral("Glc"));
    EXPECT_EQ(presets[0]->ParameterID, QString());
    EXPECT_EQ(presets[0]->UsedParameterUnit, QStringLiteral("mg/dL"));
    // By ID when one is given; a unit that converts keeps the preset.
    Main->TreeViewController1Parameter(QStringLiteral("Lactate"), QStringLiteral("Qyv600Substance2"),
                                       QStringLiteral("mmol/L"));
    EXPECT_EQ(presets[1]->ParameterName, QStringLiteral("Lac"));
    // No match appends; blanks are ignored.
    Main->TreeViewController1Parameter(QStringLiteral("HR"), QString(), QStringLiteral("1/min"));
    Main->TreeViewController1Parameter(QStringLiteral("  "), QString(), QStringLiteral("1/min"));
    // The two presets from the start plus "HR"; the name of two blanks added nothing.
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[2]->ParameterDisplayName, QStringLiteral("HR"));
    EXPECT_EQ(presets[2]->UsedParameterUnit, QStringLiteral("1/min"));

    // The preferred unit needs both the name and the ID to fit. "Lactate" with the right ID fails
    // on the name, and "HR" with the ID "X" fails on the ID, so both keep the unit of the source.
    const struct
    {
        const char *Name;
        const char *ID;
        QString Expected;
    } units[] = {
        {"Lac", "Qyv600Substance2", "mmol/L"},
        {"Lactate", "Qyv600Substance2", "source"},
        {"HR", "", "1/min"},
        {"HR", "X", "source"},
    };
    for (const auto &c : units) {
        // Filled beforehand, so that a lookup without a match shows as an unchanged value.
        QString unit = QStringLiteral("source");
        Main->TreeViewController1GetPreferredUnit(QString::fromLatin1(c.Name), QString::fromLatin1(c.ID),
                                                  QStringLiteral("source"), unit);
        EXPECT_EQ(unit, c.Expected) << c.Name << " " << c.ID;
    }
    QString name = QStringLiteral("Lactate");
    Main->TreeViewController1GetParameterNameFromParameterID(QStringLiteral("Qyv600Substance2"), name);
    EXPECT_EQ(name, QStringLiteral("Lac shown"));
    name = QStringLiteral("Unknown");
    // An empty ID must not match, although the presets "Glc" and "HR" have an empty ID themselves.
    Main->TreeViewController1GetParameterNameFromParameterID(QString(), name);
    EXPECT_EQ(name, QStringLiteral("Unknown"));
}

// Needs no main window, because the function is static. The loop goes one step past each end of
// the named range: 1 to 6 have names, while 0 and 7 give an empty string, as does an ID with
// another beginning.
TEST(ParameterNames, AnalyzerSubstancesAreNamedByTheirNumber)
{
    const char *expected[] = {"", "Glucose", "Lactate", "Glycerol", "Urea", "Glutamate", "Pyruvate", ""};
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(TfrmMain::GetNameFromParameterID(QStringLiteral("Qyv600Substance%1").arg(i)),
                  QString::fromLatin1(expected[i]))
            << i;
    EXPECT_EQ(TfrmMain::GetNameFromParameterID(QStringLiteral("Other1")), QString());
}

TEST_F(DataRoadTest, TheBranchsItemActionsAppearInBothMenusAndReachTheBranch)
{
    TTreeNode *node = NodeFor<TSingleFileVariable>(QStringLiteral("Var"));
    Main->DataBrowser().TreeViewAdapter()->SetSelected(node);
    QMenu *explorer = Main->Frame().Action(QStringLiteral("actionTreeView"))->menu();
    QMenu *explorerNew = Main->Frame().Action(QStringLiteral("actionTreeViewNew"))->menu();
    QMenu *popupNew = Main->findChild<QMenu *>(QStringLiteral("actionTreeViewNewPopup"));
    ASSERT_TRUE(explorer && explorerNew && popupNew);
    // Leaves out hidden entries and separators, so the comparison covers what a user can read in
    // the menu.
    const auto captions = [](const QMenu *Menu) {
        QStringList found;
        for (const QAction *action : Menu->actions())
            if (action->isVisible() && !action->isSeparator())
                found << action->text();
        return found;
    };
    // Taken before the menu is opened, so the entries of the branch can be told from the fixed
    // ones. They are expected after these.
    const QStringList explorerBefore = captions(explorer);
    // Opening either menu builds the entries afresh, never twice.
    for (int round = 0; round < 2; ++round) {
        Main->mmTreeViewClick();
        Main->popupmenuTreeViewPopup();
    }
    EXPECT_EQ(captions(explorer), explorerBefore + QStringList({"First", "Second"}));
    // The popup menu has entries of its own in front, so only its last two are compared.
    EXPECT_EQ(captions(Main->Frame().PopupMenuTreeView()).mid(captions(Main->Frame().PopupMenuTreeView()).size() - 2),
              (QStringList{"First", "Second"}));
    // The branch offers nothing new to create, which both menus for new items show by a
    // placeholder entry.
    EXPECT_EQ(captions(explorerNew), QStringList{"(Empty)"});
    EXPECT_EQ(captions(popupNew), QStringList{"(Empty)"});

    // The last action of the menu is "Second". Triggering it runs the whole way back to
    // DoPerformItemAction, with the selected node's item.
    explorer->actions().back()->trigger();
    EXPECT_EQ(Browser->Performed, QStringList{"Var:Second"});
}

TEST_F(DataRoadTest, AFileNoReaderClaimsGoesToTheImportWizardWithItsName)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("notes.xyz"));
    WriteFileBytes(name, "a;b\n1;2\n");
    QString asked;
    // The wizard is modal and holds up OpenFile until it closes. The timer is therefore set
    // beforehand and fires inside the wizard's own event loop, where it notes the file name and
    // cancels.
    QTimer::singleShot(0, [&asked] {
        if (auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget())) {
            asked = wizard->FullFileName;
            wizard->reject();
        }
    });
    // The name arrives in quotes, as from a command line, and has to reach the wizard without
    // them.
    Main->OpenFile(QStringLiteral("\"") + name + QStringLiteral("\""), false);
    EXPECT_EQ(asked, name);
    // After a cancel the data road no longer refers to the wizard, and no plot window was opened
    // for the file.
    EXPECT_EQ(Main->DataRoad().ImportWizard(), nullptr);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
}

// Five windows are closed at once, but the tree is to be built again only a single time and not
// once for each window.
TEST_F(DataRoadTest, ClearAllClosesEveryWindowAndEmptiesTheHistory)
{
    for (int i = 0; i < 5; ++i)
        WindowWithSeries(i);
    ASSERT_EQ(Motor().GetCount(), 5);
    int rebuilds = 0;
    Browser->OnCouldNotGetData = nullptr;
    struct TCountingBrowser : TRoadBrowser
    {
        using TRoadBrowser::TRoadBrowser;
        int *Browsed = nullptr;
        // Counts only requests without a start item, which are those for the top level of the
        // tree. Requests below a node do not count as a rebuild.
        void DoBrowse(TBrowseItem *Start, TBrowseItemList &) override
        {
            if (!Start)
                ++*Browsed;
        }
    };
    auto *counting = new TCountingBrowser(Main.get());
    // Set before the branch is inserted, because DoBrowse follows the pointer without a check.
    counting->Browsed = &rebuilds;
    Main->DataBrowser().TreeViewController1().InsertBrowser(counting);
    Main->ClearAll(false);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    EXPECT_EQ(Motor().GetCount(), 0);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(DataRoadTest, ClearAllKeepsTheSeriesOfTheTemplate)
{
    // The history window handed its motor to the template controller when it was made.
    EXPECT_EQ(Main->TemplatePages().TemplateController1().GetVeltrascanDataMotor(), &Motor());
    Motor().SetRemoveUnusedSeries(false); // the history keeps what the closed windows showed
    for (int i = 0; i < 5; ++i)
        WindowWithSeries(i);
    ASSERT_EQ(Motor().GetCount(), 5);
    // The template describes and keeps the first three.
    for (int i = 0; i < 3; ++i) {
        // The list of the motor is in the order of showing, so the indexes 0 to 2 are the series
        // with the values 0, 1 and 2.
        TSerieObject &series = *Motor().GetSerieList()[static_cast<size_t>(i)];
        Main->TemplatePages().TemplateController1().AddDataSetTemplate(
            Main->TemplatePages().TemplateController1().MakeTemplateForSeries(series));
        // This, together with the template added above, is what makes ClearAll pass over the data
        // set; the two series without it are removed.
        Main->TemplatePages().TemplateController1().DeleteProtectDataSet(series.GetDataSet());
    }
    Main->ClearAll(false);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    ASSERT_EQ(Motor().GetCount(), 3);
    // Each series is flat at the number of its window, so the first value proves that the right
    // three are left and that they kept their order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Motor().GetSerieList()[static_cast<size_t>(i)]->GetDataSet()->First()->YValue, i);
    // The template is emptied while the three data sets it refers to still exist, ahead of the
    // full clearing in TearDown.
    Main->TemplatePages().TemplateController1().ClearAndFree();
}

namespace {

// Claims ".TWO" files as two items and folders named "patient*" as one; each item delivers one
// series captioned with the item's caption.
class TTwoItemReader : public TFileTypeReader
{
public:
    using TFileTypeReader::TFileTypeReader;
    QString ClassName() const override { return QStringLiteral("TTwoItemReader"); }
    // The captions in the order of delivery, which lets a test check what was opened as well as
    // how often.
    QStringList Delivered;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    // Creates two items for a file but one for a folder, with the index added to the caption: "My
    // Plot.two" gives "My Plot.two0" and "My Plot.two1", and "patient 1" gives "patient 10".
    // Returning false for other folders leaves them unclaimed. The extension is not looked at
    // here.
    bool DoBrowseFile(TBrowseItem *Father, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        const QFileInfo info(FullFileName);
        const bool folder = info.isDir();
        if (folder && !info.fileName().startsWith(QStringLiteral("patient")))
            return false;
        for (int i = 0; i < (folder ? 1 : 2); ++i) {
            auto *item = ResultList.Create<TSingleFileVariable>(Father);
            item->SetPath(info.path() + QLatin1Char('/'));
            item->SetFileName(info.fileName());
            item->SetCaption(info.fileName() + QString::number(i));
            // Marks the item with this reader's identifier, the same string that
            // DoFileTypeReaderIdentifier reports for the reader.
            item->SetFileTypeIdentifier(DoFileTypeReaderIdentifier());
        }
        return true;
    }
    // The comparison respects case, so it relies on getting the name in capitals; the test's own
    // file ends in ".two" and is claimed all the same.
    bool DoSupportsExtension(const QString &Name) override { return Name.endsWith(QStringLiteral(".TWO")); }
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *Item, TGetDataResultList &ResultList, TGetDataResultType &ResultType) override
    {
        Delivered << Item->GetCaption();
        ResultList.push_back(DaySerie(Item->GetCaption(), 1, 2));
        ResultType = gdrtSeries;
        return true;
    }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("Two"); }
};

} // namespace

// A name split at a blank arrives as two arguments. The first, ending in "My", names no file and
// is carried over; the second is joined to it with a blank, which gives "My Plot.two". Each
// delivered item opens a window, so the file with two items makes two.
TEST_F(DataRoadTest, NamesOpenWholeOrJoinedToTheCarriedPart)
{
    auto *reader = new TTwoItemReader(Main.get());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("My Plot.two"));
    WriteFileBytes(file, "x");
    QDir(folder.path()).mkdir(QStringLiteral("patient 1"));
    const struct
    {
        const char *Name;
        QStringList Arguments;
        QStringList Delivered;
        int Windows;
    } cases[] = {
        {"quoted", {"\"\"" + file + "\""}, {"My Plot.two0", "My Plot.two1"}, 2},
        {"split at the blank", {folder.filePath("My"), "Plot.two"}, {"My Plot.two0", "My Plot.two1"}, 2},
        {"a folder", {folder.filePath("patient 1")}, {"patient 10"}, 1},
        {"neither", {folder.filePath("missing")}, {}, 0},
    };
    // A name that reaches the import wizard by mistake must not wait for a user.
    QTimer closer;
    QStringList wizardAsked;
    QObject::connect(&closer, &QTimer::timeout, [&wizardAsked] {
        if (auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget())) {
            wizardAsked << wizard->FullFileName;
            wizard->reject();
        }
    });
    // Repeats every 50 ms, unlike a single shot, because any of the OpenFile calls below could
    // bring up the wizard.
    closer.start(50);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        wizardAsked.clear();
        reader->Delivered.clear();
        // A part left over from an earlier name would be put in front of the first argument of
        // this case.
        Main->ResetPartOfFileName();
        for (const QString &argument : c.Arguments)
            Main->OpenFile(argument, false);
        EXPECT_EQ(reader->Delivered, c.Delivered);
        EXPECT_EQ(wizardAsked, QStringList());
        EXPECT_EQ(Main->Frame().Children().size(), c.Windows);
        // A completed name leaves nothing carried; an unknown one stays for the next argument.
        EXPECT_EQ(!Main->DataRoad().CarriesPartOfFileName(), c.Windows > 0);
        // Closes the windows of this case, so that the next count starts at zero.
        Main->ClearAll(true);
    }
    // The switches hold only while a file opens.
    EXPECT_FALSE(Main->DataBrowser().DiscBrowserGeneralPurpose().GetEnabled());
    EXPECT_TRUE(Main->DataBrowser().Readers().WindowsFileReader1()->GetAutomaticallyOpenFileFromExtension());
}

// The counterpart to plain series: the saved plot brings its own axes and settings, so the window
// has to take them over and not create new ones.
TEST_F(DataRoadTest, ASavedPlotOpensInAWindowOfItsOwnWithItsSeriesOnTheirAxes)
{
    QTemporaryDir folder;
    TGetDataResultList list = SavedPlotResults(folder.filePath(QStringLiteral("plot.vrl")));
    // The list holds more than series. Of its five entries the plot shows one X axis, one Y axis
    // and one series below.
    ASSERT_EQ(list.size(), 5u);
    Main->ShowDataObjects(QStringLiteral("My Plot"), list, Main.get(), gdrtPlot);

    EXPECT_TRUE(list.empty());
    ASSERT_EQ(Main->Frame().Children().size(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("My Plot"));
    // A caption passed in counts as set; without one, as in the next test, this flag stays false.
    EXPECT_TRUE(child->WindowCaptionHasBeenSet);
    EXPECT_FALSE(child->PlotComesFromSavedFile);
    // The position and size come with the saved plot.
    EXPECT_EQ(child->geometry(), QRect(15, 25, 400, 300));
    TQyvObjectPlot &plot = *child->Plot;
    EXPECT_TRUE(plot.GetSeparateCurves());
    EXPECT_EQ(plot.GetPlotSynchronizeState(), ssSynchronized);
    EXPECT_EQ(plot.GetPlotIndex100State(), pisIndexed);
    ASSERT_EQ(plot.GetXAxis().Count(), 1);
    ASSERT_EQ(plot.GetYAxis().Count(), 1);
    ASSERT_EQ(plot.GetSeries().SerieCount(), 1);
    const TSerieObject &series = *plot.GetSeries().Get(0);
    EXPECT_EQ(series.GetCaption(), QStringLiteral("S"));
    // Compares pointers, not values: the series has to refer to the very axes that the plot owns,
    // and the X axis in turn to the plot's canvas.
    EXPECT_EQ(series.GetUseXAxis(), plot.GetXAxis().Get(0));
    EXPECT_EQ(series.GetUseYAxis(), plot.GetYAxis().Get(0));
    EXPECT_EQ(plot.GetXAxis().Get(0)->GetUseCanvas(), &plot.GetCanvas());

    const std::vector<TSerieObject *> copies = Motor().GetSerieList();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetDataSet(), series.GetDataSet());
    // The axes belong to the plot window and can go with it, so the copy in the history must not
    // refer to them, although it shares the data set.
    EXPECT_EQ(copies[0]->GetUseXAxis(), nullptr);
    EXPECT_EQ(copies[0]->GetUseYAxis(), nullptr);
}

// Without a caption the window takes the title "S" from its only series, and this derived title
// does not count as one that was set.
TEST_F(DataRoadTest, ASavedPlotWithoutACaptionNamesItselfAfterItsSeries)
{
    QTemporaryDir folder;
    TGetDataResultList list = SavedPlotResults(folder.filePath(QStringLiteral("plot.vrl")));
    Main->ShowDataObjects(QString(), list, Main.get(), gdrtPlot);

    ASSERT_EQ(Main->Frame().Children().size(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("S"));
    EXPECT_FALSE(child->WindowCaptionHasBeenSet);
    EXPECT_FALSE(child->PlotComesFromSavedFile);
}

TEST_F(DataRoadTest, ASavedPlotOpenedByNameTakesTheFileNameAsCaption)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("My Plot.vrl"));
    WriteFileBytes(name, SavedPlotFile(0));
    // Split at its blank, as a command line hands it over, and quoted.
    Main->OpenFile(folder.filePath(QStringLiteral("My")), false);
    Main->OpenFile(QStringLiteral("Plot.vrl"), false);
    // Two quotes in front and one behind still have to come off. The file is the same as before
    // and opens in a second window.
    Main->OpenFile(QStringLiteral("\"\"") + name + QStringLiteral("\""), false);
    const QList<QMdiSubWindow *> windows = Main->Frame().Children();
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow *window : windows) {
        auto *child = dynamic_cast<TPlotMDIChild *>(window);
        ASSERT_NE(child, nullptr);
        // The title is the file name without its folder and extension, for both ways of naming the
        // file.
        EXPECT_EQ(child->windowTitle(), QStringLiteral("My Plot"));
        ASSERT_EQ(child->Plot->GetSeries().SerieCount(), 1);
        EXPECT_EQ(child->Plot->GetSeries().Get(0)->GetCaption(), QStringLiteral("S"));
    }
    EXPECT_FALSE(Main->DataRoad().CarriesPartOfFileName());
    EXPECT_TRUE(UI->Texts().isEmpty());
}

// A bedside export opened by name is parsed once, however many admissions it holds: each one
// opens in its window from the same parse.
TEST_F(DataRoadTest, ABedsideExportOpenedByNameIsParsedOnceForAllItsAdmissions)
{
    QTemporaryDir folder;
    // The number of admissions grows from 1 to 50 while the expected number of parses stays 1, so
    // a parse for each admission could not go unnoticed.
    for (const int admissions : {1, 10, 50}) {
        SCOPED_TRACE(admissions);
        QByteArray xml;
        for (int i = 0; i < admissions; ++i)
            xml += PlexaXml::Admission(
                "U-" + QByteArray::number(i), {},
                PlexaXml::Recording("mmol/L", "Brain", "Glucose", PlexaXml::Measurement("2024-03-05T09:00:00", "3")) +
                    PlexaXml::Recording("mmol/L", "Brain", "Lactate",
                                        PlexaXml::Measurement("2024-03-05T09:00:00", "1")));
        // A new file name in each round, so a parse left from an earlier round cannot stand in for
        // this one.
        const QString name = folder.filePath(QStringLiteral("export%1.xml").arg(admissions));
        WriteFileBytes(name, PlexaXml::Plexa(xml));
        // The reader counts over its whole life, so the test compares the difference and not the
        // count itself.
        const int64_t before = Main->DataBrowser().Readers().PlexaReader1()->GetParseCount();
        Main->DataRoad().OpenFiles({name});
        EXPECT_EQ(Main->DataBrowser().Readers().PlexaReader1()->GetParseCount() - before, 1);
        EXPECT_EQ(Main->Frame().Children().size(), admissions);
        EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
        // The windows of this round would otherwise add to the number expected in the next.
        Main->ClearAll(true);
    }
}
