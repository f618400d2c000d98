/*
 * Gives the option tree its branches: a composite owns its sub-options and passes reading and
 * saving down to them. From XML, each child is made by the factory, reads itself and is then
 * added, and a nested composite repeats this one level further down. Options from the record
 * stream arrive through AttachObject instead. Both ways end in Add, which links the child to its
 * father.
 */
#include "care/options/composite_option.h"

#include "platform/base/exception.h"
#include "platform/base/scope_exit.h"

namespace {

// Every walk over an option tree (reading, saving, the searches, freeing) follows its nesting by
// recursion, so a template nested without end must not get that far. Real templates nest a few
// levels.
constexpr int kMaxNesting = 64;
// The composites being read on this thread, the outermost first.
thread_local int tNestingBeingRead = 0;

} // namespace

std::unique_ptr<TAbstractOptionItem> TCompositeOption::Create(TAbstractOptionItem *father) const
{
    return std::make_unique<TCompositeOption>(father);
}

TAbstractOptionItem *TCompositeOption::GetOption(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FOptions_ObjectList[static_cast<size_t>(index)].get();
}

void TCompositeOption::Add(std::unique_ptr<TAbstractOptionItem> OptionItem)
{
    // Must come before the move, which leaves OptionItem null.
    OptionItem->Father = this;
    FOptions_ObjectList.push_back(std::move(OptionItem));
}

void TCompositeOption::ReadFromXml(const TXmlNode &aNode)
{
    // Tested before counting up: the 64th nested composite sees 63 and is read, the 65th sees 64
    // and raises without having changed the count.
    if (tNestingBeingRead >= kMaxNesting)
        throw Exception(
            QStringLiteral("The options of the template are nested more than %1 levels deep").arg(kMaxNesting));
    ++tNestingBeingRead;
    // Counts down on an exception as well; otherwise later reads on this thread would start with
    // part of the depth used up.
    const TScopeExit done([] { --tNestingBeingRead; });
    TAbstractOptionItem::ReadFromXml(aNode);
    for (const TXmlNode &child : aNode.ChildNode(QStringLiteral("SubOptions")).ChildElements()) {
        std::unique_ptr<TAbstractOptionItem> option = OptionItemFactory(child);
        if (!option)
            continue;
        // Read before it is added, so an option that raises is freed and never becomes part of the
        // tree.
        option->ReadFromXml(child);
        Add(std::move(option));
    }
}

void TCompositeOption::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractOptionItem::SaveToXml(aNode);
    const TXmlNode subOptions = aNode.AddChild(QStringLiteral("SubOptions"));
    for (const std::unique_ptr<TAbstractOptionItem> &option : FOptions_ObjectList)
        option->SaveToXml_I(subOptions);
}

void TCompositeOption::AttachObject(std::unique_ptr<TObject> aObject)
{
    // Ownership is released only after the type test succeeds; any other object stays with aObject
    // and is freed on return.
    if (dynamic_cast<TAbstractOptionItem *>(aObject.get()))
        Add(std::unique_ptr<TAbstractOptionItem>(static_cast<TAbstractOptionItem *>(aObject.release())));
}

void TCompositeOption::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractOptionItem::DoSaveToStream(VeltWriter);
    for (const std::unique_ptr<TAbstractOptionItem> &option : FOptions_ObjectList)
        option->SaveToStream(VeltWriter);
}
