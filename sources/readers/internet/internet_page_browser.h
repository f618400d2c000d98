#pragma once

#include "sources/readers/disc/disc_browser.h"

#include <QChar>
#include <QString>
#include <functional>

class TFolder;

// The installation's home page: the address and the caption of its item.
struct THomePage
{
    QString URL;
    QString Name;
};

// The home page from the machine-wide settings ("HomePage" and "HomePageName" under the
// edition's key), each "about:blank" and "Home page" when missing or empty.
THomePage DefaultHomePage();
// The search page beside it ("SearchPage"), the home page's address when missing or empty.
QString DefaultSearchPage();

// Shows web pages in the data browser: a top item "Internet" with the built-in home page, and,
// below folders of the branch, their sub-folders and internet shortcut files (".url"). Opening a
// page asks the owner to show it, through OnGetPage.
class TInternetPageBrowser : public TDiscBrowser
{
public:
    using TGetPageEvent = std::function<void(TObject *Sender, const QString &URL)>;

    explicit TInternetPageBrowser(QObject *Owner = nullptr) : TDiscBrowser(Owner) {}
    QString ClassName() const override { return QStringLiteral("TInternetPageBrowser"); }
    QString GetBrowserID() const override { return QStringLiteral("WWWBrowser"); }
    QString GetBrowserType() const override { return QStringLiteral("WWWBrowser"); }

    // Stored and restored with the settings; browsing does not use it.
    QChar GetCDLetter() const { return FCDLetter; }
    void SetCDLetter(QChar Value) { FCDLetter = Value; }
    // Not used.
    const QString &GetFavoritesPath() const { return FFavoritesPath; }
    void SetFavoritesPath(const QString &Value) { FFavoritesPath = Value; }
    TGetPageEvent OnGetPage;

protected:
    // Without start item the top folder "Internet"; the top folder gives the home page; a folder
    // gives its sub-folders, then a page item per readable ".url" file in it.
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override;
    bool DoCanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem) override;
    TBrowseItem *DoCreateNewObject(TBrowseItem *, TNewMenuItem *) override { return nullptr; }
    bool DoGetCreatableNewObjects(TBrowseItem *, TMenuItemList &) override { return false; }
    // A page item: OnGetPage(self, URL) and true, delivering nothing; else false.
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    bool DoGetItemActions(TBrowseItem *, TMenuItemList &) override { return false; }
    bool DoPerformItemAction(TBrowseItem *, TItemActionMenuItem *) override { return false; }

private:
    void BrowseFolder(TFolder &Folder, TBrowseItemList &ResultList) const;

    QChar FCDLetter = QLatin1Char('D');
    QString FFavoritesPath;
};
