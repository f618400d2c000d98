/*
 * Gives the care items of the browse tree their default names, comparison, copying and template
 * storage. Comparison and copying go in layers: a class treats its own fields and then calls its
 * base, so a new field has to be added to both DoEquals and AssignTo of its class. Sets and
 * categorizations are held as plain pointers and compared by address. The exception in ownership
 * is the category item, which may own a categorization until the pool takes it over.
 */
#include "care/browse/care_browse_items.h"

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "core/persist/velt_writer.h"

#include <QCoreApplication>

namespace {

// The translation context is the reader's name, not that of an item class; the texts are looked up
// under it, so it has to match the translation files.
QString TrCareBrowseItems(const char *text) { return QCoreApplication::translate("TCareEventReader", text); }

QString CareName() { return TrCareBrowseItems("Care"); }

} // namespace

QString TCareEventFile::GetASuitableName() const { return CareName(); }

QString TCareEventGroup::GetASuitableName() const { return CareName(); }

bool TCareEventGroup::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TCareEventGroup *>(&BrowseItem);
    return other && FGroupLevel == other->FGroupLevel && TGroup::DoEquals(BrowseItem);
}

void TCareEventGroup::AssignTo(TPersistent &Dest) const
{
    // A destination of another kind skips this field but still receives what the base class
    // copies.
    if (auto *dest = dynamic_cast<TCareEventGroup *>(&Dest))
        dest->FGroupLevel = FGroupLevel;
    TGroup::AssignTo(Dest);
}

bool TCareEventGroupOrthogonal::DoEquals(const TBrowseItem &BrowseItem) const
{
    // Two sets with the same content but different addresses count as different here, so the match
    // relies on both items referring to the same set object.
    const auto *other = dynamic_cast<const TCareEventGroupOrthogonal *>(&BrowseItem);
    return other && FCareEventSet == other->FCareEventSet && TCareEventGroup::DoEquals(BrowseItem);
}

void TCareEventGroupOrthogonal::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCareEventGroupOrthogonal *>(&Dest))
        dest->FCareEventSet = FCareEventSet;
    TCareEventGroup::AssignTo(Dest);
}

// Others may have taken the pointer from GetCategory, so an adopted categorization goes to the
// pool instead of dying with the item.
TCareEventCategory::~TCareEventCategory() { PoolAdoptedCategory(); }

void TCareEventCategory::SetCategory(TCategorization *Value)
{
    // This destroys a categorization the item still owned, without pooling it. Value must
    // therefore not be that same object.
    FAdoptedCategory.reset();
    FCategory = Value;
}

void TCareEventCategory::AdoptCategory(std::unique_ptr<TCategorization> Value)
{
    // The plain pointer is taken before the move, which leaves Value empty.
    FCategory = Value.get();
    FAdoptedCategory = std::move(Value);
}

// Const with mutable fields because AssignTo has to call it on a const source. A second call finds
// nothing adopted and returns at once.
void TCareEventCategory::PoolAdoptedCategory() const
{
    if (!FAdoptedCategory)
        return;
    if (FAdoptedCategory->GetOwnedByPool()) {
        // Someone pooled the very object meanwhile; the pool owns it now.
        (void)FAdoptedCategory.release();
        return;
    }
    // The pool's answer replaces FCategory, because the pool may hold an equal categorization
    // already and the one handed in is no longer the item's to refer to.
    FCategory = TCategoryPoolSingleton::Instance()->AddCategory(std::move(FAdoptedCategory));
}

void TCareEventCategory::SaveTemplateData(TVeltWriter &VeltWriter)
{
    if (FCategory)
        FCategory->SaveToStream(VeltWriter);
}

void TCareEventCategory::AttachObject(std::unique_ptr<TObject> aObject)
{
    // The cast succeeds before ownership is released, so the object has one owner throughout. A
    // null object fails the cast and goes to the base class.
    if (auto *category = dynamic_cast<TCategorization *>(aObject.get())) {
        (void)aObject.release();
        AdoptCategory(std::unique_ptr<TCategorization>(category));
        return;
    }
    TAbstractCareVariable::AttachObject(std::move(aObject));
}

QString TCareEventCategory::GetASuitableName() const { return TrCareBrowseItems("Kategori XXX"); }

bool TCareEventCategory::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TCareEventCategory *>(&BrowseItem);
    return other && FCategory == other->FCategory && TAbstractCareVariable::DoEquals(BrowseItem);
}

void TCareEventCategory::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCareEventCategory *>(&Dest)) {
        // Pooling comes before the pointer is copied; otherwise the copy would refer to an object
        // that this item owns alone.
        PoolAdoptedCategory();
        dest->SetCategory(FCategory);
    }
    TAbstractCareVariable::AssignTo(Dest);
}

void TCareEventOrthogonalCategory::SaveTemplateData(TVeltWriter &VeltWriter)
{
    if (FCareEventSet)
        FCareEventSet->SaveToStream(VeltWriter);
    // Written even when there is no set, in which case the index stands without a fold before it.
    VeltWriter.WriteInteger(2069, FSelectedIndex);
}

QString TCareEventOrthogonalCategory::GetASuitableName() const { return TrCareBrowseItems("Orthogonal Kategori XXX"); }

bool TCareEventOrthogonalCategory::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TCareEventOrthogonalCategory *>(&BrowseItem);
    return other && FCareEventSet == other->FCareEventSet && FSelectedIndex == other->FSelectedIndex &&
           TAbstractCareVariable::DoEquals(BrowseItem);
}

void TCareEventOrthogonalCategory::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCareEventOrthogonalCategory *>(&Dest)) {
        dest->FCareEventSet = FCareEventSet;
        dest->FSelectedIndex = FSelectedIndex;
    }
    TAbstractCareVariable::AssignTo(Dest);
}

QString TOnceOnlySummary::GetASuitableName() const { return CareName(); }

QString TManualEntries::GetASuitableName() const { return CareName(); }

QString TManualEntry::GetASuitableName() const { return TrCareBrowseItems("Input X"); }
