#pragma once

#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_branch_filter.h"

#include <QPointer>

// A browser of calculated patterns that adds no items and delivers no data.
class TPatternBrowser : public TTreeBranchBrowser
{
public:
    explicit TPatternBrowser(QObject *Owner = nullptr) : TTreeBranchBrowser(Owner) {}
    QString ClassName() const override { return QStringLiteral("TPatternBrowser"); }
    QString GetBrowserID() const override { return QStringLiteral("PatternBrowser"); }
    QString GetBrowserType() const override { return QStringLiteral("PatternBrowser"); }

protected:
    void DoBrowse(TBrowseItem *, TBrowseItemList &) override {}
    bool DoGetData(TBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
};

// The branch filter of calculated parameters: it claims them as its own and marks the data of
// the first pattern as calculated series; everything else passes unchanged. The internet page
// browser uses it too, so its hooks run on every browse and data request of that branch.
class TPatternBranchFilter : public TTreeBranchFilter
{
public:
    explicit TPatternBranchFilter(QObject *Owner = nullptr) : TTreeBranchFilter(Owner) {}
    QString ClassName() const override { return QStringLiteral("TPatternBranchFilter"); }

    // Not owned; cleared when the browser goes away.
    TPatternBrowser *GetPatternBrowser() const { return FPatternBrowser.data(); }
    void SetPatternBrowser(TPatternBrowser *Value) { FPatternBrowser = Value; }

    // True for a calculated parameter.
    bool AddedByFilter(const TBrowseItem *BrowseItem) const override;
    // Continue true; ResultType gdrtCalculatedSeries for a calculated parameter of pattern 1.
    void FilterGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, TGetDataResultType &ResultType,
                       TTreeBranchBrowser *Sender, bool &Continue) override;
    // Continue true; the list stays as it is.
    void FilterPostBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList, TTreeBranchBrowser *Sender,
                          bool &Continue) override;

private:
    QPointer<TPatternBrowser> FPatternBrowser;
};
