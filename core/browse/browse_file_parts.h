#pragma once

#include "core/browse/browse_saved_files.h"

// One analyte of one catheter in the analyzer's data.
class TZivazazaravazData : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TZivazazaravazData)

public:
    int32_t GetAnalytePositionInCatheter() const { return FAnalytePositionInCatheter; }
    void SetAnalytePositionInCatheter(int32_t Value) { FAnalytePositionInCatheter = Value; }
    int32_t GetCatheter() const { return FCatheter; }
    void SetCatheter(int32_t Value) { FCatheter = Value; }

    QString GetASuitableName() const override { return GetUniqueParameterInformation().GetParameterName(); }
    // Below a disc item: the displayed name, then the names of the father and grandfather.
    QString GetSuitableSeriesName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 15; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    int32_t FAnalytePositionInCatheter = 0;
    int32_t FCatheter = 0;
};

// The event series in the analyzer's data.
class T600EventSerie : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(T600EventSerie)

public:
    QString GetASuitableName() const override { return GetCaption(); }
    int32_t GetImageNo() const override { return 9; }
    int32_t GetLevel() const override { return 3; }
};

// A parameter recorded from an external monitor, inside a saved file.
class TExternalParameter : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TExternalParameter)

public:
    QString GetASuitableName() const override { return GetUniqueParameterInformation().GetDisplayedName(); }
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 12; }
};

// One series inside a saved plot file.
class TSavedSeriesInPlot : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSavedSeriesInPlot)

public:
    TExtraFileInformation GetExtraFileInformation() const { return FExtraFileInformation; }
    void SetExtraFileInformation(TExtraFileInformation Value) { FExtraFileInformation = Value; }
    int32_t GetIndexNoAmongstObjectsInFile() const { return FIndexNoAmongstObjectsInFile; }
    void SetIndexNoAmongstObjectsInFile(int32_t Value) { FIndexNoAmongstObjectsInFile = Value; }

    QString GetASuitableName() const override { return GetCaption(); }
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 13; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TExtraFileInformation FExtraFileInformation = efiTSerie;
    int32_t FIndexNoAmongstObjectsInFile = 0;
};

// The comment of a saved plot file.
class TSavedCommentInPlot : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSavedCommentInPlot)

public:
    QString GetASuitableName() const override { return GetCaption(); }
    int32_t GetImageNo() const override { return 17; }
    int32_t GetLevel() const override { return 14; }
};
