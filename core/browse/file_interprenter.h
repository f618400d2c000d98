#pragma once

#include "core/browse/browse_item_list.h"
#include "core/browse/get_data_result.h"
#include "platform/base/tobject.h"

#include <QPointer>
#include <QString>
#include <vector>

class TBrowseItem;
class TDiscBrowseItem;
class TFileTypeReader;

// Dispatches files and folders to the file-type readers that its owner holds, in priority order
// (ascending PriorityLevel; readers of one level in the order they joined), and routes the later
// requests for an item to the readers whose identifier the item carries.
// Readers join when the interpreter is created (every reader already among the owner's
// components) and later whenever a reader is given to the owner: the interpreter watches the
// owner's child events and takes the new child in at its next request. A reader taken from the
// owner or destroyed leaves the list.
class TFileInterprenter : public TComponent
{
public:
    explicit TFileInterprenter(QObject *Owner = nullptr);
    ~TFileInterprenter() override;
    QString ClassName() const override { return QStringLiteral("TFileInterprenter"); }

    // The readers in their current order (sorted at the start of every request).
    std::vector<TFileTypeReader *> GetFileReaders() const;
    bool GetReadersHaveBeenSorted() const { return FReadersHaveBeenSorted; }

    // Takes in readers that joined the owner and sorts the readers when they are unsorted.
    void SortFileReaders();
    // A folder goes to the first reader that wants folders and claims it, else becomes a
    // TFolder son of FatherItem; a file goes to the first reader that supports and claims it.
    // False for hidden or missing names and unclaimed files; reader errors are absorbed.
    bool ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList);
    // The sons of an item, from the first reader with the item's FileTypeIdentifier that
    // browses it. Reader errors are passed on.
    bool ExpandItem(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList);
    // The data of an item, from the first reader with the item's FileTypeIdentifier that
    // delivers. Reader errors are passed on.
    bool GetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList, TGetDataResultType &ResultType);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Lists Reader (when not yet listed) and makes this its interpreter.
    void AddReader(TFileTypeReader *Reader);
    void RemoveChild(QObject *Child);
    // Takes in the owner's new children that turned out to be readers.
    void TakeInPendingChildren();

    std::vector<QPointer<TFileTypeReader>> FFileReaders;
    // Children given to the owner since the last request: a child event comes while the child
    // is still being made, so what it is can only be told later.
    std::vector<QPointer<QObject>> FPendingChildren;
    bool FReadersHaveBeenSorted = false;
};
