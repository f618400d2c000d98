#pragma once

#include "core/browse/browse_folders.h"

// The items of the database branch: its root, the queries that list result rows as folders and
// the leaf below each list.

class TDBRootFolder : public TTopFolder
{
    BROWSE_ITEM_KIND(TDBRootFolder)

public:
    int32_t GetImageNo() const override { return 5; }
};

// An item that stands for an SQL text.
class TAbstractDBQuery : public TBrowseItem
{
    BROWSE_ITEM_KIND(TAbstractDBQuery)

public:
    const QString &GetqueryXml() const { return FqueryXml; }
    void SetqueryXml(const QString &Value) { FqueryXml = Value; }

protected:
    // The SQL text and the base item's data.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FqueryXml;
};

// A query run on the connection DatabaseName; its result rows become its sons. A folder when
// made; copies leave DatabaseName behind.
class TCompositeDBQuery : public TAbstractDBQuery
{
    BROWSE_ITEM_KIND(TCompositeDBQuery)

public:
    TCompositeDBQuery() { SetIsFolder(true); }

    const QString &GetDatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString &Value) { FDatabaseName = Value; }

    int32_t GetImageNo() const override { return GetIsFolder() ? 5 : 8; }
    int32_t GetLevel() const override { return 9; }

private:
    QString FDatabaseName;
};

class TLeafDBQuery : public TAbstractDBQuery
{
    BROWSE_ITEM_KIND(TLeafDBQuery)

public:
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 10; }
};

// Makes the root, composite and leaf items creatable by class name. A second call changes
// nothing.
void RegisterDBBrowserItemClasses();
