/*
 * Answers the tree's two questions from SQL: what lies below an item, and what data an item
 * delivers. Browsing goes down by the kind of the start item: none gives the root folder, the root
 * gives the query items, and a query item runs its own text and gets a son per row. Asking for
 * data runs the pressure query and packs its rows into one series. Both paths read their rows
 * through RunQuery, which holds the one open query in FQuery, so runs must not overlap.
 */
#include "sources/exchange/database/db_browser_new.h"

#include "core/datasets/qyv_data_set.h"
#include "core/environment/developer_mode.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/ui_services.h"
#include "sources/exchange/database/db_query_items.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// The name under which the Qt connection is registered, as QSqlDatabase::database() looks it up.
const QString kDatabaseName = QStringLiteral("BrainIT");
const QString kICPmQuery = QStringLiteral("SELECT Time_Stamp, ICPm FROM Physiological WHERE Patient_Id = '00000001'");
// Result rows listed below a query.
constexpr int kMaxRows = 100;

// One entry below the root. Folder also decides about data: DoGetData turns folders away, so an
// entry must have it false to deliver a series.
struct TFixedQuery
{
    QString Caption;
    QString Sql;
    bool Folder;
};

// Q1 and Q4 share one SQL text and differ in Folder: Q1 delivers the pressures as a series, Q4 can
// only list its rows.
const TFixedQuery kFixedQueries[] = {
    {QStringLiteral("Q1 Timestamp ICPm"), kICPmQuery, false},
    {QStringLiteral("Q2 PatientId etc"),
     QStringLiteral("SELECT DISTINCT Patient_Id, BrainIT_Center, Type_of_Trauma, Sex, Age FROM Physiological"), true},
    {QStringLiteral("Q3 DISTINCT PatientId"), QStringLiteral("SELECT DISTINCT Patient_Id FROM Physiological;"), true},
    {QStringLiteral("Q4 Timestamp ICPm"), kICPmQuery, true},
};

QStringList StoredQueryFiles(const QString &Folder)
{
    // Without a folder nothing is searched (the file system's root is no store).
    if (Folder.isEmpty())
        return {};
    QStringList names;
    for (const QString &name : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            names.append(name);
    // Compares character codes, so upper case comes first: "B.xml" stands before "a.xml".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TDBBrowserNew::TDBBrowserNew(QObject *Owner) : TTreeBranchBrowser(Owner) { SetEnabled(DeveloperMode()); }

TDBBrowserNew::~TDBBrowserNew() = default;

void TDBBrowserNew::DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    if (!BrowseStartItem) {
        auto *root = ResultList.Create<TDBRootFolder>(nullptr);
        root->SetCaption(QStringLiteral("Databases"));
        root->SetIsFolder(true);
        return;
    }
    if (dynamic_cast<const TDBRootFolder *>(BrowseStartItem)) {
        for (const TFixedQuery &fixed : kFixedQueries) {
            auto *query = ResultList.Create<TCompositeDBQuery>(BrowseStartItem);
            query->SetCaption(fixed.Caption);
            query->SetqueryXml(fixed.Sql);
            query->SetIsFolder(fixed.Folder);
            query->SetDatabaseName(kDatabaseName);
        }
        for (int i = 0; i < StoredQueryFiles(FStoreFilePath).size(); ++i)
            ResultList.Create<TCompositeDBQuery>(BrowseStartItem);
        return;
    }
    if (const auto *father = dynamic_cast<const TCompositeDBQuery *>(BrowseStartItem)) {
        int rows = 0;
        // The count is tested after the son is made: row 100 is still listed, then 100 < 100
        // answers false and row 101 is never fetched.
        const bool completed = RunQuery(father->GetDatabaseName(), father->GetqueryXml(), [&](const QSqlQuery &row) {
            auto *son = ResultList.Create<TCompositeDBQuery>(BrowseStartItem);
            // Assign comes before the setters, so that nothing copied from the father can replace
            // the row's own caption.
            son->Assign(*father);
            son->SetCaption(row.value(0).toString());
            son->SetIsFolder(true);
            return ++rows < kMaxRows;
        });
        // Stopping at the row limit counts as completed, and so does a result without rows; only a
        // failed query goes without the leaf. Rows listed before a failure stay in ResultList.
        if (completed)
            ResultList.Create<TLeafDBQuery>(BrowseStartItem);
    }
}

bool TDBBrowserNew::DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                              TGetDataResultType &ResultType)
{
    // The wrapper lists even for a disabled browser; a disabled one delivers nothing.
    const auto *item = dynamic_cast<const TCompositeDBQuery *>(BrowseStartItem);
    if (!GetEnabled() || !item || item->GetIsFolder())
        return false;
    auto serie = std::make_unique<TSerie>(nullptr);
    serie->SetCaption(item->GetSuitableSeriesName());
    // Fetched before the series is moved into ResultList. The move hands over ownership and leaves
    // the series where it is, so the pointer stays good for the filling below.
    TQyvDataSet *dataSet = serie->GetDataSet();
    ResultList.push_back(std::move(serie));
    ResultType = gdrtSeries;

    std::vector<std::unique_ptr<TXYPoint>> points;
    RunQuery(kDatabaseName, kICPmQuery, [&](const QSqlQuery &row) {
        // QVariant turns NULL or text that is no number into 0.0, so such a row still becomes a
        // point.
        points.push_back(std::make_unique<TXYPoint>(row.value(0).toDouble(), row.value(1).toDouble()));
        return true;
    });
    dataSet->AddPoints(std::move(points));
    // The SELECT has no ORDER BY, so the database may return the rows in any order; they are
    // sorted once all are in.
    dataSet->DoQuickSort();
    dataSet->SetVariable(CopyOfBrowseItem(*item));
    dataSet->UpdateDataInformation(nullptr, nullptr);
    return true;
}

// OnRow must not start another query through here: that would replace FQuery while its rows are
// still being read.
bool TDBBrowserNew::RunQuery(const QString &DatabaseName, const QString &Sql,
                             const std::function<bool(const QSqlQuery &)> &OnRow)
{
    FQuery = std::make_unique<QSqlQuery>(QSqlDatabase::database(DatabaseName));
    // Has to be set before exec() to take effect; rows are then not cached for stepping back.
    FQuery->setForwardOnly(true);
    bool completed = FQuery->exec(Sql);
    while (completed && FQuery->next())
        if (!OnRow(*FQuery))
            break;
    // next() answers false at the last row and on an error alike; only lastError() tells them
    // apart.
    if (completed && FQuery->lastError().isValid())
        completed = false;
    // Closed before the message is shown, so no result set stays open while the user reads it.
    FQuery.reset();
    if (!completed)
        UIServices().ShowMessage(QStringLiteral("Query failed : ") + Sql, mtError);
    return completed;
}
