/*
 * Keeps a registry of prototype visualizers and does the XML and stream framing shared by the
 * kinds. A kind is registered once; the factory then compares a node with the prototypes in order
 * of registration and answers a blank clone of the first match, so the prototypes themselves are
 * not handed out. SaveToXml_I and SaveToStream open the element or fold and leave its contents to
 * the kind.
 */
#include "care/visualizers/abstract_category_visualizer.h"

#include <typeinfo>
#include <vector>

namespace {

std::vector<std::unique_ptr<TAbstractCategoryVisualizer>> &Prototypes()
{
    // Built on the first call, so registration from another file's static initializers finds it
    // ready.
    static std::vector<std::unique_ptr<TAbstractCategoryVisualizer>> prototypes;
    return prototypes;
}

} // namespace

bool TAbstractCategoryVisualizer::IsMatch(const TXmlNode &aNode) const
{
    return aNode && aNode.LocalName() == GetXmlNodeName();
}

void TAbstractCategoryVisualizer::SaveToXml_I(const TXmlNode &aNode) const
{
    SaveToXml(aNode.AddChild(GetXmlNodeName()));
}

void TAbstractCategoryVisualizer::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    DoSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TAbstractCategoryVisualizer::AssignTo(TPersistent &Dest) const
{
    if (!dynamic_cast<TAbstractCategoryVisualizer *>(&Dest))
        TPersistIt::AssignTo(Dest);
}

void TAbstractCategoryVisualizer::RegisterCategoryVisualizer(
    std::unique_ptr<TAbstractCategoryVisualizer> anAbstractCategoryVisualizer)
{
    if (!anAbstractCategoryVisualizer)
        return;
    const TAbstractCategoryVisualizer &candidate = *anAbstractCategoryVisualizer;
    for (const auto &prototype : Prototypes()) {
        const TAbstractCategoryVisualizer &registered = *prototype;
        // On a reference, typeid gives the object's actual class, so a derived kind counts as
        // different from its base.
        if (typeid(registered) == typeid(candidate))
            return;
    }
    Prototypes().push_back(std::move(anAbstractCategoryVisualizer));
}

std::unique_ptr<TAbstractCategoryVisualizer>
TAbstractCategoryVisualizer::CategoryVisualizerFactory(const TXmlNode &aNode)
{
    if (!aNode)
        return nullptr;
    for (const auto &prototype : Prototypes())
        if (prototype->IsMatch(aNode))
            return prototype->Clone();
    return nullptr;
}

void TAbstractCategoryVisualizer::ClearCategoryVisualizerRegistry() { Prototypes().clear(); }

QStringList TAbstractCategoryVisualizer::RegisteredCategoryVisualizerClassNames()
{
    QStringList names;
    for (const auto &prototype : Prototypes())
        names << prototype->ClassName();
    return names;
}
