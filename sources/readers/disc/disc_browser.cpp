#include "sources/readers/disc/disc_browser.h"

#include "core/browse/browse_folders.h"

#include <QDir>

TDiscBrowser::TDiscBrowser(QObject *Owner) : TTreeBranchBrowser(Owner) { SetStartPath(QStringLiteral("/")); }

void TDiscBrowser::SetStartPath(const QString &Value)
{
    FStartPath = Value.left(Value.lastIndexOf(QLatin1Char('/')) + 1);
}

bool TDiscBrowser::ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    if (!FFileInterprenter)
        return false;
    const int32_t first = ResultList.Count();
    const bool expanded = FFileInterprenter->ExpandFile(FatherItem, FullFileName, ResultList);
    for (int32_t i = first; i < ResultList.Count(); ++i)
        StampBrowserOnItem(*ResultList[i]);
    return expanded;
}

void TDiscBrowser::DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    if (!BrowseStartItem) {
        auto *top = ResultList.Create<TTopFolder>(nullptr);
        top->SetPath(FStartPath);
        top->SetCaption(FStartPath);
        return;
    }
    auto *discItem = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!discItem || !FFileInterprenter)
        return;
    if (!discItem->GetFileTypeIdentifier().isEmpty() || !discItem->GetFileName().isEmpty()) {
        FFileInterprenter->ExpandItem(discItem, ResultList);
        return;
    }
    // A missing folder gives nothing: the branch shows an empty top folder.
    const QDir folder(discItem->GetPath());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries)
        FFileInterprenter->ExpandFile(BrowseStartItem, entry.absoluteFilePath(), ResultList);
}

bool TDiscBrowser::DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                             TGetDataResultType &ResultType)
{
    auto *discItem = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!discItem || !FFileInterprenter)
        return false;
    return FFileInterprenter->GetData(discItem, ResultList, ResultType);
}
