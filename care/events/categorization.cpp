/*
 * Holds ordered sets of care events with a visualizer, and moves that definition between objects,
 * XML and the record stream. The stream form wraps the XML text in one record, which is read back
 * through the XML reader; single field records and attached objects are accepted as well. One list
 * gives the order of the sets and a second one owns them, so ownership can pass to a pool while
 * the other methods go on using the list. Occurrences match their selections to the sets by
 * position, so that order matters for painting and comparison.
 */
#include "care/events/categorization.h"
#include "care/events/xml_node_texts.h"

#include "care/events/care_xml_document.h"
#include "care/events/care_xml_values.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "care/visualizers/abstract_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "platform/base/exception.h"
#include "platform/canvas/canvas.h"

#include <algorithm>

namespace {

// SaveToStream writes none of these ids; they are only read, so their values must stay as existing
// streams have them.
constexpr int32_t idCategoryDescription = 2006;
constexpr int32_t idCategoryName = 2007;
constexpr int32_t idDataArray = 2055;
constexpr int32_t idLocalizedCategoryName = 2058;
constexpr int32_t idLocalizedCategoryDescription = 2059;

const QString &DefaultExportNodeName()
{
    static const QString name = QStringLiteral("data");
    return name;
}

// The first run of "Group" elements; a later run, separated by another element, is not part
// of the path.
QStringList ReadGroupPath(const TXmlNode &aNode)
{
    const QString groupName = QStringLiteral("Group");
    QStringList path;
    // FindNode gives the starting point and the name test ends the run. Group "A", Group "B",
    // DataArray, Group "C" yields the path A, B.
    for (TXmlNode group = aNode.FindNode(groupName); group && group.NodeName() == groupName;
         group = group.NextSiblingElement())
        path << group.Text();
    return path;
}

} // namespace

TCategorization::TCategorization(std::unique_ptr<TCareEventSet> aCareEventSet)
    : FExportNodeName(DefaultExportNodeName())
{
    // Paint, SaveToXml and AssignTo use the visualizer without a null check, so one has to be in
    // place from the start.
    SetCategoryVisualizer(nullptr);
    if (aCareEventSet)
        AddCareEventSet(std::move(aCareEventSet));
}

TCategorization::~TCategorization() = default;

void TCategorization::SetCategoryVisualizer(std::unique_ptr<TAbstractCategoryVisualizer> Value)
{
    // Destroys the visualizer owned so far, and pointers to it become invalid. After a hand-over
    // nothing is owned, so a pooled visualizer is only no longer referred to.
    FOwnedCategoryVisualizer = Value ? std::move(Value) : std::make_unique<TDefaultCategoryVisualizer>();
    FCategoryVisualizer = FOwnedCategoryVisualizer.get();
}

void TCategorization::SetExportNodeName(const QString &Value)
{
    FExportNodeName = Value.isEmpty() ? DefaultExportNodeName() : Value;
}

const QString &TCategorization::GetLocalizedCategoryDescription() const
{
    return FLocalizedCategoryDescription.isEmpty() ? FCategoryDescription : FLocalizedCategoryDescription;
}

const QString &TCategorization::GetLocalizedCategoryName() const
{
    return FLocalizedCategoryName.isEmpty() ? FCategoryName : FLocalizedCategoryName;
}

void TCategorization::AddCareEventSet(std::unique_ptr<TCareEventSet> newCareEventSet)
{
    if (!newCareEventSet)
        return;
    // The plain pointer must be taken before the move, which leaves newCareEventSet null.
    FCareEventSets_ObjectList.push_back(newCareEventSet.get());
    FOwnedCareEventSets.push_back(std::move(newCareEventSet));
}

void TCategorization::HandOverToPool(
    const std::function<TCareEventSet *(std::unique_ptr<TCareEventSet>)> &PoolSet,
    const std::function<TAbstractCategoryVisualizer *(std::unique_ptr<TAbstractCategoryVisualizer>)> &PoolVisualizer)
{
    // The entry is bound by reference, so the set that PoolSet answers replaces it at the same
    // position. That may be a different object from the one handed in, so pointers to the old set
    // must not be kept.
    for (TCareEventSet *&listed : FCareEventSets_ObjectList) {
        const auto owned = std::find_if(FOwnedCareEventSets.begin(), FOwnedCareEventSets.end(),
                                        [listed](const auto &set) { return set.get() == listed; });
        // A set the list refers to without owning it already belongs to the pool.
        if (owned != FOwnedCareEventSets.end())
            listed = PoolSet(std::move(*owned));
    }
    FOwnedCareEventSets.clear();
    // Already null after an earlier hand-over; the pooled visualizer then stays as it is.
    if (FOwnedCategoryVisualizer)
        FCategoryVisualizer = PoolVisualizer(std::move(FOwnedCategoryVisualizer));
}

