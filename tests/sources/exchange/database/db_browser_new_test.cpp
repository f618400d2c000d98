/*
 * Runs the database browser against a small SQLite database and checks the tree it lists and the
 * data it delivers. The fixture opens the connection "BrainIT" that the built-in queries name,
 * creates their table and enables the browser. Tests then list the root, list the queries below
 * it, and either browse a folder query into row items or ask a leaf query for a series. Messages
 * go to a recording UI service, so a test can tell a silent success from a reported failure. UI
 * services and connections are global to the process, which is why the fixture's destructor takes
 * both back.
 */
#include "sources/exchange/database/db_browser_new.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/ui_services.h"
#include "sources/exchange/database/db_query_items.h"
#include "sources/sources_registration.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// These texts have to match the browser's own character for character, as they are compared with
// the items' query text and with the failure messages. Q1 and Q4 share this one and differ only in
// being a leaf and a folder.
const QString kQ1 = "SELECT Time_Stamp, ICPm FROM Physiological WHERE Patient_Id = '00000001'";
const QString kQ2 = "SELECT DISTINCT Patient_Id, BrainIT_Center, Type_of_Trauma, Sex, Age FROM Physiological";
const QString kQ3 = "SELECT DISTINCT Patient_Id FROM Physiological;";

// The browser enabled, with a SQLite database of its own as the connection "BrainIT".
class DBBrowser : public ::testing::Test
{
protected:
    DBBrowser()
    {
        // Ownership moves into SetUIServices, so the plain pointer is taken first and is used only
        // while these services are installed.
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        {
            // The inner block ends the life of this handle, while the open connection stays
            // registered under its name. A handle that lived on would still be in use when the
            // destructor removes the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "BrainIT");
            db.setDatabaseName(Dir.filePath("brainit.sqlite"));
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        Exec("CREATE TABLE Physiological (Patient_Id TEXT, BrainIT_Center TEXT, Type_of_Trauma TEXT, Sex TEXT, "
             "Age INTEGER, Time_Stamp REAL, ICPm REAL)");
        // A new browser is disabled and would list nothing, as the DBBrowserDisabled test shows.
        Browser.SetEnabled(true);
    }
    ~DBBrowser() override
    {
        // The argument false asks for the connection without opening it again. The temporary
        // handle is gone at the end of this statement, so removeDatabase finds none in use here.
        // Browser and Dir are members and are destroyed only after this body, Dir last, so the
        // database file is closed before its folder is deleted.
        QSqlDatabase::database("BrainIT", false).close();
        QSqlDatabase::removeDatabase("BrainIT");
        SetUIServices(nullptr);
    }

    static void Exec(const QString &Sql)
    {
        QSqlQuery query(QSqlDatabase::database("BrainIT"));
        EXPECT_TRUE(query.exec(Sql)) << Sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    // Only patient, time and ICPm vary. With the other columns fixed, the DISTINCT of Q2 gives one
    // row for each patient, just as Q3 does.
    static void AddRow(const QString &Patient, double TimeStamp, double ICPm)
    {
        QSqlQuery query(QSqlDatabase::database("BrainIT"));
        query.prepare("INSERT INTO Physiological VALUES (?, 'C1', 'TBI', 'F', 40, ?, ?)");
        query.addBindValue(Patient);
        query.addBindValue(TimeStamp);
        query.addBindValue(ICPm);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // Null asks for the top level. The items outlive the local list and are not deleted by the
    // tests.
    std::vector<TBrowseItem *> Browse(TBrowseItem *Item)
    {
        TBrowseItemList list;
        Browser.Browse(Item, list);
        return list.Items();
    }
    // Listing the top again would replace the root, so it is listed once.
    TBrowseItem *Root()
    {
        if (!FRoot)
            FRoot = Browse(nullptr).at(0);
        return FRoot;
    }
    // Lists the root's children anew on each call and picks one by caption. Items from an earlier
    // call have to stay usable, since the failing query test fetches Q3, then Q1, and then browses
    // Q3. ADD_FAILURE does not stop the test, so the caller goes on with a null pointer if the
    // caption is unknown.
    TCompositeDBQuery *Query(const QString &Caption)
    {
        for (TBrowseItem *item : Browse(Root()))
            if (item->GetCaption() == Caption)
                return dynamic_cast<TCompositeDBQuery *>(item);
        ADD_FAILURE() << "no query " << Caption.toStdString();
        return nullptr;
    }

    QTemporaryDir Dir;
    RecordingUIServices *UI = nullptr;
    TDBBrowserNew Browser;

private:
    TBrowseItem *FRoot = nullptr;
};

} // namespace

TEST(DBBrowserDisabled, ShowsNoBranchAndDeliversNoData)
{
    // This test does without the fixture, so the browser stays as constructed and no "BrainIT"
    // connection is set up for it.
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    SetUIServices(std::move(ui));
    TDBBrowserNew browser;
    EXPECT_FALSE(browser.GetEnabled());
    TBrowseItemList list;
    browser.Browse(nullptr, list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(browser.GetTopItems().empty());

    TCompositeDBQuery q1;
    // A leaf with a database name is the kind of item an enabled browser delivers data for, so the
    // refusal below comes from the browser being disabled.
    q1.SetIsFolder(false);
    q1.SetDatabaseName("BrainIT");
    TGetDataResultList data;
    TGetDataResultType type = gdrtComment;
    EXPECT_FALSE(browser.GetData(&q1, data, true, type));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(recorded->Entries.isEmpty()) << "no connection was asked for";
    SetUIServices(nullptr);
}

TEST_F(DBBrowser, TheRootHoldsTheFourQueriesAndTheStoredQueryFiles)
{
    const std::vector<TBrowseItem *> top = Browse(nullptr);
    ASSERT_EQ(top.size(), 1u);
    auto *root = dynamic_cast<TDBRootFolder *>(top[0]);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCaption(), "Databases");
    EXPECT_TRUE(root->GetIsFolder());
    EXPECT_EQ(root->GetImageNo(), 5);
    EXPECT_EQ(root->GetBrowserType(), "DBBrowser");
    EXPECT_EQ(root->GetBrowserID(), "DBBrowser");
    ASSERT_EQ(Browser.GetTopItems().size(), 1u);

    const struct
    {
        const char *Caption;
        QString Sql;
        bool Folder;
    } expected[] = {{"Q1 Timestamp ICPm", kQ1, false},
                    {"Q2 PatientId etc", kQ2, true},
                    {"Q3 DISTINCT PatientId", kQ3, true},
                    {"Q4 Timestamp ICPm", kQ1, true}};
    // The comparison goes by index, so the order of the four queries is checked too. The flag also
    // decides the image: 5 for a folder, 8 for a leaf.
    const std::vector<TBrowseItem *> queries = Browse(root);
    ASSERT_EQ(queries.size(), 4u) << "an empty store folder is not searched";
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].Caption);
        auto *query = dynamic_cast<TCompositeDBQuery *>(queries[i]);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->GetCaption(), expected[i].Caption);
        EXPECT_EQ(query->GetqueryXml(), expected[i].Sql);
        EXPECT_EQ(query->GetIsFolder(), expected[i].Folder);
        EXPECT_EQ(query->GetImageNo(), expected[i].Folder ? 5 : 8);
        EXPECT_EQ(query->GetLevel(), 9);
        EXPECT_EQ(query->GetDatabaseName(), "BrainIT");
        EXPECT_EQ(query->GetFather(), root);
        EXPECT_EQ(query->GetBrowserType(), "DBBrowser");
    }

    // Two of the three files count, as the extension matches in either case and c.txt is passed
    // over: 4 queries + 2 files = 6 items.
    WriteFileBytes(Dir.filePath("store/b.xml"), "<q/>");
    WriteFileBytes(Dir.filePath("store/a.XML"), "<q/>");
    WriteFileBytes(Dir.filePath("store/c.txt"), "x");
    Browser.SetStoreFilePath(Dir.filePath("store") + "/");
    const std::vector<TBrowseItem *> withStore = Browse(root);
    ASSERT_EQ(withStore.size(), 6u);
    // The stored files come after the built-in queries, as folders whose caption, query text and
    // database name are empty.
    for (size_t i = 4; i < 6; ++i) {
        auto *stored = dynamic_cast<TCompositeDBQuery *>(withStore[i]);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetCaption(), "");
        EXPECT_EQ(stored->GetqueryXml(), "");
        EXPECT_EQ(stored->GetDatabaseName(), "");
        EXPECT_TRUE(stored->GetIsFolder());
    }
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(DBBrowser, AQueryListsAtMostAHundredRowsAsFoldersThenOneLeaf)
{
    // The number is padded with zeros to eight digits, so 7 becomes "00000007". That makes 150
    // different patients, more than the 100 rows a listing takes.
    for (int i = 0; i < 150; ++i)
        AddRow(QString("%1").arg(i, 8, 10, QChar('0')), i, i);
    TCompositeDBQuery *q3 = Query("Q3 DISTINCT PatientId");
    const std::vector<TBrowseItem *> sons = Browse(q3);
    ASSERT_EQ(sons.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        auto *row = dynamic_cast<TCompositeDBQuery *>(sons[i]);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->GetCaption(), QString("%1").arg(i, 8, 10, QChar('0')));
        EXPECT_TRUE(row->GetIsFolder());
        EXPECT_EQ(row->GetqueryXml(), kQ3);
        EXPECT_EQ(row->GetDatabaseName(), "") << "copies leave the connection behind";
        EXPECT_EQ(row->GetFather(), q3);
    }
    // The leaf comes after the rows, at index 100, and sits one level below the queries: 10
    // against 9.
    auto *leaf = dynamic_cast<TLeafDBQuery *>(sons[100]);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetImageNo(), 8);
    EXPECT_EQ(leaf->GetLevel(), 10);
    EXPECT_TRUE(UI->Entries.isEmpty());

    // The first field of Q2's rows.
    const std::vector<TBrowseItem *> q2 = Browse(Query("Q2 PatientId etc"));
    // The limit holds for Q2 as well, and of its five fields the first, Patient_Id, becomes the
    // caption.
    ASSERT_EQ(q2.size(), 101u);
    EXPECT_EQ(q2[0]->GetCaption(), "00000000");
}

