#pragma once

#include "core/datasets/qyv_data_set.h"

#include <memory>

class TCategorization;

// The points of a category series, all entries of one categorization, which the data set keeps
// pooled: a categorization handed over before it is pooled goes to the category pool when the
// points change or the data set goes, and the points follow the pooled object.
class TCategoryDataSet : public TQyvDataSet
{
public:
    QString ClassName() const override { return QStringLiteral("TCategoryDataSet"); }
    TQyvDataSetPtr Create() const override;

    TCategorization *GetCategory() const { return FCategory; }
    // Refers to a pooled categorization (or nullptr); the points are left as they are. One held
    // before and not yet pooled is pooled first, its points moving to the pooled object.
    void SetCategory(TCategorization *Value);
    // Takes over a categorization that is not pooled yet; it is pooled later (see above).
    void AdoptCategory(std::unique_ptr<TCategorization> Value);
    // Every point whose categorization is oldCat gets newCat.
    void ReplaceCategory(const TCategorization *oldCat, TCategorization *newCat);

    // After the statistics: a categorization not pooled yet is pooled, and when the pool answers
    // an equal one, the points move to it.
    void UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint) override;
    // The categorization's fold, then the ordinary items with the points, so that reading gives
    // the points their categorization.
    void SaveDataSetItems(TVeltWriter &VeltWriter) const override;

protected:
    // A categorization still held unpooled goes to the pool.
    ~TCategoryDataSet() override;
    QString DoGetYAxisText() const override;
    // The same categorization (pooled first), then the ordinary copy.
    void AssignTo(TPersistent &Dest) const override;

private:
    // The adopted categorization goes to the pool; the points follow the pooled object.
    void PoolCategory();

    TCategorization *FCategory = nullptr;
    std::unique_ptr<TCategorization> FUnpooledCategory;
};
