/*
 * Provides a scriptable branch browser for tree view tests, with plain containers in place of a
 * disk. A test fills Folders and sets the public switches, the base class calls the protected Do
 * methods, and the test then reads back the recorded counts, drops and actions. Methods that
 * create files or folders change both Folders and the item tree, so that a later browse finds the
 * same entries. Items are cast to TDiscBrowseItem without a check wherever their path is needed,
 * so only such items may be passed in there.
 */
#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/browse_variables.h"
#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_view_adapter.h"
#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

// A branch over folders held in memory: folder path (ending with "/") -> its entries in order.
// It counts the browses per folder, answers rights and drops as told and records the edits.
class TTestBrowser : public TTreeBranchBrowser
{
public:
    // One line of a folder listing. Name is the bare name without path or slash; DoBrowse builds
    // the path from it.
    struct TEntry
    {
        QString Name;
        bool IsFolder = false;
    };

    // Inside the initializer, Root in the parentheses is the parameter and the one outside is the
    // member.
    TTestBrowser(QObject *Owner, QString Type, QString Root)
        : TTreeBranchBrowser(Owner), Root(std::move(Root)), FType(std::move(Type))
    {
    }

    QString GetBrowserID() const override { return QStringLiteral("ID-") + FType; }
    QString GetBrowserType() const override { return FType; }

    // Also the path of the top item and thus its key in Folders, so it needs the closing slash for
    // its entries to be found.
    QString Root;
    std::map<QString, std::vector<TEntry>> Folders;
    // Counts only browses that start from an item; asking for the top item leaves it unchanged.
    std::map<QString, int> BrowseCount;
    bool Deletable = false;
    bool Renamable = false;
    bool AcceptDrop = false;
    // Set on every drop question, also when AcceptDrop refuses it.
    TDraggedObject LastDropped;
    // Dragged item first, target second. The pointers are not owned and are valid only as long as
    // the items live.
    std::vector<std::pair<TBrowseItem *, TBrowseItem *>> DragDrops;
    // GetData: the unit the series come in, and whether the data set carries a custom identity.
    QString SourceUnit = QStringLiteral("mmol/L");
    bool CustomIdentity = false;
    QStringList Actions;

    // Removes every entry of that name, file or folder. An unknown folder is no error: the map
    // lookup just adds it with no entries.
    void Remove(const QString &Folder, const QString &Name)
    {
        std::erase_if(Folders[Folder], [&Name](const TEntry &e) { return e.Name == Name; });
    }

protected:
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override
    {
        // Without a start item the branch delivers its single top item, which has no father.
        if (BrowseStartItem == nullptr) {
            auto *top = ResultList.Create<TTopFolder>(nullptr);
            top->SetCaption(Root);
            top->SetPath(Root);
            top->SetIsFolder(true);
            return;
        }
        const QString folder = static_cast<TDiscBrowseItem *>(BrowseStartItem)->GetPath();
        ++BrowseCount[folder];
        // An unknown folder reads as empty, because the lookup creates an empty list.
        for (const TEntry &entry : Folders[folder]) {
            if (entry.IsFolder) {
                auto *son = ResultList.Create<TFolder>(BrowseStartItem);
                // A folder item carries its own path: entry "a" in "/r/" gets "/r/a/", which is
                // the key for its own entries.
                son->SetPath(folder + entry.Name + "/");
                son->SetCaption(entry.Name);
                son->SetIsFolder(true);
                continue;
            }
            auto *son = ResultList.Create<TSingleFileVariable>(BrowseStartItem);
            // A file item keeps the path of its folder and holds its name separately, unlike a
            // folder item.
            son->SetPath(folder);
            son->SetFileName(entry.Name);
            son->SetCaption(entry.Name);
            son->SetIsFolder(false);
        }
    }

