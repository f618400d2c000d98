#pragma once

#include "core/browse/browse_item.h"

// Data that exist only in memory.
class TVirtualData : public TBrowseItem
{
    BROWSE_ITEM_KIND(TVirtualData)
};

// Source of a series the user created.
class TCreatedData : public TVirtualData
{
    BROWSE_ITEM_KIND(TCreatedData)
};

// Source of series pasted from the clipboard.
class TPastedData : public TVirtualData
{
    BROWSE_ITEM_KIND(TPastedData)
};

// Source of series from the text-import wizard.
class TImportedData : public TVirtualData
{
    BROWSE_ITEM_KIND(TImportedData)
};

// A calculated parameter of a pattern file.
class TCalculatedParameter : public TVirtualData
{
    BROWSE_ITEM_KIND(TCalculatedParameter)

public:
    const QString &GetPatternFullFileName() const { return FPatternFullFileName; }
    void SetPatternFullFileName(const QString &Value) { FPatternFullFileName = Value; }
    int32_t GetPatternIndex() const { return FPatternIndex; }
    void SetPatternIndex(int32_t Value) { FPatternIndex = Value; }

    int32_t GetImageNo() const override { return 13; }
    int32_t GetLevel() const override { return 20; }

protected:
    // The pattern file name compares without regard to letter case.
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FPatternFullFileName;
    int32_t FPatternIndex = 0;
};