TEST_F(DBBrowser, TheICPmQueryIsASeriesSortedByTime)
{
    // The rows go in out of time order, and the one of patient 00000002 must be dropped by the
    // WHERE clause. The query has no ORDER BY, so the sorting has to happen on the way into the
    // series: 45000.25, 45000.5, 45000.75 with the values 10.5, 12, 14.
    AddRow("00000001", 45000.5, 12);
    AddRow("00000002", 45000.1, 99);
    AddRow("00000001", 45000.25, 10.5);
    AddRow("00000001", 45000.75, 14);
    TCompositeDBQuery *q1 = Query("Q1 Timestamp ICPm");
    TGetDataResultList data;
    // Starts with a different kind, so that gdrtSeries below can only have been set by GetData.
    TGetDataResultType type = gdrtComment;
    ASSERT_TRUE(Browser.GetData(q1, data, true, type));
    EXPECT_EQ(type, gdrtSeries);
    ASSERT_EQ(data.size(), 1u);
    const auto *serie = dynamic_cast<const TSerieObject *>(data[0].get());
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->ClassName(), "TSerie");
    const TQyvDataSet *dataSet = serie->GetDataSet();
    ASSERT_EQ(dataSet->Count(), 3);
    EXPECT_DOUBLE_EQ(dataSet->Get(0)->XValue, 45000.25);
    EXPECT_DOUBLE_EQ(dataSet->Get(0)->YValue, 10.5);
    EXPECT_DOUBLE_EQ(dataSet->Get(1)->XValue, 45000.5);
    EXPECT_DOUBLE_EQ(dataSet->Get(2)->YValue, 14);
    // The data set's variable is itself a query item, from which a reader can get back the caption
    // and the SQL.
    const auto *variable = dynamic_cast<const TCompositeDBQuery *>(dataSet->GetVariable());
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetCaption(), "Q1 Timestamp ICPm");
    EXPECT_EQ(variable->GetqueryXml(), kQ1);

    // Folders give no data, whatever their query.
    TGetDataResultList none;
    EXPECT_FALSE(Browser.GetData(Query("Q4 Timestamp ICPm"), none, true, type));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(DBBrowser, AFailingQueryIsShownWithItsTextAndKeepsTheRowsMadeSoFar)
{
    AddRow("00000001", 45000.5, 12);
    // Both items are fetched while the table exists, so the failures below come from running the
    // queries and not from listing them.
    TCompositeDBQuery *q3 = Query("Q3 DISTINCT PatientId");
    TCompositeDBQuery *q1 = Query("Q1 Timestamp ICPm");
    Exec("DROP TABLE Physiological");

    EXPECT_TRUE(Browse(q3).empty());
    EXPECT_EQ(UI->Texts(), QStringList({"Query failed : " + kQ3}));

    TGetDataResultList data;
    TGetDataResultType type = gdrtComment;
    // A failed query still answers true and delivers its series, here with no points. Only the
    // recorded message tells it from a query without rows.
    EXPECT_TRUE(Browser.GetData(q1, data, true, type));
    ASSERT_EQ(data.size(), 1u) << "the series stays";
    EXPECT_EQ(dynamic_cast<const TSerieObject *>(data[0].get())->GetDataSet()->Count(), 0);
    EXPECT_EQ(UI->Texts().last(), "Query failed : " + kQ1);

    // A query that fails at its third row keeps the two rows before and makes no leaf.
    UI->Entries.clear();
    // The view takes the dropped table's name, so Q3 runs with its text unchanged. SQLite's json()
    // accepts '1' and '2' and raises an error at 'not json', which makes the query start well and
    // fail while its rows are being fetched. Row 4 is not reached.
    Exec("CREATE TABLE Raw (Id INTEGER, Patient_Id TEXT)");
    Exec("INSERT INTO Raw VALUES (1, '1'), (2, '2'), (3, 'not json'), (4, '4')");
    Exec("CREATE VIEW Physiological AS SELECT json(Patient_Id) AS Patient_Id FROM Raw");
    const std::vector<TBrowseItem *> partial = Browse(q3);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0]->GetCaption(), "1");
    EXPECT_EQ(partial[1]->GetCaption(), "2");
    EXPECT_EQ(UI->Texts(), QStringList({"Query failed : " + kQ3}));
}

