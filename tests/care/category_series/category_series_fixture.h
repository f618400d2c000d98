#pragma once

#include "care/category_series/category_data_set.h"
#include "care/category_series/category_data_set_orthogonal.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/pool/category_pool_singleton.h"
#include "care/visualizers/abstract_category_visualizer.h"
#include "support/care/care_test_support.h"

#include <initializer_list>
#include <memory>
#include <vector>

// Care tests that also start and end with an empty category pool.
class CategorySeriesTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        TSingleton::ReleaseInstance();
    }
    void TearDown() override
    {
        TSingleton::ReleaseInstance();
        CareTest::TearDown();
    }
    static TCategoryPoolSingleton &Pool() { return *TCategoryPoolSingleton::Instance(); }
};

// A set of simple care events with these short names.
inline std::unique_ptr<TCareEventSet> SimpleSet(const QString &name, std::initializer_list<const char *> events,
                                                bool composite = false)
{
    auto set = std::make_unique<TCareEventSet>();
    set->SetName(name);
    set->SetComposite(composite);
    for (const char *shortName : events) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QString::fromLatin1(shortName));
        set->AddItem(std::move(event));
    }
    return set;
}

inline std::unique_ptr<TCategorization> Categorization(const QString &name,
                                                       std::vector<std::unique_ptr<TCareEventSet>> sets)
{
    auto categorization = std::make_unique<TCategorization>();
    categorization->SetCategoryName(name);
    for (auto &set : sets)
        categorization->AddCareEventSet(std::move(set));
    return categorization;
}

template <typename... Sets>
std::vector<std::unique_ptr<TCareEventSet>> SetList(Sets... sets)
{
    std::vector<std::unique_ptr<TCareEventSet>> list;
    (list.push_back(std::move(sets)), ...);
    return list;
}

// Picks for an occurrence made by PrepareCareEventOccurrence: index per single selection, a
// list of indexes per multi-selection (applied in set order).
inline void Pick(TCareEventOccurrencePoint &point, int32_t setNo, std::initializer_list<int32_t> indexes)
{
    TAbstractCareEventSelection *selection = point.GetCareEventSelections(setNo);
    for (int32_t index : indexes) {
        auto pick = std::make_unique<TSimplePick>();
        pick->Index = index;
        if (auto *multi = dynamic_cast<TCareEventMultiSelection *>(selection))
            multi->Add(std::move(pick));
        else
            dynamic_cast<TCareEventSelection &>(*selection).SetSelection(std::move(pick));
    }
}

// One call of a visualizer's Paint.
struct TSymbolCall
{
    int32_t Symbol;
    int32_t X;
    int32_t Y;
    int32_t Diameter;
    friend bool operator==(const TSymbolCall &, const TSymbolCall &) = default;
};

inline std::ostream &operator<<(std::ostream &out, const TSymbolCall &call)
{
    return out << "symbol " << call.Symbol << " at (" << call.X << ", " << call.Y << ") size " << call.Diameter;
}

// A visualizer that records what it is asked to draw.
class TRecordingVisualizer : public TAbstractCategoryVisualizer
{
public:
    explicit TRecordingVisualizer(std::vector<TSymbolCall> *Calls = nullptr) : FCalls(Calls) {}
    QString ClassName() const override { return QStringLiteral("TRecordingVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TRecordingVisualizer>(FCalls);
    }
    void Paint(int32_t symbolNo, TCanvas &, int32_t xPos, int32_t yPos, int32_t diameter, TColor) const override
    {
        if (FCalls)
            FCalls->push_back({symbolNo, xPos, yPos, diameter});
    }
    QString GetXmlNodeName() const override { return QStringLiteral("RecordingVisualizer"); }

private:
    std::vector<TSymbolCall> *FCalls;
};
