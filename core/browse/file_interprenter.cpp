/*
 * Finds the reader that handles a path or an item by asking the listed readers in turn until one
 * answers true. The list holds weak pointers: the constructor fills it from the owner's children,
 * the event filter queues later ones, and SortFileReaders, which each request calls first, sifts
 * the queue and restores the order. ExpandFile goes by what a reader claims, while ExpandItem and
 * GetData match the identifier carried by the item.
 */
#include "core/browse/file_interprenter.h"

#include "core/browse/browse_folders.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/file_type_reader.h"
#include "core/environment/regular_files.h"

#include <QChildEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <algorithm>
#include <exception>

TFileInterprenter::TFileInterprenter(QObject *Owner) : TComponent(Owner)
{
    // Without an owner there are no children to take in and no events to watch, so the list stays
    // empty.
    if (!Owner)
        return;
    for (QObject *child : Owner->children())
        if (auto *reader = dynamic_cast<TFileTypeReader *>(child))
            AddReader(reader);
    Owner->installEventFilter(this);
}

TFileInterprenter::~TFileInterprenter()
{
    // A reader that meanwhile belongs to another interpreter keeps that link.
    for (const QPointer<TFileTypeReader> &reader : FFileReaders)
        if (reader && reader->GetFileInterprenter() == this)
            reader->SetFileInterprenter(nullptr);
}

std::vector<TFileTypeReader *> TFileInterprenter::GetFileReaders() const
{
    // The requests loop over this separate vector, so a nested request that changes FFileReaders
    // does not upset their iteration.
    std::vector<TFileTypeReader *> readers;
    for (const QPointer<TFileTypeReader> &reader : FFileReaders)
        if (reader)
            readers.push_back(reader.data());
    return readers;
}

void TFileInterprenter::AddReader(TFileTypeReader *Reader)
{
    const bool listed = std::any_of(FFileReaders.begin(), FFileReaders.end(),
                                    [Reader](const QPointer<TFileTypeReader> &r) { return r.data() == Reader; });
    // A reader already listed keeps its position and the list stays sorted; only a newcomer calls
    // for a new sort.
    if (!listed) {
        FFileReaders.emplace_back(Reader);
        FReadersHaveBeenSorted = false;
    }
    Reader->SetFileInterprenter(this);
}

void TFileInterprenter::RemoveChild(QObject *Child)
{
    // Null entries stand for children already destroyed. They go too, since their address can no
    // longer be compared.
    std::erase_if(FPendingChildren, [Child](const QPointer<QObject> &c) { return c.isNull() || c.data() == Child; });
    std::erase_if(FFileReaders, [this, Child](const QPointer<TFileTypeReader> &r) {
        if (r.isNull())
            return true;
        // The comparison is made on QObject addresses because a removed child need not be a reader
        // at all.
        if (static_cast<QObject *>(r.data()) != Child)
            return false;
        if (r->GetFileInterprenter() == this)
            r->SetFileInterprenter(nullptr);
        return true;
    });
}

bool TFileInterprenter::eventFilter(QObject *Watched, QEvent *Event)
{
    // Events of an object that is not the current parent are passed on without being looked at.
    if (Watched == parent()) {
        if (Event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(Event)->child();
            if (child != this)
                FPendingChildren.emplace_back(child);
        } else if (Event->type() == QEvent::ChildRemoved) {
            RemoveChild(static_cast<QChildEvent *>(Event)->child());
        }
    }
    return TComponent::eventFilter(Watched, Event);
}

void TFileInterprenter::TakeInPendingChildren()
{
    // The queue is emptied before the loop, so a child that arrives meanwhile lands in a fresh
    // queue and waits for the next request.
    std::vector<QPointer<QObject>> pending = std::move(FPendingChildren);
    FPendingChildren.clear();
    // Since its event the child may have been destroyed or given to another owner; neither is
    // taken in.
    for (const QPointer<QObject> &child : pending)
        if (child && child->parent() == parent())
            if (auto *reader = dynamic_cast<TFileTypeReader *>(child.data()))
                AddReader(reader);
}

void TFileInterprenter::SortFileReaders()
{
    TakeInPendingChildren();
    // Null pointers must be gone before the sort, because the comparison dereferences both sides.
    // Removing them does not disturb an existing order, so the flag may stay set.
    std::erase_if(FFileReaders, [](const QPointer<TFileTypeReader> &r) { return r.isNull(); });
    if (FReadersHaveBeenSorted)
        return;
    // Stable, so readers of one level keep the order in which they joined.
    std::stable_sort(FFileReaders.begin(), FFileReaders.end(),
                     [](const QPointer<TFileTypeReader> &a, const QPointer<TFileTypeReader> &b) {
                         // Levels 5, 0, 5 in joining order become 0, 5, 5, with the first 5 still
                         // ahead of the second.
                         return a->GetPriorityLevel() < b->GetPriorityLevel();
                     });
    FReadersHaveBeenSorted = true;
}

bool TFileInterprenter::ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    SortFileReaders();
    try {
        // Hidden and missing entries drop out here, before a reader gets to open anything.
        const std::optional<TFileAttributes> attributes = FileSystem().GetFileAttributes(FullFileName);
        if (!attributes || attributes->Hidden)
            return false;
        // A named pipe would hold a reader in the system's open until something wrote to it, a
        // device would never end, a socket cannot be read: none of them shows in the tree.
        if (IsSpecialFile(FullFileName))
            return false;
        const std::vector<TFileTypeReader *> readers = GetFileReaders();
        if (attributes->Directory) {
            // A reader that wants folders but answers false only passes the folder on to the next
            // one.
            for (TFileTypeReader *reader : readers)
                if (reader->WantsFolders() && reader->BrowseFile(FatherItem, FullFileName, ResultList))
                    return true;
            // Cleaning removes a trailing slash, without which fileName() would be empty:
            // "/data/ecg/" gives the caption "ecg" and the path "/data/ecg/". The root stays "/"
            // and must not get a second slash.
            const QString folder = QDir::cleanPath(FullFileName);
            auto *item = ResultList.Create<TFolder>(FatherItem);
            item->SetPath(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
            item->SetCaption(QFileInfo(folder).fileName());
            return true;
        }
        for (TFileTypeReader *reader : readers)
            if (reader->SupportsExtension(FullFileName) && reader->BrowseFile(FatherItem, FullFileName, ResultList))
                return true;
        return false;
    } catch (const std::exception &) {
        // A file that a reader cannot take shows as nothing; the items made so far stay.
        return false;
    }
}

bool TFileInterprenter::ExpandItem(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    SortFileReaders();
    // Two readers may share an identifier; when the first answers false the next one gets its
    // turn.
    for (TFileTypeReader *reader : GetFileReaders())
        if (reader->FileTypeReaderIdentifier() == BrowseItem->GetFileTypeIdentifier() &&
            reader->Browse(BrowseItem, ResultList))
            return true;
    return false;
}

bool TFileInterprenter::GetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                TGetDataResultType &ResultType)
{
    SortFileReaders();
    // The same search as in ExpandItem; what a declining reader has put into ResultList is not
    // removed before the next is asked.
    for (TFileTypeReader *reader : GetFileReaders())
        if (reader->FileTypeReaderIdentifier() == BrowseItem->GetFileTypeIdentifier() &&
            reader->GetData(BrowseItem, ResultList, ResultType))
            return true;
    return false;
}