TEST(DBBrowserItems, CopiesTakeTheQueryButNotTheConnectionAndEveryClassIsMadeByName)
{
    TCompositeDBQuery original;
    original.SetCaption("Q");
    original.SetqueryXml("SELECT 1");
    original.SetDatabaseName("BrainIT");
    original.SetIsFolder(false);
    TCompositeDBQuery copy;
    // Assign takes over caption, query text and folder flag but leaves the database name empty,
    // and the two items still count as equal.
    copy.Assign(original);
    EXPECT_EQ(copy.GetCaption(), "Q");
    EXPECT_EQ(copy.GetqueryXml(), "SELECT 1");
    EXPECT_EQ(copy.GetDatabaseName(), "");
    EXPECT_FALSE(copy.GetIsFolder());
    EXPECT_TRUE(copy.Equals(&original)) << "equality is the base item's";
    TLeafDBQuery leaf;
    leaf.Assign(original);
    EXPECT_EQ(leaf.GetqueryXml(), "SELECT 1");
    // A fresh object is asked because leaf has already been assigned from an item whose folder
    // flag is false.
    EXPECT_FALSE(TLeafDBQuery().GetIsFolder());

    // Both are cleared first, so the names can be found only through RegisterSourcesClasses, and
    // cleared again at the end so that later tests do not inherit the registrations.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    for (const QString name : {"TDBRootFolder", "TCompositeDBQuery", "TLeafDBQuery"}) {
        const std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The name has to survive the round trip: the item made from it reports it again, and so
        // does the empty object that item creates.
        EXPECT_EQ(item->ClassName(), name);
        EXPECT_EQ(item->CreateEmptyObject()->ClassName(), name);
    }
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
}
