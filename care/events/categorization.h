#pragma once

#include "care/events/care_event_set.h"
#include "care/events/xml_persist_it.h"
#include "core/persist/persist_it.h"
#include "platform/base/tcolor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAbstractCareEvent;
class TAbstractCategoryVisualizer;
class TCanvas;
class TCareEventOccurrencePoint;

// One kind of care record: its sets of alternatives in order, its texts, where it stands in
// the data browser and how its symbols are painted.
//
// Ownership: a categorization that is not pooled owns its sets and its visualizer; the list
// and the visualizer field only refer to them, so that once the category pool has taken the
// objects over a pooled categorization refers to the pool's objects alone.
class TCategorization : public TPersistIt, public IXmlPersistIT
{
public:
    // An empty categorization ("data" as export name, the default visualizer); aCareEventSet,
    // when given, is its first set.
    explicit TCategorization(std::unique_ptr<TCareEventSet> aCareEventSet = nullptr);
    ~TCategorization() override;
    QString ClassName() const override { return QStringLiteral("TCategorization"); }
    int32_t RecordType() const override { return -6; }

    const QString &GetCategoryAssembly() const { return FCategoryAssembly; }
    void SetCategoryAssembly(const QString &Value) { FCategoryAssembly = Value; }
    const QString &GetCategoryDescription() const { return FCategoryDescription; }
    void SetCategoryDescription(const QString &Value) { FCategoryDescription = Value; }
    // The grouping path in the data browser, outermost group first.
    const QStringList &GetCategoryGroup() const { return FCategoryGroup; }
    void SetCategoryGroup(const QStringList &Value) { FCategoryGroup = Value; }
    const QString &GetCategoryName() const { return FCategoryName; }
    void SetCategoryName(const QString &Value) { FCategoryName = Value; }
    // Never nullptr.
    TAbstractCategoryVisualizer *GetCategoryVisualizer() const { return FCategoryVisualizer; }
    // Takes the visualizer over; nullptr installs a new default visualizer.
    void SetCategoryVisualizer(std::unique_ptr<TAbstractCategoryVisualizer> Value);
    bool GetDataArray() const { return FDataArray; }
    void SetDataArray(bool Value) { FDataArray = Value; }
    const QString &GetExportNodeName() const { return FExportNodeName; }
    // An empty name stores "data".
    void SetExportNodeName(const QString &Value);
    // The fields when set, else the plain texts.
    const QString &GetLocalizedCategoryDescription() const;
    void SetLocalizedCategoryDescription(const QString &Value) { FLocalizedCategoryDescription = Value; }
    const QString &GetLocalizedCategoryName() const;
    void SetLocalizedCategoryName(const QString &Value) { FLocalizedCategoryName = Value; }
    bool GetOwnedByPool() const { return FOwnedByPool; }
    // The category pool marks the categorizations it has taken over.
    void SetOwnedByPool(bool Value) { FOwnedByPool = Value; }

    // The category pool takes over what the categorization owns: each owned set goes to PoolSet
    // and the list refers to the set PoolSet answers in its place; the owned visualizer goes to
    // PoolVisualizer likewise. Afterwards the categorization owns nothing.
    void HandOverToPool(const std::function<TCareEventSet *(std::unique_ptr<TCareEventSet>)> &PoolSet,
                        const std::function<TAbstractCategoryVisualizer *(std::unique_ptr<TAbstractCategoryVisualizer>)>
                            &PoolVisualizer);

    // Appends a set, which the categorization owns.
    void AddCareEventSet(std::unique_ptr<TCareEventSet> newCareEventSet);
    // Appends a new empty set when there is none.
    void AddDefaultIfNeeded();
    int32_t CareEventSetCount() const { return static_cast<int32_t>(FCareEventSets_ObjectList.size()); }
    TCareEventSet *GetCareEventSet(int32_t index) const;
    TAbstractCareEvent *GetCategoryItem(int32_t theSet, int32_t Index) const;
    const QString &GetLocalizedCategoryItemName(int32_t theSet, int32_t Index) const;
    const QString &GetLocalizedCategoryItemDescription(int32_t theSet, int32_t Index) const;
    // The number of care events over all sets.
    int32_t TotalCount() const;
    // One set, not composite, not empty, of value care events alone: such a categorization
    // loads as an ordinary numeric series.
    bool IsNumericSeries() const;
    // A new entry at (0, 0) of this categorization with one empty selection per set, in set
    // order: a multi-selection for a composite set, a single selection otherwise.
    std::unique_ptr<TCareEventOccurrencePoint> PrepareCareEventOccurrence();
    // The symbols of one entry with this categorization's visualizer: one row of height
    // totalHeight div (sets of the entry's own categorization) per set from yPos down, each row
    // starting at xPos; the picks of a multi-selection side by side, one row height apart. An
    // entry without categorization is a small ellipse halfway down. Allocates nothing.
    void Paint(const TCareEventOccurrencePoint &eventOcc, TCanvas &Canvas, int32_t xPos, int32_t yPos,
               int32_t totalHeight, TColor color) const;

    // The same object; never two categorizations of the pool; else equal names, DataArray and
    // sets, set by set in order: occurrences hold one selection per set by position.
    bool Equals(const TCategorization &ComparedCategory) const;

    static bool IsMatch(const TXmlNode &aNode);
    // Reads from a "Category" element (or the "TCategory" root of an embedded definition),
    // dropping the sets and the visualizer held before.
    void ReadItemFromXML_I(const TXmlNode &aNode) override;
    // Adds a "Category" element below aNode.
    void SaveToXml_I(const TXmlNode &aNode) const override;
    // Writes the attribute and the children into an existing element.
    virtual void SaveToXml(const TXmlNode &aNode) const;

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // Sets and a visualizer read from nested folds of an older file.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TCategorization>(); }

protected:
    // Copies texts, group path, flags and a copy of the visualizer; not the sets.
    void AssignTo(TPersistent &Dest) const override;

private:
    void ClearDefinition();

    std::vector<TCareEventSet *> FCareEventSets_ObjectList;
    std::vector<std::unique_ptr<TCareEventSet>> FOwnedCareEventSets;
    QString FCategoryAssembly;
    QString FCategoryDescription;
    QStringList FCategoryGroup;
    QString FCategoryName;
    TAbstractCategoryVisualizer *FCategoryVisualizer = nullptr;
    std::unique_ptr<TAbstractCategoryVisualizer> FOwnedCategoryVisualizer;
    bool FDataArray = false;
    QString FExportNodeName;
    QString FLocalizedCategoryDescription;
    QString FLocalizedCategoryName;
    bool FOwnedByPool = false;
};
