/*
 * Keeps the definitions behind an orthogonal series: a grouping set and a list of categorizations
 * as plain pointers, beside owning pointers for those not pooled yet. An adopted object can be
 * used at once through its plain pointer. PoolDefinitions later hands it to the category pool and
 * redirects the list and the points to the object the pool answers; this happens after a point
 * change and before a copy, and the destructor hands over what is left. The largest set count is
 * cached, and appending or pooling resets it.
 */
#include "care/category_series/category_data_set_orthogonal.h"

#include "care/category_series/occurrence_points_of.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "platform/base/exception.h"

#include <algorithm>

namespace {

constexpr int32_t idSelectedIndex = 2070;

} // namespace

TQyvDataSetPtr TCategoryDataSet_Orthogonal::Create() const { return TQyvDataSetPtr(new TCategoryDataSet_Orthogonal()); }

TCategoryDataSet_Orthogonal::~TCategoryDataSet_Orthogonal()
{
    // The pool is only reached for what has to go there: a data set without definitions of its
    // own (a prototype, say) must not create it.
    if (FUnpooledCareEventSet)
        TCategoryPoolSingleton::Instance()->AddCareEventSet(std::move(FUnpooledCareEventSet));
    // The pool's answers are not needed here, since the list that would have to follow them is
    // going as well.
    for (std::unique_ptr<TCategorization> &categorization : FUnpooledCategorizations)
        TCategoryPoolSingleton::Instance()->AddCategory(std::move(categorization));
}

void TCategoryDataSet_Orthogonal::SetCareEventSet(TCareEventSet *Value)
{
    // Setting the very set that is held unpooled leaves it held; another value, nullptr included,
    // sends the held one to the pool.
    if (FUnpooledCareEventSet && FUnpooledCareEventSet.get() != Value)
        TCategoryPoolSingleton::Instance()->AddCareEventSet(std::move(FUnpooledCareEventSet));
    FCareEventSet = Value;
}

void TCategoryDataSet_Orthogonal::AdoptCareEventSet(std::unique_ptr<TCareEventSet> Value)
{
    // Value and the member would both own one object here, so one of them lets go to prevent a
    // double delete.
    if (Value && Value.get() == FUnpooledCareEventSet.get()) {
        Value.release();
        return;
    }
    // Has to precede the move below: it sends a set adopted earlier to the pool, which the move
    // assignment would otherwise delete.
    SetCareEventSet(Value.get());
    FUnpooledCareEventSet = std::move(Value);
}

TCategorization *TCategoryDataSet_Orthogonal::GetCategorization(int32_t index) const
{
    if (index < 0 || index >= CategorizationCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FCategorizations_ObjectList[static_cast<size_t>(index)];
}

int32_t TCategoryDataSet_Orthogonal::AddCategorization(TCategorization *aCategorization)
{
    FCategorizations_ObjectList.push_back(aCategorization);
    FCareEventSetCount_OptimizationForSpeed = 0;
    return CategorizationCount() - 1;
}

int32_t TCategoryDataSet_Orthogonal::AdoptCategorization(std::unique_ptr<TCategorization> aCategorization)
{
    // The list takes the plain pointer before the move empties aCategorization. A nullptr also
    // takes up a position, but nothing is held for it.
    const int32_t index = AddCategorization(aCategorization.get());
    if (aCategorization)
        FUnpooledCategorizations.push_back(std::move(aCategorization));
    return index;
}

int32_t TCategoryDataSet_Orthogonal::GetCareEventSetCount() const
{
    if (FCareEventSetCount_OptimizationForSpeed == 0) {
        // Starting at 1 keeps a computed result apart from 0, the mark for "not computed", even
        // when the list is empty. Categorizations with 2 and 4 sets give 4.
        int32_t largest = 1;
        for (const TCategorization *categorization : FCategorizations_ObjectList)
            if (categorization)
                largest = std::max(largest, categorization->CareEventSetCount());
        FCareEventSetCount_OptimizationForSpeed = largest;
    }
    return FCareEventSetCount_OptimizationForSpeed;
}

void TCategoryDataSet_Orthogonal::PoolDefinitions()
{
    if (!FUnpooledCareEventSet && FUnpooledCategorizations.empty())
        return;
    TCategoryPoolSingleton *pool = TCategoryPoolSingleton::Instance();
    if (FUnpooledCareEventSet)
        FCareEventSet = pool->AddCareEventSet(std::move(FUnpooledCareEventSet));
    for (std::unique_ptr<TCategorization> &unpooled : FUnpooledCategorizations) {
        // Kept for its address alone: the pool may free the object in favour of an equal one, so
        // old is compared below but not dereferenced.
        const TCategorization *old = unpooled.get();
        TCategorization *pooled = pool->AddCategory(std::move(unpooled));
        if (pooled == old)
            continue;
        std::replace(FCategorizations_ObjectList.begin(), FCategorizations_ObjectList.end(),
                     const_cast<TCategorization *>(old), pooled);
        ForEachOccurrence(*this, [&](TCareEventOccurrencePoint &occurrence) {
            if (occurrence.Categorization == old)
                occurrence.Categorization = pooled;
        });
    }
    FUnpooledCategorizations.clear();
    FCareEventSetCount_OptimizationForSpeed = 0;
}

void TCategoryDataSet_Orthogonal::UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint)
{
    TQyvDataSet::UpdateDataInformation(addedPoint, removedPoint);
    PoolDefinitions();
}

void TCategoryDataSet_Orthogonal::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    if (FCareEventSet)
        FCareEventSet->SaveToStream(VeltWriter);
    for (TCategorization *categorization : FCategorizations_ObjectList)
        if (categorization)
            categorization->SaveToStream(VeltWriter);
    VeltWriter.WriteInteger(idSelectedIndex, FSelectedIndex);
    TQyvDataSet::SaveDataSetItems(VeltWriter);
}

bool TCategoryDataSet_Orthogonal::ReadDataSetItem(int32_t id, TVeltReader &VeltReader)
{
    if (id != idSelectedIndex)
        return TQyvDataSet::ReadDataSetItem(id, VeltReader);
    FSelectedIndex = VeltReader.ReadInteger();
    return true;
}

void TCategoryDataSet_Orthogonal::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCategoryDataSet_Orthogonal *>(&Dest); dest && dest != this) {
        // Both then refer to the same objects, which only the pool may own.
        const_cast<TCategoryDataSet_Orthogonal *>(this)->PoolDefinitions();
        // Also moves an unpooled set of dest to the pool, so that the PoolDefinitions call below
        // cannot overwrite the set just stored.
        dest->SetCareEventSet(FCareEventSet);
        dest->PoolDefinitions();
        // Follows the pooling of dest, which works on its old list and sets its count to 0.
        dest->FCategorizations_ObjectList = FCategorizations_ObjectList;
        dest->FCareEventSetCount_OptimizationForSpeed = FCareEventSetCount_OptimizationForSpeed;
        dest->FSelectedIndex = FSelectedIndex;
    }
    TQyvDataSet::AssignTo(Dest);
}