    // Delivers one series with two points for whichever item is asked, taking only the caption
    // from it. The start item must not be null, and the result type is left as the caller set it.
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, TGetDataResultType &) override
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        // Borrowed from the series. It stays valid after the move into ResultList, since only the
        // owning pointer moves, not the series.
        TQyvDataSet *dataSet = serie->GetDataSet();
        auto variable = std::make_unique<TSingleFileVariable>();
        variable->SetCaption(BrowseStartItem->GetCaption());
        variable->GetUniqueParameterInformation().SetParameterID(QStringLiteral("GLU"));
        variable->GetUniqueParameterInformation().SetParameterName(QStringLiteral("Glucose"));
        dataSet->SetVariable(std::move(variable));
        // The custom identity is set beside that of the variable, so a test can tell LAC from GLU
        // and see which one is used.
        if (CustomIdentity) {
            auto custom = std::make_unique<TUniqueParameterInformation>();
            custom->SetParameterID(QStringLiteral("LAC"));
            custom->SetParameterName(QStringLiteral("Lactate"));
            dataSet->SetCustomUniqueParameterInformation(std::move(custom));
        }
        dataSet->SetUnitInDataSourceY(SourceUnit);
        dataSet->AddPoint(std::make_unique<TXYPoint>(1, 2));
        dataSet->AddPoint(std::make_unique<TXYPoint>(2, 5));
        dataSet->SetHasChanged(true);
        ResultList.push_back(std::move(serie));
        return true;
    }

    bool DoCanThisBrowseItemBeDeleted(TBrowseItem *) override { return Deletable; }
    bool DoCanThisBrowseItemBeRenamed(TBrowseItem *) override { return Renamable; }

    // Takes the entry out of Folders but leaves the item alone. Path and file name together
    // identify a file entry, and the answer is true even if nothing matched.
    bool DoDeleteNode(TBrowseItem *ABrowseItem) override
    {
        auto *item = static_cast<TDiscBrowseItem *>(ABrowseItem);
        Remove(item->GetPath(), item->GetFileName());
        return true;
    }

    bool DoRenameNode(TBrowseItem *BrowseItemToRename, QString &NewName) override
    {
        // NewName is also an output: the caller gets the trimmed text back, for example "b" for "
        // b ". Folders is not touched.
        NewName = NewName.trimmed();
        BrowseItemToRename->SetCaption(NewName);
        return true;
    }

    bool DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *) override
    {
        // Copied before answering, so a test can inspect refused objects too.
        LastDropped = DraggedObject;
        return AcceptDrop;
    }

    void DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem) override
    {
        DragDrops.emplace_back(DraggedBrowseItem, TargetBrowseItem);
    }

    bool DoGetCreatableNewObjects(TBrowseItem *, TMenuItemList &MenuItemsList) override
    {
        auto item = std::make_unique<TNewMenuItem>();
        item->Caption = QStringLiteral("Folder");
        MenuItemsList.push_back(std::move(item));
        return true;
    }

    // With the menu item from DoGetCreatableNewObjects, a father at "/r/" gets the entry "New
    // Folder" and a son with the path "/r/New Folder/". The name is not checked for duplicates.
    TBrowseItem *DoCreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem) override
    {
        const QString folder = static_cast<TDiscBrowseItem *>(FatherBrowseItem)->GetPath();
        Folders[folder].push_back({QStringLiteral("New ") + MenuItem->Caption, true});
        auto *son = FatherBrowseItem->AddSon(std::make_unique<TFolder>());
        // back() is still the entry pushed above, as nothing else is added in between.
        son->SetPath(folder + Folders[folder].back().Name + "/");
        son->SetCaption(Folders[folder].back().Name);
        son->SetIsFolder(true);
        // The son goes straight to its father and not through a result list as in DoBrowse, so it
        // is stamped here.
        StampBrowserOnItem(*son);
        return son;
    }

    TBrowseItem *DoAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName) override
    {
        // Keeps what follows the last slash: "/x/b.vrs" gives "b.vrs". Without a slash lastIndexOf
        // returns -1, and mid(0) keeps the whole name.
        return NewFile(FatherBrowseItem, FullFileName.mid(FullFileName.lastIndexOf('/') + 1));
    }

    bool DoSaveSeriesTo(TSerieObject *, TBrowseItem *Dest, TBrowseItem *&ResultItem) override
    {
        // The number is the count of sons before the new one is added, so a target with two sons
        // gets "saved 2.vrs". The series itself is ignored.
        ResultItem = NewFile(Dest, QStringLiteral("saved %1.vrs").arg(Dest->GetSons().size()));
        return true;
    }

    bool DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList) override
    {
        auto item = std::make_unique<TItemActionMenuItem>();
        item->Caption = QStringLiteral("Open ") + FatherBrowseItem->GetCaption();
        MenuItemsList.push_back(std::move(item));
        return true;
    }

    bool DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem) override
    {
        // For an item "a" with the action from DoGetItemActions this records "Open a on a".
        Actions << MenuItem->Caption + " on " + FatherBrowseItem->GetCaption();
        return true;
    }

private:
    // A file entry of the folder and its new item, stamped.
    TBrowseItem *NewFile(TBrowseItem *Father, const QString &Name)
    {
        // The father must be a folder item, since its path is used both as the key in Folders and
        // as the path of the new file.
        const QString folder = static_cast<TDiscBrowseItem *>(Father)->GetPath();
        Folders[folder].push_back({Name, false});
        auto *son = Father->AddSon(std::make_unique<TSingleFileVariable>());
        son->SetPath(folder);
        son->SetFileName(Name);
        son->SetCaption(Name);
        son->SetIsFolder(false);
        StampBrowserOnItem(*son);
        return son;
    }

    QString FType;
};
