#pragma once

#include "core/datasets/qyv_data_set.h"

#include <memory>
#include <vector>

class TCareEventSet;
class TCategorization;

// The points of an orthogonal category series: entries of several categorizations in which one
// care event of a set they share was picked. Each point names its categorization by position in
// the list here. Definitions handed over before they are pooled go to the category pool when
// the points change or the data set goes.
class TCategoryDataSet_Orthogonal : public TQyvDataSet
{
public:
    QString ClassName() const override { return QStringLiteral("TCategoryDataSet_Orthogonal"); }
    TQyvDataSetPtr Create() const override;

    // The set the series groups by.
    TCareEventSet *GetCareEventSet() const { return FCareEventSet; }
    // Refers to a pooled set (or nullptr); one held unpooled before is pooled first.
    void SetCareEventSet(TCareEventSet *Value);
    // Takes over a set not pooled yet.
    void AdoptCareEventSet(std::unique_ptr<TCareEventSet> Value);

    // Every categorization with a point in the series, in order of first appearance.
    const std::vector<TCategorization *> &GetCategorizations_ObjectList() const { return FCategorizations_ObjectList; }
    // "List index out of bounds (%d)" outside the list.
    TCategorization *GetCategorization(int32_t index) const;
    int32_t CategorizationCount() const { return static_cast<int32_t>(FCategorizations_ObjectList.size()); }
    // Appends a pooled categorization; answers its position.
    int32_t AddCategorization(TCategorization *aCategorization);
    // Appends a categorization not pooled yet, which the data set holds until it is pooled.
    int32_t AdoptCategorization(std::unique_ptr<TCategorization> aCategorization);

    int32_t GetSelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int32_t Value) { FSelectedIndex = Value; }

    // The largest number of sets among the categorizations, at least 1; computed again after
    // the list changes, so that a categorization appended later gets rows inside the band.
    int32_t GetCareEventSetCount() const;

    // After the statistics: the set and the categorizations not pooled yet are pooled; one
    // replaced by its pooled equal is replaced in the list and in every point.
    void UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint) override;
    // The grouping set's fold, every categorization's fold, item 2070, then the ordinary items.
    void SaveDataSetItems(TVeltWriter &VeltWriter) const override;
    // Item 2070.
    bool ReadDataSetItem(int32_t id, TVeltReader &VeltReader) override;

protected:
    ~TCategoryDataSet_Orthogonal() override;
    // The same definitions (pooled first), the count and SelectedIndex, then the ordinary copy.
    void AssignTo(TPersistent &Dest) const override;

private:
    void PoolDefinitions();

    // 0 while it has to be computed.
    mutable int32_t FCareEventSetCount_OptimizationForSpeed = 0;
    TCareEventSet *FCareEventSet = nullptr;
    std::vector<TCategorization *> FCategorizations_ObjectList;
    int32_t FSelectedIndex = 0;
    std::unique_ptr<TCareEventSet> FUnpooledCareEventSet;
    std::vector<std::unique_ptr<TCategorization>> FUnpooledCategorizations;
};
