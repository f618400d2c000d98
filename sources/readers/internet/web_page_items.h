#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"

// The browse items of the internet page browser.

// A web page: an internet shortcut file, or the built-in home page.
class TWebPageItem : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TWebPageItem)

public:
    const QString &GetURL() const { return FURL; }
    void SetURL(const QString &Value) { FURL = Value; }

    QString GetASuitableName() const override { return FURL; }
    bool GetCanBeRenamed() const override { return false; }
    int32_t GetImageNo() const override { return 34; }
    int32_t GetLevel() const override { return 10; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FURL;
};

// The built-in home page; it cannot be deleted.
class TWebPageItemDefault : public TWebPageItem
{
    BROWSE_ITEM_KIND(TWebPageItemDefault)

public:
    bool GetCanBeDeleted() const override { return false; }
    int32_t GetLevel() const override { return 5; }
};

// The top item of the internet branch.
class TInternetTopFolder : public TTopFolder
{
    BROWSE_ITEM_KIND(TInternetTopFolder)

public:
    int32_t GetImageNo() const override { return 35; }
};

// Makes the three kinds creatable by class name. A second call changes nothing.
void RegisterWebPageBrowseItemClasses();
