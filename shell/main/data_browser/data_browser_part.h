#pragma once

#include <QPointer>
#include <memory>
#include <vector>

class QObject;
class QSplitter;
class TActivePatientsBrowser;
class TDataBrowserTree;
class TDiscBrowser;
class TFileInterprenter;
class TImageList;
class TInternalPatientKeyDB;
class TInternetPageBrowser;
class TPatientManager;
class TReaderSet;
class TTreeViewController;
class TTreeWidgetAdapter;
class TUnitConverter;

// The data browser: the tree on the window's left, its browsers and the readers behind them.
// The components are the window's (Qt parents); the part names them, and owns the tree's adapter
// and the added branches.
class TDataBrowserPart
{
public:
    TDataBrowserPart();
    ~TDataBrowserPart();
    TDataBrowserPart(const TDataBrowserPart &) = delete;
    TDataBrowserPart &operator=(const TDataBrowserPart &) = delete;

    // The window makes the part's components in these steps, each at its place among its own.
    // The tree in Splitter, with its adapter and its pictures (a component of Owner).
    void BuildTree(QSplitter &Splitter, QObject &Owner);
    void CreateReaders(QObject &Owner);
    // Off and writable until the settings say.
    void CreateGeneralPurposeBrowser(QObject &Owner);
    // The patients branch (database and online on, archive off until the settings say) and the
    // internet pages' branch.
    void CreatePatientAndPageBrowsers(QObject &Owner, TInternalPatientKeyDB *KeyDB, TPatientManager *Manager,
                                      TPatientManager *Archive);
    // Made after the browsers, so that it lists them all.
    void CreateTreeViewController(QObject &Owner, TUnitConverter *UnitConverter);
    // The adapter's hold on the tree goes before the tree does.
    void ReleaseTreeViewAdapter();

    TDataBrowserTree *TreeView1() const { return FTreeView1; }
    TTreeWidgetAdapter *TreeViewAdapter() const { return FTreeViewAdapter.get(); }
    TImageList *TreeViewImages() const { return FTreeViewImages; }
    TTreeViewController *TreeViewController1() const { return FTreeViewController1; }
    TReaderSet &Readers() const { return *FReaders; }
    TFileInterprenter *FileInterprenter1() const;
    TDiscBrowser *DiscBrowserGeneralPurpose() const { return FDiscBrowserGeneralPurpose; }
    TActivePatientsBrowser *ActivePatientsBrowser1() const { return FActivePatientsBrowser1; }
    TInternetPageBrowser *InternetPageBrowser1() const { return FInternetPageBrowser1; }
    // The branches added to the tree by the settings and the user, each wired like the
    // general-purpose browser.
    std::vector<std::unique_ptr<TDiscBrowser>> &DiscBrowsers() { return FDiscBrowsers; }
    const std::vector<std::unique_ptr<TDiscBrowser>> &DiscBrowsers() const { return FDiscBrowsers; }
    // Where the last drag from the tree ended, while its data are shown there.
    QPointer<QObject> &DragAndDropTarget() { return FDragAndDropTarget; }

private:
    TDataBrowserTree *FTreeView1 = nullptr;
    std::unique_ptr<TTreeWidgetAdapter> FTreeViewAdapter;
    TImageList *FTreeViewImages = nullptr;
    TTreeViewController *FTreeViewController1 = nullptr;
    std::unique_ptr<TReaderSet> FReaders;
    TDiscBrowser *FDiscBrowserGeneralPurpose = nullptr;
    TActivePatientsBrowser *FActivePatientsBrowser1 = nullptr;
    TInternetPageBrowser *FInternetPageBrowser1 = nullptr;
    std::vector<std::unique_ptr<TDiscBrowser>> FDiscBrowsers;
    QPointer<QObject> FDragAndDropTarget;
};