void TCategorization::AddDefaultIfNeeded()
{
    if (FCareEventSets_ObjectList.empty())
        AddCareEventSet(std::make_unique<TCareEventSet>());
}

TCareEventSet *TCategorization::GetCareEventSet(int32_t index) const
{
    if (index < 0 || index >= CareEventSetCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FCareEventSets_ObjectList[static_cast<size_t>(index)];
}

TAbstractCareEvent *TCategorization::GetCategoryItem(int32_t theSet, int32_t Index) const
{
    return GetCareEventSet(theSet)->GetItem(Index);
}

const QString &TCategorization::GetLocalizedCategoryItemName(int32_t theSet, int32_t Index) const
{
    return GetCategoryItem(theSet, Index)->GetLocalizedShortName();
}

const QString &TCategorization::GetLocalizedCategoryItemDescription(int32_t theSet, int32_t Index) const
{
    return GetCategoryItem(theSet, Index)->GetLocalizedDescription();
}

int32_t TCategorization::TotalCount() const
{
    int32_t total = 0;
    for (const TCareEventSet *set : FCareEventSets_ObjectList)
        total += set->Count();
    return total;
}

bool TCategorization::IsNumericSeries() const
{
    if (FCareEventSets_ObjectList.size() != 1)
        return false;
    const TCareEventSet &set = *FCareEventSets_ObjectList.front();
    // Without the count test an empty set would pass the loop below and count as numeric.
    if (set.GetComposite() || set.Count() == 0)
        return false;
    for (int32_t i = 0; i < set.Count(); ++i)
        if (!dynamic_cast<const TFixedValueCareEvent *>(set.GetItem(i)))
            return false;
    return true;
}

std::unique_ptr<TCareEventOccurrencePoint> TCategorization::PrepareCareEventOccurrence()
{
    auto occurrence = std::make_unique<TCareEventOccurrencePoint>(0, 0);
    occurrence->Categorization = this;
    for (const TCareEventSet *set : FCareEventSets_ObjectList) {
        // The kind of selection has to follow the composite flag, because Paint tells several
        // picks from a single one by the class of the selection.
        if (set->GetComposite())
            occurrence->AddSelection(std::make_unique<TCareEventMultiSelection>());
        else
            occurrence->AddSelection(std::make_unique<TCareEventSelection>());
    }
    return occurrence;
}

void TCategorization::Paint(const TCareEventOccurrencePoint &eventOcc, TCanvas &Canvas, int32_t xPos, int32_t yPos,
                            int32_t totalHeight, TColor color) const
{
    Canvas.Pen().Color = color;
    Canvas.Brush().Style = bsClear;
    const TCategorization *own = eventOcc.Categorization;
    if (!own) {
        // With totalHeight 20 and yPos 0, d is 10 and the ellipse spans y from 8 to 12.
        const int32_t d = totalHeight / 2;
        Canvas.Ellipse(xPos - 2, yPos - 2 + d, xPos + 2, yPos + 2 + d);
        return;
    }
    // A point read from a damaged file may hold more selections than its categorization has
    // sets; those are not drawn.
    const int32_t rows = std::min(eventOcc.SelectionCount(), own->CareEventSetCount());
    // This also protects the division below: with no sets, rows is 0 and the method has already
    // returned.
    if (rows == 0)
        return;
    // Integer division: a height of 20 over three sets gives rows of 6 and leaves 2 unused at the
    // bottom. The divisor is the number of sets, not of selections, so a short entry keeps the
    // same row height.
    const int32_t h = totalHeight / own->CareEventSetCount();
    // The visualizer numbers its symbols across all sets, so s counts the care events of the sets
    // before the current one. After a set of 3, the pick with index 1 in the second set is painted
    // as symbol 4.
    int32_t s = 0;
    for (int32_t i = 0; i < rows; ++i) {
        const TAbstractCareEventSelection *selection = eventOcc.GetCareEventSelections(i);
        if (const auto *multi = dynamic_cast<const TCareEventMultiSelection *>(selection)) {
            int32_t x = xPos;
            for (int32_t p = 0; p < multi->Count(); ++p) {
                FCategoryVisualizer->Paint(s + multi->GetSelection(p)->Index, Canvas, x, yPos, h, color);
                x += h;
            }
        } else if (const auto *single = dynamic_cast<const TCareEventSelection *>(selection)) {
            if (const TAbstractPick *pick = single->GetSelection())
                FCategoryVisualizer->Paint(s + pick->Index, Canvas, xPos, yPos, h, color);
        }
        // Moves on even when the row had no pick, so that later rows keep their place and their
        // symbol numbers.
        yPos += h;
        s += own->GetCareEventSet(i)->Count();
    }
}

bool TCategorization::Equals(const TCategorization &ComparedCategory) const
{
    if (&ComparedCategory == this)
        return true;
    if (FOwnedByPool && ComparedCategory.FOwnedByPool)
        return false;
    // The sizes must agree before the loop uses one index for both lists. Localized texts, group
    // path, export name and visualizer do not take part.
    if (FCategoryDescription != ComparedCategory.FCategoryDescription ||
        FCategoryName != ComparedCategory.FCategoryName || FDataArray != ComparedCategory.FDataArray ||
        FCareEventSets_ObjectList.size() != ComparedCategory.FCareEventSets_ObjectList.size())
        return false;
    for (size_t i = 0; i < FCareEventSets_ObjectList.size(); ++i)
        if (!FCareEventSets_ObjectList[i]->Equals(*ComparedCategory.FCareEventSets_ObjectList[i]))
            return false;
    return true;
}

bool TCategorization::IsMatch(const TXmlNode &aNode)
{
    // A null node is no match. Neither is the "TCategory" root of an embedded definition, which
    // goes to ReadItemFromXML_I without this test.
    return aNode && aNode.LocalName() == QStringLiteral("Category");
}

void TCategorization::ClearDefinition()
{
    // The plain pointers go first, so the list never refers to destroyed sets. Pooled sets are
    // merely dropped from it.
    FCareEventSets_ObjectList.clear();
    FOwnedCareEventSets.clear();
    SetCategoryVisualizer(nullptr);
}

void TCategorization::ReadItemFromXML_I(const TXmlNode &aNode)
{
    ClearDefinition();
    FCategoryAssembly = aNode.GetAttribute(QStringLiteral("Assembly"));
    FCategoryName = aNode.ChildNode(QStringLiteral("CategoryName")).Text();
    FCategoryDescription = aNode.ChildNode(QStringLiteral("CategoryDescription")).Text();
    if (const TXmlNode localized = aNode.FindNode(QStringLiteral("LocalizedCategoryName")))
        FLocalizedCategoryName = localized.Text();
    if (const TXmlNode localized = aNode.FindNode(QStringLiteral("LocalizedCategoryDescription")))
        FLocalizedCategoryDescription = localized.Text();
    FCategoryGroup = ReadGroupPath(aNode);
    FDataArray = CareTextToBoolean(aNode.ChildNode(QStringLiteral("DataArray")).Text());
    // Elements of other names are skipped, and document order becomes the set order on which the
    // selections of occurrences depend.
    for (const TXmlNode &child : aNode.ChildNode(QStringLiteral("CareEventSets")).ChildElements()) {
        if (child.NodeName() != QStringLiteral("CareEventSet"))
            continue;
        auto set = std::make_unique<TCareEventSet>();
        set->ReadItemFromXML_I(child);
        AddCareEventSet(std::move(set));
    }
    const TXmlNode visualizerNode = aNode.ChildNode(QStringLiteral("Visualizers")).FirstChildElement();
    // When the factory answers null, the default visualizer installed by ClearDefinition stays.
    if (std::unique_ptr<TAbstractCategoryVisualizer> visualizer =
            TAbstractCategoryVisualizer::CategoryVisualizerFactory(visualizerNode))
    {
        visualizer->ReadItemFromXML_I(visualizerNode);
        SetCategoryVisualizer(std::move(visualizer));
    }
    SetExportNodeName(aNode.ChildNode(QStringLiteral("ExportNodeName")).Text());
}

void TCategorization::SaveToXml_I(const TXmlNode &aNode) const
{
    SaveToXml(aNode.AddChild(QStringLiteral("Category")));
}

void TCategorization::SaveToXml(const TXmlNode &aNode) const
{
    if (!FCategoryAssembly.isEmpty())
        aNode.SetAttribute(QStringLiteral("Assembly"), FCategoryAssembly);
    aNode.AddChildWithText(QStringLiteral("CategoryName"), FCategoryName);
    aNode.AddChildWithText(QStringLiteral("CategoryDescription"), FCategoryDescription);
    AddUnlessEmpty(aNode, QStringLiteral("LocalizedCategoryName"), FLocalizedCategoryName);
    AddUnlessEmpty(aNode, QStringLiteral("LocalizedCategoryDescription"), FLocalizedCategoryDescription);
    // The groups must be written without another element between them, because ReadGroupPath stops
    // at the first one that is not a "Group".
    for (const QString &group : FCategoryGroup)
        aNode.AddChildWithText(QStringLiteral("Group"), group);
    aNode.AddChildWithText(QStringLiteral("DataArray"), CareBooleanToText(FDataArray));
    const TXmlNode sets = aNode.AddChild(QStringLiteral("CareEventSets"));
    for (const TCareEventSet *set : FCareEventSets_ObjectList)
        set->SaveToXml_I(sets);
    FCategoryVisualizer->SaveToXml_I(aNode.AddChild(QStringLiteral("Visualizers")));
    aNode.AddChildWithText(QStringLiteral("ExportNodeName"), FExportNodeName);
}

void TCategorization::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    // Calls SaveToXml and not SaveToXml_I: the document already has its root, and an extra
    // "Category" level would hide the children from ReadItemFromXML_I, which looks for them
    // directly below the root.
    VeltWriter.WriteString(idXmlDefinition, CareDefinitionToXmlText([this](const TXmlNode &root) { SaveToXml(root); }));
    VeltWriter.FoldEnd();
}

