#pragma once

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/visualizers/abstract_category_visualizer.h"
#include "core/model/singleton.h"

#include <QString>
#include <memory>
#include <vector>

// The one owner of the shared care-event definitions of the process: equal definitions read
// from different sources become one object here, which every user then refers to.
class TCategoryPoolSingleton : public TSingleton
{
public:
    // Starts with the shared default visualizer as visualizer 0.
    explicit TCategoryPoolSingleton(TInstanceKey Key);
    ~TCategoryPoolSingleton() override;
    QString ClassName() const override { return QStringLiteral("TCategoryPoolSingleton"); }

    // The process-wide pool, made on first use. Raises when the shared slot holds another class.
    static TCategoryPoolSingleton *Instance();

    // Takes the set over and answers the pooled set equal to it: the first equal one pooled
    // before (the given one is then freed, unless it is that very object) or the given one.
    TCareEventSet *AddCareEventSet(std::unique_ptr<TCareEventSet> aCareEventSet);
    // Takes the categorization over and answers the pooled one equal to it; the given one, with
    // the sets and visualizer it owns, is freed unless it is that very object. A new one is
    // pooled with its sets (equal sets pooled before take their place) and its visualizer; one
    // that brings only a default visualizer shares the pool's. Nil raises "aCategory not
    // assigned".
    TCategorization *AddCategory(std::unique_ptr<TCategorization> aCategory);
    // Frees everything pooled, the shared default visualizer too.
    void Clear();

    TCareEventSet *GetCareEventSet(int32_t index) const;
    TCategorization *GetCategory(int32_t index) const;
    TAbstractCategoryVisualizer *GetVisualizer(int32_t index) const;
    const std::vector<std::unique_ptr<TCareEventSet>> &GetCareEventSets_ObjectList() const
    {
        return CareEventSets_ObjectList;
    }
    const std::vector<std::unique_ptr<TCategorization>> &GetCategories_ObjectList() const
    {
        return Categories_ObjectList;
    }
    const std::vector<std::unique_ptr<TAbstractCategoryVisualizer>> &GetVisualizers_ObjectList() const
    {
        return Visualizers_ObjectList;
    }

    const QString &GetFileName() const { return FileName; }
    void SetFileName(const QString &Value) { FileName = Value; }
    // Pools the categorizations of the pool file and appends its visualizers; nothing happens
    // when the file does not exist. A file without "Categories" or "Visualizers" raises the XML
    // error; what was pooled before the error stays.
    void Load();
    // Writes every pooled categorization and visualizer, in pool order, to the pool file.
    void Save() const;

private:
    // The visualizer a categorization brought, pooled. A default visualizer carries nothing of
    // its own, so the shared one stands in for it; after Clear the first one becomes shared.
    TAbstractCategoryVisualizer *AddVisualizer(std::unique_ptr<TAbstractCategoryVisualizer> aVisualizer);

    std::vector<std::unique_ptr<TCareEventSet>> CareEventSets_ObjectList;
    std::vector<std::unique_ptr<TCategorization>> Categories_ObjectList;
    QString FileName;
    std::vector<std::unique_ptr<TAbstractCategoryVisualizer>> Visualizers_ObjectList;
    TAbstractCategoryVisualizer *FDefaultVisualizer = nullptr;
};
