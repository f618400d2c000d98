/*
 * Implements the tree of browse items and the registry that creates them by class name. A father
 * owns its sons, while a son only points back at its father, so attaching and removing must change
 * both sides together. Equals, Assign and SaveToStream run through virtual methods that derived
 * classes extend. The registry and the deidentify flag are shared by the whole process and have no
 * locking here.
 */
#include "core/browse/browse_item.h"

#include <algorithm>

namespace {

bool deidentify = false;

// A local static is built on first use, so classes can be registered during static initialisation
// in whatever order the source files are initialised.
std::vector<TBrowseItemClass> &BrowseItemClasses()
{
    static std::vector<TBrowseItemClass> classes;
    return classes;
}

// The pointer leads into the vector and is good only until a class is registered or the list is
// cleared.
const TBrowseItemClass *FindBrowseItemClass(const QString &ClassName)
{
    for (const TBrowseItemClass &itemClass : BrowseItemClasses())
        if (itemClass.ClassName == ClassName)
            return &itemClass;
    return nullptr;
}

// The object as a T, taken over from object when it is one; else nothing and object keeps it.
template <typename T>
std::unique_ptr<T> TakeAs(std::unique_ptr<TObject> &object)
{
    T *taken = dynamic_cast<T *>(object.get());
    // Released only after the cast succeeds, so there is one owner at each point and a failed
    // attempt leaves object ready for the next type.
    if (taken)
        object.release();
    return std::unique_ptr<T>(taken);
}

} // namespace

bool GetDeidentify() { return deidentify; }

void SetDeidentify(bool Value) { deidentify = Value; }

TBrowseItem::TBrowseItem()
    : FUniqueParameterInformation(std::make_unique<TUniqueParameterInformation>()),
      FUniquePatientInformation(std::make_unique<TUniquePatientInformation>())
{
}

TBrowseItem::~TBrowseItem() { FreeSons(); }

// Son must not be null, as it is dereferenced at once.
void TBrowseItem::AppendSon(std::unique_ptr<TBrowseItem> Son)
{
    Son->FFather = this;
    FSons.push_back(std::move(Son));
}

// Looks among the direct sons only and hands ownership to the caller; the answer is null when Son
// is not one of them.
std::unique_ptr<TBrowseItem> TBrowseItem::RemoveSon(const TBrowseItem *Son)
{
    const auto it = std::find_if(FSons.begin(), FSons.end(), [Son](const auto &s) { return s.get() == Son; });
    if (it == FSons.end())
        return nullptr;
    std::unique_ptr<TBrowseItem> son = std::move(*it);
    FSons.erase(it);
    son->FFather = nullptr;
    return son;
}

void TBrowseItem::FreeSons()
{
    // Sons leave the list before any is freed; they are freed first to last.
    std::vector<std::unique_ptr<TBrowseItem>> sons;
    sons.swap(FSons);
    // Reset one by one because the standard does not fix the order in which a vector destroys its
    // elements.
    for (std::unique_ptr<TBrowseItem> &son : sons)
        son.reset();
}

bool TBrowseItem::Equals(const TObject *BrowseItem) const
{
    // A null pointer or an object of another kind fails the cast and so counts as unequal.
    const auto *other = dynamic_cast<const TBrowseItem *>(BrowseItem);
    return other && DoEquals(*other);
}

// Father and sons take no part: two items with equal data are equal wherever they stand in their
// trees.
bool TBrowseItem::DoEquals(const TBrowseItem &BrowseItem) const
{
    return FCaption == BrowseItem.FCaption && FIsFolder == BrowseItem.FIsFolder &&
           FBrowserType == BrowseItem.FBrowserType && FBrowserID == BrowseItem.FBrowserID &&
           FUniquePatientInformation->Equals(BrowseItem.FUniquePatientInformation.get()) &&
           FUniqueParameterInformation->Equals(BrowseItem.FUniqueParameterInformation.get()) &&
           FMachineID == BrowseItem.FMachineID;
}

void TBrowseItem::AssignTo(TPersistent &Dest) const
{
    auto *dest = dynamic_cast<TBrowseItem *>(&Dest);
    if (!dest) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    dest->FCaption = FCaption;
    dest->FIsFolder = FIsFolder;
    dest->FBrowserType = FBrowserType;
    dest->FBrowserID = FBrowserID;
    // The destination keeps its own information objects and only their contents change, so the two
    // items never share them.
    dest->FUniquePatientInformation->Assign(*FUniquePatientInformation);
    dest->FUniqueParameterInformation->Assign(*FUniqueParameterInformation);
    dest->FMachineID = FMachineID;
}

void TBrowseItem::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    DoSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TBrowseItem::DoSaveToStream(TVeltWriter &VeltWriter)
{
    FUniquePatientInformation->SaveToStreamI(VeltWriter);
    FUniqueParameterInformation->SaveToStreamI(VeltWriter);
}

// Each TakeAs empties aObject only on a match, so the tests can follow one another. New patient or
// parameter information destroys the previous object, and references to that one become invalid.
// An object of no listed type is freed on return.
void TBrowseItem::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (auto son = TakeAs<TBrowseItem>(aObject))
        AppendSon(std::move(son));
    else if (auto patient = TakeAs<TUniquePatientInformation>(aObject))
        FUniquePatientInformation = std::move(patient);
    else if (auto parameter = TakeAs<TUniqueParameterInformation>(aObject))
        FUniqueParameterInformation = std::move(parameter);
}

void TBrowseItem::RegisterBrowseItemClass(const TBrowseItemClass &BrowseItemClass)
{
    // The first registration of a name wins; later ones, and entries without a Create function,
    // are ignored.
    if (!BrowseItemClass.Create || FindBrowseItemClass(BrowseItemClass.ClassName))
        return;
    BrowseItemClasses().push_back(BrowseItemClass);
}

std::unique_ptr<TBrowseItem> TBrowseItem::CreateBrowseItem(const QString &ClassName)
{
    const TBrowseItemClass *itemClass = FindBrowseItemClass(ClassName);
    return itemClass ? itemClass->Create() : nullptr;
}

TBrowseItem *TBrowseItem::CreateBrowseItem(const QString &ClassName, TBrowseItem &Father)
{
    std::unique_ptr<TBrowseItem> item = CreateBrowseItem(ClassName);
    // Father becomes the owner, so the caller must not delete the returned item. An unknown class
    // name gives null and leaves Father unchanged.
    return item ? Father.AddSon(std::move(item)) : nullptr;
}

QStringList TBrowseItem::RegisteredBrowseItemClassNames()
{
    QStringList names;
    for (const TBrowseItemClass &itemClass : BrowseItemClasses())
        names << itemClass.ClassName;
    return names;
}

void TBrowseItem::ClearBrowseItemClasses() { BrowseItemClasses().clear(); }

std::unique_ptr<TBrowseItem> CopyOfBrowseItem(const TBrowseItem &Item)
{
    std::unique_ptr<TObject> made = Item.CreateEmptyObject();
    auto *copy = dynamic_cast<TBrowseItem *>(made.get());
    if (!copy)
        return nullptr;
    // Ownership moves to result only once the cast has succeeded; on the early return above, made
    // still frees the object.
    made.release();
    std::unique_ptr<TBrowseItem> result(copy);
    result->Assign(Item);
    return result;
}