void TCategorization::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idXmlDefinition:
        // Replaces the sets and the visualizer as a whole, whereas the field ids below set one
        // value each.
        ReadCareDefinitionFromXmlText(VeltReader.ReadString(),
                                      [this](const TXmlNode &root) { ReadItemFromXML_I(root); });
        break;
    case idCategoryDescription:
        FCategoryDescription = VeltReader.ReadString();
        break;
    case idCategoryName:
        FCategoryName = VeltReader.ReadString();
        break;
    case idDataArray:
        FDataArray = VeltReader.ReadBoolean();
        break;
    case idLocalizedCategoryName:
        FLocalizedCategoryName = VeltReader.ReadString();
        break;
    case idLocalizedCategoryDescription:
        FLocalizedCategoryDescription = VeltReader.ReadString();
        break;
    default:
        TPersistIt::ReadItemFromStream(id, VeltReader);
    }
}

void TCategorization::AttachObject(std::unique_ptr<TObject> aObject)
{
    // The class is tested before release, so an object of any other class stays in aObject and is
    // destroyed with it.
    if (dynamic_cast<TCareEventSet *>(aObject.get()))
        AddCareEventSet(std::unique_ptr<TCareEventSet>(static_cast<TCareEventSet *>(aObject.release())));
    else if (dynamic_cast<TAbstractCategoryVisualizer *>(aObject.get()))
        SetCategoryVisualizer(std::unique_ptr<TAbstractCategoryVisualizer>(
            static_cast<TAbstractCategoryVisualizer *>(aObject.release())));
}

void TCategorization::AssignTo(TPersistent &Dest) const
{
    auto *categorization = dynamic_cast<TCategorization *>(&Dest);
    if (!categorization) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    if (categorization == this)
        return;
    categorization->FCategoryAssembly = FCategoryAssembly;
    categorization->FCategoryName = FCategoryName;
    categorization->FCategoryDescription = FCategoryDescription;
    categorization->FCategoryGroup = FCategoryGroup;
    // A copy with the texts and images, not a blank one of the same kind.
    std::unique_ptr<TAbstractCategoryVisualizer> visualizer = FCategoryVisualizer->Clone();
    visualizer->Assign(*FCategoryVisualizer);
    categorization->SetCategoryVisualizer(std::move(visualizer));
    categorization->FExportNodeName = FExportNodeName;
    categorization->FDataArray = FDataArray;
    // Copies the text in effect, not the bare field. If only the name "Pain" is set, the copy gets
    // "Pain" as its localized name too, and a later SetCategoryName on the copy does not change
    // that.
    categorization->FLocalizedCategoryName = GetLocalizedCategoryName();
    categorization->FLocalizedCategoryDescription = GetLocalizedCategoryDescription();
}
