#pragma once

#include "core/browse/tree_branch_browser.h"

#include <QString>
#include <functional>
#include <memory>

class QSqlQuery;

// The "Databases" branch: fixed SQL queries on the research database connection "BrainIT",
// folders of their result rows, and the intracranial pressures of one patient as a series. The
// connection itself is set up by whoever enables the browser. Every SQL text is fixed here.
class TDBBrowserNew : public TTreeBranchBrowser
{
public:
    explicit TDBBrowserNew(QObject *Owner = nullptr);
    ~TDBBrowserNew() override;
    QString ClassName() const override { return QStringLiteral("TDBBrowserNew"); }

    QString GetBrowserID() const override { return QStringLiteral("DBBrowser"); }
    QString GetBrowserType() const override { return QStringLiteral("DBBrowser"); }

    // A folder whose "*.xml" files stand for stored queries; empty: none.
    const QString &GetStoreFilePath() const { return FStoreFilePath; }
    void SetStoreFilePath(const QString &Value) { FStoreFilePath = Value; }

protected:
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override;
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoGetInformation(TBrowseItem *) override { return {}; }
    bool DoGetItemActions(TBrowseItem *, TMenuItemList &) override { return false; }
    bool DoPerformItemAction(TBrowseItem *, TItemActionMenuItem *) override { return false; }

private:
    // Runs Sql forward only on the connection DatabaseName and hands each row to OnRow until it
    // answers false; a failure shows "Query failed : " + Sql and answers false. The query is
    // closed at the end.
    bool RunQuery(const QString &DatabaseName, const QString &Sql, const std::function<bool(const QSqlQuery &)> &OnRow);

    // The query data set, open while a query runs.
    std::unique_ptr<QSqlQuery> FQuery;
    QString FStoreFilePath;
};
