/*
 * Keeps the categorization that a set of care entries refers to and hands an owned one over to the
 * shared pool. FCategory only refers, while FUnpooledCategory owns an adopted object until
 * PoolCategory runs: on a data change, on a switch to another categorization or on assignment to
 * another data set. The destructor hands over what is still owned.
 */
#include "care/category_series/category_data_set.h"

#include "care/category_series/occurrence_points_of.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "care/pool/category_pool_singleton.h"

TQyvDataSetPtr TCategoryDataSet::Create() const { return TQyvDataSetPtr(new TCategoryDataSet()); }

TCategoryDataSet::~TCategoryDataSet()
{
    if (FUnpooledCategory)
        TCategoryPoolSingleton::Instance()->AddCategory(std::move(FUnpooledCategory));
}

void TCategoryDataSet::SetCategory(TCategorization *Value)
{
    // The old categorization goes to the pool before the reference changes, so entries that point
    // to it keep a valid target.
    if (FUnpooledCategory && FUnpooledCategory.get() != Value)
        PoolCategory();
    FCategory = Value;
}

void TCategoryDataSet::AdoptCategory(std::unique_ptr<TCategorization> Value)
{
    // Adopting the object already owned here would leave it with two owners, so the second one
    // lets go.
    if (Value && Value.get() == FUnpooledCategory.get()) {
        Value.release();
        return;
    }
    SetCategory(Value.get());
    FUnpooledCategory = std::move(Value);
}

void TCategoryDataSet::ReplaceCategory(const TCategorization *oldCat, TCategorization *newCat)
{
    ForEachOccurrence(*this, [&](TCareEventOccurrencePoint &occurrence) {
        if (occurrence.Categorization == oldCat)
            occurrence.Categorization = newCat;
    });
}

void TCategoryDataSet::PoolCategory()
{
    if (!FUnpooledCategory)
        return;
    // Taken before the move, because the pool may return a different object; the old address then
    // serves only to find the references that must change.
    const TCategorization *old = FUnpooledCategory.get();
    TCategorization *pooled = TCategoryPoolSingleton::Instance()->AddCategory(std::move(FUnpooledCategory));
    if (pooled != old)
        ReplaceCategory(old, pooled);
    if (FCategory == old)
        FCategory = pooled;
}

void TCategoryDataSet::UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint)
{
    TQyvDataSet::UpdateDataInformation(addedPoint, removedPoint);
    PoolCategory();
}

void TCategoryDataSet::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    if (FCategory)
        FCategory->SaveToStream(VeltWriter);
    TQyvDataSet::SaveDataSetItems(VeltWriter);
}

QString TCategoryDataSet::DoGetYAxisText() const { return QStringLiteral("TCategoryDataSet has no y-axis"); }

void TCategoryDataSet::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCategoryDataSet *>(&Dest); dest && dest != this) {
        // Both then refer to one object, which only the pool may own.
        const_cast<TCategoryDataSet *>(this)->PoolCategory();
        dest->SetCategory(FCategory);
    }
    TQyvDataSet::AssignTo(Dest);
}
