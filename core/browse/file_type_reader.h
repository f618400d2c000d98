#pragma once

#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/get_data_result.h"
#include "core/datasets/qyv_data_set.h"
#include "platform/base/tobject.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class TBrowseItem;
class TDiscBrowseItem;

// Turns one kind of file (or folder) into browse items and those items into data. A reader
// writes its FileTypeReaderIdentifier into every disc item it makes, so that the file
// interpreter sends the item's later requests back to it. Readers of a lower PriorityLevel are
// asked first.
class TFileTypeReader : public TComponent
{
public:
    explicit TFileTypeReader(QObject *Owner = nullptr) : TComponent(Owner) {}
    QString ClassName() const override { return QStringLiteral("TFileTypeReader"); }

    // The interpreter the reader belongs to (set by it); cleared when it goes away.
    TFileInterprenter *GetFileInterprenter() const { return FFileInterprenter.data(); }
    void SetFileInterprenter(TFileInterprenter *Value);
    uint8_t GetPriorityLevel() const { return FPriorityLevel; }
    void SetPriorityLevel(uint8_t Value) { FPriorityLevel = Value; }
    // How the concrete reader treats values below the detection limit.
    TUndetectableValues GetUndetectableValues() const { return FUndetectableValues; }
    void SetUndetectableValues(TUndetectableValues Value) { FUndetectableValues = Value; }

    // False when Path + FileName of the item is gone; else DoBrowse.
    bool Browse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList);
    bool BrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList);
    // Whether the reader may be offered the file (DoSupportsFile).
    bool SupportsExtension(const QString &FullFileName);
    bool WantsFolders();
    bool GetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList, TGetDataResultType &ResultType);
    QString FileTypeReaderIdentifier();

protected:
    // Appends the sons of an item this reader made (with the item as father); True when handled.
    virtual bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) = 0;
    // Claims the file or folder: appends the items standing for it (FatherItem as father, with
    // Path, FileName, Caption and FileTypeIdentifier set) and answers True; False lets the next
    // reader try.
    virtual bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) = 0;
    // Whether the reader may be offered the file; gets folder and name in upper case.
    virtual bool DoSupportsExtension(const QString &UpperCaseFullFileName) = 0;
    // The same question with the name as given, for a reader that looks at the file itself (the
    // disc is case-sensitive); by default DoSupportsExtension of the upper-cased name.
    virtual bool DoSupportsFile(const QString &FullFileName) { return DoSupportsExtension(FullFileName.toUpper()); }
    virtual bool DoWantsFolders() { return false; }
    // Delivers the item's data: new objects owned by the caller, ResultType set, True when
    // something was delivered.
    virtual bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                           TGetDataResultType &ResultType) = 0;
    // A fixed text; the empty text is the identifier of the reader that lists plain folders.
    virtual QString DoFileTypeReaderIdentifier() = 0;

private:
    QPointer<TFileInterprenter> FFileInterprenter;
    uint8_t FPriorityLevel = 0;
    TUndetectableValues FUndetectableValues = uvInclude;
};
