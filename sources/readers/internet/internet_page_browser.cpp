/*
 * Turns the internet branch of the data browser into items and passes a chosen page's address to
 * the owner. Browsing goes down one level per call: no start item gives the top folder, the top
 * folder gives the home page, and another folder is read from disk. The home page settings are
 * looked up in the machine-wide registry at each request, and the address found also stands in for
 * a shortcut without one.
 */
#include "sources/readers/internet/internet_page_browser.h"

#include "core/environment/regular_files.h"
#include "core/environment/settings_paths.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "sources/readers/internet/web_page_items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString MachineText(const QString &Name, const QString &Default)
{
    if (RegPathMaker.isEmpty())
        return Default;
    try {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // Opened read-only, since ordinary accounts may not write below HKEY_LOCAL_MACHINE.
        if (!registry.OpenKeyReadOnly(RegPathMaker) || !registry.ValueExists(Name))
            return Default;
        const QString value = registry.ReadString(Name);
        return value.isEmpty() ? Default : value;
    } catch (const ERegistryException &) {
        // A value of another type is no address.
        return Default;
    }
}

} // namespace

THomePage DefaultHomePage()
{
    return {MachineText(QStringLiteral("HomePage"), QStringLiteral("about:blank")),
            MachineText(QStringLiteral("HomePageName"), QStringLiteral("Home page"))};
}

// The fallback is evaluated before the lookup, so with neither address set the result is
// "about:blank".
QString DefaultSearchPage() { return MachineText(QStringLiteral("SearchPage"), DefaultHomePage().URL); }

void TInternetPageBrowser::DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    if (!BrowseStartItem) {
        ResultList.Create<TInternetTopFolder>(nullptr)->SetCaption(QStringLiteral("Internet"));
        return;
    }
    if (dynamic_cast<TInternetTopFolder *>(BrowseStartItem)) {
        const THomePage home = DefaultHomePage();
        auto *page = ResultList.Create<TWebPageItemDefault>(BrowseStartItem);
        page->SetURL(home.URL);
        page->SetCaption(home.Name);
        return;
    }
    if (auto *folder = dynamic_cast<TFolder *>(BrowseStartItem))
        BrowseFolder(*folder, ResultList);
}

void TInternetPageBrowser::BrowseFolder(TFolder &Folder, TBrowseItemList &ResultList) const
{
    const QDir dir(Folder.GetPath());
    // Without NoDotAndDotDot the folder would list itself and its parent as sons, and browsing
    // down would never end.
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : folders) {
        // The system filter lets broken links in too.
        if (!entry.isDir())
            continue;
        auto *son = ResultList.Create<TFolder>(&Folder);
        // The closing slash must stay, because paths are joined by plain concatenation: "C:/a/"
        // and "b" give "C:/a/b/".
        son->SetPath(Folder.GetPath() + entry.fileName() + QLatin1Char('/'));
        son->SetCaption(entry.fileName());
    }
    // Broken links are listed too: they are shortcuts that cannot be read.
    const QFileInfoList shortcuts =
        dir.entryInfoList({QStringLiteral("*.url")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QString fallback = DefaultHomePage().URL;
    for (const QFileInfo &entry : shortcuts) {
        if (entry.isDir())
            continue;
        QFile file(entry.absoluteFilePath());
        // Opened only to find out whether the file can be read; TIniFile then takes it by its
        // path.
        if (!OpenRegularFileForReading(file))
            continue;
        file.close();
        const TIniFile shortcut(entry.absoluteFilePath());
        auto *page = ResultList.Create<TWebPageItem>(&Folder);
        page->SetPath(Folder.GetPath());
        page->SetFileName(entry.fileName());
        page->SetURL(shortcut.ReadString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), fallback));
        // Only the last suffix is cut: "news.today.url" gets the caption "news.today".
        page->SetCaption(entry.completeBaseName().trimmed());
        page->SetIsFolder(false);
    }
}

bool TInternetPageBrowser::DoCanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem)
{
    return ABrowseItem && ABrowseItem->GetCanBeDeleted();
}

bool TInternetPageBrowser::DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &, TGetDataResultType &)
{
    // The cast also accepts the built-in home page, whose class derives from TWebPageItem.
    auto *page = dynamic_cast<TWebPageItem *>(BrowseStartItem);
    if (!page)
        return false;
    // Without a handler nothing is shown, yet the request still counts as handled.
    if (OnGetPage)
        OnGetPage(this, page->GetURL());
    return true;
}
