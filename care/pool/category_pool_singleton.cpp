/*
 * Collects care event sets, categorizations and visualizers so that equal sets and equal
 * categorizations share one object. AddCategory is the main way in: it looks for an equal
 * categorization, and only when there is none pools the new one and passes its sets and visualizer
 * on to AddCareEventSet and AddVisualizer. Load feeds the file's categorizations through the same
 * path. Pointers handed out stay good while the lists grow, but Clear frees what they point at.
 */
#include "care/pool/category_pool_singleton.h"

#include "care/visualizers/plain_category_visualizers.h"
#include "platform/base/exception.h"
#include "platform/xml/xml_document.h"

#include <QFileInfo>

namespace {

// Checks the index for the three getters; with three entries 0 to 2 pass, while -1 and 3 raise.
// The list keeps ownership of the answer.
template <typename T>
T *Entry(const std::vector<std::unique_ptr<T>> &list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list[static_cast<size_t>(index)].get();
}

} // namespace

TCategoryPoolSingleton::TCategoryPoolSingleton(TInstanceKey Key) : TSingleton(Key)
{
    auto defaultVisualizer = std::make_unique<TDefaultCategoryVisualizer>();
    FDefaultVisualizer = defaultVisualizer.get();
    Visualizers_ObjectList.push_back(std::move(defaultVisualizer));
}

// Categorizations refer to pooled sets and visualizers without owning them, so the lists may
// go in any order.
TCategoryPoolSingleton::~TCategoryPoolSingleton() = default;

TCategoryPoolSingleton *TCategoryPoolSingleton::Instance()
{
    TCategoryPoolSingleton *instance = TSingleton::Instance<TCategoryPoolSingleton>();
    // Callers dereference the result unchecked, so a foreign instance has to raise here rather
    // than come back as null.
    if (!instance)
        throw Exception(QStringLiteral("Exception:The singleton slot holds another class than the category pool."));
    return instance;
}

TCareEventSet *TCategoryPoolSingleton::AddCareEventSet(std::unique_ptr<TCareEventSet> aCareEventSet)
{
    if (!aCareEventSet)
        throw Exception(QStringLiteral("aCareEventSet not assigned"));
    for (const std::unique_ptr<TCareEventSet> &pooled : CareEventSets_ObjectList) {
        if (!pooled->Equals(*aCareEventSet))
            continue;
        // Handed an object it already holds, the pool must let go of the second unique_ptr, or the
        // object would be freed on return while still listed.
        if (pooled.get() == aCareEventSet.get())
            (void)aCareEventSet.release(); // the pool owns it already
        return pooled.get();
    }
    aCareEventSet->SetOwnedByPool(true);
    CareEventSets_ObjectList.push_back(std::move(aCareEventSet));
    return CareEventSets_ObjectList.back().get();
}

TCategorization *TCategoryPoolSingleton::AddCategory(std::unique_ptr<TCategorization> aCategory)
{
    if (!aCategory)
        throw Exception(QStringLiteral("aCategory not assigned"));
    for (const std::unique_ptr<TCategorization> &pooled : Categories_ObjectList) {
        if (!pooled->Equals(*aCategory))
            continue;
        if (pooled.get() == aCategory.get())
            (void)aCategory.release(); // the pool owns it already
        return pooled.get();
    }
    // Kept because the move below empties aCategory. The categorization is pooled before its
    // parts, so it already has its owner should pooling a set or visualizer raise.
    TCategorization *category = aCategory.get();
    Categories_ObjectList.push_back(std::move(aCategory));
    category->HandOverToPool([this](std::unique_ptr<TCareEventSet> set) { return AddCareEventSet(std::move(set)); },
                             [this](std::unique_ptr<TAbstractCategoryVisualizer> visualizer) {
                                 return AddVisualizer(std::move(visualizer));
                             });
    category->SetOwnedByPool(true);
    return category;
}

TAbstractCategoryVisualizer *
TCategoryPoolSingleton::AddVisualizer(std::unique_ptr<TAbstractCategoryVisualizer> aVisualizer)
{
    // A second default visualizer is freed on return and the shared one answered; other kinds are
    // added without looking for an equal.
    const bool isDefault = dynamic_cast<const TDefaultCategoryVisualizer *>(aVisualizer.get()) != nullptr;
    if (isDefault && FDefaultVisualizer)
        return FDefaultVisualizer;
    if (isDefault)
        FDefaultVisualizer = aVisualizer.get();
    Visualizers_ObjectList.push_back(std::move(aVisualizer));
    return Visualizers_ObjectList.back().get();
}

void TCategoryPoolSingleton::Clear()
{
    Categories_ObjectList.clear();
    CareEventSets_ObjectList.clear();
    // Reset so that AddVisualizer cannot answer the freed default; visualizer 0 is then whatever
    // is pooled next.
    FDefaultVisualizer = nullptr;
    Visualizers_ObjectList.clear();
}

TCareEventSet *TCategoryPoolSingleton::GetCareEventSet(int32_t index) const
{
    return Entry(CareEventSets_ObjectList, index);
}

TCategorization *TCategoryPoolSingleton::GetCategory(int32_t index) const
{
    return Entry(Categories_ObjectList, index);
}

TAbstractCategoryVisualizer *TCategoryPoolSingleton::GetVisualizer(int32_t index) const
{
    return Entry(Visualizers_ObjectList, index);
}

void TCategoryPoolSingleton::Load()
{
    if (!QFileInfo(FileName).isFile())
        return;
    TXmlDocument document;
    document.LoadFromFile(FileName);
    const TXmlNode root = document.DocumentElement();
    // The pool is not cleared first: a categorization equal to a pooled one is dropped by
    // AddCategory, so the present objects stay.
    for (const TXmlNode &child : root.ChildNode(QStringLiteral("Categories")).ChildElements()) {
        auto category = std::make_unique<TCategorization>();
        category->ReadItemFromXML_I(child);
        AddCategory(std::move(category));
    }
    for (const TXmlNode &child : root.ChildNode(QStringLiteral("Visualizers")).ChildElements()) {
        std::unique_ptr<TAbstractCategoryVisualizer> visualizer =
            TAbstractCategoryVisualizer::CategoryVisualizerFactory(child);
        // An element that no registered kind matches is skipped, so the kinds have to be
        // registered before loading.
        if (!visualizer)
            continue;
        visualizer->ReadItemFromXML_I(child);
        Visualizers_ObjectList.push_back(std::move(visualizer));
    }
}

void TCategoryPoolSingleton::Save() const
{
    TXmlDocument document;
    const TXmlNode root = document.CreateDocumentElement(QStringLiteral("CategoryPool"));
    const TXmlNode categories = root.AddChild(QStringLiteral("Categories"));
    for (const std::unique_ptr<TCategorization> &category : Categories_ObjectList)
        category->SaveToXml_I(categories);
    const TXmlNode visualizers = root.AddChild(QStringLiteral("Visualizers"));
    for (const std::unique_ptr<TAbstractCategoryVisualizer> &visualizer : Visualizers_ObjectList)
        visualizer->SaveToXml_I(visualizers);
    document.SaveToFile(FileName);
}
